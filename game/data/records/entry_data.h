#pragma once

#include <vector>

struct CardMetaData;
struct UpgradeMetaData;
struct QuestMetaData;
struct ShopMetaData;

// Stored keys paired with the spec row they stand for; the row pointer is not stored.

struct CardData {
  int id = 0;
  int lv = 0;
  int exp = 0;
  std::vector<int> skins;
  int skin = 0;
  int heart = 0;
  // Not stored.
  int liveLv = 0;
  int liveExp = 0;
  bool IsNew = false;
  const CardMetaData* meta = nullptr;

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("lv", lv);
    v("exp", exp);
    v("skins", skins);
    v("skin", skin);
    v("heart", heart);
  }
};

struct UpgradeData {
  int id = 0;
  int lv = 0;
  const UpgradeMetaData* meta = nullptr;  // not stored
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("lv", lv);
  }
};

struct QuestData {
  int id = 0;
  int cur = 0;
  bool rewarded = false;
  const QuestMetaData* meta = nullptr;  // not stored
  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("cur", cur);
    v("rewarded", rewarded);
  }
};

struct ShopData {
  int id = 0;
  const ShopMetaData* meta = nullptr;  // not stored
  template <class V>
  void Fields(V& v) {
    v("id", id);
  }
};
