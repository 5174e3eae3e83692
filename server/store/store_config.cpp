// Configuration entries for the game and the operator's settings.
#include "server/store/store_session.h"
#include "server/store/store_sql.h"

namespace server {
using namespace store_sql;

std::vector<ConfigRow> StoreSession::ConfigEntries() {
  // The column order has to match the positions read below; filter_text and type may be NULL.
  SqlResult r = Run("SELECT id, key, value, filter_text, type FROM config_entries ORDER BY id");
  std::vector<ConfigRow> out;
  for (const SqlRow& row : r.rows)
    out.push_back(
        {static_cast<int>(row.Int(0)), row.Text(1), row.Text(2), row.OptText(3), row.OptText(4)});
  return out;
}

void StoreSession::PutConfig(std::string_view key, std::string_view value,
                             std::optional<std::string> filter, std::optional<std::string> type) {
  // An existing key keeps its row and id, and so its place in ConfigEntries. Filter and type are
  // overwritten along with the value, so a caller who wants to keep the old ones must pass them
  // again.
  Run("INSERT INTO config_entries (key, value, filter_text, type) VALUES ($1, $2, $3, $4) "
      "ON CONFLICT (key) DO UPDATE SET value = excluded.value, filter_text = excluded.filter_text, "
      "type = excluded.type",
      {Text(key), Text(value), Opt(filter), Opt(type)});
}

bool StoreSession::DeleteConfig(std::string_view key) {
  return Run("DELETE FROM config_entries WHERE key = $1", {Text(key)}).changes > 0;
}

std::optional<std::string> StoreSession::Setting(std::string_view name) {
  SqlResult r = Run("SELECT value FROM settings WHERE name = $1", {Text(name)});
  // A missing setting gives nullopt, while one stored as empty text gives an empty string.
  if (r.rows.empty()) return std::nullopt;
  return r.rows[0].Text(0);
}

void StoreSession::PutSetting(std::string_view name, std::string_view value) {
  Run("INSERT INTO settings (name, value) VALUES ($1, $2) "
      "ON CONFLICT (name) DO UPDATE SET value = excluded.value",
      {Text(name), Text(value)});
}

bool StoreSession::IsNonStoreVersion(int version) {
  return !Run("SELECT 1 FROM nonstore_versions WHERE version = $1", {Int(version)}).rows.empty();
}

// The row's presence is the whole flag, which is what IsNonStoreVersion tests. Repeating a call
// changes nothing: a second insert is skipped, and deleting an absent version affects no rows.
void StoreSession::SetNonStoreVersion(int version, bool nonStore) {
  if (nonStore)
    Run("INSERT INTO nonstore_versions (version) VALUES ($1) ON CONFLICT (version) DO NOTHING",
        {Int(version)});
  else
    Run("DELETE FROM nonstore_versions WHERE version = $1", {Int(version)});
}

// Versions come back in ascending order; a failed query gives an empty list, just as an empty
// table does.
std::vector<int> StoreSession::NonStoreVersions() {
  std::vector<int> out;
  for (const SqlRow& row : Run("SELECT version FROM nonstore_versions ORDER BY version").rows)
    out.push_back(static_cast<int>(row.Int(0)));
  return out;
}

}  // namespace server
