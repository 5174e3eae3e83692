#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace server {

enum class Dialect { Sqlite, Postgres };

// A statement parameter or a column value.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;

struct SqlRow {
  std::vector<SqlValue> cols;

  bool IsNull(size_t i) const;
  int64_t Int(size_t i) const;       // 0 for null
  double Double(size_t i) const;     // 0 for null
  std::string Text(size_t i) const;  // "" for null
  std::optional<std::string> OptText(size_t i) const;
};

struct SqlResult {
  bool ok = true;
  std::string error;
  std::vector<SqlRow> rows;
  int64_t changes = 0;  // rows written by an INSERT, UPDATE or DELETE
};

// One connection to a database. Statements are written with $1, $2 … placeholders and are
// prepared once per connection; values only ever travel as parameters.
class SqlConnection {
 public:
  virtual ~SqlConnection() = default;
  virtual Dialect dialect() const = 0;
  virtual SqlResult Exec(std::string_view sql, const std::vector<SqlValue>& params = {}) = 0;
  // Several statements without parameters (schema changes).
  virtual SqlResult ExecScript(std::string_view sql) = 0;
  // False when the connection is gone and could not be re-established.
  virtual bool EnsureOpen() = 0;
};

}  // namespace server
