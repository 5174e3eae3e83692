#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace server {

enum class Dialect { Sqlite, Postgres };

// A statement parameter or a column value.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;

// Doubles as parameters and as text: %.17g, which reads back to the same value.
std::string FormatSqlDouble(double v);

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
  int64_t changes = 0;    // rows written by an INSERT, UPDATE or DELETE
  bool conflict = false;  // failed because a unique key already holds the value
};

// Opens a write transaction. On SQLite, IMMEDIATE takes the write lock up front, so a reader in
// another process cannot make the upgrade fail half-way.
std::string_view BeginWriteSql(Dialect dialect);

// Hashes statement texts so that a cache keyed by std::string can be searched with the
// std::string_view a statement arrives as, without building a key.
struct SqlTextHash {
  using is_transparent = void;
  size_t operator()(std::string_view sql) const { return std::hash<std::string_view>{}(sql); }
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
