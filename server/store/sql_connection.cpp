#include "server/store/sql_connection.h"

#include <charconv>
#include <cstdio>

namespace server {

std::string FormatSqlDouble(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

std::string_view BeginWriteSql(Dialect dialect) {
  return dialect == Dialect::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN";
}

bool SqlRow::IsNull(size_t i) const {
  return i >= cols.size() || std::holds_alternative<std::monostate>(cols[i]);
}

int64_t SqlRow::Int(size_t i) const {
  if (i >= cols.size()) return 0;
  const SqlValue& v = cols[i];
  if (auto p = std::get_if<int64_t>(&v)) return *p;
  if (auto p = std::get_if<double>(&v)) return static_cast<int64_t>(*p);
  if (auto p = std::get_if<std::string>(&v)) {
    int64_t x = 0;
    std::from_chars(p->data(), p->data() + p->size(), x);
    return x;
  }
  return 0;
}

double SqlRow::Double(size_t i) const {
  if (i >= cols.size()) return 0;
  const SqlValue& v = cols[i];
  if (auto p = std::get_if<double>(&v)) return *p;
  if (auto p = std::get_if<int64_t>(&v)) return static_cast<double>(*p);
  if (auto p = std::get_if<std::string>(&v)) {
    double x = 0;
    std::from_chars(p->data(), p->data() + p->size(), x);
    return x;
  }
  return 0;
}

std::string SqlRow::Text(size_t i) const {
  std::optional<std::string> t = OptText(i);
  return t ? *t : std::string();
}

std::optional<std::string> SqlRow::OptText(size_t i) const {
  if (i >= cols.size()) return std::nullopt;
  const SqlValue& v = cols[i];
  if (auto p = std::get_if<std::string>(&v)) return *p;
  if (auto p = std::get_if<int64_t>(&v)) return std::to_string(*p);
  if (auto p = std::get_if<double>(&v)) return FormatSqlDouble(*p);
  return std::nullopt;
}

}  // namespace server
