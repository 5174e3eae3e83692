#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/math/vector.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/ui_fixture.h"

// The engine's UI world (null backend, 1920 x 1080 screen, fresh pointer state) with an overlay
// canvas (one canvas unit per pixel), time at its normal pace, and helpers that press, move and
// release the pointer over elements.
class UiTest : public velmora::test::UiTest {
 protected:
  void SetUp() override {
    velmora::test::UiTest::SetUp();
    engine::Time::SetTimeScale(1.0f);
    canvas_ = engine::GameObject::Create("Canvas");
    canvas_->AddComponent<engine::RectTransform>();
    canvas_->AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1.0f);
    velmora::test::UiTest::TearDown();
  }

  // A rectangle of `size` at `position` from the centre of its parent (the canvas by default).
  engine::RectTransform* MakeRect(const std::string& name, engine::Vector2 size,
                                  engine::Vector2 position = {},
                                  engine::Transform* parent = nullptr) {
    engine::GameObject* go =
        engine::GameObject::Create(name, parent ? parent : canvas_->transform());
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
  }
  // The same with an image that takes pointer hits.
  engine::RectTransform* MakePanel(const std::string& name, engine::Vector2 size,
                                   engine::Vector2 position = {},
                                   engine::Transform* parent = nullptr) {
    engine::RectTransform* rect = MakeRect(name, size, position, parent);
    rect->gameObject()->AddComponent<engine::Image>();
    return rect;
  }

  static engine::Vector2 ScreenPoint(const engine::RectTransform* rect) {
    return engine::RectTransformUtility::WorldToScreenPoint(nullptr, rect->position());
  }
  // A point on the screen no element covers.
  static engine::Vector2 Outside() { return {5.0f, 5.0f}; }

  // Pointer events take effect at the next frame's input step; each helper runs that frame.
  void Press(engine::Vector2 at) {
    engine::Input::SimulatePointerMove(at);
    engine::Input::SimulatePointerDown(at);
    Frames(1);
  }
  void MoveTo(engine::Vector2 at) {
    engine::Input::SimulatePointerMove(at);
    Frames(1);
  }
  void Release(engine::Vector2 at) {
    engine::Input::SimulatePointerMove(at);
    engine::Input::SimulatePointerUp(at);
    Frames(1);
  }
  void Click(engine::Vector2 at) {
    engine::Input::SimulateClick(at);
    Frames(1);
  }

  engine::GameObject* canvas_ = nullptr;
};
