#include "game/battle/battle_layers.h"

#include "engine/physics2d/layer_mask.h"

int BattleLayers::UnitMask() { return engine::LayerMask::GetMask(UNIT); }
