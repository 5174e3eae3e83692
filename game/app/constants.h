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

// Tags of the physics objects: what a collider belongs to.
struct TagDefine {
  const char* const ALLY = "Ally";
  const char* const ENEMY = "Enemy";
  const char* const DETECTOR = "Detector";
  const char* const UNIT_COLLISION = "UnitCollision";
  const char* const WALL_COLLISION_X = "WallCollisionX";
  const char* const WALL_COLLISION_Y = "WallCollisionY";
};

struct CommonDefine {
  static const TagDefine TAG;
};
