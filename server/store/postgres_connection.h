#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "server/store/sql_connection.h"

struct pg_conn;

namespace server {

// A libpq connection. Statements are prepared once per connection under generated names;
// a dropped connection is re-established (and its statements prepared again) on next use.
class PostgresConnection : public SqlConnection {
 public:
  static std::unique_ptr<PostgresConnection> Open(const std::string& url, bool readOnly,
                                                  std::string* error);
  ~PostgresConnection() override;

  Dialect dialect() const override { return Dialect::Postgres; }
  SqlResult Exec(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
  SqlResult ExecScript(std::string_view sql) override;
  bool EnsureOpen() override;

 private:
  PostgresConnection(pg_conn* c, bool readOnly) : conn_(c), readOnly_(readOnly) {}
  bool Setup(std::string* error);

  pg_conn* conn_ = nullptr;
  bool readOnly_ = false;
  // Prepared statements: their names by statement text.
  std::unordered_map<std::string, std::string, SqlTextHash, std::equal_to<>> prepared_;
};

// The URL with any password replaced, for messages.
std::string RedactUrl(const std::string& url);

}  // namespace server
