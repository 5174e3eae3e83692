#pragma once

#include <string_view>

#include "content/screens/popup_layer.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/popup_manager.h"
#include "tests/support/ui_fixture.h"

namespace velmora::test {

// The popup layer as the game builds it (the manager with the real templates and the notice),
// the self-contained popups registered, and pointer helpers that click what a player sees.
class ScreensTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::Time::SetTimeScale(1.0f);
    content::RegisterPopupResources();
    manager = content::BuildPopupLayer();
    Frames(1);
  }
  void TearDown() override {
    engine::Time::SetTimeScale(1.0f);
    UiTest::TearDown();
  }

  // The screen point at the centre of an element.
  static engine::Vector2 CentreOf(const engine::Transform* t) {
    return engine::RectTransformUtility::WorldToScreenPoint(nullptr, t->position());
  }
  // The element at `path` under `root`; fails the test when there is none.
  static engine::Transform* Part(engine::Component* root, std::string_view path) {
    engine::Transform* t = root->transform()->Find(path);
    EXPECT_NE(t, nullptr) << path;
    return t;
  }
  void ClickOn(const engine::Transform* t) {
    engine::Input::SimulateClick(CentreOf(t));
    Frames(1);
  }
  void ClickAt(engine::Vector2 at) {
    engine::Input::SimulateClick(at);
    Frames(1);
  }
  void PressBack() {
    engine::Input::SimulateKeyPress(engine::KeyCode::Escape);
    Frames(1);
  }
  // Past any show or hide animation (0.3 s at most).
  void Settle() { Frames(25); }

  PopupManager* manager = nullptr;
};

}  // namespace velmora::test
