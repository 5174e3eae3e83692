/*
 * Checks the numbers behind a battle: level scaling, damage, enemy level, star and count by wave,
 * grid slots and the teams built from them. Each test adjusts a copy of the small balance,
 * installs it with SetSpec and then asks the calculator or a unit record. Unit records read the
 * installed balance too, so it must be in place before their level-adjusted values are asked for.
 * Random draws are tested by repeating them often enough that a chance failure is negligible.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/random.h"
#include "game/battle/game_data.h"
#include "game/battle/unit_data.h"
#include "game/data/data_manager.h"
#include "game/data/spec_data_manager.h"
#include "tests/game/battle/battle_fixture.h"

using battle_test::BattleDataTest;
using battle_test::SmallSpec;

namespace {

class GameDataTest : public BattleDataTest {
 protected:
  // Changes two values and keeps the rest of the small balance, so level and damage cases differ
  // in nothing else.
  void SetCommon(float levelUpValue, float damageValue) {
    ServerSpecData s = SmallSpec();
    s.Common[0].level_up_value = levelUpValue;
    s.Common[0].damage_value = damageValue;
    SetSpec(s);
  }
  static UnitData Stats(int str, int def, int level) {
    UnitData d;
    d.str = str;
    d.def = def;
    d.level = level;
    return d;
  }
};

TEST_F(GameDataTest, LevelAdjustsStrengthDefenceAndHitPoints) {
  SetCommon(0.15f, 100);
  struct Case {
    int base;
    int level;
    int expected;
  };
  // The value is base × (1 + 0.15 × (level - 1)) as a whole number: 7 at level 2 is 8.05 and gives
  // 8, 30 at level 5 is 30 × 1.6 = 48.
  for (Case c : {Case{10, 1, 10}, Case{10, 3, 13}, Case{0, 9, 0}, Case{7, 2, 8}, Case{30, 5, 48}}) {
    UnitData d = Stats(c.base, c.base, c.level);
    EXPECT_EQ(d.Str(), c.expected) << c.base << " at level " << c.level;
    EXPECT_EQ(d.Def(), c.expected) << c.base << " at level " << c.level;
  }
  UnitData d;
  d.maxHp = 100;
  d.level = 3;
  d.Init();
  EXPECT_FLOAT_EQ(d.maxHp, 130.0f);
  EXPECT_FLOAT_EQ(d.hp, 130.0f);
  // A second Init compounds on the raised maximum.
  d.Init();
  // 130 × 1.3. A record must therefore be initialised only once per life of a unit.
  EXPECT_FLOAT_EQ(d.maxHp, 169.0f);
}

TEST_F(GameDataTest, LevelUpRaisesStrengthAtOnceButNotHitPoints) {
  SetCommon(0.15f, 100);
  UnitData d = Stats(10, 10, 1);
  d.maxHp = 100;
  d.Init();
  // Strength is worked out from the level at each call, while the maximum was fixed by Init at
  // level 1.
  d.level = 3;
  EXPECT_EQ(d.Str(), 13);
  EXPECT_FLOAT_EQ(d.maxHp, 100.0f);
}

TEST_F(GameDataTest, DamageNeverGoesBelowZero) {
  UnitData d;
  d.hp = 10;
  // The answer tells whether the hit used up the hit points: 4 of 10 leaves 6 and is false, 6 of 6
  // is true.
  EXPECT_FALSE(d.Damage(4));
  EXPECT_EQ(d.Hp(), 6);
  EXPECT_TRUE(d.Damage(6));  // exactly the hit points left
  d.hp = 10;
  EXPECT_TRUE(d.Damage(25));
  EXPECT_FLOAT_EQ(d.hp, 0.0f);
}

TEST_F(GameDataTest, DamageFormula) {
  struct Case {
    float damageValue;
    int str;
    int def;
    int level;
    int expected;
  };
  // The divisor is the whole part of damage_value plus the defence. It is 0 in the last two cases,
  // as 0 + 0 and as -20 + 20, and the damage is then 0 instead of a division by zero.
  for (Case c : {Case{100, 30, 20, 1, 25},   // 3000 / 120
                 Case{99.9f, 30, 20, 1, 25}, // 99 is added: 3000 / 119
                 Case{100, 10, 0, 3, 13},    // level 3 strength 13: 1300 / 100
                 Case{100, 1, 0, 1, 1},
                 Case{0, 30, 0, 1, 0},       // divisor 0
                 Case{-20, 30, 20, 1, 0}}) {
    SetCommon(0.15f, c.damageValue);
    UnitData attacker = Stats(c.str, 0, c.level);
    UnitData defender = Stats(1, c.def, 1);
    EXPECT_EQ(gameData->GetDamage(attacker, defender), c.expected)
        << "str " << c.str << " def " << c.def << " damage_value " << c.damageValue;
  }
}

TEST_F(GameDataTest, UnitDataComesFromTheTypeAndStarRows) {
  ServerSpecData s = SmallSpec();
  // Rows are pushed from id 20001 upwards, so index 3 is id 20004, the Spear's row.
  s.Unit[3].atk_spd = 1.7f;
  s.Unit[3].move_spd = 2.5f;
  SetSpec(s);
  auto d = gameData->GetUnitData(eUnitType::Spear, 2, 4);
  EXPECT_EQ(d->type, eUnitType::Spear);
  // The star 2 row's plain value: the raise for level 4 waits for Init.
  EXPECT_FLOAT_EQ(d->maxHp, 200.0f);
  EXPECT_FLOAT_EQ(d->hp, 20.0f);  // set by the unit's Init
  EXPECT_EQ(d->str, 20);
  EXPECT_EQ(d->def, 10);
  EXPECT_FLOAT_EQ(d->atkSpd, 1.7f);
  EXPECT_FLOAT_EQ(d->moveSpd, 2.5f);
  EXPECT_EQ(d->level, 4);
  EXPECT_EQ(d->star, 2);
  EXPECT_EQ(d->count, 4);
  // Every call answers a new object.
  EXPECT_NE(gameData->GetUnitData(eUnitType::Spear, 2, 4), d);
}

TEST_F(GameDataTest, MissingRowsAreReportedAndKeepDefaults) {
  // The small balance has stars 1 to 3 only. A missing row is logged, yet a usable record still
  // comes back with its default values.
  auto d = gameData->GetUnitData(eUnitType::Guard, 7, 1);
  EXPECT_TRUE(log().ContainsError("no UnitStat row for unit type 20001 star 7"));
  EXPECT_FLOAT_EQ(d->maxHp, 20.0f);
  EXPECT_EQ(d->str, 1);
  EXPECT_EQ(d->count, 0);
}

TEST_F(GameDataTest, EnemyLevelSteps) {
  struct Case {
    int wave;
    int expected;
  };
  // enemy_level_wave 10, enemy_level_value 5: trunc(10 × floor(w / 10) / 5) + 1.
  for (Case c : {Case{1, 1}, Case{9, 1}, Case{10, 3}, Case{27, 5}, Case{99, 19}}) {
    // Wave 27, for example: floor(27 / 10) = 2, 10 × 2 / 5 = 4, plus 1 is level 5.
    SetWave(c.wave);
    EXPECT_EQ(gameData->GetEnemyLevel(), c.expected) << "wave " << c.wave;
  }
  ServerSpecData s = SmallSpec();
  s.Common[0].enemy_level_wave = 4;
  s.Common[0].enemy_level_value = 3;
  SetSpec(s);
  SetWave(9);  // floor(9 / 4) = 2 → 4 × 2 / 3 = 2.67 → 2 → level 3
  EXPECT_EQ(gameData->GetEnemyLevel(), 3);
}

TEST_F(GameDataTest, WaveRangesHaveAnExclusiveLowerBound) {
  ServerSpecData s = SmallSpec();
  // Both star rows cover waves 11 to 20 and the first one listed wins. Wave 10 lies outside the
  // first row because its lower bound is exclusive, while wave 20 is still inside.
  s.EnemyStar = {{{1}, 10, 20, 3, 3}, {{2}, 0, -1, 2, 2}};
  // Outside this single row no count is found, and the answer falls back to 1.
  s.EnemyCount = {{{1}, 10, 20, 4, 4}};
  SetSpec(s);
  struct Case {
    int wave;
    int star;
    int count;
  };
  for (Case c : {Case{10, 2, 1}, Case{11, 3, 4}, Case{20, 3, 4}, Case{21, 2, 1}, Case{500, 2, 1}}) {
    SetWave(c.wave);
    EXPECT_EQ(gameData->GetEnemyStar(), c.star) << "wave " << c.wave;
    EXPECT_EQ(gameData->GetUnitEnemyGroupCount(), c.count) << "wave " << c.wave;
  }
}

TEST_F(GameDataTest, WaveRangeDrawsIncludeBothEnds) {
  ServerSpecData s = SmallSpec();
  s.EnemyStar = {{{1}, 0, -1, 1, 3}};
  SetSpec(s);
  std::set<int> seen;
  // With even draws, the chance that 300 of them miss one of three values is about 3 × (2/3)^300,
  // practically nil.
  for (int i = 0; i < 300; ++i) seen.insert(gameData->GetEnemyStar());
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
}

TEST_F(GameDataTest, EmptyCountTableGivesOneEnemyGroup) {
  ServerSpecData s = SmallSpec();
  s.EnemyCount.clear();
  SetSpec(s);
  auto team = gameData->GetEnemyGroupData();
  ASSERT_EQ(team.size(), 1u);
  EXPECT_EQ(team[0].index, 1);
  EXPECT_EQ(team[0].posIdx, 1);
}

TEST_F(GameDataTest, GroupCountIsRedrawnBeforeEveryGroup) {
  // With counts drawn from 1–3 before each group, the team has 1 group with chance 1/3, 2 with
  // 2/3 × 2/3 = 4/9 and 3 with 2/3 × 1/3 = 2/9, not a third each.
  ServerSpecData s = SmallSpec();
  s.EnemyCount = {{{1}, 0, -1, 1, 3}};
  SetSpec(s);
  std::map<size_t, int> sizes;
  // At 9000 teams the standard deviation of a share is at most about 0.005, so a tolerance of 0.03
  // leaves more than five of them.
  constexpr int kTeams = 9000;
  for (int i = 0; i < kTeams; ++i) ++sizes[gameData->GetEnemyGroupData().size()];
  // Has to come before the reads below, because indexing a map inserts any missing size.
  EXPECT_EQ(sizes.size(), 3u);
  EXPECT_NEAR(sizes[1] / double(kTeams), 1.0 / 3.0, 0.03);
  EXPECT_NEAR(sizes[2] / double(kTeams), 4.0 / 9.0, 0.03);
  EXPECT_NEAR(sizes[3] / double(kTeams), 2.0 / 9.0, 0.03);
}

TEST_F(GameDataTest, LateEnemyTypesOnlyFromWaveFifty) {
  ServerSpecData s = SmallSpec();
  // Nine groups a team and 60 teams give 540 draws per wave, enough for every allowed type to turn
  // up.
  s.EnemyCount = {{{1}, 0, -1, 9, 9}};
  SetSpec(s);
  const std::set<eUnitType> late = {eUnitType::Knight, eUnitType::OrcWarrior, eUnitType::OrcChampion,
                                    eUnitType::WolfRider};
  auto typesAt = [&](int wave) {
    SetWave(wave);
    std::set<eUnitType> types;
    for (int i = 0; i < 60; ++i)
      for (const auto& g : gameData->GetEnemyGroupData()) types.insert(g.data->type);
    return types;
  };
  for (int wave : {1, 25, 49}) {
    auto types = typesAt(wave);
    EXPECT_EQ(types.size(), 6u) << "wave " << wave;
    for (eUnitType t : late) EXPECT_FALSE(types.count(t)) << "wave " << wave;
  }
  // Wave 50 itself already allows the four late types, which makes ten instead of six.
  EXPECT_EQ(typesAt(50).size(), 10u);
}

TEST_F(GameDataTest, EnemyGroupsCountUnitsFromTheStarOneRow) {
  ServerSpecData s = SmallSpec();
  // Star 3 is drawn on purpose: its row counts four units and the star 1 row five, so the two
  // sources can be told apart.
  s.EnemyStar = {{{1}, 0, -1, 3, 3}};
  s.EnemyCount = {{{1}, 0, -1, 4, 4}};
  SetSpec(s);
  SetWave(27);
  auto team = gameData->GetEnemyGroupData();
  ASSERT_EQ(team.size(), 4u);
  for (size_t i = 0; i < team.size(); ++i) {
    const UnitGroupData& g = team[i];
    EXPECT_EQ(g.count, 5);        // star-1 row
    EXPECT_EQ(g.data->count, 4);  // the drawn star's row
    EXPECT_EQ(g.star, 3);
    EXPECT_EQ(g.data->star, 3);
    EXPECT_EQ(g.data->level, 5);
    EXPECT_EQ(g.index, static_cast<int>(i) + 1);
    EXPECT_EQ(g.posIdx, static_cast<int>(i) + 1);
    engine::Vector2 slot = GameData::GetUnitGroupPos(g.posIdx, eUnitTeamType::Enemy);
    EXPECT_EQ(g.position, engine::Vector3(slot.x, slot.y, 0.0f));
  }
  EXPECT_EQ(team[0].position, engine::Vector3(2.0f, -0.9f, 0.0f));
}

TEST_F(GameDataTest, GridSlots) {
  struct Case {
    int slot;
    eUnitTeamType team;
    engine::Vector2 pos;
  };
  const eUnitTeamType A = eUnitTeamType::Ally, E = eUnitTeamType::Enemy;
  // Slots run in columns of three, 1.5 apart, starting at 2.0 from the centre, with heights -0.9,
  // 0.5 and -2.3. Slot 8 is the second of the third column: 2.0 + 2 × 1.5 = 5.0 at height 0.5.
  // Allies get the negative x, and slots outside 1 to 9 give the origin.
  for (Case c : {Case{1, A, {-2.0f, -0.9f}}, Case{2, A, {-2.0f, 0.5f}}, Case{3, A, {-2.0f, -2.3f}},
                 Case{4, E, {3.5f, -0.9f}}, Case{6, A, {-3.5f, -2.3f}}, Case{8, E, {5.0f, 0.5f}},
                 Case{9, A, {-5.0f, -2.3f}}, Case{0, A, {0, 0}}, Case{10, E, {0, 0}},
                 Case{-3, A, {0, 0}}}) {
    EXPECT_EQ(GameData::GetUnitGroupPos(c.slot, c.team), c.pos) << "slot " << c.slot;
  }
}

TEST_F(GameDataTest, AllyTeamFollowsThePlacedLegion) {
  SetLegion({{20002, 1, 2, 3, 7}, {20001, 1, 1, 1, 1}, {20002, 2, 1, 5, 4}});
  // An owned group that is not placed stays out.
  data->UnitCard()->GetUnitType(20001)->list.push_back({2, 1, 1, 5, false});
  auto team = gameData->GetUserUnitGroupData();
  ASSERT_EQ(team.size(), 3u);
  // Type by type in legion order, groups in list order.
  EXPECT_EQ(team[0].data->type, eUnitType::Archor);
  EXPECT_EQ(team[0].index, 1);
  EXPECT_EQ(team[0].star, 2);
  EXPECT_EQ(team[0].data->level, 3);
  // Allies count units from their own star's row, here star 2, unlike enemy groups, which use the
  // star 1 row.
  EXPECT_EQ(team[0].count, 4);
  EXPECT_EQ(team[0].position, engine::Vector3(-5.0f, -0.9f, 0.0f));
  // For allies the slot only shows in the position (slot 7 is x -5.0); posIdx keeps 0, while enemy
  // groups fill it.
  EXPECT_EQ(team[0].posIdx, 0);
  EXPECT_EQ(team[1].data->type, eUnitType::Archor);
  EXPECT_EQ(team[1].index, 2);
  EXPECT_EQ(team[1].count, 5);
  EXPECT_EQ(team[2].data->type, eUnitType::Guard);
  EXPECT_EQ(team[2].position, engine::Vector3(-2.0f, -0.9f, 0.0f));
}

TEST_F(GameDataTest, InitStartsANewSlotRecord) {
  // After Init the record is fetched anew through User rather than read through this pointer.
  User_Data* before = &gameData->User();
  before->GetUserUnitData();
  gameData->Init();
  EXPECT_TRUE(gameData->User().listUnitData.empty());
}

}  // namespace
