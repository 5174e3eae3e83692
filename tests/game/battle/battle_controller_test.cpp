/*
 * Drives a whole battlefield through its controller, from building groups to the end of a wave and
 * the return to the ready state. Most tests place units by hand with Ally, Enemy or Place, while
 * the ready sequence builds its sides from the legion and the wave. Time moves only when a test
 * calls Frames or RunUntil, so kills made between two such calls share one frame. The frame counts
 * assume 60 frames a second: a two second hold is 120 frames.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/battle/battle_controller.h"
#include "game/battle/battle_screen.h"
#include "game/battle/unit_base.h"
#include "game/battle/unit_group.h"
#include "game/data/data_manager.h"
#include "game/screens/game_ui.h"
#include "game/screens/ready_ui.h"
#include "game/battle/detector.h"
#include "game/battle/object_pool_manager.h"
#include "game/battle/unit_body_base.h"
#include "tests/game/battle/battlefield_fixture.h"

using battle_test::BattlefieldTest;

namespace {

class BattleControllerTest : public BattlefieldTest {
 protected:
  // Walks a copy of the list, so a death that changes the caller's vector, for example when it is
  // the controller's own, cannot invalidate the loop. The damage is far above any hit points the
  // small balance gives.
  void KillAll(const std::vector<UnitBase*>& units) {
    for (UnitBase* u : std::vector<UnitBase*>(units)) u->Damage(1000000, false, false);
  }
};

TEST_F(BattleControllerTest, FormationInsideAGroup) {
  struct Case {
    int count;
    std::vector<engine::Vector3> positions;
  };
  const float d = UnitGroup::UNIT_GAP_DISTANCE;
  const engine::Vector3 o{0, 0, 0};
  // Expected offsets by unit index: one diagonal pair is filled first, then the other, and an odd
  // last unit takes the centre. Six units have no layout of their own, so they all stand at the
  // origin.
  const Case cases[] = {
      {1, {o}},
      {2, {{-d, d, 0}, {d, -d, 0}}},
      {3, {{-d, d, 0}, {d, -d, 0}, o}},
      {4, {{-d, d, 0}, {d, -d, 0}, {-d, -d, 0}, {d, d, 0}}},
      {5, {{-d, d, 0}, {d, -d, 0}, {-d, -d, 0}, {d, d, 0}, o}},
      {6, {o, o, o, o, o, o}},
  };
  for (const Case& c : cases) {
    field.controller->Clear();
    Ally({Group(eUnitType::Guard, c.count, {-2.0f, -0.9f, 0.0f})});
    UnitGroup* g = field.controller->ListGroup().back();
    // Must stop the test on a mismatch, because the loop below indexes the list up to the expected
    // count.
    ASSERT_EQ(g->ListUnit().size(), static_cast<size_t>(c.count));
    for (int i = 0; i < c.count; ++i)
      EXPECT_EQ(g->ListUnit()[static_cast<size_t>(i)]->TrUnit()->localPosition(), c.positions[static_cast<size_t>(i)])
          << c.count << " units, unit " << i;
    EXPECT_EQ(g->transform()->localPosition(), engine::Vector3(-2.0f, -0.9f, 0.0f));
  }
}

TEST_F(BattleControllerTest, GroupsGetFreshUnitDataAndTheGroupItsOwn) {
  // Star 2, level 3, index 7: star 2 gives 200 base hit points and level 3 multiplies them by 1 +
  // 0.15 × 2, which makes 260.
  auto units = Ally({Group(eUnitType::Spear, 3, {}, 2, 3, 7)});
  UnitGroup* g = field.controller->ListGroup().back();
  // Init raises the maximum each time it runs, so units sharing one record would compound each
  // other's hit points.
  EXPECT_NE(units[0]->Data(), units[1]->Data());
  EXPECT_NE(g->Data(), units[0]->Data());
  for (UnitBase* u : units) {
    EXPECT_EQ(u->Data()->index, 7);
    EXPECT_EQ(u->Data()->level, 3);
    EXPECT_FLOAT_EQ(u->Data()->maxHp, 200.0f * 1.3f);  // level 3 with 0.15 a level
    EXPECT_FLOAT_EQ(u->Data()->hp, u->Data()->maxHp);
    EXPECT_EQ(u->Team(), eUnitTeamType::Ally);
    EXPECT_EQ(u->gameObject()->tag(), "Ally");
    EXPECT_EQ(u->Body()->gameObject()->tag(), "Ally");
  }
  EXPECT_EQ(g->Data()->index, 7);
  EXPECT_FLOAT_EQ(g->Data()->hp, 260.0f);
  // Clearing the field gives everything back.
  Pool* unitsPool = field.pools->FindPool("UNIT_SPEAR");
  // Read while the three units are still out, so Clear has to raise it by exactly three.
  int idle = unitsPool->IdleCount();
  field.controller->Clear();
  EXPECT_EQ(unitsPool->IdleCount(), idle + 3);
  EXPECT_TRUE(field.controller->listAlly.empty());
  EXPECT_TRUE(field.controller->ListGroup().empty());
}

TEST_F(BattleControllerTest, LastEnemyDyingFirstWinsEvenIfTheLastAllyFallsInTheSameFrame) {
  UnitBase* ally = Place(eUnitType::Guard, eUnitTeamType::Ally, {-1.0f, 0.0f, 0.0f});
  UnitBase* enemy = Place(eUnitType::Guard, eUnitTeamType::Enemy, {1.0f, 0.0f, 0.0f});
  Play();
  // No frame passes between the two kills, so the order of the calls alone decides the winner.
  enemy->Damage(1000000, false, false);
  EXPECT_EQ(field.controller->State(), eBattleState::End);
  EXPECT_EQ(data->Wave(), 2);  // raised before the banner shows
  // The battle is already in End, so this death must neither count a defeat nor touch the wave
  // again.
  ally->Damage(1000000, false, false);
  EXPECT_EQ(data->Wave(), 2);
  EXPECT_EQ(field.controller->State(), eBattleState::End);
  EXPECT_TRUE(field.ui->cgResultVictory->gameObject()->activeSelf());
  EXPECT_EQ(field.ui->defeatCount, 0);
  EXPECT_TRUE(field.controller->IsVictory());
}

TEST_F(BattleControllerTest, DefeatReplaysTheSameWaveTwoSecondsLater) {
  SetWave(7);
  // The battle below is placed by hand and does not use this legion; the replay does. Its one star
  // 1 group brings five units, which tells the rebuilt side from the two placed here.
  SetLegion({{20001, 1, 1, 1, 1}});
  auto allies = Ally({Group(eUnitType::Guard, 2, {})});
  Enemy({Group(eUnitType::Guard, 2, {5.0f, 0.0f, 0.0f})});
  Play();
  KillAll(allies);
  EXPECT_EQ(field.controller->State(), eBattleState::End);
  EXPECT_EQ(data->Wave(), 7);
  EXPECT_EQ(field.ui->defeatCount, 1);
  EXPECT_FALSE(field.controller->IsVictory());
  // One frame short of the two second hold. The two frames after it step past the boundary, so the
  // test does not depend on the exact frame of the change.
  Frames(119);
  EXPECT_EQ(field.controller->State(), eBattleState::End);
  Frames(2);
  EXPECT_EQ(field.controller->State(), eBattleState::Ready);
  EXPECT_EQ(data->Wave(), 7);
  // The new wave is built from the legion and the wave's enemy team.
  EXPECT_EQ(field.controller->listAlly.size(), 5u);
  // One enemy group per wave, counted from the star 1 row: five units.
  EXPECT_EQ(field.controller->listEnemy.size(), 5u);
}

TEST_F(BattleControllerTest, WithoutAScreenTheWaveEndsAndTheNextReadiesAfterTheSameHold) {
  engine::DestroyImmediate(field.ui->gameObject());
  // The pointer would dangle once the screen is destroyed.
  field.ui = nullptr;
  ASSERT_EQ(BattleScreen::Current(), nullptr);
  SetWave(7);
  SetLegion({{20001, 1, 1, 1, 1}});
  auto allies = Ally({Group(eUnitType::Guard, 2, {})});
  Enemy({Group(eUnitType::Guard, 2, {5.0f, 0.0f, 0.0f})});
  Play();
  KillAll(allies);
  EXPECT_EQ(field.controller->State(), eBattleState::End);
  Frames(119);
  EXPECT_EQ(field.controller->State(), eBattleState::End);
  Frames(2);
  EXPECT_EQ(field.controller->State(), eBattleState::Ready);
  EXPECT_EQ(data->Wave(), 7);
}

TEST_F(BattleControllerTest, ReadyingMarchesTheEnemiesInThenZoomsAndStarts) {
  SetLegion({{20001, 1, 1, 1, 1}, {20002, 1, 1, 1, 4}});
  engine::Camera* cam = field.camera;
  float camX = cam->transform()->position().x;
  field.controller->ReadyGame();
  EXPECT_EQ(field.controller->State(), eBattleState::Ready);
  EXPECT_GT(data->UserTimeData()->timeRewardT, 0.0);
  ASSERT_EQ(field.controller->listAlly.size(), 10u);
  // Two groups of five star 1 units at level 1, each with 100 hit points.
  EXPECT_FLOAT_EQ(field.controller->allyMaxHp, 1000.0f);
  EXPECT_FLOAT_EQ(field.enemySpawn->localPosition().x, 15.0f);
  for (UnitBase* u : field.controller->listAlly) EXPECT_EQ(u->State(), eUnitState::Move);
  Frames(120);  // halfway through the march-in
  // Half of the way from 15 to 0, while the camera has covered half of its 8 units.
  EXPECT_NEAR(field.enemySpawn->localPosition().x, 7.5f, 0.2f);
  EXPECT_NEAR(cam->transform()->position().x - camX, 4.0f, 0.1f);
  // The stadium (and with it both spawns) travels with the camera, a frame behind it.
  EXPECT_NEAR(field.stadium->position().x, cam->transform()->position().x, 0.05f);
  for (UnitBase* u : field.controller->listAlly) EXPECT_EQ(u->State(), eUnitState::Move);
  // 242 frames in all, two more than the four second march takes.
  Frames(122);
  EXPECT_FLOAT_EQ(field.enemySpawn->localPosition().x, 0.0f);
  EXPECT_NEAR(cam->transform()->position().x - camX, 8.0f, 0.1f);
  for (UnitBase* u : field.controller->listAlly) EXPECT_EQ(u->State(), eUnitState::Idle);
  EXPECT_TRUE(GameUI::Ready()->ReadyComplete());
  // The camera closes in to 1.7 before play begins and widens to 3.6 only after the state has
  // turned to Play.
  Frames(20);
  EXPECT_NEAR(cam->orthographicSize(), 1.7f, 1e-3f);
  EXPECT_EQ(field.controller->State(), eBattleState::Ready);
  ASSERT_TRUE(RunUntil([&] { return field.controller->State() == eBattleState::Play; }, 120));
  Frames(20);
  EXPECT_NEAR(cam->orthographicSize(), 3.6f, 1e-3f);
}

TEST_F(BattleControllerTest, WithoutPlacedGroupsTheWaveWaitsInPlay) {
  // The fixture's legion is empty, so the sequence builds no allies.
  field.controller->ReadyGame();
  ASSERT_TRUE(RunUntil([&] { return field.controller->State() == eBattleState::Play; }, 600));
  EXPECT_TRUE(field.controller->listAlly.empty());
  // Ten seconds with an empty ally side must not be taken for a defeat.
  Frames(600);
  EXPECT_EQ(field.controller->State(), eBattleState::Play);
}

TEST_F(BattleControllerTest, GaugesFollowTheTeamsHitPoints) {
  auto allies = Ally({Group(eUnitType::Guard, 2, {})});
  Enemy({Group(eUnitType::Guard, 1, {5.0f, 0.0f, 0.0f})});
  field.controller->allyMaxHp = 200.0f;
  field.controller->enemyMaxHp = 100.0f;
  // Leaves the allies 150 of 200 hit points, a fill of 0.75; the enemy gauge stays full.
  allies[0]->Damage(50, false, false);
  Frames(1);
  EXPECT_FLOAT_EQ(GameUI::Ready()->imageAllyGauge->fillAmount(), 0.75f);
  EXPECT_FLOAT_EQ(GameUI::Ready()->imageEnemyGauge->fillAmount(), 1.0f);
}

TEST_F(BattleControllerTest, SpeedToggle) {
  struct Case {
    float from, to;
  };
  // Normal speed goes up to 1.5, and both faster speeds, even the odd 1.6, drop back to 1.0.
  for (Case c : {Case{1.0f, 1.5f}, Case{1.6f, 1.0f}, Case{1.5f, 1.0f}}) {
    engine::Time::SetTimeScale(c.from);
    field.controller->RefreshAllyTeam();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.to);
  }
  // The time scale is global and would carry over to later tests. A failed EXPECT does not leave
  // the loop, so this line is still reached.
  engine::Time::SetTimeScale(1.0f);
}

}  // namespace
