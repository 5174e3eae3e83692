#pragma once

#include "engine/core/resources.h"
#include "game/data/spec/spec_enums.h"

namespace engine {
class GameObject;
}

// Builds one unit of a type, configured for it:
//   Unit_<Type>      UnitBase (UnitDarHunter for the dark hunter)
//   ├ Lift           the space the body jumps in, scaled by UNIT_JUMP_SCALE
//   │ └ Body         UnitBodyBase, UnitAniBase, SkeletonAnimation, the figure, a trigger box;
//   │                scaled back to world size, its local y the height of a jump
//   ├ Collision      UnitCollision and its capsule, tagged "UnitCollision"
//   ├ Detector       Detector and its range capsule, tagged "Detector"
//   └ ProjectileAnchor
// The figure draws its own shadow on the ground.
engine::GameObject* BuildUnit(eUnitType type);
engine::Template UnitTemplate(eUnitType type);
