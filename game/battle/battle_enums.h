#pragma once

// The battle's own enumerations (32-bit). The unit types and the two sides live with the
// balance rows (game/data/spec/spec_enums.h), since the legion records carry them too.

// What a unit is doing. Fly has no behaviour of its own.
enum class eUnitState : int { None = 0, Idle = 1, Attack = 2, Move = 3, Damage = 4, Death = 5, Fly = 6 };

enum class eAttackType : int { Melee = 0, Range = 1 };

// One target, or everything in range (melee only).
enum class eAttackTargetType : int { Signle = 0, Multi = 1 };

// Where a unit's body is in a knock-back jump.
enum class eJumpState : int { None = 0, JumpUp = 1, JumpDown = 2 };

enum class eBattleState : int {
  None = 0,   // before the first wave was readied
  Ready = 1,  // a wave is being set up and introduced; units do not look for targets
  Play = 2,   // the wave is being fought
  End = 3,    // one team is gone; the result is showing
};
