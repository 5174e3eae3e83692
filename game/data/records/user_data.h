/*
 * Holds the user's balances and progress as plain values and offers each to a visitor under its
 * save key. A new record starts at wave 1 with the other numbers at 0. A field missing from Fields
 * would still be compared by ==.
 */
#pragma once

#include <cstdint>

#include "engine/json/nullable_string.h"

// The user record (save category "user").
struct UserData {
  int uid = 0;
  int64_t coin = 0;
  int64_t jewel = 0;
  int wave = 1;
  engine::NullableString lan;
  engine::NullableString ct;
  engine::NullableString nickName;
  int lv = 0;
  int exp = 0;
  int ver = 0;
  int crown = 0;
  int trophy = 0;
  int64_t accGetJewel = 0;
  int64_t accUseJewel = 0;

  template <class V>
  void Fields(V& v) {
    v("uid", uid);
    v("coin", coin);
    v("jewel", jewel);
    v("wave", wave);
    v("lan", lan);
    v("ct", ct);
    v("nickName", nickName);
    v("lv", lv);
    v("exp", exp);
    v("ver", ver);
    v("crown", crown);
    v("trophy", trophy);
    v("accGetJewel", accGetJewel);
    v("accUseJewel", accUseJewel);
  }
  bool operator==(const UserData&) const = default;
};
