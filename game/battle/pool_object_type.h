#pragma once

#include <string>

// Kinds of pooled battle objects. The pool key is the member's name; the unit kinds share the
// numbers of eUnitType, so a unit type converts to its pool kind directly.
enum class PoolObjectType : int {
  NONE = 0,
  UNIT_GROUP = 1,
  UNIT_GUARD = 20001,
  UNIT_ARCHOR = 20002,
  UNIT_KNIGHT = 20003,
  UNIT_SPEAR = 20004,
  UNIT_DARK_HUNTER = 20005,
  UNIT_ORC_WARRIOR = 20006,
  UNIT_ORC_CHAMPION = 20007,
  UNIT_SKELETON_WARRIOR = 20008,
  UNIT_ASSASSIN = 20009,
  UNIT_WOLF_RIDER = 20010,
  PROJECTILE_ARROW = 30001,
  PROJECTILE_DARK_ARROW = 30002,
  FX_COIN_EFFECT = 100,
  FX_DAMAGE_TEXT = 101,
};

// Kinds of pooled interface items.
enum class UIPoolObjectType : int {
  NONE = 0,
  UI_UNIT_CARD = 1,
  UI_IG_UNIT_CARD = 2,
  UI_REWARD_ITEM = 3,
  UI_UNIT_GUARD = 20001,
  UI_UNIT_ARCHOR = 20002,
  UI_UNIT_KNIGHT = 20003,
  UI_UNIT_SPEAR = 20004,
  UI_UNIT_DARK_HUNTER = 20005,
  UI_UNIT_ORC_WARRIOR = 20006,
  UI_UNIT_ORC_CHAMPION = 20007,
  UI_UNIT_SKELETON_WARRIOR = 20008,
  UI_UNIT_ASSASSIN = 20009,
  UI_UNIT_WOLF_RIDER = 20010,
};

// Declared for the pool descriptions of each category; they have no members of their own.
enum class UnitPoolObjectType : int { NONE = 0 };
enum class ProjectilePoolObjectType : int { NONE = 0 };
enum class FXPoolObjectType : int { NONE = 0 };

// The member's name ("PROJECTILE_ARROW"); a value that names no member reads as its number.
std::string PoolObjectTypeName(PoolObjectType type);
std::string UIPoolObjectTypeName(UIPoolObjectType type);
