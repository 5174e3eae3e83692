#pragma once

#include "engine/core/resources.h"

namespace engine {
class Camera;
}
class GameUI;

// The main screen's layout over the battle (a canvas seen through the battle camera, so world
// positions and interface positions agree): the top bar with the coin icon, the day banner and
// the two team gauges, the victory and defeat banners, the wave-reward bar, the speed label,
// the card row and the effect layer.
GameUI* BuildBattleHud(engine::Camera* camera);

// An in-battle level-up card for the card row: portrait, stars, level and the price button.
inline constexpr float IG_CARD_WIDTH = 150.0f;
inline constexpr float IG_CARD_HEIGHT = 196.0f;
engine::Template IGUnitCardTemplate();
