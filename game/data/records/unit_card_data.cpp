/*
 * Keeps one record per unit type, holding that type's groups and its pool of unspent cards, and
 * finds both by linear scan. AddUnitCard fills a pool and creates the record if needed; recruiting
 * and star-up draw from it. Both make all their checks before the first change, so a refusal
 * leaves the record as it was.
 */
#include "game/data/records/unit_card_data.h"

std::vector<UnitCardStatData*> UnitCardData::GetUseUnit() {
  std::vector<UnitCardStatData*> out;
  for (auto& t : listOwnUnit) {
    for (auto& g : t.list) {
      if (!g.isUse) continue;
      // `type` is not stored, so a loaded group learns it here.
      g.type = t.type;
      out.push_back(&g);
    }
  }
  return out;
}

UnitCardTypeData* UnitCardData::GetUnitType(int unitType) {
  for (auto& t : listOwnUnit)
    if (t.type == unitType) return &t;
  return nullptr;
}

const UnitCardTypeData* UnitCardData::GetUnitType(int unitType) const {
  for (const auto& t : listOwnUnit)
    if (t.type == unitType) return &t;
  return nullptr;
}

UnitCardStatData* UnitCardData::GetUnitStatData(int unitType, int index) {
  UnitCardTypeData* t = GetUnitType(unitType);
  if (!t) return nullptr;
  for (auto& g : t->list)
    if (g.index == index) return &g;
  return nullptr;
}

int UnitCardData::GetUnitCardCount(int unitType) const {
  const UnitCardTypeData* t = GetUnitType(unitType);
  return t ? t->cardCount : 0;
}

UnitCardStatData UnitCardData::NewUnitStatData(int index, int unitType) {
  UnitCardStatData g;
  g.index = index;
  g.type = unitType;
  g.level = 1;
  g.star = 1;
  g.isUse = false;
  return g;
}

void UnitCardData::AddUnitCard(int unitType, int count) {
  UnitCardTypeData* t = GetUnitType(unitType);
  if (!t) {
    // push_back may move the records, so the pointer is taken from the back afterwards.
    listOwnUnit.push_back(UnitCardTypeData{unitType, 0, {}});
    t = &listOwnUnit.back();
  }
  t->cardCount += count;
}

bool UnitCardData::AddUnitStatData(const UnitCardStatData& group, int needCount) {
  UnitCardTypeData* t = GetUnitType(group.type);
  // A price equal to the pool passes: 10 cards at price 10 leave 0.
  if (!t || needCount < 0 || t->cardCount < needCount) return false;
  t->cardCount -= needCount;
  t->list.push_back(group);
  return true;
}

bool UnitCardData::UpgradeUnitStatData(const UnitCardStatData& group, int needCount) {
  UnitCardTypeData* t = GetUnitType(group.type);
  if (!t || needCount < 0 || t->cardCount < needCount) return false;
  // Cards are only paid for a group the legion actually holds.
  UnitCardStatData* owned = GetUnitStatData(group.type, group.index);
  if (!owned) return false;
  t->cardCount -= needCount;
  // Of `group` only type and index are read; the star that rises is the held group's own.
  owned->star += 1;
  return true;
}
