/*
 * Turns a unit type into its name through a switch and tests whether a type belongs to the late
 * enemies.
 */
#include "game/data/spec/spec_enums.h"

const char* UnitTypeName(eUnitType t) {
  switch (t) {
    case eUnitType::Guard: return "Guard";
    case eUnitType::Archor: return "Archor";
    case eUnitType::Knight: return "Knight";
    case eUnitType::Spear: return "Spear";
    case eUnitType::DarkHunter: return "DarkHunter";
    case eUnitType::OrcWarrior: return "OrcWarrior";
    case eUnitType::OrcChampion: return "OrcChampion";
    case eUnitType::SkeletonWarrior: return "SkeletonWarrior";
    case eUnitType::Assassin: return "Assassin";
    case eUnitType::WolfRider: return "WolfRider";
    case eUnitType::Count: return "Count";
  }
  // Reached by a number cast to the enum that matches no case, such as 20012, so the result is
  // never null.
  return "Count";
}

bool IsLateEnemyType(eUnitType t) {
  return t == eUnitType::Knight || t == eUnitType::OrcWarrior || t == eUnitType::OrcChampion ||
         t == eUnitType::WolfRider;
}
