#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "content/battle/battle_setup.h"
#include "content/battle/battlefield.h"
#include "content/battle/pool_config.h"
#include "content/battle/unit_config.h"
#include "content/battle/unit_figure_renderer.h"
#include "content/battle/unit_portrait.h"
#include "content/battle/unit_template.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/game_object.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/capsule_collider2d.h"
#include "engine/physics2d/layer_mask.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "game/app/res_manager.h"
#include "game/battle/detector.h"
#include "game/battle/game_data.h"
#include "game/battle/object_pool_manager.h"
#include "game/battle/unit_ani_base.h"
#include "game/battle/unit_base.h"
#include "game/battle/unit_body_base.h"
#include "game/battle/unit_collision.h"
#include "game/battle/unit_dar_hunter.h"
#include "game/battle/unit_group.h"
#include "tests/support/fixtures.h"

namespace {

class BattleContentTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    RegisterBattleLayers();
  }
  static std::vector<eUnitType> AllTypes() {
    std::vector<eUnitType> v;
    for (int t = 20001; t <= 20010; ++t) v.push_back(static_cast<eUnitType>(t));
    return v;
  }
};

TEST_F(BattleContentTest, EveryUnitTemplateHasThePartsTheUnitLooksFor) {
  for (eUnitType type : AllTypes()) {
    engine::GameObject* root = BuildUnit(type);
    SCOPED_TRACE(root->name());
    root->transform()->SetPosition({1.3f, -0.7f, 0.0f});
    UnitBase* unit = root->GetComponent<UnitBase>();
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(unit->body, nullptr);
    ASSERT_NE(unit->ani, nullptr);
    ASSERT_NE(unit->collision, nullptr);
    ASSERT_NE(unit->detector, nullptr);
    ASSERT_NE(unit->trProjectileAnchor, nullptr);
    // The body stands on the unit's ground point at its world size, on the "Unit" layer, with a
    // trigger through which sensors and arrows find the unit.
    engine::GameObject* body = unit->body->gameObject();
    EXPECT_EQ(body->transform()->position(), root->transform()->position());
    EXPECT_EQ(body->transform()->lossyScale(), engine::Vector3::one());
    EXPECT_EQ(engine::LayerMask::LayerToName(body->layer()), "Unit");
    auto* trigger = body->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    EXPECT_EQ(trigger->GetComponentInParent<UnitBase>(), unit);
    const auto& parts = unit->PartColliders();
    EXPECT_NE(std::find(parts.begin(), parts.end(), trigger), parts.end());
    EXPECT_NE(body->GetComponent<engine::SkeletonAnimation>(), nullptr);
    EXPECT_NE(body->GetComponent<UnitFigureRenderer>(), nullptr);
    engine::GameObject* collision = unit->collision->gameObject();
    EXPECT_EQ(collision->tag(), "UnitCollision");
    EXPECT_EQ(engine::LayerMask::LayerToName(collision->layer()), "Unit");
    EXPECT_EQ(collision->transform()->parent(), root->transform());
    EXPECT_EQ(unit->detector->gameObject()->tag(), "Detector");
    EXPECT_NE(unit->detector->GetComponent<engine::CapsuleCollider2D>(), nullptr);
    EXPECT_EQ(dynamic_cast<UnitDarHunter*>(unit) != nullptr, type == eUnitType::DarkHunter);
    EXPECT_EQ(unit->attackType == eAttackType::Range,
              type == eUnitType::Archor || type == eUnitType::DarkHunter);
  }
}

// A knock-back reads as a hop: a unit knocked from the highest place in the formation stays in
// view, clearly off the ground at the top, and still slides and lands as the jump's numbers say.
TEST_F(BattleContentTest, AKnockBackIsAHopWithinTheView) {
  const float viewTop = CAMERA_Y + CAMERA_START_SIZE;
  float groundY = -1e9f;
  for (int slot = 1; slot <= 9; ++slot)
    groundY = std::max(groundY, GameData::GetUnitGroupPos(slot, eUnitTeamType::Ally).y + UnitGroup::UNIT_GAP_DISTANCE);
  for (eUnitType type : AllTypes()) {
    if (UnitConfigFor(type).isFlyDamage) continue;  // never knocked back itself
    engine::GameObject* root = BuildUnit(type);
    SCOPED_TRACE(root->name());
    root->transform()->SetPosition({0.0f, groundY, 0.0f});
    UnitBase* unit = root->GetComponent<UnitBase>();
    engine::Transform* body = unit->body->transform();
    auto* figure = body->GetComponent<UnitFigureRenderer>();
    Frames(1);
    unit->body->PlayFlyDamage(false);
    float highestFigure = -1e9f, highestBody = -1e9f;
    int frames = 0;
    while (unit->body->JumpState() != eJumpState::None && frames < 120) {
      Frames(1);
      ++frames;
      highestBody = std::max(highestBody, body->position().y);
      engine::MeshBuilder mb;
      DrawFigure(mb, type, eUnitTeamType::Ally, figure->CurrentPose());
      engine::Mesh m;
      mb.WriteTo(m);
      for (const engine::Vector3& v : m.vertices) highestFigure = std::max(highestFigure, body->TransformPoint(v).y);
    }
    EXPECT_LT(highestFigure, viewTop);
    EXPECT_GT(highestBody - groundY, 0.3f);
    // Up for 0.3 s and down again, sliding at 5 units a second: the scale of the height leaves
    // the time in the air and the way along the ground as they were.
    EXPECT_NEAR(frames, 36, 2);
    EXPECT_NEAR(root->transform()->position().x, 3.0f, 0.1f);
    EXPECT_EQ(body->position().y, groundY);
  }
}

TEST_F(BattleContentTest, AttackAnimationsRaiseTheHitBeforeTheEnd) {
  for (eUnitType type : AllTypes()) {
    const UnitTypeConfig& c = UnitConfigFor(type);
    auto skeleton = UnitSkeletonFor(type);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.type, type);  // the table's rows follow the enumeration
    for (const std::string& key : {c.keyIdle, c.keyMove, c.keyAttack, c.keyDamage, c.keyDeath})
      EXPECT_NE(skeleton->FindAnimation(key), nullptr) << key;
    const engine::Animation* attack = skeleton->FindAnimation(c.keyAttack);
    ASSERT_NE(attack, nullptr);
    ASSERT_EQ(attack->events().size(), 2u);
    EXPECT_EQ(attack->events()[0].name, c.eventAttack);
    EXPECT_EQ(attack->events()[1].name, c.eventAttackEnd);
    EXPECT_LT(attack->events()[0].time, attack->events()[1].time);
    EXPECT_GT(attack->events()[0].time, 0.0f);
  }
}

TEST_F(BattleContentTest, TheRosterMixesRangesSweepsAndImmunity) {
  int sweeps = 0, immune = 0;
  float longestMelee = 0.0f, shortestRanged = 1e9f;
  for (eUnitType type : AllTypes()) {
    const UnitTypeConfig& c = UnitConfigFor(type);
    if (c.attackType == eAttackType::Melee) {
      sweeps += c.targetType == eAttackTargetType::Multi;
      longestMelee = std::max(longestMelee, c.detectorSize.x);
      // Melee units must reach a foe before their push-apart capsules hold them apart.
      EXPECT_GT(c.detectorSize.x * 0.5f + c.bodySize.x * 0.5f, c.collisionSize.x) << c.name;
    } else {
      shortestRanged = std::min(shortestRanged, c.detectorSize.x);
    }
    immune += c.isFlyDamage;
  }
  EXPECT_GE(sweeps, 2);
  EXPECT_GE(immune, 1);
  // Archers stop well behind the melee line: at least a grid column further out.
  EXPECT_GT(shortestRanged * 0.5f, longestMelee * 0.5f + 1.5f);
}

TEST_F(BattleContentTest, PoolsCoverEveryBattleKindAndTheLargestWave) {
  auto* manager = engine::GameObject::Create("Pools")->AddComponent<ObjectPoolManager>();
  ConfigureBattlePools(*manager, 0.05f);
  manager->CreatePools();
  EXPECT_TRUE(log().Errors().empty());
  std::vector<std::string> kinds = {"UNIT_GROUP", "PROJECTILE_ARROW", "PROJECTILE_DARK_ARROW", "FX_COIN_EFFECT",
                                    "FX_DAMAGE_TEXT", "UI_IG_UNIT_CARD"};
  for (int t = 20001; t <= 20010; ++t) kinds.push_back(PoolObjectTypeName(static_cast<PoolObjectType>(t)));
  for (const std::string& k : kinds) {
    Pool* p = manager->FindPool(k);
    ASSERT_NE(p, nullptr) << k;
    EXPECT_FALSE(p->fixedSize) << k;
  }
  // Nine groups of five a side; an enemy team may be all of one type, allies have three groups
  // of a type at most.
  EXPECT_GE(BattlePoolSizes::UNIT_GROUP, 18);
  EXPECT_GE(BattlePoolSizes::UNITS_PER_TYPE, 9 * 5 + 3 * 5);
}

TEST_F(BattleContentTest, FiguresDifferByTypeTeamAndPose) {
  auto build = [](eUnitType type, eUnitTeamType team, FigurePose::Kind kind, float t) {
    engine::MeshBuilder mb;
    const UnitTypeConfig& c = UnitConfigFor(type);
    DrawFigure(mb, type, team, PoseFor(type, kind, t, c.attackTime, c.attackHitTime));
    engine::Mesh m;
    mb.WriteTo(m);
    return m;
  };
  std::set<std::pair<int, int>> shapes;  // vertex count and rounded width
  for (eUnitType type : AllTypes()) {
    engine::Mesh m = build(type, eUnitTeamType::Ally, FigurePose::Kind::Idle, 0.0f);
    ASSERT_TRUE(m.IsValid());
    float minX = 1e9f, maxX = -1e9f;
    for (auto& v : m.vertices) minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
    shapes.insert({m.vertexCount(), static_cast<int>((maxX - minX) * 100.0f)});
  }
  EXPECT_EQ(shapes.size(), 10u);  // ten silhouettes
  // The team shows in the colours, the animation in the limbs.
  engine::Mesh ally = build(eUnitType::Guard, eUnitTeamType::Ally, FigurePose::Kind::Idle, 0.0f);
  engine::Mesh enemy = build(eUnitType::Guard, eUnitTeamType::Enemy, FigurePose::Kind::Idle, 0.0f);
  EXPECT_NE(ally.colors, enemy.colors);
  EXPECT_EQ(ally.vertices, enemy.vertices);
  const UnitTypeConfig& guard = UnitConfigFor(eUnitType::Guard);
  engine::Mesh windUp = build(eUnitType::Guard, eUnitTeamType::Ally, FigurePose::Kind::Attack, guard.attackHitTime * 0.9f);
  engine::Mesh strike = build(eUnitType::Guard, eUnitTeamType::Ally, FigurePose::Kind::Attack, guard.attackHitTime + 0.06f);
  EXPECT_NE(windUp.vertices, strike.vertices);
  FigurePose a = PoseFor(eUnitType::Guard, FigurePose::Kind::Walk, 0.1f, 0.6f, 0.3f);
  FigurePose b = PoseFor(eUnitType::Guard, FigurePose::Kind::Walk, 0.4f, 0.6f, 0.3f);
  EXPECT_GT(a.legFront * b.legFront, -1e9f);
  EXPECT_LT(a.legFront * b.legFront, 0.0f);  // the legs swing through
  FigurePose dead = PoseFor(eUnitType::Guard, FigurePose::Kind::Death, 0.8f, 0.8f, 0.3f);
  EXPECT_GT(dead.fall, 80.0f);
}

TEST_F(BattleContentTest, PortraitsShowEachTypesFigureOnceRegistered) {
  auto* res = engine::GameObject::Create("Res")->AddComponent<ResManager>();
  RegisterUnitProfiles(*res);
  RegisterUnitProfiles(*res);  // a second call adds nothing
  ASSERT_EQ(res->listUnitProfile.size(), 10u);
  std::set<std::vector<uint32_t>> distinct;
  for (eUnitType t : AllTypes()) {
    auto sprite = res->GetUnitProfile(t);
    ASSERT_NE(sprite, nullptr);
    const engine::Texture& tex = *sprite->texture();
    // The figure stands in the middle over a clear background.
    EXPECT_EQ(tex.GetPixel(2, 2).a, 0.0f);
    int opaque = 0;
    for (uint32_t p : tex.pixels()) opaque += (p >> 24) > 200;
    EXPECT_GT(opaque, tex.width() * tex.height() / 20) << static_cast<int>(t);
    distinct.insert(tex.pixels());
  }
  EXPECT_EQ(distinct.size(), 10u);
}

}  // namespace
