#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace server {

// Counts events per key (a player, an address) in whole minutes of the server's clock, and
// says whether a key has room for one more this minute. Keys whose minute has passed are
// dropped as new ones come, so the table holds at most the keys seen within a minute.
class RateLimiter {
 public:
  explicit RateLimiter(int perMinute) : perMinute_(perMinute) {}

  // Whether key may have one more event this minute (always, without a limit).
  bool HasRoom(std::string_view key, int64_t now) const;
  // Counts one event for key.
  void Count(std::string_view key, int64_t now);
  // HasRoom, and Count when there is room.
  bool Take(std::string_view key, int64_t now);

 private:
  struct Window {
    int64_t minute = 0;
    int count = 0;
  };
  int CountIn(std::string_view key, int64_t minute) const;
  void Sweep(int64_t minute);

  const int perMinute_;
  mutable std::mutex mutex_;
  std::unordered_map<std::string, Window> windows_;
  int64_t sweptMinute_ = 0;
};

}  // namespace server
