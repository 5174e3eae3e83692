#pragma once

// The physics layers of the battlefield and which of them form trigger contacts:
//   Unit        unit bodies (triggers) and push-apart capsules; queried by sensors
//   Detector    attack-range capsules (their size is read, they never touch anything)
//   Projectile  arrow bodies (triggers), meeting unit bodies
//   Wall        the field's bounds (triggers), meeting unit bodies
struct BattleLayerNumbers {
  static constexpr int UNIT = 8;
  static constexpr int DETECTOR = 9;
  static constexpr int PROJECTILE = 10;
  static constexpr int WALL = 11;
};

// Names the layers and sets which pairs never form contacts. Safe to call more than once.
void RegisterBattleLayers();
