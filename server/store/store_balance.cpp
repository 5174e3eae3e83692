// Balance documents.
#include "server/store/store_session.h"
#include "server/store/store_sql.h"

namespace server {
using namespace store_sql;

std::optional<int> StoreSession::CurrentBalanceVersion() {
  SqlResult r = Run("SELECT MAX(version) FROM balance_documents");
  if (r.rows.empty() || r.rows[0].IsNull(0)) return std::nullopt;
  return static_cast<int>(r.rows[0].Int(0));
}

std::optional<std::string> StoreSession::BalanceDocument(int version) {
  SqlResult r = Run("SELECT body FROM balance_documents WHERE version = $1", {Int(version)});
  if (r.rows.empty()) return std::nullopt;
  return r.rows[0].Text(0);
}

std::optional<int> StoreSession::PublishBalance(std::string_view body, int64_t now) {
  // Inside the write transaction nobody else can take the same number: SQLite has one writer,
  // and on PostgreSQL the primary key makes a racing publisher fail and retry alone.
  SqlResult r =
      Run("INSERT INTO balance_documents (version, body, published_at) "
          "SELECT COALESCE(MAX(version), 0) + 1, $1, $2 FROM balance_documents RETURNING version",
          {Text(body), Int(now)});
  if (r.rows.empty()) return std::nullopt;
  return static_cast<int>(r.rows[0].Int(0));
}

void StoreSession::PublishFirstBalance(std::string_view body, int64_t now) {
  Run("INSERT INTO balance_documents (version, body, published_at) VALUES (1, $1, $2) "
      "ON CONFLICT (version) DO NOTHING",
      {Text(body), Int(now)});
}

}  // namespace server
