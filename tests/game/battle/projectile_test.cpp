/*
 * Follows arrows from launch to their return to the pool on a built battlefield. A shot flies to
 * an end point slightly above its target and lands clamped there; it goes back to the pool on its
 * first hit, or one second after landing if it hits nothing. The shooter's stats decide the
 * damage, and the team passed to the shot is the side it may hit. Timing is counted in frames, 60
 * to the second.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/battle/game_data.h"
#include "game/battle/object_pool_manager.h"
#include "game/battle/pool_object.h"
#include "game/battle/projectile_base.h"
#include "game/battle/projectile_body_base.h"
#include "game/battle/unit_base.h"
#include "game/battle/unit_collision.h"
#include "game/battle/detector.h"
#include "game/battle/object_pool_manager.h"
#include "game/battle/unit_body_base.h"
#include "tests/game/battle/battlefield_fixture.h"

using battle_test::BattlefieldTest;

namespace {

class ProjectileTest : public BattlefieldTest {
 protected:
  void SetUp() override {
    BattlefieldTest::SetUp();
    shooter = gameData->GetUnitData(eUnitType::Archor, 2, 3);
  }
  ProjectileBase* Arrow() {
    engine::GameObject* go = field.pools->GetObjectFromPool(PoolObjectType::PROJECTILE_ARROW, nullptr, -1);
    return go->GetComponent<ProjectileBase>();
  }
  ProjectileBase* Shoot(engine::Vector3 from, engine::Vector3 to, eUnitTeamType team = eUnitTeamType::Enemy) {
    ProjectileBase* p = Arrow();
    p->Shot(from, to, team, shooter);
    return p;
  }
  // Tells an arrow that is back in the pool from one that has merely landed, which is no longer
  // shooting but still out.
  static bool Pooled(ProjectileBase* p) { return p->GetComponent<PoolObject>()->isPooled; }

  std::shared_ptr<UnitData> shooter;
};

TEST_F(ProjectileTest, LaunchFacesTheTarget) {
  struct Case {
    engine::Vector3 from, to;
    int direction;
  };
  // Only a target strictly to the right gives 1; the vertical case with equal x falls to -1.
  for (Case c : {Case{{0, 0, 0}, {3, 0, 0}, 1}, Case{{3, 0, 0}, {0, 0, 0}, -1}, Case{{1, -1, 0}, {1, 2, 0}, -1}}) {
    ProjectileBase* p = Shoot(c.from, c.to);
    EXPECT_EQ(p->direction, c.direction);
    // The aim point lies 0.2 above the given target.
    EXPECT_EQ(p->endPos, engine::Vector3(c.to.x, c.to.y + 0.2f, c.to.z));
    EXPECT_EQ(p->transform()->position(), c.from);
    EXPECT_TRUE(p->isShoot);
    EXPECT_TRUE(p->body->isShot);
    p->Clear();
  }
}

TEST_F(ProjectileTest, ArrowRisesThenLandsClampedOnItsEndPoint) {
  ProjectileBase* p = Shoot({-3.0f, -2.0f, 0.0f}, {2.0f, -2.0f, 0.0f});
  // Starts below any height the arrow can reach, so the first frame replaces it.
  float peak = -10.0f;
  for (int i = 0; i < 29; ++i) {
    Frames(1);
    peak = std::max(peak, p->body->TrBody()->position().y);
  }
  EXPECT_TRUE(p->isShoot);
  EXPECT_GT(peak, -1.8f + 0.3f);  // the body arcs above the line
  Frames(2);                       // progress passes 1 in this frame
  EXPECT_FALSE(p->isShoot);
  // The last step would overshoot, so position is compared with the end point itself: x 2 and y -2
  // + 0.2 = -1.8.
  EXPECT_NEAR(p->transform()->position().x, 2.0f, 1e-5f);
  EXPECT_NEAR(p->transform()->position().y, -1.8f, 1e-5f);
  EXPECT_EQ(p->body->TrBody()->localPosition(), engine::Vector3::zero());
  EXPECT_TRUE(p->gameObject()->activeSelf());
  // Together with the next two frames this brackets the 60-frame wait, leaving a frame of room for
  // the exact landing frame.
  Frames(58);
  EXPECT_FALSE(Pooled(p));
  Frames(2);
  EXPECT_TRUE(Pooled(p));  // one second after landing
  // A straight-up shot: no horizontal way to go, the body only falls back.
  ProjectileBase* up = Shoot({0.0f, -3.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
  Frames(40);
  EXPECT_FALSE(up->isShoot);
  EXPECT_NEAR(up->transform()->position().y, 0.2f, 1e-5f);
}

TEST_F(ProjectileTest, HitsTheFirstLivingBodyOfTheTargetSide) {
  UnitBase* fallen = Place(eUnitType::Guard, eUnitTeamType::Enemy, {0.0f, -2.0f, 0.0f});
  // Far more damage than the unit has health. The dead enemy and the friend are placed before the
  // living target, so an arrow that took just any body could stop at one of them.
  fallen->Damage(100000, false, false);
  UnitBase* friendUnit = Place(eUnitType::Guard, eUnitTeamType::Ally, {0.0f, -2.0f, 0.0f});
  UnitBase* living = Place(eUnitType::Guard, eUnitTeamType::Enemy, {0.05f, -2.0f, 0.0f});
  // They stand in one spot for the shot.
  for (UnitBase* u : {fallen, friendUnit, living}) u->collision->SetEnabled(false);
  ProjectileBase* p = Shoot({-4.0f, -2.0f, 0.0f}, {0.0f, -2.0f, 0.0f});
  ASSERT_TRUE(RunUntil([&] { return Pooled(p); }, 120));
  // If the damage were 0, the comparison below would pass without any hit.
  ASSERT_GT(gameData->GetDamage(*shooter, *living->Data()), 0);
  EXPECT_FLOAT_EQ(living->Data()->maxHp - living->Data()->hp,
                  static_cast<float>(gameData->GetDamage(*shooter, *living->Data())));
  EXPECT_FLOAT_EQ(friendUnit->Data()->hp, friendUnit->Data()->maxHp);
  EXPECT_EQ(living->body->JumpState(), eJumpState::None);  // arrows do not knock back
  EXPECT_FALSE(p->body->isShot);
}

TEST_F(ProjectileTest, ALandedArrowStillHitsForASecond) {
  ProjectileBase* p = Shoot({-4.0f, -2.0f, 0.0f}, {0.0f, -2.0f, 0.0f});
  ASSERT_TRUE(RunUntil([&] { return !p->isShoot; }, 60));
  // A third of the waiting second, so the arrow is still out when the walker appears.
  Frames(20);
  UnitBase* walker = Place(eUnitType::Guard, eUnitTeamType::Enemy, {0.0f, -2.1f, 0.0f});
  Frames(3);
  EXPECT_LT(walker->Data()->hp, walker->Data()->maxHp);
  // Only 23 frames have passed since the landing, so the hit itself sent the arrow back, not the
  // timer.
  EXPECT_TRUE(Pooled(p));
}

TEST_F(ProjectileTest, TwoArrowsOnOneUnitBothHit) {
  UnitBase* u = Place(eUnitType::Guard, eUnitTeamType::Enemy, {0.0f, -2.0f, 0.0f});
  ProjectileBase* a = Shoot({-4.0f, -2.0f, 0.0f}, {0.0f, -2.0f, 0.0f});
  ProjectileBase* b = Shoot({-4.0f, -2.0f, 0.0f}, {0.0f, -2.0f, 0.0f});
  ASSERT_TRUE(RunUntil([&] { return Pooled(a) && Pooled(b); }, 120));
  // Each arrow lands its own full damage; a hit by one does not shield the unit from the other.
  EXPECT_FLOAT_EQ(u->Data()->maxHp - u->Data()->hp,
                  2.0f * static_cast<float>(gameData->GetDamage(*shooter, *u->Data())));
}

TEST_F(ProjectileTest, ReturningCancelsThePendingReturn) {
  ProjectileBase* p = Shoot({0.0f, -2.0f, 0.0f}, {1.0f, -2.0f, 0.0f});
  ASSERT_TRUE(RunUntil([&] { return !p->isShoot; }, 60));
  field.pools->ReturnObjectToPool(p->gameObject());
  ProjectileBase* again = Arrow();
  // The pool hands out the instance returned last, so the new shot runs on the very object whose
  // timed return was pending.
  ASSERT_EQ(again, p);
  again->Shot({0.0f, -2.0f, 0.0f}, {-3.0f, -2.0f, 0.0f}, eUnitTeamType::Enemy, shooter);
  // A return left over from the first landing falls due after 60 frames and would pull the arrow
  // out of its second shot. The new shot has its own flight and its own second to wait, and no
  // enemy stands in its way.
  Frames(65);  // the old landing's return would have come by now; the new one's not yet
  EXPECT_FALSE(Pooled(again));
}

}  // namespace
