/*
 * Assembles a unit's object tree from its type's config. The root carries the unit behaviour, and
 * the jumping body, push capsule, detection range and projectile anchor hang below it as separate
 * branches. Each branch is finished with its own components before the unit is linked to them at
 * the end. UnitTemplate wraps the same builder for callers that create units on demand.
 */
#include "content/battle/unit_template.h"

#include <string>

#include "content/battle/battle_setup.h"
#include "content/battle/unit_config.h"
#include "content/battle/unit_figure_renderer.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/construction_scope.h"
#include "engine/core/game_object.h"
#include "engine/physics2d/box_collider2d.h"
#include "engine/physics2d/capsule_collider2d.h"
#include "game/app/constants.h"
#include "game/battle/detector.h"
#include "game/battle/pool_object.h"
#include "game/battle/unit_ani_base.h"
#include "game/battle/unit_base.h"
#include "game/battle/unit_body_base.h"
#include "game/battle/unit_collision.h"
#include "game/battle/unit_dar_hunter.h"

namespace {

using engine::GameObject;
using engine::Vector2;

// The offset is in the parent's local space, so a parent's scale applies to it too.
GameObject* Child(const char* name, GameObject* parent, Vector2 offset = {}) {
  GameObject* go = GameObject::Create(name, parent->transform());
  go->transform()->SetLocalPosition({offset.x, offset.y, 0.0f});
  return go;
}

}  // namespace

GameObject* BuildUnit(eUnitType type) {
  const UnitTypeConfig& cfg = UnitConfigFor(type);
  // Stays open until the return, because components are added well before their fields and links
  // are filled in.
  engine::ConstructionScope scope;
  GameObject* root = GameObject::Create(std::string("Unit_") + cfg.name);
  // The volley flag picks the subclass; everything after works through the UnitBase pointer and is
  // the same for both.
  UnitBase* unit = cfg.volley ? root->AddComponent<UnitDarHunter>() : root->AddComponent<UnitBase>();
  root->AddComponent<PoolObject>();
  unit->attackType = cfg.attackType;
  unit->targetType = cfg.targetType;
  unit->isFlyDamage = cfg.isFlyDamage;

  // The body jumps in a space of its own: the lift's scale makes one unit of the body's height
  // UNIT_JUMP_SCALE world units (the jump's own sideways slide moves the root, in world units),
  // and the body's scale gives the figure and the trigger their world sizes again.
  GameObject* lift = Child("Lift", root);
  // The two scales cancel out. If UNIT_JUMP_SCALE were 4, moving the body up by 1 would lift it 4
  // world units while the figure and its box kept their size.
  lift->transform()->SetLocalScale(engine::Vector3::one() * UNIT_JUMP_SCALE);
  GameObject* body = Child("Body", lift);
  body->transform()->SetLocalScale(engine::Vector3::one() * (1.0f / UNIT_JUMP_SCALE));
  body->SetLayer(BattleLayerNumbers::UNIT);
  auto* skeleton = body->AddComponent<engine::SkeletonAnimation>();
  skeleton->SetSkeletonData(UnitSkeletonFor(cfg.type));
  auto* figure = body->AddComponent<UnitFigureRenderer>();
  figure->unitType = cfg.type;
  auto* ani = body->AddComponent<UnitAniBase>();
  ani->keyIdle = cfg.keyIdle;
  ani->keyMove = cfg.keyMove;
  ani->keyAttack = cfg.keyAttack;
  ani->keyDamage = cfg.keyDamage;
  ani->keyStun = cfg.keyStun;
  ani->keyDeath = cfg.keyDeath;
  ani->eventAttack = cfg.eventAttack;
  ani->eventAttackEnd = cfg.eventAttackEnd;
  // The animation behaviour gets the same skeleton whose current animation the figure draws.
  ani->saUnit = skeleton;
  ani->meshRenderer = figure;
  auto* unitBody = body->AddComponent<UnitBodyBase>();
  unitBody->aniContorl = ani;
  unitBody->trBody = body->transform();
  auto* bodyBox = body->AddComponent<engine::BoxCollider2D>();
  bodyBox->SetIsTrigger(true);
  bodyBox->SetSize(cfg.bodySize);
  // Raised by half its height so the box stands on the body's origin: a height of 1.6 gives an
  // offset of 0.8 and a span from 0 to 1.6.
  bodyBox->SetOffset({0.0f, cfg.bodySize.y * 0.5f});

  GameObject* collision = Child("Collision", root);
  collision->SetLayer(BattleLayerNumbers::UNIT);
  collision->SetTag(CommonDefine::TAG.UNIT_COLLISION);
  // Unlike the body's box and the range, this capsule is not made a trigger. It hangs from the
  // root, so a jump of the body leaves it on the ground.
  auto* pushCapsule = collision->AddComponent<engine::CapsuleCollider2D>();
  pushCapsule->SetSize(cfg.collisionSize);
  pushCapsule->SetDirection(engine::CapsuleDirection2D::Vertical);
  auto* unitCollision = collision->AddComponent<UnitCollision>();
  unitCollision->colliderCheck = pushCapsule;

  // The range is centred on the middle of the body, so targets above and below count alike.
  GameObject* detectorGo = Child("Detector", root, {0.0f, cfg.bodySize.y * 0.5f});
  detectorGo->SetLayer(BattleLayerNumbers::DETECTOR);
  detectorGo->SetTag(CommonDefine::TAG.DETECTOR);
  auto* range = detectorGo->AddComponent<engine::CapsuleCollider2D>();
  range->SetSize(cfg.detectorSize);
  range->SetDirection(cfg.detectorDirection);
  range->SetIsTrigger(true);
  // Only its shape is read; it takes no part in contacts.
  range->SetEnabled(false);
  auto* detector = detectorGo->AddComponent<Detector>();
  detector->colliderCheck = range;

  // Also a child of the root and not of the body, so the launch point doesn't rise with a jump.
  GameObject* anchor = Child("ProjectileAnchor", root, cfg.projectileAnchor);

  unit->body = unitBody;
  unit->ani = ani;
  unit->collision = unitCollision;
  unit->detector = detector;
  unit->trProjectileAnchor = anchor->transform();
  return root;
}

// The name repeats the one BuildUnit gives the root, so change both together. Only the type is
// captured; the config is looked up again for each unit built.
engine::Template UnitTemplate(eUnitType type) {
  return {std::string("Unit_") + UnitConfigFor(type).name, [type] { return BuildUnit(type); }};
}
