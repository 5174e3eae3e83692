/*
 * Holds one ranking row and its optional details, each visited by Fields under its stored key. A
 * row may come without details, so test data before reading lv or wRate.
 */
#pragma once

#include <optional>

#include "engine/json/nullable_string.h"

struct RankInfo {
  int lv = 0;
  float wRate = 0.0f;
  template <class V>
  void Fields(V& v) {
    v("lv", lv);
    v("wRate", wRate);
  }
  bool operator==(const RankInfo&) const = default;
};

struct UserRankingInfo {
  int rank = 0;
  engine::NullableString nickName;
  int score = 0;
  std::optional<RankInfo> data;
  template <class V>
  void Fields(V& v) {
    v("rank", rank);
    v("nickName", nickName);
    v("score", score);
    v("data", data);
  }
  bool operator==(const UserRankingInfo&) const = default;
};
