#pragma once

#include <vector>

#include "game/data/spec/spec_enums.h"

// One in-battle unit slot.
struct UserUnitData {
  int index = 0;
  eUnitType type = eUnitType::Guard;
  int level = 1;
  float x = 0.0f;
  float y = 0.0f;
};

// The in-battle unit slots, kept in memory by the battle data holder; never stored.
struct User_Data {
  std::vector<UserUnitData> listUnitData;

  // The slots; an empty list is first filled with the nine starting slots at level 1.
  std::vector<UserUnitData>& GetUserUnitData();
  // Raises the level of the slot with that index by one; an unknown index changes nothing.
  void UpgradeUserUnit(int index);
  // The level of the slot with that index, or −1 when there is none.
  int GetUnitLevel(int index);
};
