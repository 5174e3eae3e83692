/*
 * Checks how units fight on a small battlefield: choosing a target, walking into range, striking,
 * being knocked back, dying, shooting and levelling up. Units are placed by the shared fixture,
 * and a test calls Play where the controller has to be in its Play state for units to look for
 * targets. Several tests call an action such as StartAttack, Shot or Damage directly and look at
 * the result without running a frame, so positions are still the placed ones. Effects and
 * projectiles are counted through their object pools, as a difference from a count taken
 * beforehand.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics2d/capsule_collider2d.h"
#include "engine/physics2d/collider2d.h"
#include "game/battle/battle_controller.h"
#include "game/battle/detector.h"
#include "game/data/records/unit_card_data.h"
#include "game/battle/game_data.h"
#include "game/battle/object_pool_manager.h"
#include "game/battle/projectile_base.h"
#include "game/battle/unit_ani_base.h"
#include "game/battle/unit_base.h"
#include "game/battle/unit_body_base.h"
#include "game/battle/detector.h"
#include "game/data/records/unit_card_data.h"
#include "game/battle/object_pool_manager.h"
#include "game/battle/unit_body_base.h"
#include "tests/game/battle/battlefield_fixture.h"

using battle_test::BattlefieldTest;

namespace {

class UnitTest : public BattlefieldTest {
 protected:
  // The objects in use are those the pool holds minus the idle ones: a pool of 10 with 7 idle
  // gives 3. The pool for the type must exist, since the result of the lookup is used directly.
  int Active(PoolObjectType type) {
    Pool* pool = field.pools->FindPool(PoolObjectTypeName(type));
    return pool->poolSize - pool->IdleCount();
  }
};

TEST_F(UnitTest, NearestTargetTiesGoToTheEarlierUnitAndJumpersAreSkipped) {
  // The three enemies all stand at distance 1 from the origin, so a search from there is a tie
  // that placement order has to settle.
  UnitBase* first = Place(eUnitType::Guard, eUnitTeamType::Enemy, {1.0f, 0.0f, 0.0f});
  UnitBase* second = Place(eUnitType::Guard, eUnitTeamType::Enemy, {-1.0f, 0.0f, 0.0f});
  UnitBase* third = Place(eUnitType::Guard, eUnitTeamType::Enemy, {0.0f, 1.0f, 0.0f});
  Place(eUnitType::Guard, eUnitTeamType::Ally, {-6.0f, -2.0f, 0.0f});  // so the wave goes on
  BattleController* c = field.controller;
  EXPECT_EQ(c->FindUnit(eUnitTeamType::Enemy, 0.0f, 0.0f), nullptr);  // not in Play
  Play();
  EXPECT_EQ(c->FindUnit(eUnitTeamType::Enemy, 0.0f, 0.0f), first);
  // From (0, 0.9) the third unit is 0.1 away and the other two about 1.35, so distance wins over
  // the order of placement.
  EXPECT_EQ(c->FindUnit(eUnitTeamType::Enemy, 0.0f, 0.9f), third);

  // The candidates are taken away one at a time: the first by a jump, the second by death, the
  // third by another jump, which leaves nothing to find although two of them are alive.
  first->body->Jump(0.3f, 1.0f);
  EXPECT_EQ(c->FindUnit(eUnitTeamType::Enemy, 0.0f, 0.0f), second);
  second->Damage(100000, false, false);
  EXPECT_EQ(c->FindUnit(eUnitTeamType::Enemy, 0.0f, 0.0f), third);
  third->body->Jump(0.3f, 1.0f);
  EXPECT_EQ(c->FindUnit(eUnitTeamType::Enemy, 0.0f, 0.0f), nullptr);
}

TEST_F(UnitTest, FirstAttackComesWithoutWaiting) {
  UnitBase* guard = Place(eUnitType::Guard, eUnitTeamType::Ally, {0.0f, 0.0f, 0.0f});
  UnitBase* enemy = Place(eUnitType::Guard, eUnitTeamType::Enemy, {0.5f, 0.0f, 0.0f});
  // The attack timer starts out already at the full attack interval, which is why the unit can
  // strike on the first frame of play.
  EXPECT_FLOAT_EQ(guard->ActiveAtkSpdTime(), guard->Data()->atkSpd);
  Play();
  Frames(1);
  EXPECT_EQ(guard->State(), eUnitState::Attack);
  EXPECT_EQ(guard->Target(), enemy);
  EXPECT_FALSE(guard->ani->AttackPlayEnd());
  // The hit lands at the attack animation's event and the recovery timer restarts after it.
  float hpBefore = enemy->Data()->hp;
  // hpBefore is read after the attack has begun but before its hit lands, so the drop measured
  // below is the damage of the strike itself.
  ASSERT_TRUE(RunUntil([&] { return enemy->Data()->hp < hpBefore; }, 60));
  EXPECT_FLOAT_EQ(hpBefore - enemy->Data()->hp,
                  static_cast<float>(gameData->GetDamage(*guard->Data(), *enemy->Data())));
}

TEST_F(UnitTest, WalksUntilTheTargetIsInRange) {
  UnitBase* guard = Place(eUnitType::Guard, eUnitTeamType::Ally, {-3.0f, 0.0f, 0.0f});
  UnitBase* enemy = Place(eUnitType::Guard, eUnitTeamType::Enemy, {3.0f, 0.0f, 0.0f});
  Play();
  Frames(1);
  EXPECT_EQ(guard->State(), eUnitState::Move);
  EXPECT_GT(guard->TrUnit()->position().x, -3.0f);
  ASSERT_TRUE(RunUntil([&] { return guard->State() == eUnitState::Attack; }, 120));
  // The gap is taken between both current positions, because the enemy is in play too and may have
  // walked. It starts at 6, and the lower bound shows that the guard stops short of its target.
  float gap = enemy->TrUnit()->position().x - guard->TrUnit()->position().x;
  EXPECT_GT(gap, 0.3f);
  EXPECT_LT(gap, 1.0f);
}

// The range check remembers its last overlap test; every way the answer can change between two
// asks must still be seen: either side moving (out and back to the very same spot), the range
// resized where it stands, the target's body switched off, another target asked in between.
TEST_F(UnitTest, TheRangeCheckFollowsEveryChangeBetweenTwoAsks) {
  UnitBase* guard = Place(eUnitType::Guard, eUnitTeamType::Ally, {0.0f, 0.0f, 0.0f});
  UnitBase* near = Place(eUnitType::Guard, eUnitTeamType::Enemy, {0.5f, 0.0f, 0.0f});
  UnitBase* far = Place(eUnitType::Guard, eUnitTeamType::Enemy, {4.0f, 0.0f, 0.0f});
  Detector* d = guard->detector;
  ASSERT_NE(d, nullptr);
  engine::Transform* t = near->TrUnit();
  engine::Collider2D* nearBody = nullptr;
  // A unit can have several part colliders; the one on the body's own object is the one that the
  // later steps switch off and on.
  for (engine::Collider2D* c : near->PartColliders())
    if (c->gameObject() == near->body->gameObject()) nearBody = c;
  ASSERT_NE(nearBody, nullptr);
  ASSERT_NE(d->GetAttackTarget(near), nullptr);  // fetches the range collider
  ASSERT_NE(d->colliderCheck, nullptr);
  // The size is kept so that the step after the shrinking can restore exactly the same range.
  const engine::Vector2 rangeSize = d->colliderCheck->size();

  // Each step makes its change and then asks about one unit; the answer must be that unit itself
  // when in range, and null otherwise.
  struct Step {
    const char* what;
    std::function<void()> change;
    UnitBase* ask;
    bool inRange;
  };
  // The order of the rows matters, since each starts from the state the earlier ones left. A row
  // that undoes a change follows the row that made it, so an answer remembered from either side of
  // the change would show up as a mismatch.
  const Step steps[] = {
      {"in range", [] {}, near, true},
      {"asked again", [] {}, near, true},
      {"the far one", [] {}, far, false},
      {"the near one after the far one", [] {}, near, true},
      {"target walked away", [&] { t->SetPosition({3.0f, 0.0f, 0.0f}); }, near, false},
      {"target back on the same spot", [&] { t->SetPosition({0.5f, 0.0f, 0.0f}); }, near, true},
      {"owner walked away", [&] { guard->TrUnit()->SetPosition({-3.0f, 0.0f, 0.0f}); }, near, false},
      {"owner back", [&] { guard->TrUnit()->SetPosition({0.0f, 0.0f, 0.0f}); }, near, true},
      {"range shrunk in place", [&] { d->colliderCheck->SetSize({0.05f, 0.05f}); }, near, false},
      {"range as it was", [&] { d->colliderCheck->SetSize(rangeSize); }, near, true},
      {"target's body switched off", [&] { nearBody->SetEnabled(false); }, near, false},
      {"target's body on again", [&] { nearBody->SetEnabled(true); }, near, true},
      {"a unit of its own side", [] {}, guard, false},
  };
  for (const Step& s : steps) {
    s.change();
    EXPECT_EQ(d->GetAttackTarget(s.ask), s.inRange ? s.ask : nullptr) << s.what;
  }
}

TEST_F(UnitTest, KnockBackImmunity) {
  UnitBase* guard = Place(eUnitType::Guard, eUnitTeamType::Enemy, {1.0f, 0.0f, 0.0f});
  UnitBase* knight = Place(eUnitType::Knight, eUnitTeamType::Enemy, {-1.0f, 0.0f, 0.0f});
  // This flag is what makes the knight immune, so the test makes sure it is set before trying both
  // ways of being pushed, FlyDamage and a knocking Damage.
  ASSERT_TRUE(knight->isFlyDamage);
  knight->FlyDamage({1.0f, 0.0f});
  EXPECT_EQ(knight->body->JumpState(), eJumpState::None);
  knight->Damage(5, false, true);
  EXPECT_EQ(knight->body->JumpState(), eJumpState::None);
  // Immunity covers the push and not the damage: the 5 points still come off.
  EXPECT_FLOAT_EQ(knight->Data()->hp, knight->Data()->maxHp - 5.0f);

  // A single-target hit from a knocking unit pushes away from the attacker.
  guard->Damage(5, true, true);
  EXPECT_EQ(guard->body->JumpState(), eJumpState::JumpUp);
  EXPECT_EQ(guard->State(), eUnitState::Damage);
  // With the second argument true the push goes left, hence the negative power.
  EXPECT_FLOAT_EQ(guard->body->jumpPowerX, -0.05f);
  // The detector's object is off while the unit is in the air, so it cannot pick targets until it
  // lands.
  EXPECT_FALSE(guard->detector->gameObject()->activeSelf());
}

TEST_F(UnitTest, SweepHitsAndPushesEverythingInRangeTheDeadToo) {
  UnitBase* spear = Place(eUnitType::Spear, eUnitTeamType::Ally, {0.0f, 0.0f, 0.0f});
  UnitBase* a = Place(eUnitType::Guard, eUnitTeamType::Enemy, {0.5f, 0.1f, 0.0f});
  UnitBase* b = Place(eUnitType::Guard, eUnitTeamType::Enemy, {0.6f, -0.2f, 0.0f});
  UnitBase* far = Place(eUnitType::Guard, eUnitTeamType::Enemy, {4.0f, 0.0f, 0.0f});
  // Killed without a knock-back, so the jump seen after the sweep can only come from the sweep.
  b->Damage(100000, false, false);
  ASSERT_TRUE(b->Dead());
  spear->StartAttack();
  EXPECT_LT(a->Data()->hp, a->Data()->maxHp);
  EXPECT_EQ(a->body->JumpState(), eJumpState::JumpUp);
  EXPECT_EQ(b->body->JumpState(), eJumpState::JumpUp);  // pushed although dead
  EXPECT_FLOAT_EQ(far->Data()->hp, far->Data()->maxHp);
  // The push follows the direction from the attacker, times fly_velocity.
  engine::Vector3 d = (a->TrUnit()->position() - spear->TrUnit()->position()).normalized();
  // For the offset (0.5, 0.1) the length is about 0.51 and the direction about (0.98, 0.196),
  // which gives powers of about 0.049 and 0.0098.
  EXPECT_NEAR(a->body->jumpPowerX, d.x * 0.05f, 1e-5f);
  EXPECT_NEAR(a->body->jumpPowerY, d.y * 0.05f, 1e-5f);
}

TEST_F(UnitTest, DeathDropsCoinsRaisesTheEventOnceAndIgnoresLaterHits) {
  UnitBase* enemy = Place(eUnitType::Guard, eUnitTeamType::Enemy, {1.0f, 0.0f, 0.0f});
  UnitBase* ally = Place(eUnitType::Guard, eUnitTeamType::Ally, {-1.0f, 0.0f, 0.0f});
  int deaths = 0;
  enemy->DeadEvent.Subscribe(this, [&](UnitBase*) { ++deaths; });
  int coins = Active(PoolObjectType::FX_COIN_EFFECT);
  int texts = Active(PoolObjectType::FX_DAMAGE_TEXT);
  enemy->Damage(100000, false, false);
  // This hit comes after death and must leave the death count, the coins and the damage texts as
  // they are.
  enemy->Damage(5, false, false);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(enemy->State(), eUnitState::Death);
  EXPECT_EQ(Active(PoolObjectType::FX_COIN_EFFECT), coins + 5);
  EXPECT_EQ(Active(PoolObjectType::FX_DAMAGE_TEXT), texts + 1);  // the killing hit shows; the later one not
  ally->Damage(100000, false, false);
  // A dead enemy drops 5 coins and a dead ally 10, so the total above the starting count is 15.
  EXPECT_EQ(Active(PoolObjectType::FX_COIN_EFFECT), coins + 15);
  // Death is final: a later request for another state is refused.
  enemy->ChangeUnitState(eUnitState::Idle);
  EXPECT_EQ(enemy->State(), eUnitState::Death);
}

TEST_F(UnitTest, DarkHunterLoosesFiveArrowsAroundItsTarget) {
  UnitBase* hunter = Place(eUnitType::DarkHunter, eUnitTeamType::Ally, {-3.0f, 0.0f, 0.0f});
  UnitBase* target = Place(eUnitType::Guard, eUnitTeamType::Enemy, {2.0f, -1.0f, 0.0f});
  Play();
  hunter->SetTarget(target);
  Pool* pool = field.pools->FindPool("PROJECTILE_DARK_ARROW");
  int before = pool->poolSize - pool->IdleCount();
  hunter->Shot();
  EXPECT_EQ(pool->poolSize - pool->IdleCount(), before + 5);
  std::vector<engine::Vector3> ends;
  // Pooled arrows that are not flying are left out by isShoot, so just the end points of this
  // volley are collected.
  for (auto* go : engine::GameObject::FindGameObjectsWithTag("Untagged"))
    if (auto* p = go->GetComponent<ProjectileBase>(); p && p->isShoot) ends.push_back(p->endPos);
  ASSERT_EQ(ends.size(), 5u);
  // The aim point lies 0.2 above the target's position, here (2, -0.8); the other four are one
  // unit to the right, up, down and left of it.
  const engine::Vector3 expected[5] = {{2, -0.8f, 0}, {3, -0.8f, 0}, {2, 0.2f, 0}, {2, -1.8f, 0}, {1, -0.8f, 0}};
  // The arrows may come in any order. Five distinct expected points, each found among exactly five
  // ends, means each arrow matches one point.
  for (const auto& e : expected) {
    bool found = false;
    for (const auto& got : ends) found |= (engine::Vector3::Distance(got, e) < 1e-4f);
    EXPECT_TRUE(found) << e.ToString();
  }
  // No enemy, no shot.
  UnitBase* lonely = Place(eUnitType::Archor, eUnitTeamType::Enemy, {3.0f, 0.0f, 0.0f});
  int arrows = Active(PoolObjectType::PROJECTILE_ARROW);
  lonely->Shot();
  EXPECT_EQ(Active(PoolObjectType::PROJECTILE_ARROW), arrows + 1);  // it finds the hunter
  hunter->Damage(100000, false, false);
  // The remembered target is cleared as well, so the shot has to search again and finds no living
  // ally.
  lonely->SetTarget(nullptr);
  lonely->Shot();
  EXPECT_EQ(Active(PoolObjectType::PROJECTILE_ARROW), arrows + 1);
}

TEST_F(UnitTest, LevelUpReachesLivingUnitsOfThatGroupOnly) {
  // The last argument is the group's index, which tells the two guard groups apart; the first
  // three units returned belong to group 1 and the last two to group 2.
  auto allies = Ally({Group(eUnitType::Guard, 3, {}, 1, 1, 1), Group(eUnitType::Guard, 2, {0, 2, 0}, 1, 1, 2)});
  ASSERT_EQ(allies.size(), 5u);
  allies[0]->Damage(100000, false, false);
  UnitCardStatData card;
  card.type = static_cast<int>(eUnitType::Guard);
  card.index = 1;
  card.level = 4;
  field.controller->UnitLevelUp(card);
  EXPECT_EQ(allies[0]->Data()->level, 1);  // dead: no longer in the ally list
  EXPECT_EQ(allies[1]->Data()->level, 4);
  EXPECT_EQ(allies[2]->Data()->level, 4);
  EXPECT_EQ(allies[3]->Data()->level, 1);  // another group of the type
  // Strength grows with the level, 10 + 4 = 14 at level 4, while the maximum hit points are still
  // 100.
  EXPECT_EQ(allies[1]->Data()->Str(), 10 + 4);
  EXPECT_FLOAT_EQ(allies[1]->Data()->maxHp, 100.0f);
}

}  // namespace
