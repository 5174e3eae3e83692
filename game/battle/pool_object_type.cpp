/*
 * Turns the two pool enumerations into text, with one switch for each and the plain number as
 * fallback. Both functions are stateless. The strings spell the enumerators exactly and serve as
 * pool keys, so renaming an enumerator means changing its string as well.
 */
#include "game/battle/pool_object_type.h"

// There is no default label, so a compiler that checks enum switches can report an enumerator
// added without a case. Until it has one, its name is its number.
std::string PoolObjectTypeName(PoolObjectType type) {
  switch (type) {
    case PoolObjectType::NONE: return "NONE";
    case PoolObjectType::UNIT_GROUP: return "UNIT_GROUP";
    case PoolObjectType::UNIT_GUARD: return "UNIT_GUARD";
    case PoolObjectType::UNIT_ARCHOR: return "UNIT_ARCHOR";
    case PoolObjectType::UNIT_KNIGHT: return "UNIT_KNIGHT";
    case PoolObjectType::UNIT_SPEAR: return "UNIT_SPEAR";
    case PoolObjectType::UNIT_DARK_HUNTER: return "UNIT_DARK_HUNTER";
    case PoolObjectType::UNIT_ORC_WARRIOR: return "UNIT_ORC_WARRIOR";
    case PoolObjectType::UNIT_ORC_CHAMPION: return "UNIT_ORC_CHAMPION";
    case PoolObjectType::UNIT_SKELETON_WARRIOR: return "UNIT_SKELETON_WARRIOR";
    case PoolObjectType::UNIT_ASSASSIN: return "UNIT_ASSASSIN";
    case PoolObjectType::UNIT_WOLF_RIDER: return "UNIT_WOLF_RIDER";
    case PoolObjectType::PROJECTILE_ARROW: return "PROJECTILE_ARROW";
    case PoolObjectType::PROJECTILE_DARK_ARROW: return "PROJECTILE_DARK_ARROW";
    case PoolObjectType::FX_COIN_EFFECT: return "FX_COIN_EFFECT";
    case PoolObjectType::FX_DAMAGE_TEXT: return "FX_DAMAGE_TEXT";
  }
  // Reached when an int was cast to the enum and matches no enumerator: 20011 gives "20011".
  return std::to_string(static_cast<int>(type));
}

// The two enumerations overlap in their numbers, so a bare number does not identify a pool: 20001
// is "UI_UNIT_GUARD" here but "UNIT_GUARD" in PoolObjectTypeName.
std::string UIPoolObjectTypeName(UIPoolObjectType type) {
  switch (type) {
    case UIPoolObjectType::NONE: return "NONE";
    case UIPoolObjectType::UI_UNIT_CARD: return "UI_UNIT_CARD";
    case UIPoolObjectType::UI_IG_UNIT_CARD: return "UI_IG_UNIT_CARD";
    case UIPoolObjectType::UI_REWARD_ITEM: return "UI_REWARD_ITEM";
    case UIPoolObjectType::UI_UNIT_GUARD: return "UI_UNIT_GUARD";
    case UIPoolObjectType::UI_UNIT_ARCHOR: return "UI_UNIT_ARCHOR";
    case UIPoolObjectType::UI_UNIT_KNIGHT: return "UI_UNIT_KNIGHT";
    case UIPoolObjectType::UI_UNIT_SPEAR: return "UI_UNIT_SPEAR";
    case UIPoolObjectType::UI_UNIT_DARK_HUNTER: return "UI_UNIT_DARK_HUNTER";
    case UIPoolObjectType::UI_UNIT_ORC_WARRIOR: return "UI_UNIT_ORC_WARRIOR";
    case UIPoolObjectType::UI_UNIT_ORC_CHAMPION: return "UI_UNIT_ORC_CHAMPION";
    case UIPoolObjectType::UI_UNIT_SKELETON_WARRIOR: return "UI_UNIT_SKELETON_WARRIOR";
    case UIPoolObjectType::UI_UNIT_ASSASSIN: return "UI_UNIT_ASSASSIN";
    case UIPoolObjectType::UI_UNIT_WOLF_RIDER: return "UI_UNIT_WOLF_RIDER";
  }
  // For example 4, which lies between UI_REWARD_ITEM and UI_UNIT_GUARD, gives "4".
  return std::to_string(static_cast<int>(type));
}
