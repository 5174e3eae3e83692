#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace server {

// The rows the store reads and writes, by area.

struct AccountRow {
  int uid = 0;
  std::string platform;
  std::optional<std::string> nickname;
  bool banned = false;
  std::optional<std::string> sessionHash;  // the current session; older tokens are superseded
  int64_t createdAt = 0;
};

struct SessionRow {
  int uid = 0;
  bool current = false;  // still the account's current session
  bool banned = false;
};

struct RecordRow {
  std::string category;
  std::string data;  // the record as JSON text
};

struct ScoreRow {
  int uid = 0;
  double score = 0;
  std::optional<std::string> info;  // a RankInfo as JSON text
  int64_t updatedAt = 0;
  std::optional<std::string> nickname;
};

// Which ranking a score belongs to.
struct Board {
  std::string_view board;  // "weekly" or "daily"
  std::string_view key;
  int period = 0;  // week or date number
};

// A mail an operator sends to one account (its text is the game's `desc`).
struct MailRow {
  int postId = 0;
  int uid = 0;
  int senderUid = 0;
  std::string senderNickname;
  std::string rewardType;
  int rewardId = 0;
  int rewardCount = 0;
  std::string title;
  std::string body;
  int64_t expireTime = 0;
  std::optional<int64_t> claimedAt;
  int64_t createdAt = 0;
};

struct ConfigRow {
  int id = 0;
  std::string key;
  std::string value;
  std::optional<std::string> filter;
  std::optional<std::string> type;
};

}  // namespace server
