#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/store/sql_connection.h"

// Parameter and column helpers shared by the store's SQL files.
namespace server::store_sql {

inline SqlValue Opt(const std::optional<std::string>& s) {
  return s ? SqlValue(*s) : SqlValue(std::monostate{});
}
inline SqlValue Text(std::string_view s) {
  return SqlValue(std::string(s));
}
inline SqlValue Int(int64_t v) {
  return SqlValue(v);
}
inline std::optional<int64_t> OptInt(const SqlRow& r, size_t i) {
  if (r.IsNull(i)) return std::nullopt;
  return r.Int(i);
}

}  // namespace server::store_sql
