#pragma once

#include "engine/core/resources.h"
#include "game/data/spec/spec_enums.h"

namespace engine {
class GameObject;
}

// Builds one unit of a type, configured for it:
//   Unit_<Type>      UnitBase (UnitDarHunter for the dark hunter)
//   ├ Body           UnitBodyBase, UnitAniBase, SkeletonAnimation, the figure, a trigger box
//   ├ Collision      UnitCollision and its capsule, tagged "UnitCollision"
//   ├ Detector       Detector and its range capsule, tagged "Detector"
//   └ ProjectileAnchor
// The figure draws its own shadow on the ground.
engine::GameObject* BuildUnit(eUnitType type);
engine::Template UnitTemplate(eUnitType type);
