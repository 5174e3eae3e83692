#pragma once

class ObjectPoolManager;

// Initial pool sizes. Every pool may grow; the sizes cover the largest wave the balance allows
// (nine groups of five on each side, at most three groups of one type among the allies) so
// nothing is made during play.
struct BattlePoolSizes {
  static constexpr int UNIT_GROUP = 18;
  static constexpr int UNITS_PER_TYPE = 60;  // 45 enemies and 15 allies of one type
  static constexpr int ARROWS = 64;
  static constexpr int DARK_ARROWS = 192;
  static constexpr int COINS = 256;
  static constexpr int DAMAGE_TEXTS = 160;
  static constexpr int CARD_SLOTS = 9;
  static constexpr int LEGION_CARDS = 16;         // the unit list and one unit's group slots
  static constexpr int UI_FIGURES_PER_TYPE = 16;  // three groups of five on the grid, one preview
};

// Fills the manager's pool descriptions with every battle kind (before it starts). With
// `sizeScale` below 1 the initial sizes shrink (tests that need only a few of each).
void ConfigureBattlePools(ObjectPoolManager& manager, float sizeScale = 1.0f);
