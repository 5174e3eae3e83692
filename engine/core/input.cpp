#include "engine/core/input.h"

#include <array>

#include "engine/core/application.h"

namespace engine {
namespace {
constexpr int kKeys = static_cast<int>(KeyCode::Count);

struct State {
  std::array<bool, Input::kMouseButtons> button{};
  std::array<bool, Input::kMouseButtons> buttonDown{};
  std::array<bool, Input::kMouseButtons> buttonUp{};
  std::array<bool, kKeys> key{};
  std::array<bool, kKeys> keyDown{};
  std::array<bool, kKeys> keyUp{};
  int hook = 0;
};

State& S() {
  static State s;
  return s;
}

bool ValidButton(int b) { return b >= 0 && b < Input::kMouseButtons; }
bool ValidKey(KeyCode k) {
  int i = static_cast<int>(k);
  return i > 0 && i < kKeys;
}
}  // namespace

bool Input::GetMouseButton(int b) { return ValidButton(b) && S().button[b]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && S().buttonDown[b]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && S().buttonUp[b]; }
bool Input::GetKey(KeyCode k) { return ValidKey(k) && S().key[static_cast<int>(k)]; }
bool Input::GetKeyDown(KeyCode k) { return ValidKey(k) && S().keyDown[static_cast<int>(k)]; }
bool Input::GetKeyUp(KeyCode k) { return ValidKey(k) && S().keyUp[static_cast<int>(k)]; }

bool Input::anyKey() {
  for (bool b : S().key)
    if (b) return true;
  for (bool b : S().button)
    if (b) return true;
  return false;
}

bool Input::anyKeyDown() {
  for (bool b : S().keyDown)
    if (b) return true;
  for (bool b : S().buttonDown)
    if (b) return true;
  return false;
}

void Input::QueueEvent(const InputEvent& e) { queue_.push_back(e); }

void Input::SimulatePointerMove(Vector2 p) {
  InputEvent e;
  e.kind = InputEvent::Kind::PointerMove;
  e.position = p;
  QueueEvent(e);
}

void Input::SimulatePointerDown(Vector2 p, int button) {
  SimulatePointerMove(p);
  InputEvent e;
  e.kind = InputEvent::Kind::PointerDown;
  e.position = p;
  e.button = button;
  QueueEvent(e);
}

void Input::SimulatePointerUp(Vector2 p, int button) {
  SimulatePointerMove(p);
  InputEvent e;
  e.kind = InputEvent::Kind::PointerUp;
  e.position = p;
  e.button = button;
  QueueEvent(e);
}

void Input::SimulateClick(Vector2 p, int button) {
  SimulatePointerDown(p, button);
  InputEvent e;
  e.kind = InputEvent::Kind::PointerUp;
  e.position = p;
  e.button = button;
  QueueEvent(e);
}

void Input::SimulateScroll(Vector2 p, Vector2 steps) {
  InputEvent e;
  e.kind = InputEvent::Kind::Scroll;
  e.position = p;
  e.scroll = steps;
  QueueEvent(e);
}

void Input::SimulateKeyDown(KeyCode k) {
  InputEvent e;
  e.kind = InputEvent::Kind::KeyDown;
  e.position = position_;
  e.key = k;
  QueueEvent(e);
}

void Input::SimulateKeyUp(KeyCode k) {
  InputEvent e;
  e.kind = InputEvent::Kind::KeyUp;
  e.position = position_;
  e.key = k;
  QueueEvent(e);
}

void Input::SimulateKeyPress(KeyCode k) {
  SimulateKeyDown(k);
  SimulateKeyUp(k);
}

void Input::NewFrame() {
  State& s = S();
  s.buttonDown.fill(false);
  s.buttonUp.fill(false);
  s.keyDown.fill(false);
  s.keyUp.fill(false);
  scrollDelta_ = {};
  frameEvents_.clear();
  frameEvents_.swap(queue_);
  for (const InputEvent& e : frameEvents_) {
    switch (e.kind) {
      case InputEvent::Kind::PointerMove:
        position_ = e.position;
        break;
      case InputEvent::Kind::PointerDown:
        position_ = e.position;
        if (ValidButton(e.button)) {
          s.button[e.button] = true;
          s.buttonDown[e.button] = true;
        }
        break;
      case InputEvent::Kind::PointerUp:
        position_ = e.position;
        if (ValidButton(e.button)) {
          s.button[e.button] = false;
          s.buttonUp[e.button] = true;
        }
        break;
      case InputEvent::Kind::Scroll:
        scrollDelta_ += e.scroll;
        break;
      case InputEvent::Kind::KeyDown:
        if (ValidKey(e.key)) {
          // Key repeat from the window arrives as further downs; only the first counts.
          if (!s.key[static_cast<int>(e.key)]) s.keyDown[static_cast<int>(e.key)] = true;
          s.key[static_cast<int>(e.key)] = true;
        }
        break;
      case InputEvent::Kind::KeyUp:
        if (ValidKey(e.key)) {
          s.key[static_cast<int>(e.key)] = false;
          s.keyUp[static_cast<int>(e.key)] = true;
        }
        break;
    }
  }
}

void Input::EnsureInstalled() {
  if (S().hook != 0) return;
  S().hook = Application::AddHook(FramePhase::Input, [] { NewFrame(); });
}

void Input::Reset() {
  State& s = S();
  int hook = s.hook;
  s = State{};
  s.hook = hook;
  queue_.clear();
  frameEvents_.clear();
  position_ = {};
  scrollDelta_ = {};
}

}  // namespace engine
