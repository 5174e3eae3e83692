/*
 * Checks and stores save entries, and reads them back for the lobby. Both directions go through
 * ForCategory, which matches a category name to a typed field of UserServerData, so that type's
 * field list decides which categories exist and how their data is parsed. Save hands the store a
 * fully checked batch and answers through a callback, while Lobby reads and returns its result
 * directly.
 */
#include "server/core/save_service.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/json/text_reader.h"
#include "server/core/calendar.h"
#include "server/core/server_log.h"

namespace server {
namespace {

// Reads an entry's data as the record of its category and writes it back in canonical form,
// so that what is stored is exactly what the lobby will answer.
template <class T>
bool Canonical(std::string_view data, std::string* text, std::string* why) {
  T record{};
  engine::json::Status st = engine::json::ReadJson(data, record);
  if (!st.ok()) {
    *why = (st.path().empty() ? "" : st.path() + ": ") + st.message();
    return false;
  }
  *text = engine::json::ToJson(record);
  return true;
}

// Calls fn on the field of `data` that holds `category`; false when no field does.
template <class Fn>
bool ForCategory(UserServerData& data, std::string_view category, Fn&& fn) {
  // The visitor cannot stop Fields early, so found makes it ignore the fields after the first
  // match and also serves as the result.
  bool found = false;
  auto visit = [&](std::string_view key, auto& field) {
    if (found || key != category) return;
    found = true;
    fn(field);
  };
  data.Fields(visit);
  return found;
}

// UserServerData serves only as a table of types here: the matching field's value_type selects the
// record to parse, and the field itself stays unfilled. An unknown category returns false with why
// untouched.
bool CanonicalFor(std::string_view category, std::string_view data, std::string* text,
                  std::string* why) {
  UserServerData fields;
  bool ok = false;
  ForCategory(fields, category, [&](auto& field) {
    using Record = typename std::remove_reference_t<decltype(field)>::value_type;
    ok = Canonical<Record>(data, text, why);
  });
  return ok;
}

// A record that cannot be read is logged and its field left as it was, so the rest of the lobby
// still loads. Parsing into a separate record keeps a half-read one out of the answer.
template <class T>
void Load(const std::string& text, std::optional<T>& out, int uid, std::string_view category) {
  T record{};
  engine::json::Status st = engine::json::FromJson(text, record);
  if (!st.ok()) {
    ServerLog::Error("stored " + std::string(category) + " record of uid " + std::to_string(uid) +
                     " cannot be read: " + st.ToString());
    return;
  }
  out = std::move(record);
}

}  // namespace

bool SaveService::IsCategory(std::string_view c) {
  UserServerData data;
  return ForCategory(data, c, [](auto&) {});
}

void SaveService::Save(const Caller& caller, const std::vector<SaveEntryText>& entries,
                       std::function<void(Outcome)> done) {
  std::vector<RecordRow> items;
  items.reserve(entries.size());
  // Nothing reaches the store until the whole list has passed. The first bad entry ends the call
  // through done, named by its position: a wrong uid in the second entry is reported as
  // data_list[1].uid.
  for (size_t i = 0; i < entries.size(); ++i) {
    const SaveEntryText& e = entries[i];
    std::string where = "data_list[" + std::to_string(i) + "]";
    if (e.uid != caller.uid)
      return done(Outcome::Forbidden(where + ".uid does not match the signed-in account"));
    if (!IsCategory(e.category))
      return done(Outcome::Bad(where + ".category: unknown category \"" + e.category + "\""));
    if (engine::json::RawJson{e.data}.IsNull())
      return done(Outcome::Bad(where + ".data is missing"));
    RecordRow item{e.category, {}};
    std::string why;
    if (!CanonicalFor(item.category, e.data, &item.data, &why))
      return done(Outcome::Bad(where + ".data." + why));
    items.push_back(std::move(item));
  }

  // What the write and its answer share lives until the answer has been given.
  struct Pending {
    std::vector<RecordRow> items;
    bool superseded = false;
  };
  // Shared by both callbacks, which may run after Save has returned: the first sets superseded and
  // the second reads it.
  auto pending = std::make_shared<Pending>();
  pending->items = std::move(items);
  int64_t now = ctx_.Now();
  // The uid and token are captured by value, because caller is a reference that may be gone when
  // the store runs the write.
  ctx_.store().WriteThen(
      [pending, uid = caller.uid, token = caller.tokenHash, now](StoreSession& s) {
        // Whether the token is still current is decided in the write itself, since a later sign-in
        // may arrive while the save is waiting.
        pending->superseded = !s.PutRecordsIfCurrent(uid, token, pending->items, now);
      },
      [pending, done = std::move(done)](StoreStatus st) {
        // The storage error is tested first, because superseded says something only about a write
        // that succeeded.
        if (!st)
          done(Outcome::Failed("save not stored: " + st.error));
        else if (pending->superseded)
          done(Outcome::Superseded());
        else
          done(Outcome::Ok());
      });
}

Result<LobbyInfo> SaveService::Lobby(const Caller& caller) {
  Result<LobbyInfo> out;
  int64_t now = ctx_.Now();
  std::vector<RecordRow> rows;
  std::optional<AccountRow> account;
  bool mail = false;
  StoreStatus st = ctx_.store().Read([&](StoreSession& s) {
    account = s.GetAccount(caller.uid);
    rows = s.Records(caller.uid);
    mail = s.HasOpenMail(caller.uid, now);
  });
  if (!st) {
    out.outcome = Outcome::Failed("lobby not read: " + st.error);
    return out;
  }
  // The session is compared using the account from the same Read as the records. A missing account
  // gets the same answer as a replaced sign-in, and none of the rows read are returned.
  if (!account || account->sessionHash != caller.tokenHash) {
    out.outcome = Outcome::Superseded();
    return out;
  }
  UserServerData data;
  // ForCategory's result is ignored, so a stored row whose category has no field is left out of
  // the answer.
  for (const RecordRow& r : rows)
    ForCategory(data, r.category,
                [&](auto& field) { Load(r.data, field, caller.uid, r.category); });
  out.value.UserData = std::move(data);
  out.value.nickname =
      account->nickname ? engine::NullableString(*account->nickname) : engine::NullableString();
  out.value.weekNumber = WeekNumber(now);
  out.value.existsPost = mail ? 1 : 0;
  return out;
}

}  // namespace server
