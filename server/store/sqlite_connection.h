#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "server/store/sql_connection.h"

struct sqlite3;
struct sqlite3_stmt;

namespace server {

// A SQLite connection in WAL mode with full durability: a commit returns once the log is on
// disk. Read-only connections share the file with the one writer.
class SqliteConnection : public SqlConnection {
 public:
  static std::unique_ptr<SqliteConnection> Open(const std::string& path, bool readOnly,
                                                std::string* error);
  ~SqliteConnection() override;

  Dialect dialect() const override { return Dialect::Sqlite; }
  SqlResult Exec(std::string_view sql, const std::vector<SqlValue>& params = {}) override;
  SqlResult ExecScript(std::string_view sql) override;
  bool EnsureOpen() override { return db_ != nullptr; }

  // Replaces SQLite's own checkpointing after commits: the hook learns the log's length in
  // pages after every commit and decides.
  using WalHook = std::function<void(SqliteConnection& c, int walPages)>;
  void SetWalHook(WalHook hook);
  // Copies what it can of the log into the database without waiting for anyone.
  bool CheckpointPassive();

 private:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  sqlite3_stmt* Prepare(std::string_view sql, std::string* error);

  static int WalTrampoline(void* self, sqlite3* db, const char* name, int pages);

  sqlite3* db_ = nullptr;
  WalHook walHook_;
  std::unordered_map<std::string, sqlite3_stmt*, SqlTextHash, std::equal_to<>> statements_;
};

}  // namespace server
