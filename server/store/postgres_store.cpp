#include "server/store/postgres_store.h"

#include "server/store/postgres_connection.h"

namespace server {

PostgresStore::PostgresStore(std::string url, const StoreOptions& options)
    : Store(Dialect::Postgres, "postgresql " + RedactUrl(url), options), url_(std::move(url)) {}

PostgresStore::~PostgresStore() {
  Shutdown();
}

std::unique_ptr<SqlConnection> PostgresStore::Connect(bool readOnly, std::string* error) {
  return PostgresConnection::Open(url_, readOnly, error);
}

}  // namespace server
