/*
 * Looks up the card count a recruit or star-up needs and passes it to the two-argument overload,
 * which decides the outcome.
 */
#include "engine/core/log.h"
#include "game/data/records/unit_card_data.h"
#include "game/data/spec_data_manager.h"

// The legion's recruit and star-up, priced from the loaded balance tables.

bool UnitCardData::AddUnitStatData(const UnitCardStatData& group) {
  const SpecDataManager* tables = SpecDataManager::Instance();
  if (!tables) {
    engine::Log::Error("UnitCardData.AddUnitStatData: no balance tables");
    return false;
  }
  // A recruit uses the star 1 row; when that row is missing, −1 is passed on.
  return AddUnitStatData(group, tables->GetUnitNeedCardCount(group.type, 1));
}

bool UnitCardData::UpgradeUnitStatData(const UnitCardStatData& group) {
  const SpecDataManager* tables = SpecDataManager::Instance();
  if (!tables) {
    engine::Log::Error("UnitCardData.UpgradeUnitStatData: no balance tables");
    return false;
  }
  // Priced by the star being reached: from star 2, the row of star 3.
  return UpgradeUnitStatData(group, tables->GetUnitNeedCardCount(group.type, group.star + 1));
}
