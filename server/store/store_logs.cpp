// Event logs.
#include "server/store/store_session.h"
#include "server/store/store_sql.h"

namespace server {
using namespace store_sql;

// Returns nothing: a failed insert marks the session failed through Run, and an already failed
// session writes no row.
void StoreSession::InsertLog(int uid, std::string_view category, std::string_view body,
                             int64_t now) {
  Run("INSERT INTO custom_logs (uid, category, body, created_at) VALUES ($1, $2, $3, $4)",
      {Int(uid), Text(category), Text(body), Int(now)});
}

}  // namespace server
