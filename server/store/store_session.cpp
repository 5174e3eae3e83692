/*
 * Passes SQL to the connection and keeps the first error, after which Run and Script answer
 * failure without reaching the database.
 */
#include "server/store/store_session.h"

namespace server {
SqlResult StoreSession::Run(std::string_view sql, const std::vector<SqlValue>& params) {
  if (failed_) {
    SqlResult r;
    r.ok = false;
    r.error = error_;
    return r;
  }
  SqlResult r = c_.Exec(sql, params);
  if (!r.ok) {
    failed_ = true;
    error_ = r.error;
  }
  return r;
}

bool StoreSession::Script(std::string_view sql) {
  if (failed_) return false;
  SqlResult r = c_.ExecScript(sql);
  if (!r.ok) {
    failed_ = true;
    error_ = r.error;
  }
  return r.ok;
}

bool StoreSession::RunUnlessTaken(std::string_view sql, const std::vector<SqlValue>& params) {
  if (!Script("SAVEPOINT unless_taken")) return false;
  // Goes around Run, which would fail the session on a conflict too.
  SqlResult r = c_.Exec(sql, params);
  if (!r.ok && r.conflict) {
    // ROLLBACK TO undoes the statement but leaves the savepoint in place, so the RELEASE has to
    // follow.
    Script("ROLLBACK TO SAVEPOINT unless_taken");
    Script("RELEASE SAVEPOINT unless_taken");
    return false;
  }
  if (!r.ok) {
    failed_ = true;
    error_ = r.error;
    return false;
  }
  return Script("RELEASE SAVEPOINT unless_taken");
}

bool StoreSession::LocksRows(bool lock) const {
  return lock && c_.dialect() == Dialect::Postgres;
}

}  // namespace server
