#include "server/store/sqlite_connection.h"

#include <sqlite3.h>

namespace server {
namespace {

// The statements are written with $N placeholders; SQLite numbers ?N the same way.
std::string ToSqlitePlaceholders(std::string_view sql) {
  std::string out(sql);
  // "WHERE uid = $1" becomes "WHERE uid = ?1". A $ inside a quoted literal would change too, so
  // such text has to be passed as a parameter.
  for (char& c : out)
    if (c == '$') c = '?';
  return out;
}

std::string ErrorText(sqlite3* db) {
  return db ? sqlite3_errmsg(db) : "no database";
}

}  // namespace

std::unique_ptr<SqliteConnection> SqliteConnection::Open(const std::string& path, bool readOnly,
                                                         std::string* error) {
  sqlite3* db = nullptr;
  int flags = SQLITE_OPEN_NOMUTEX |
              (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    if (error) *error = "cannot open " + path + ": " + ErrorText(db);
    // A failed open usually still yields a handle that must be closed; closing null does nothing.
    sqlite3_close(db);
    return nullptr;
  }
  std::unique_ptr<SqliteConnection> c(new SqliteConnection(db));
  sqlite3_busy_timeout(db, 10000);
  // A negative cache size counts KiB: 16 MiB for a reader, 64 MiB for a writable connection.
  const char* setup = readOnly ? "PRAGMA cache_size=-16384;"
                               : "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; "
                                 "PRAGMA cache_size=-65536;";
  SqlResult r = c->ExecScript(setup);
  if (!r.ok) {
    if (error) *error = "cannot set up " + path + ": " + r.error;
    return nullptr;
  }
  return c;
}

SqliteConnection::~SqliteConnection() {
  // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
  // ones.
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

sqlite3_stmt* SqliteConnection::Prepare(std::string_view sql, std::string* error) {
  if (auto it = statements_.find(sql); it != statements_.end()) return it->second;
  std::string text = ToSqlitePlaceholders(sql);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, text.c_str(), static_cast<int>(text.size()),
                         SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
    *error = ErrorText(db_);
    return nullptr;
  }
  statements_.emplace(std::string(sql), stmt);
  return stmt;
}

SqlResult SqliteConnection::Exec(std::string_view sql, const std::vector<SqlValue>& params) {
  SqlResult result;
  sqlite3_stmt* stmt = Prepare(sql, &result.error);
  if (!stmt) {
    result.ok = false;
    return result;
  }
  for (size_t i = 0; i < params.size(); ++i) {
    int idx = static_cast<int>(i) + 1;
    const SqlValue& p = params[i];
    int rc = SQLITE_OK;
    // SQLITE_STATIC lets SQLite read the caller's string without a copy. That holds because params
    // outlives the steps below and the bindings are cleared before returning.
    if (auto v = std::get_if<int64_t>(&p))
      rc = sqlite3_bind_int64(stmt, idx, *v);
    else if (auto d = std::get_if<double>(&p))
      rc = sqlite3_bind_double(stmt, idx, *d);
    else if (auto s = std::get_if<std::string>(&p))
      rc = sqlite3_bind_text(stmt, idx, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
    else
      rc = sqlite3_bind_null(stmt, idx);
    if (rc != SQLITE_OK) {
      result.ok = false;
      result.error = ErrorText(db_);
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
      return result;
    }
  }
  for (;;) {
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
      SqlRow row;
      int n = sqlite3_column_count(stmt);
      row.cols.reserve(n);
      for (int c = 0; c < n; ++c) {
        switch (sqlite3_column_type(stmt, c)) {
          case SQLITE_INTEGER:
            row.cols.emplace_back(static_cast<int64_t>(sqlite3_column_int64(stmt, c)));
            break;
          case SQLITE_FLOAT:
            row.cols.emplace_back(sqlite3_column_double(stmt, c));
            break;
          case SQLITE_NULL:
            row.cols.emplace_back(std::monostate{});
            break;
          default: {
            const unsigned char* t = sqlite3_column_text(stmt, c);
            int len = sqlite3_column_bytes(stmt, c);
            row.cols.emplace_back(std::string(reinterpret_cast<const char*>(t), len));
          }
        }
      }
      result.rows.push_back(std::move(row));
    } else if (rc == SQLITE_DONE) {
      // SQLite leaves this count untouched on a SELECT, so it means something only after an
      // INSERT, UPDATE or DELETE.
      result.changes = sqlite3_changes64(db_);
      break;
    } else {
      result.ok = false;
      result.error = ErrorText(db_);
      int code = sqlite3_extended_errcode(db_);
      result.conflict = code == SQLITE_CONSTRAINT_UNIQUE || code == SQLITE_CONSTRAINT_PRIMARYKEY;
      break;
    }
  }
  // Without the reset the cached statement could keep its read transaction open, and a reset alone
  // would leave the bindings pointing at the caller's strings.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return result;
}

void SqliteConnection::SetWalHook(WalHook hook) {
  walHook_ = std::move(hook);
  sqlite3_wal_hook(db_, walHook_ ? &SqliteConnection::WalTrampoline : nullptr, this);
}

int SqliteConnection::WalTrampoline(void* self, sqlite3*, const char*, int pages) {
  auto* c = static_cast<SqliteConnection*>(self);
  if (c->walHook_) c->walHook_(*c, pages);
  // The commit has already happened here; an error code would make the committing statement look
  // failed.
  return SQLITE_OK;
}

bool SqliteConnection::CheckpointPassive() {
  // SQLITE_OK does not mean the whole log was copied: a passive checkpoint stops short of pages
  // that readers still hold back.
  return sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) ==
         SQLITE_OK;
}

SqlResult SqliteConnection::ExecScript(std::string_view sql) {
  SqlResult result;
  std::string text(sql);
  char* err = nullptr;
  // Stops at the first failing statement; what earlier ones did stays unless the script is inside
  // a transaction.
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    result.ok = false;
    result.error = err ? err : ErrorText(db_);
  }
  sqlite3_free(err);
  return result;
}

}  // namespace server
