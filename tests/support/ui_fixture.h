#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/render/graphics.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/fixtures.h"

namespace velmora::test {

// A fresh world with the null backend at the reference resolution (one canvas unit is one
// screen pixel), no input and no pointer history.
class UiTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    engine::Graphics::SetBackend(nullptr);
    engine::Screen::SetResolution(1920, 1080);
    engine::Input::Reset();
    engine::EventSystem::current().Reset();
  }
  void TearDown() override {
    engine::Input::Reset();
    engine::EventSystem::current().Reset();
    engine::Graphics::SetBackend(nullptr);
    WorldTest::TearDown();
  }

  static engine::Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::RectTransform>();
    auto* c = go->AddComponent<engine::Canvas>();
    c->SetSortingOrder(sortingOrder);
    return c;
  }

  // A rectangle under `parent` with the given anchors (both corners), pivot, position and size.
  static engine::RectTransform* MakeRect(const std::string& name, engine::Transform* parent,
                                         engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                         engine::Vector2 pivot, engine::Vector2 pos,
                                         engine::Vector2 size) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
  }

  // A centred box of the given size at `pos` (from the parent's centre) with an image.
  static engine::Image* MakeBox(const std::string& name, engine::Transform* parent,
                                engine::Vector2 pos, engine::Vector2 size,
                                engine::Color color = engine::Color::white()) {
    auto* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    auto* img = rt->gameObject()->AddComponent<engine::Image>();
    img->SetColor(color);
    return img;
  }

  // Screen point of a canvas position (the reference canvas's centre is the screen's).
  static engine::Vector2 At(float x, float y) { return {960.0f + x, 540.0f + y}; }
};

}  // namespace velmora::test
