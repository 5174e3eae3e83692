/*
 * Plays one scripted battle twice from the same random seed, each time in a freshly built world,
 * and requires both runs to agree on the winner, the number of frames and the survivors' hit
 * points. Fight seeds the generator, hands the groups to the simulation, and steps the world until
 * the controller leaves Play or a frame cap is reached. Comparing the outcomes exposes state
 * carried over between worlds and draws that ignore the seed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/battle/battle_controller.h"
#include "game/battle/simulation_manager.h"
#include "game/battle/unit_base.h"
#include "game/battle/detector.h"
#include "game/battle/object_pool_manager.h"
#include "game/battle/unit_body_base.h"
#include "tests/game/battle/battlefield_fixture.h"

using battle_test::BattlefieldTest;

namespace {

class SimulationTest : public BattlefieldTest {
 protected:
  struct Outcome {
    bool allyWon = false;
    int frames = 0;
    std::vector<int> survivorsHp;
    bool operator==(const Outcome&) const = default;
  };

  // Two fixed teams fight from the first frame: guards and archers against spears and
  // skeletons.
  Outcome Fight(uint32_t seed) {
    engine::Random::InitState(seed);
    auto* sim = engine::GameObject::Create("Simulation")->AddComponent<SimulationManager>();
    sim->battleController = field.controller;
    sim->listAllyGroupData = {Group(eUnitType::Guard, 5, {-2.0f, -0.9f, 0.0f}),
                              Group(eUnitType::Knight, 3, {-2.0f, 0.5f, 0.0f}, 1, 1, 2),
                              Group(eUnitType::Archor, 5, {-3.5f, -0.9f, 0.0f}, 1, 2, 3)};
    sim->listEnemyGroupData = {Group(eUnitType::Spear, 5, {2.0f, -0.9f, 0.0f}, 2, 1, 1),
                               Group(eUnitType::SkeletonWarrior, 5, {2.0f, 0.5f, 0.0f}, 1, 3, 2),
                               Group(eUnitType::DarkHunter, 3, {3.5f, -0.9f, 0.0f}, 1, 1, 3)};
    Outcome o;
    Frames(1);
    EXPECT_EQ(field.controller->State(), eBattleState::Play);
    // The cap of 60 * 120 = 7200 frames keeps a battle that does not finish from hanging the test;
    // the check for End after the loop then fails.
    while (field.controller->State() == eBattleState::Play && o.frames < 60 * 120) {
      Frames(1);
      ++o.frames;
    }
    EXPECT_EQ(field.controller->State(), eBattleState::End);
    o.allyWon = !field.controller->listAlly.empty();
    // Hit points are taken in list order, so the same survivors in another order also count as a
    // different outcome.
    for (UnitBase* u : o.allyWon ? field.controller->listAlly : field.controller->listEnemy)
      o.survivorsHp.push_back(u->Data()->Hp());
    return o;
  }
};

TEST_F(SimulationTest, AScriptedBattleEndsTheSameWayOnEveryRun) {
  Outcome first = Fight(2024);
  ASSERT_FALSE(first.survivorsHp.empty());
  // A whole new world, the same seed.
  TearDown();
  // The framework's own TearDown after the test body pairs with this second SetUp.
  SetUp();
  Outcome second = Fight(2024);
  EXPECT_EQ(first, second);
  EXPECT_LT(first.frames, 60 * 120);
}

}  // namespace
