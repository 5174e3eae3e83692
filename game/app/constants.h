#pragma once

// Integer constants kept for the records that mention them; nothing reads them.
struct NumberConst {
  static constexpr int DEFAULT_CHALLENGE_TICKET = 2;
  static constexpr int AD_CHALLENGE_COUNT = 5;
  static constexpr int JEWEL_PRICE = 20;
  static constexpr int MAX_SORTING_ORDER = 32767;
  static constexpr int CARD_MAX_POWER = 5;
  static constexpr int CARD_MAX_EYE = 6;
  static constexpr int SEASON_FREE_TIME = 14400;
  static constexpr int PARTY_LOCK_PVP_COUNT = 2;
  static constexpr int MAX_REJOIN_COUNT = 5;
};

// Tags of the physics objects: what a collider belongs to. Arrays, so that a view of one knows
// its length without counting it (tags are compared in the battle's hottest loops).
struct TagDefine {
  static constexpr const char ALLY[] = "Ally";
  static constexpr const char ENEMY[] = "Enemy";
  static constexpr const char DETECTOR[] = "Detector";
  static constexpr const char UNIT_COLLISION[] = "UnitCollision";
  static constexpr const char WALL_COLLISION_X[] = "WallCollisionX";
  static constexpr const char WALL_COLLISION_Y[] = "WallCollisionY";
};

struct CommonDefine {
  static const TagDefine TAG;
};
