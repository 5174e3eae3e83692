/*
 * Shot fires five arrows at once, one at the target's position and four at points one unit to each
 * side, above and below it. A target that is already set is used again without a new search.
 */
#include "game/battle/unit_dar_hunter.h"

#include "engine/core/transform.h"
#include "game/battle/pool_object_type.h"

void UnitDarHunter::Shot() {
  if (!target) target = FindEnemy();
  if (!target) return;
  engine::Vector3 aim = target->TrUnit()->position();
  static constexpr engine::Vector3 kSpread[5] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {-1, 0, 0}};
  for (const engine::Vector3& offset : kSpread)
    Launch(static_cast<int>(PoolObjectType::PROJECTILE_DARK_ARROW), aim + offset);
}
