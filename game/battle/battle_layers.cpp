#include "game/battle/battle_layers.h"

#include "engine/physics2d/layer_mask.h"

int BattleLayers::UnitMask() {
  // Looked up by name once the layer has its number; the scene names it at start-up.
  static int mask = 0;
  if (mask == 0) mask = engine::LayerMask::GetMask(UNIT);
  return mask;
}
