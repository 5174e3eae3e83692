#pragma once

#include <vector>

struct CardMetaData;
struct UpgradeMetaData;
struct QuestMetaData;
struct ShopMetaData;

// Stored keys paired with the balance row they stand for; the row pointer is not stored. Built from
// a row, an entry takes the row's id and keeps the row.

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

  CardData() = default;
  explicit CardData(const CardMetaData& row);
  // A card known by id only, at a live level.
  CardData(int cardId, int level);

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("lv", lv);
    v("exp", exp);
    v("skins", skins);
    v("skin", skin);
    v("heart", heart);
  }
  bool operator==(const CardData&) const = default;

  // The live level and experience; SaveData copies them into the stored lv and exp.
  int Lv() const { return liveLv; }
  void SetLv(int v) { liveLv = v; }
  int Exp() const { return liveExp; }
  void SetExp(int v) { liveExp = v; }
  void SaveData();

  // Lv plus the row's base_level (Lv alone without a row).
  int TotalLv() const;
  bool Acquired() const { return Lv() > 0; }
  // The first five decimal digits of the id, read as a number (the whole id when shorter).
  int metaId() const;
  int GetMetaCardID() const { return metaId(); }
  // damage + damage_lv × (max(1, TotalLv) − 1) + damage_in_lv × (inLv − 1); 0 without a row.
  float GetAttackDamage(int inLv) const;
  // speed + speed_lv × (max(1, TotalLv) − 1); 0 without a row.
  float GetAttackSpeed() const;
};

struct UpgradeData {
  int id = 0;
  int lv = 0;
  const UpgradeMetaData* meta = nullptr;  // not stored

  UpgradeData() = default;
  explicit UpgradeData(const UpgradeMetaData& row);

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("lv", lv);
  }
  bool operator==(const UpgradeData&) const = default;

  int Lv() const { return lv; }
  // The row's max_lv; 0 without a row.
  int Max() const;
};

struct QuestData {
  int id = 0;
  int cur = 0;
  bool rewarded = false;
  const QuestMetaData* meta = nullptr;  // not stored

  QuestData() = default;
  explicit QuestData(const QuestMetaData& row);

  template <class V>
  void Fields(V& v) {
    v("id", id);
    v("cur", cur);
    v("rewarded", rewarded);
  }
  bool operator==(const QuestData&) const = default;

  int Cur() const { return cur; }
  // The target: the row's value; 0 without a row.
  int Max() const;
  // Progress toward the target, cur ÷ value. A target of 0 or less is met from the start and
  // reads as 1.
  float Rate() const;
  bool IsDone() const { return cur >= Max(); }
  bool IsRewarded() const { return rewarded; }
};

struct ShopData {
  int id = 0;
  const ShopMetaData* meta = nullptr;  // not stored

  ShopData() = default;
  explicit ShopData(const ShopMetaData& row);

  template <class V>
  void Fields(V& v) {
    v("id", id);
  }
  bool operator==(const ShopData&) const = default;
};
