#include "server/store/postgres_connection.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace server {
namespace {

// Type ids of the built-in types whose text we turn into numbers.
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat4 = 700, kFloat8 = 701,
              kNumeric = 1700;

std::string ConnError(pg_conn* c) {
  std::string s = c ? PQerrorMessage(c) : "out of memory";
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  return s;
}

SqlResult Convert(PGresult* res, pg_conn* conn) {
  SqlResult out;
  ExecStatusType st = PQresultStatus(res);
  if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) {
    out.ok = false;
    // The primary message and the state only: the detail lines quote the row's values, which
    // may hold hashed keys and must not reach a log.
    const char* msg = res ? PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    const char* state = res ? PQresultErrorField(res, PG_DIAG_SQLSTATE) : nullptr;
    out.error = msg && *msg ? msg : ConnError(conn);
    if (state && *state) out.error += std::string(" (") + state + ")";
    out.conflict = state && std::string_view(state) == "23505";  // unique_violation
    PQclear(res);
    return out;
  }
  int rows = PQntuples(res), cols = PQnfields(res);
  out.rows.reserve(rows);
  for (int r = 0; r < rows; ++r) {
    SqlRow row;
    row.cols.reserve(cols);
    for (int c = 0; c < cols; ++c) {
      if (PQgetisnull(res, r, c)) {
        row.cols.emplace_back(std::monostate{});
        continue;
      }
      const char* v = PQgetvalue(res, r, c);
      switch (PQftype(res, c)) {
        case kInt2:
        case kInt4:
        case kInt8:
          row.cols.emplace_back(static_cast<int64_t>(std::strtoll(v, nullptr, 10)));
          break;
        case kBool:
          row.cols.emplace_back(static_cast<int64_t>(v[0] == 't'));
          break;
        case kFloat4:
        case kFloat8:
        case kNumeric:
          row.cols.emplace_back(std::strtod(v, nullptr));
          break;
        default:
          row.cols.emplace_back(std::string(v, PQgetlength(res, r, c)));
      }
    }
    out.rows.push_back(std::move(row));
  }
  const char* tuples = PQcmdTuples(res);
  out.changes = tuples && *tuples ? std::strtoll(tuples, nullptr, 10) : 0;
  PQclear(res);
  return out;
}

}  // namespace

std::unique_ptr<PostgresConnection> PostgresConnection::Open(const std::string& url, bool readOnly,
                                                             std::string* error) {
  pg_conn* c = PQconnectdb(url.c_str());
  if (!c || PQstatus(c) != CONNECTION_OK) {
    if (error) *error = "cannot connect to " + RedactUrl(url) + ": " + ConnError(c);
    PQfinish(c);
    return nullptr;
  }
  std::unique_ptr<PostgresConnection> conn(new PostgresConnection(c, readOnly));
  if (!conn->Setup(error)) return nullptr;
  return conn;
}

bool PostgresConnection::Setup(std::string* error) {
  std::string script = "SET client_min_messages = warning;";
  if (readOnly_) script += " SET default_transaction_read_only = on;";
  SqlResult r = ExecScript(script);
  if (!r.ok && error) *error = r.error;
  return r.ok;
}

PostgresConnection::~PostgresConnection() {
  PQfinish(conn_);
}

bool PostgresConnection::EnsureOpen() {
  if (PQstatus(conn_) == CONNECTION_OK) return true;
  PQreset(conn_);
  prepared_.clear();
  if (PQstatus(conn_) != CONNECTION_OK) return false;
  return Setup(nullptr);
}

SqlResult PostgresConnection::Exec(std::string_view sql, const std::vector<SqlValue>& params) {
  auto it = prepared_.find(sql);
  if (it == prepared_.end()) {
    std::string key(sql);
    std::string name = "s" + std::to_string(prepared_.size() + 1);
    SqlResult r = Convert(PQprepare(conn_, name.c_str(), key.c_str(), 0, nullptr), conn_);
    if (!r.ok) return r;
    it = prepared_.emplace(std::move(key), std::move(name)).first;
  }
  // Numbers are sent as text; strings are sent as they are, since params outlives the call.
  // Every value goes with its length. A text value cannot hold a NUL character in PostgreSQL:
  // such a value fails the statement rather than arrive cut short.
  std::vector<std::string> text(params.size());
  std::vector<const char*> values(params.size(), nullptr);
  std::vector<int> lengths(params.size(), 0);
  for (size_t i = 0; i < params.size(); ++i) {
    const SqlValue& p = params[i];
    if (auto v = std::get_if<int64_t>(&p)) {
      text[i] = std::to_string(*v);
      values[i] = text[i].c_str();
    } else if (auto d = std::get_if<double>(&p)) {
      text[i] = FormatSqlDouble(*d);
      values[i] = text[i].c_str();
    } else if (auto s = std::get_if<std::string>(&p)) {
      if (s->find('\0') != std::string::npos) {
        SqlResult bad;
        bad.ok = false;
        bad.error = "parameter $" + std::to_string(i + 1) + " holds a NUL character";
        return bad;
      }
      values[i] = s->c_str();
    }
    if (values[i]) lengths[i] = static_cast<int>(std::strlen(values[i]));
  }
  return Convert(PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(params.size()),
                                values.data(), lengths.data(), nullptr, 0),
                 conn_);
}

SqlResult PostgresConnection::ExecScript(std::string_view sql) {
  std::string text(sql);
  return Convert(PQexec(conn_, text.c_str()), conn_);
}

std::string RedactUrl(const std::string& url) {
  // postgresql://user:secret@host/db -> postgresql://user:***@host/db
  size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  size_t at = url.find('@', scheme + 3);
  size_t colon = url.find(':', scheme + 3);
  std::string out = url;
  if (at != std::string::npos && colon != std::string::npos && colon < at)
    out = url.substr(0, colon + 1) + "***" + url.substr(at);
  size_t pw = out.find("password=");
  if (pw != std::string::npos) {
    size_t end = out.find_first_of("& ", pw);
    out = out.substr(0, pw + 9) + "***" + (end == std::string::npos ? "" : out.substr(end));
  }
  return out;
}

}  // namespace server
