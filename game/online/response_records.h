/*
 * Describes what the game server answers: a response is ResponseOf wrapped around a payload
 * record, or a bare ResponseBase where only the code and message matter. Each payload's Fields
 * pairs the JSON names with the members that hold them, and the response types inherit theirs.
 * Members start at zero, null or empty, which is what a caller finds where nothing was filled in.
 * The payload itself is optional, so it must be checked before it is read.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/json/nullable_string.h"
#include "game/data/records/entry_data.h"
#include "game/data/records/ranking_data.h"
#include "game/data/records/time_data.h"
#include "game/data/records/unit_card_data.h"
#include "game/data/records/user_data.h"
#include "game/online/request_base.h"

// Answer bodies of the game server: each is the envelope plus one `data` record.

struct VersionInfo {
  int status = 0;  // 0 ok, 1 update required, 3 maintenance, 5 account locked, 6 not from the store
  int spec_version = 0;
  int app_version = 0;
  template <class V>
  void Fields(V& v) {
    v("status", status);
    v("spec_version", spec_version);
    v("app_version", app_version);
  }
};

struct ConfigData {
  int id = 0;
  engine::NullableString key;
  // Text whatever the setting is; nothing here converts it according to type or applies filter.
  engine::NullableString value;
  engine::NullableString filter;
  engine::NullableString type;
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("key", key);
    v("value", value);
    v("filter", filter);
    v("type", type);
  }
};

struct ServerConfig {
  std::vector<ConfigData> config;
  template <class V>
  void Fields(V& v) {
    v("config", config);
  }
};

struct TimeInfo {
  // The same width as the argument of NetworkManager::SetServerTime, where a server time of 1000
  // against a device clock of 990 gives a gap of 10 seconds.
  int64_t serverTime = 0;  // whole seconds since 1970-01-01 00:00 UTC
  template <class V>
  void Fields(V& v) {
    v("serverTime", serverTime);
  }
};

struct AuthLoginInfo {
  // The three is... flags are ints, so the JSON carries them as numbers and not as true or false.
  int isNew = 0;
  int isNickname = 0;
  int uid = 0;
  int isBanned = 0;
  // Null and empty are different: RESTfulApi leaves out the Authorization header only when the
  // token is null.
  engine::NullableString token;
  template <class V>
  void Fields(V& v) {
    v("isNew", isNew);
    v("isNickname", isNickname);
    v("uid", uid);
    v("isBanned", isBanned);
    v("token", token);
  }
};

// The player's stored records as the server returns them; null for what was never saved.
struct UserServerData {
  std::optional<UserData> user;
  std::optional<UnitCardData> unit_card;
  std::optional<TimeData> time;
  // A filled optional with an empty vector means a list saved with nothing in it, which is not the
  // same as null.
  std::optional<std::vector<CardData>> cards;
  std::optional<std::vector<UpgradeData>> upgrades;
  std::optional<std::vector<QuestData>> quests;
  template <class V>
  void Fields(V& v) {
    // These names equal the SaveCategory strings, so a record saved under "unit_card" comes back
    // under "unit_card".
    v("user", user);
    v("unit_card", unit_card);
    v("time", time);
    v("cards", cards);
    v("upgrades", upgrades);
    v("quests", quests);
  }
};

struct LobbyInfo {
  // The member hides the UserData record type inside this struct. It holds the whole set of stored
  // records, and the single record of that type is its user member.
  std::optional<UserServerData> UserData;
  engine::NullableString nickname;
  int weekNumber = 0;
  int existsPost = 0;
  template <class V>
  void Fields(V& v) {
    v("UserData", UserData);
    v("nickname", nickname);
    v("weekNumber", weekNumber);
    v("existsPost", existsPost);
  }
};

// Weekly and daily ranking answers have the same fields.
struct RankingInfo {
  // Optional, so test it before reading the player's own entry; rankings is a plain vector and can
  // simply be empty.
  std::optional<UserRankingInfo> myInfo;
  int weekNumber = 0;
  int totalUserCount = 0;
  std::vector<UserRankingInfo> rankings;
  template <class V>
  void Fields(V& v) {
    v("myInfo", myInfo);
    v("weekNumber", weekNumber);
    v("totalUserCount", totalUserCount);
    v("rankings", rankings);
  }
};
// Distinct types instead of aliases, so a callback for weekly results cannot be passed where a
// daily one is expected. Both inherit Fields, and so read the same names.
struct WeeklyRankingInfo : RankingInfo {};
struct DailyRankingInfo : RankingInfo {};

struct RankingNumber {
  int weekNumber = 0;
  int dateNumber = 0;
  template <class V>
  void Fields(V& v) {
    v("weekNumber", weekNumber);
    v("dateNumber", dateNumber);
  }
};

struct PostBoxData {
  int post_id = 0;
  int sender_uid = 0;
  engine::NullableString sender_nickname;
  engine::NullableString reward_type;
  int reward_id = 0;
  engine::NullableString title;
  engine::NullableString desc;
  int reward_count = 0;
  int expire_time = 0;  // seconds since 1970-01-01 00:00 UTC
  template <class V>
  void Fields(V& v) {
    v("post_id", post_id);
    v("sender_uid", sender_uid);
    v("sender_nickname", sender_nickname);
    v("reward_type", reward_type);
    v("reward_id", reward_id);
    v("title", title);
    v("desc", desc);
    v("reward_count", reward_count);
    v("expire_time", expire_time);
  }
};

struct PostBoxInfo {
  std::vector<PostBoxData> list;
  template <class V>
  void Fields(V& v) {
    v("list", list);
  }
};

struct PostBoxReward {
  // The answer identifies the post only; the reward's type, id and count are fields of
  // PostBoxData.
  int post_id = 0;
  template <class V>
  void Fields(V& v) {
    v("post_id", post_id);
  }
};

template <class Data>
struct ResponseOf : ResponseBase {
  // Separate from code: an answer can carry a code and no data, so neither one stands in for the
  // other.
  std::optional<Data> data;
  template <class V>
  void Fields(V& v) {
    ResponseBase::Fields(v);
    v("data", data);
  }
};

// Each endpoint gets its own named type, while the fields and their order come unchanged from
// ResponseOf.
struct VersionInfoResponse : ResponseOf<VersionInfo> {};
struct ConfigResponse : ResponseOf<ServerConfig> {};
struct TimeInfoResponse : ResponseOf<TimeInfo> {};
struct AuthLoginResponse : ResponseOf<AuthLoginInfo> {};
struct LobbyInfoResponse : ResponseOf<LobbyInfo> {};
struct WeeklyRankingResponse : ResponseOf<WeeklyRankingInfo> {};
struct DailyRankingResponse : ResponseOf<DailyRankingInfo> {};
// Carries the date number as well as the week number, in spite of its name.
struct WeekNumberResponse : ResponseOf<RankingNumber> {};
struct PostBoxResponse : ResponseOf<PostBoxInfo> {};
struct PostBoxRewardResponse : ResponseOf<PostBoxReward> {};
// For answers where only code and msg are read.
struct EmptyResponse : ResponseBase {};
struct NickNameResponse : ResponseBase {};
