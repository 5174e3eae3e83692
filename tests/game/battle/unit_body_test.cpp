#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/battle/battlefield.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/battle/unit_ani_base.h"
#include "game/battle/unit_base.h"
#include "game/battle/unit_body_base.h"
#include "game/battle/unit_collision.h"
#include "game/battle/detector.h"
#include "game/battle/object_pool_manager.h"
#include "game/battle/unit_body_base.h"
#include "tests/game/battle/battlefield_fixture.h"

using battle_test::BattlefieldTest;

namespace {

class UnitBodyTest : public BattlefieldTest {
 protected:
  // Frames until the body is back on the ground; answers the highest local y seen.
  float RunJump(UnitBase* u, int* frames = nullptr) {
    float peak = 0.0f;
    int n = 0;
    while (u->body->JumpState() != eJumpState::None && n < 600) {
      Frames(1);
      ++n;
      peak = std::max(peak, u->body->trBody->localPosition().y);
    }
    if (frames) *frames = n;
    return peak;
  }
};

TEST_F(UnitBodyTest, KnockBackJumpRisesAboutFourAndAHalfAndSlides) {
  UnitBase* u = Place(eUnitType::Guard, eUnitTeamType::Enemy, {0.0f, 0.0f, 0.0f});
  u->Damage(1, false, true);  // from the left: slides right
  ASSERT_EQ(u->body->JumpState(), eJumpState::JumpUp);
  int frames = 0;
  float peak = RunJump(u, &frames);
  EXPECT_GT(peak, 4.0f);
  EXPECT_LT(peak, 4.6f);
  EXPECT_NEAR(frames, 36, 3);  // about 0.3 s up and 0.3 s down
  EXPECT_FLOAT_EQ(u->body->trBody->localPosition().y, 0.0f);
  // 0.05 of power is 5 world units per second while in the air.
  EXPECT_NEAR(u->TrUnit()->position().x, 5.0f * static_cast<float>(frames) / 60.0f, 0.35f);
  EXPECT_EQ(u->State(), eUnitState::Idle);
  EXPECT_TRUE(u->detector->gameObject()->activeSelf());
}

TEST_F(UnitBodyTest, AJumpInTheAirIsIgnoredButThePowersStayChanged) {
  UnitBase* u = Place(eUnitType::Guard, eUnitTeamType::Enemy, {0.0f, 0.0f, 0.0f});
  u->body->Jump(0.3f, 1.0f);
  Frames(5);
  float y = u->body->trBody->localPosition().y;
  u->body->jumpPowerX = -0.05f;
  u->body->Jump(0.9f, 1.0f);
  EXPECT_FLOAT_EQ(u->body->trBody->localPosition().y, y);
  EXPECT_LT(u->body->gravity, 0.3f);  // still the first jump
  EXPECT_FLOAT_EQ(u->body->jumpPowerX, -0.05f);
}

TEST_F(UnitBodyTest, SideWallSendsTheUnitBackWithAFreshJump) {
  UnitBase* u = Place(eUnitType::Guard, eUnitTeamType::Enemy, {WALL_X - 0.6f, 0.0f, 0.0f});
  u->Damage(1, false, true);
  int frames = 0;
  RunJump(u, &frames);
  EXPECT_FLOAT_EQ(u->body->jumpPowerX, -0.05f);
  EXPECT_LT(u->TrUnit()->position().x, WALL_X - 0.6f);
  EXPECT_GT(frames, 40);  // the bounce started a new full jump

  // On the ground a wall changes nothing.
  UnitBase* standing = Place(eUnitType::Guard, eUnitTeamType::Enemy, {WALL_X + 0.2f, 0.0f, 0.0f});
  standing->body->jumpPowerX = 0.02f;
  Frames(3);
  EXPECT_FLOAT_EQ(standing->body->jumpPowerX, 0.02f);
}

TEST_F(UnitBodyTest, TopBoundStopsTheVerticalSlide) {
  // The body flies up into the top bound early in the jump; the root's upward slide stops there.
  UnitBase* u = Place(eUnitType::Guard, eUnitTeamType::Enemy, {0.0f, 0.5f, 0.0f});
  u->body->jumpPowerX = 0.0f;
  u->body->jumpPowerY = 0.02f;
  u->body->Jump(0.3f, 1.0f);
  RunJump(u);
  EXPECT_FLOAT_EQ(u->body->jumpPowerY, 0.0f);
  EXPECT_LT(u->TrUnit()->position().y, 0.5f + 0.5f);  // a full slide would be about 1.2
  EXPECT_GT(u->TrUnit()->position().y, 0.5f);
  // A sideways knock-back later keeps the vertical power the wall left (0).
  u->Damage(1, true, true);
  EXPECT_FLOAT_EQ(u->body->jumpPowerY, 0.0f);
  EXPECT_FLOAT_EQ(u->body->jumpPowerX, -0.05f);
}

TEST_F(UnitBodyTest, TwoUnitsOnOnePointDriftApartVertically) {
  UnitBase* a = Place(eUnitType::Guard, eUnitTeamType::Ally, {1.0f, -1.0f, 0.0f});
  UnitBase* b = Place(eUnitType::Guard, eUnitTeamType::Enemy, {1.0f, -1.0f, 0.0f});
  Frames(1);
  engine::Vector3 pa = a->TrUnit()->position();
  engine::Vector3 pb = b->TrUnit()->position();
  const float step = 0.5f / 60.0f;
  // The first to update moves straight down; the second then moves away from it, straight up.
  EXPECT_FLOAT_EQ(pa.x, 1.0f);
  EXPECT_FLOAT_EQ(pb.x, 1.0f);
  EXPECT_NEAR(std::fabs(pa.y - pb.y), 2.0f * step, 1e-4f);
  EXPECT_NEAR(std::min(pa.y, pb.y), -1.0f - step, 1e-4f);
  // Apart far enough, nothing moves.
  UnitBase* c = Place(eUnitType::Guard, eUnitTeamType::Ally, {-3.0f, 0.0f, 0.0f});
  Frames(2);
  EXPECT_EQ(c->TrUnit()->position(), engine::Vector3(-3.0f, 0.0f, 0.0f));
}

TEST_F(UnitBodyTest, PushApartKeepsTheLineThroughBothUnits) {
  UnitBase* a = Place(eUnitType::Guard, eUnitTeamType::Ally, {0.0f, 0.0f, 0.0f});
  UnitBase* b = Place(eUnitType::Guard, eUnitTeamType::Ally, {0.12f, 0.09f, 0.0f});
  a->collision->PushApart(1.0f / 60.0f);
  engine::Vector3 pa = a->TrUnit()->position();
  // 0.15 apart before, 0.15 + 0.5/60 after, on the same line.
  EXPECT_NEAR(engine::Vector3::Distance(pa, b->TrUnit()->position()), 0.15f + 0.5f / 60.0f, 1e-4f);
  EXPECT_NEAR(pa.x / pa.y, 0.12f / 0.09f, 1e-3f);
  EXPECT_LT(pa.x, 0.0f);
}

TEST_F(UnitBodyTest, HitFlashLastsATenthOfASecondAndRestarts) {
  UnitBase* u = Place(eUnitType::Guard, eUnitTeamType::Enemy, {0.0f, 0.0f, 0.0f});
  engine::Material* m = u->ani->meshRenderer->material();
  u->ani->FlashDamage();
  EXPECT_FLOAT_EQ(m->GetFloat("_FillPhase"), 1.0f);
  Frames(4);
  u->ani->FlashDamage();
  Frames(4);
  EXPECT_FLOAT_EQ(m->GetFloat("_FillPhase"), 1.0f);  // restarted: 8 frames after the first
  Frames(3);
  EXPECT_FLOAT_EQ(m->GetFloat("_FillPhase"), 0.0f);
}

TEST_F(UnitBodyTest, SortingOrderFollowsHeight) {
  UnitBase* u = Place(eUnitType::Guard, eUnitTeamType::Enemy, {0.0f, 1.234f, 0.0f});
  Frames(1);
  EXPECT_EQ(u->ani->meshRenderer->sortingOrder(), 2000 - static_cast<int>(std::trunc(u->TrUnit()->position().y * 100)));
  u->ani->UpdateSortOrder(1.234f);
  EXPECT_EQ(u->ani->meshRenderer->sortingOrder(), 1877);
  u->ani->UpdateSortOrder(-0.5f);
  EXPECT_EQ(u->ani->meshRenderer->sortingOrder(), 2050);
}

}  // namespace
