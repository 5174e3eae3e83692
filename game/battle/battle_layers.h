#pragma once

// The physics layer every unit collider the battle queries lives on. The scene names the layer
// at start-up; queries look it up by name.
struct BattleLayers {
  static constexpr const char* UNIT = "Unit";
  // The mask of the "Unit" layer (0, with one error line, while the layer has no number).
  static int UnitMask();
};
