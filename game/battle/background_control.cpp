/*
 * Compares the number of the tile-wide stretch the camera is in with the count of moves made, and
 * shifts one tile while the camera is ahead.
 */
#include "game/battle/background_control.h"

#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/camera.h"

void BackgroundControl::Update() {
  if (engine::Camera* cam = engine::Camera::main()) Step(cam->transform()->position().x);
}

void BackgroundControl::Step(float cameraX) {
  // Camera at 20 with no moves made: a = 1, so tile 0 goes to 2 * 17.6 = 35.2 and the count
  // becomes 1.
  int a = static_cast<int>(std::floor(cameraX / BG_CHAGE_VALUE));
  if (activeBgIdx >= a || listBgTile.size() < 2) return;
  engine::Transform* tile = listBgTile[static_cast<size_t>(activeBgIdx % 2)];
  engine::Vector3 p = tile->position();
  tile->SetPosition({static_cast<float>(a + 1) * BG_CHAGE_VALUE, p.y, p.z});
  ++activeBgIdx;
}
