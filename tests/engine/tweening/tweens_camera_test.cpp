/*
 * Zooms a camera by tween to check the eased size and the callback, then kills a second zoom
 * through the camera's game object.
 */
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/tweening/tweens.h"
#include "tests/support/fixtures.h"

namespace {

class TweensCameraTest : public velmora::test::WorldTest {};

TEST_F(TweensCameraTest, ZoomsTheOrthographicSize) {
  auto* camera = engine::GameObject::Create("camera")->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(3.6f);
  bool zoomed = false;
  engine::Tweens::OrthographicSizeTo(camera, 1.7f, 0.3f)
      .SetEase(engine::Ease::InCubic)
      .OnComplete([&] { zoomed = true; });
  Frame(0.15);
  // InCubic at half time is 0.5^3 = 0.125 of the way from 3.6 to 1.7, so 3.3625.
  EXPECT_NEAR(camera->orthographicSize(), 3.6f - 1.9f * 0.125f, 1e-5f);
  Frame(0.15);
  EXPECT_TRUE(zoomed);
  EXPECT_EQ(camera->orthographicSize(), 1.7f);

  // Killing the camera's object stops its zoom.
  engine::Tweens::OrthographicSizeTo(camera, 3.6f, 0.3f);
  EXPECT_EQ(engine::Tweens::Kill(camera->gameObject()), 1);
}

}  // namespace
