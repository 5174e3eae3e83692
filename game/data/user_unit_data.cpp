/*
 * Creates the battle slots on first use, then reads or raises their levels by index; both
 * operations go through GetUserUnitData, so even a first lookup fills the list.
 */
#include "game/data/user_unit_data.h"

namespace {
constexpr eUnitType kStartingSlots[] = {
    eUnitType::Knight,     eUnitType::Guard,  eUnitType::Guard,
    eUnitType::Spear,      eUnitType::Guard,  eUnitType::Guard,
    eUnitType::DarkHunter, eUnitType::Archor, eUnitType::Archor,
};
}  // namespace

std::vector<UserUnitData>& User_Data::GetUserUnitData() {
  if (listUnitData.empty()) {
    // Indexes start at 1 in table order: the Knight is 1, the last Archor 9.
    int index = 1;
    for (eUnitType type : kStartingSlots) {
      UserUnitData slot;
      slot.index = index++;
      slot.type = type;
      slot.level = 1;
      listUnitData.push_back(slot);
    }
  }
  return listUnitData;
}

void User_Data::UpgradeUserUnit(int index) {
  for (auto& slot : GetUserUnitData())
    if (slot.index == index) {
      slot.level += 1;
      return;
    }
}

int User_Data::GetUnitLevel(int index) {
  for (const auto& slot : GetUserUnitData())
    if (slot.index == index) return slot.level;
  return -1;
}
