#pragma once

#include <vector>

#include "game/data/spec/server_spec_data.h"
#include "tests/support/fixtures.h"

class DataManager;
class GameData;
class SpecDataManager;

namespace battle_test {

// A small balance document: every unit type with stars 1–3 (hp 100 × star, atk 10 × star,
// def 5 × star, five units per group at star 1 and four above), level_up_value 0.15,
// damage_value 100, one enemy group of star 1 on every wave.
ServerSpecData SmallSpec();

// A world with the data managers the battle reads: the balance, the player's records and the
// battle calculator.
class BattleDataTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override;

  // Replaces the balance document.
  void SetSpec(ServerSpecData spec);
  // Puts the player at that wave (live counter and record).
  void SetWave(int wave);
  // Places a legion: one group per entry (type, index, star, level, posIdx).
  struct Group {
    int type;
    int index;
    int star;
    int level;
    int posIdx;
  };
  void SetLegion(const std::vector<Group>& groups);

  SpecDataManager* spec = nullptr;
  DataManager* data = nullptr;
  GameData* gameData = nullptr;
};

}  // namespace battle_test
