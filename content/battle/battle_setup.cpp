/*
 * Gives the four battle layers their names and then switches off contacts pair by pair, until
 * among these four only unit with projectile and unit with wall are left.
 */
#include "content/battle/battle_setup.h"

#include "engine/physics2d/layer_mask.h"
#include "engine/physics2d/physics2d.h"
#include "game/battle/battle_layers.h"

void RegisterBattleLayers() {
  using engine::LayerMask;
  using engine::Physics2D;
  using L = BattleLayerNumbers;
  // A name already in place is left alone, so a repeated call changes nothing.
  if (LayerMask::LayerToName(L::UNIT) != BattleLayers::UNIT) LayerMask::SetLayerName(L::UNIT, BattleLayers::UNIT);
  if (LayerMask::LayerToName(L::DETECTOR) != "Detector") LayerMask::SetLayerName(L::DETECTOR, "Detector");
  if (LayerMask::LayerToName(L::PROJECTILE) != "Projectile") LayerMask::SetLayerName(L::PROJECTILE, "Projectile");
  if (LayerMask::LayerToName(L::WALL) != "Wall") LayerMask::SetLayerName(L::WALL, "Wall");
  // Units meet walls and arrows only; everything else is found by queries.
  for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) Physics2D::IgnoreLayerCollision(L::DETECTOR, layer);
  Physics2D::IgnoreLayerCollision(L::UNIT, L::UNIT);
  Physics2D::IgnoreLayerCollision(L::PROJECTILE, L::PROJECTILE);
  Physics2D::IgnoreLayerCollision(L::WALL, L::WALL);
  Physics2D::IgnoreLayerCollision(L::WALL, L::PROJECTILE);
  for (int layer = 0; layer < LayerMask::kLayerCount; ++layer) {
    // Pairs among these three were settled above. Without this skip the loop would also switch off
    // unit with projectile and unit with wall, and arrows and bounds would stop working.
    if (layer == L::UNIT || layer == L::PROJECTILE || layer == L::WALL) continue;
    Physics2D::IgnoreLayerCollision(L::UNIT, layer);
    Physics2D::IgnoreLayerCollision(L::PROJECTILE, layer);
    Physics2D::IgnoreLayerCollision(L::WALL, layer);
  }
}
