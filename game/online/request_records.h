/*
 * Gives each game-server call a typed body whose Fields template hands a visitor every JSON name
 * together with its member. The request records derive from RequestBase, whose constructor stamps
 * the device facts, and their Fields call the base first so the envelope comes before their own
 * members. Saves take a longer path: a typed SaveRequestOf entry is converted to a SaveEntry,
 * which holds its record as a JSON value, and a vector of those travels in one
 * SaveDataListRequest.
 */
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "engine/json/json.h"
#include "engine/json/nullable_string.h"
#include "game/data/records/entry_data.h"
#include "game/data/records/ranking_data.h"
#include "game/data/records/reward_data.h"
#include "game/data/records/time_data.h"
#include "game/data/records/unit_card_data.h"
#include "game/data/records/user_data.h"
#include "game/online/request_base.h"

// Request bodies of the game server, one record per endpoint.

struct InfoRequest : RequestBase {
  engine::NullableString h;
  InfoRequest() = default;
  // The base's default constructor runs here, so uid goes out as 0.
  explicit InfoRequest(engine::NullableString hash) : h(std::move(hash)) {}
  template <class V>
  void Fields(V& v) {
    // This Fields hides the inherited one, so the base has to be called by name; without the call
    // uid, v, p and d would be absent from the body. The records below follow the same pattern.
    RequestBase::Fields(v);
    v("h", h);
  }
};

// Takes no account number: uid stays 0 in the request, and the number comes back in
// AuthLoginInfo::uid.
struct AuthLoginRequest : RequestBase {
  engine::NullableString auth_id;
  engine::NullableString auth_platform;
  AuthLoginRequest() = default;
  AuthLoginRequest(engine::NullableString id, engine::NullableString platform)
      : auth_id(std::move(id)), auth_platform(std::move(platform)) {}
  template <class V>
  void Fields(V& v) {
    RequestBase::Fields(v);
    v("auth_id", auth_id);
    v("auth_platform", auth_platform);
  }
};

struct NickNameRequest : RequestBase {
  engine::NullableString nickname;
  NickNameRequest() = default;
  NickNameRequest(int id, engine::NullableString name)
      : RequestBase(id), nickname(std::move(name)) {}
  template <class V>
  void Fields(V& v) {
    RequestBase::Fields(v);
    v("nickname", nickname);
  }
};

struct UpdateWeeklyRankingRequest : RequestBase {
  engine::NullableString key;
  int score = 0;
  int update = 0;  // 1 when data carries a RankInfo
  int week = 0;
  std::optional<RankInfo> data;
  UpdateWeeklyRankingRequest() = default;
  // Sets only the account number and the device stamp; the caller fills in the rest and keeps
  // update in step with data.
  explicit UpdateWeeklyRankingRequest(int id) : RequestBase(id) {}
  template <class V>
  void Fields(V& v) {
    RequestBase::Fields(v);
    v("key", key);
    v("score", score);
    v("update", update);
    v("week", week);
    v("data", data);
  }
};

struct SearchWeeklyRankingRequest : RequestBase {
  engine::NullableString key;
  SearchWeeklyRankingRequest() = default;
  SearchWeeklyRankingRequest(int id, engine::NullableString k)
      : RequestBase(id), key(std::move(k)) {}
  template <class V>
  void Fields(V& v) {
    RequestBase::Fields(v);
    v("key", key);
  }
};

struct UpdateDailyRankingRequest : RequestBase {
  engine::NullableString key;
  // A double, where the weekly score is an int, so a result such as 12.75 keeps its fraction.
  double score = 0.0;
  int update = 0;  // 1 when data carries a RankInfo
  int day = 0;
  int listing = 0;  // 1 when the answer should carry the top entries
  std::optional<RankInfo> data;
  UpdateDailyRankingRequest() = default;
  explicit UpdateDailyRankingRequest(int id) : RequestBase(id) {}
  template <class V>
  void Fields(V& v) {
    RequestBase::Fields(v);
    v("key", key);
    v("score", score);
    v("update", update);
    v("day", day);
    v("listing", listing);
    v("data", data);
  }
};

struct SearchDailyRankingRequest : RequestBase {
  engine::NullableString key;
  SearchDailyRankingRequest() = default;
  SearchDailyRankingRequest(int id, engine::NullableString k)
      : RequestBase(id), key(std::move(k)) {}
  template <class V>
  void Fields(V& v) {
    RequestBase::Fields(v);
    v("key", key);
  }
};

// Save-entry categories.
namespace SaveCategory {
// These strings go into the body as they stand, so changing one changes what the server receives.
// Each belongs to one record type, and the Save...Request structs below fix that pairing.
inline constexpr std::string_view User = "user";
inline constexpr std::string_view UnitCard = "unit_card";
inline constexpr std::string_view Time = "time";
inline constexpr std::string_view Cards = "cards";
inline constexpr std::string_view Quests = "quests";
inline constexpr std::string_view Upgrades = "upgrades";
}  // namespace SaveCategory

// A typed save entry: the signed-in id, its category and the record it carries.
template <class Data>
struct SaveRequestOf : InfoBase {
  engine::NullableString category;
  Data data{};
  SaveRequestOf() = default;
  // In the structs below Data is an optional, so the plain record they pass is wrapped on the way
  // in: a UserData arrives as a filled std::optional<UserData>.
  SaveRequestOf(int id, std::string_view cat, Data d)
      : InfoBase(id), category(cat), data(std::move(d)) {}
  template <class V>
  void Fields(V& v) {
    // Only InfoBase is written: an entry repeats uid but not v, p and d, which the enclosing list
    // request carries once.
    InfoBase::Fields(v);
    v("category", category);
    v("data", data);
  }
};

// Binds the category to its record type, so a caller passes only the id and the data and cannot
// mismatch the two. The default constructor leaves both category and data null.
struct SaveUserRequest : SaveRequestOf<std::optional<UserData>> {
  SaveUserRequest() = default;
  SaveUserRequest(int id, UserData d) : SaveRequestOf(id, SaveCategory::User, std::move(d)) {}
};
struct SaveUnitCardRequest : SaveRequestOf<std::optional<UnitCardData>> {
  SaveUnitCardRequest() = default;
  SaveUnitCardRequest(int id, UnitCardData d)
      : SaveRequestOf(id, SaveCategory::UnitCard, std::move(d)) {}
};
struct SaveTimeRequest : SaveRequestOf<std::optional<TimeData>> {
  SaveTimeRequest() = default;
  SaveTimeRequest(int id, TimeData d) : SaveRequestOf(id, SaveCategory::Time, std::move(d)) {}
};
// An empty vector still makes a filled optional, so saving a list of no cards is distinct from an
// entry with no data.
struct SaveCardRequest : SaveRequestOf<std::optional<std::vector<CardData>>> {
  SaveCardRequest() = default;
  SaveCardRequest(int id, std::vector<CardData> d)
      : SaveRequestOf(id, SaveCategory::Cards, std::move(d)) {}
};
struct SaveQuestRequest : SaveRequestOf<std::optional<std::vector<QuestData>>> {
  SaveQuestRequest() = default;
  SaveQuestRequest(int id, std::vector<QuestData> d)
      : SaveRequestOf(id, SaveCategory::Quests, std::move(d)) {}
};
struct SaveUpgradeRequest : SaveRequestOf<std::optional<std::vector<UpgradeData>>> {
  SaveUpgradeRequest() = default;
  SaveUpgradeRequest(int id, std::vector<UpgradeData> d)
      : SaveRequestOf(id, SaveCategory::Upgrades, std::move(d)) {}
};

// One entry of a save list, whatever its category: the list is written element by element
// with each element's own fields, and the server reads `data` by the entry's category.
struct SaveEntry : InfoBase {
  engine::NullableString category;
  // Held as a JSON value instead of a typed record, so that entries of different categories fit in
  // one vector.
  engine::json::Value data;

  SaveEntry() = default;
  // Not explicit, so a SaveUserRequest can be put straight into a vector of SaveEntry; Data is
  // deduced from its SaveRequestOf base. The record is converted at this point, so changing the
  // typed entry afterwards does not alter the save entry.
  template <class Data>
  SaveEntry(const SaveRequestOf<Data>& typed)  // NOLINT: every typed entry is a save entry
      : InfoBase(typed.uid), category(typed.category), data(engine::json::ToValue(typed.data)) {}

  template <class V>
  void Fields(V& v) {
    InfoBase::Fields(v);
    v("category", category);
    v("data", data);
  }
};

// The account number is written at both levels: a request for account 7 with two entries built for
// the same account carries uid 7 three times, once in the envelope and once in each entry.
struct SaveDataListRequest : RequestBase {
  std::vector<SaveEntry> data_list;
  SaveDataListRequest() = default;
  SaveDataListRequest(int id, std::vector<SaveEntry> list)
      : RequestBase(id), data_list(std::move(list)) {}
  template <class V>
  void Fields(V& v) {
    RequestBase::Fields(v);
    v("data_list", data_list);
  }
};

// Has no envelope of its own and is not a request body by itself; it travels inside
// OpenPackLogRequest::logs.
struct OpenPackLog {
  engine::NullableString cid;
  engine::NullableString loc;
  std::vector<RewardData> rewards;
  template <class V>
  void Fields(V& v) {
    v("cid", cid);
    v("loc", loc);
    v("rewards", rewards);
  }
};

struct OpenPackLogRequest : RequestBase {
  // Set by the member initializer, so both constructors send the same category.
  engine::NullableString category = "PACK";
  // One log record in spite of the plural name; the list is inside it, in rewards.
  std::optional<OpenPackLog> logs;
  OpenPackLogRequest() = default;
  OpenPackLogRequest(int id, OpenPackLog log) : RequestBase(id), logs(std::move(log)) {}
  template <class V>
  void Fields(V& v) {
    RequestBase::Fields(v);
    v("category", category);
    v("logs", logs);
  }
};

struct PostBoxRequest : RequestBase {
  engine::NullableString country;
  PostBoxRequest() = default;
  PostBoxRequest(int id, engine::NullableString c) : RequestBase(id), country(std::move(c)) {}
  template <class V>
  void Fields(V& v) {
    RequestBase::Fields(v);
    v("country", country);
  }
};

struct PostBoxRewardRequest : RequestBase {
  int post_id = 0;
  PostBoxRewardRequest() = default;
  // Both arguments are ints, so swapping them would compile: the account number comes first, then
  // the post.
  PostBoxRewardRequest(int id, int post) : RequestBase(id), post_id(post) {}
  template <class V>
  void Fields(V& v) {
    RequestBase::Fields(v);
    v("post_id", post_id);
  }
};
