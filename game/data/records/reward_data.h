#pragma once

#include <cstdint>

#include "game/data/spec/spec_enums.h"

// A reward entry typed by RewardType: what the reward manager grants and what the pack-opening
// log carries to the server.
struct RewardData {
  RewardType reward_type = RewardType::NONE;
  int reward_key = 0;
  int64_t count = 0;
  bool isNew = false;

  RewardData() = default;
  RewardData(RewardType type, int key, int64_t n, bool fresh)
      : reward_type(type), reward_key(key), count(n), isNew(fresh) {}

  template <class V>
  void Fields(V& v) {
    v("reward_type", reward_type);
    v("reward_key", reward_key);
    v("count", count);
    v("isNew", isNew);
  }
  bool operator==(const RewardData&) const = default;
};

// An in-game reward: jewels, coins, a chest to open or unit cards of one type.
struct RewardGameData {
  eCurrencyType type = eCurrencyType::Jewel;
  int id = 0;
  int count = 0;
  bool operator==(const RewardGameData&) const = default;
};
