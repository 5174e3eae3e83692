#pragma once

#include <memory>

namespace engine {
class Sprite;
}

// The battlefield's pictures, painted in code and cached for the run.
struct BattleArt {
  // World size of one ground tile (its width is the background's leapfrog step).
  static constexpr float TILE_WIDTH = 17.6f;
  static constexpr float TILE_HEIGHT = 6.4f;
  static constexpr float SKY_WIDTH = 15.0f;
  static constexpr float SKY_HEIGHT = 3.2f;

  // Grass with a trodden field in the middle; its left and right edges join seamlessly.
  static std::shared_ptr<engine::Sprite> GroundTile();
  // The far backdrop that travels with the camera: sky, clouds, hills and a treeline.
  static std::shared_ptr<engine::Sprite> Sky();
};
