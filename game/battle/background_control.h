#pragma once

#include <vector>

#include "engine/core/behaviour.h"

namespace engine {
class Transform;
}

// Two ground tiles that leapfrog each other so the endlessly scrolling camera always sees
// ground: whenever the camera enters the next tile-wide stretch, the tile left behind jumps
// ahead (at most one move per frame).
class BackgroundControl : public engine::Behaviour {
 public:
  static constexpr float BG_CHAGE_VALUE = 17.6f;  // width of one tile in world units

  std::vector<engine::Transform*> listBgTile;
  int activeBgIdx = 0;  // leapfrog moves made

  // One leapfrog check for a camera at world x (the per-frame update uses the main camera).
  void Step(float cameraX);

 protected:
  void Update() override;
};
