#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/online/request_records.h"
#include "game/online/response_records.h"
#include "server/core/core_context.h"
#include "server/core/outcome.h"

namespace server {

// A save entry as it arrived: its data still the JSON text the caller sent (empty when it is
// missing), to be read as the record of its category.
struct SaveEntryText {
  int uid = 0;
  std::string category;
  std::string_view data;
};

// The player's saved records: one per category and account, replaced by every save.
class SaveService {
 public:
  explicit SaveService(const CoreContext& ctx) : ctx_(ctx) {}

  // Checks every entry (its uid is the caller's, its category known, its data a record of that
  // category) and stores all of them in one transaction, or none. A caller whose token a later
  // sign-in superseded stores nothing and is told so.
  // done runs once the save is durable (or refused or failed): on the store's thread when it
  // got that far, else at once. The entries are read before Save returns.
  void Save(const Caller& caller, const std::vector<SaveEntryText>& entries,
            std::function<void(Outcome)> done);

  // The caller's stored records (null for what was never saved), nickname, the current week
  // and whether a mail waits.
  Result<LobbyInfo> Lobby(const Caller& caller);

  static bool IsCategory(std::string_view category);

 private:
  const CoreContext& ctx_;
};

}  // namespace server
