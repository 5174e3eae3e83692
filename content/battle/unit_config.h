#pragma once

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/physics2d/shape2d.h"
#include "game/battle/battle_enums.h"
#include "game/data/spec/spec_enums.h"

namespace engine {
class SkeletonData;
}

// How one unit type behaves and looks on the field: the parts of a unit that the balance
// tables do not give. Sizes are world units (a unit's root is never scaled: the pools hand
// objects out at scale 1).
struct UnitTypeConfig {
  eUnitType type = eUnitType::Guard;
  const char* name = "";
  eAttackType attackType = eAttackType::Melee;
  eAttackTargetType targetType = eAttackTargetType::Signle;
  bool isFlyDamage = false;  // knocks single targets back, cannot be knocked back itself
  bool volley = false;       // the dark hunter's five-arrow shot

  // Attack range (the detector capsule) and the bodies.
  engine::Vector2 detectorSize{1.0f, 0.6f};
  engine::CapsuleDirection2D detectorDirection = engine::CapsuleDirection2D::Horizontal;
  engine::Vector2 bodySize{0.36f, 0.8f};  // the trigger box that arrows and walls meet
  engine::Vector2 collisionSize{0.3f, 0.4f};  // the push-apart capsule (vertical)
  engine::Vector2 projectileAnchor{0.2f, 0.55f};

  // Animations: names, lengths and the attack's hit and end moments (seconds).
  std::string keyIdle = "idle";
  std::string keyMove = "walk";
  std::string keyAttack = "attack";
  std::string keyDamage = "hurt";
  std::string keyStun = "stun";
  std::string keyDeath = "die";
  std::string eventAttack = "hit";
  std::string eventAttackEnd = "attack_end";
  float idleTime = 1.2f;
  float moveTime = 0.6f;
  float attackTime = 0.6f;
  float attackHitTime = 0.35f;
  float damageTime = 0.4f;
  float deathTime = 0.8f;

  // The figure: overall size and its own colours (the team colour is added when drawn).
  float height = 0.9f;
  float bulk = 1.0f;  // width relative to a plain soldier
  engine::Color skin = engine::Color::FromHex(0xF1C27D);
  engine::Color metal = engine::Color::FromHex(0xB8C2CC);
  engine::Color cloth = engine::Color::FromHex(0x6B4F3A);
  engine::Color accent = engine::Color::FromHex(0xE8D36A);
};

// How many world units one unit of a body's height above the ground makes (see BuildUnit). A
// knock-back lifts the body about 4.5 of its units: at an eighth each, a hop of half a figure's
// height, so a unit knocked from the top row stays well inside the view. A power of two, so
// the body scaled back by its inverse is exactly at world size.
inline constexpr float UNIT_JUMP_SCALE = 0.125f;

// The configuration of a unit type; types outside the ten read as the Guard.
const UnitTypeConfig& UnitConfigFor(eUnitType type);
// The skeleton of a unit type (animation names, lengths and events), shared by all its figures.
std::shared_ptr<const engine::SkeletonData> UnitSkeletonFor(eUnitType type);

// Team colours: ally blue, enemy red.
engine::Color TeamColor(eUnitTeamType team);
engine::Color TeamColorDark(eUnitTeamType team);
