/*
 * Ties stored entries to their balance rows and derives levels, damage, speed and progress from
 * the two. Entries point at rows without owning them, so a row must outlive its entries.
 */
#include "game/data/records/entry_data.h"

#include <algorithm>
#include <string>

#include "game/data/spec/meta_data.h"

CardData::CardData(const CardMetaData& row) : id(row.id), meta(&row) {}

CardData::CardData(int cardId, int level) : id(cardId), liveLv(level) {}

void CardData::SaveData() {
  lv = liveLv;
  exp = liveExp;
}

int CardData::TotalLv() const {
  return Lv() + (meta ? meta->base_level : 0);
}

// Works on the decimal text: 1234567 gives 12345, and -1234567 gives -12345.
int CardData::metaId() const {
  std::string digits = std::to_string(id);
  size_t take = id < 0 ? 6 : 5;  // keep the sign in front of five digits
  if (digits.size() > take) digits.resize(take);
  return std::stoi(digits);
}

float CardData::GetAttackDamage(int inLv) const {
  if (!meta) return 0.0f;
  // The max keeps a card at total level 0 on its base damage instead of subtracting one damage_lv;
  // inLv has no such floor.
  return meta->damage + meta->damage_lv * static_cast<float>(std::max(1, TotalLv()) - 1) +
         meta->damage_in_lv * static_cast<float>(inLv - 1);
}

float CardData::GetAttackSpeed() const {
  if (!meta) return 0.0f;
  return meta->speed + meta->speed_lv * static_cast<float>(std::max(1, TotalLv()) - 1);
}

UpgradeData::UpgradeData(const UpgradeMetaData& row) : id(row.id), meta(&row) {}

int UpgradeData::Max() const {
  return meta ? meta->max_lv : 0;
}

QuestData::QuestData(const QuestMetaData& row) : id(row.id), meta(&row) {}

int QuestData::Max() const {
  return meta ? meta->value : 0;
}

float QuestData::Rate() const {
  int target = Max();
  // Also keeps the division below from dividing by zero.
  if (target <= 0) return 1.0f;
  return static_cast<float>(cur) / static_cast<float>(target);
}

ShopData::ShopData(const ShopMetaData& row) : id(row.id), meta(&row) {}
