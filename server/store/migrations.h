#pragma once

#include <string>

#include "server/store/sql_connection.h"

namespace server {

// The schema, as numbered steps. Migrate applies every step the database has not seen yet, in
// one transaction, and is safe to run from several servers starting at once.
int LatestSchemaVersion();
bool Migrate(SqlConnection& c, std::string* error);

}  // namespace server
