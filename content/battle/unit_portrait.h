#pragma once

#include <memory>

#include "engine/core/resources.h"
#include "game/data/spec/spec_enums.h"

namespace engine {
class Sprite;
}
class ResManager;

// A unit type's picture for the screens: its battlefield figure in the idle pose and the ally
// colours, painted once into a texture (cached by the procedural art store) and framed so the
// figure fills the picture. The same figure the battle draws, so a card and the unit on the
// field look alike.
std::shared_ptr<engine::Sprite> UnitPortrait(eUnitType type, int size = 256);

// Fills the profile list with every unit type's portrait, unless it holds them already.
void RegisterUnitProfiles(ResManager& res);

// The size of a unit figure on the screens (a grid cell holds up to five of them).
inline constexpr float UI_UNIT_FIGURE_SIZE = 96.0f;
// A unit's figure for the screens, as the interface pool lends it: the portrait standing on its
// shadow.
engine::Template UIUnitFigureTemplate(eUnitType type);
