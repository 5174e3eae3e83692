/*
 * Buffers input events and turns them, once per frame, into keyboard state and a list of the
 * frame's events. The Simulate calls build events and pass them to QueueEvent; nothing they queue
 * is visible until NewFrame swaps the queue in and replays it in order. All of it shares one
 * State, reached through S(), with no locking, so queueing and NewFrame must not run at the same
 * time on different threads.
 */
#include "engine/core/input.h"

#include <array>
#include <vector>

#include "engine/core/application.h"

namespace engine {
namespace {
constexpr int kKeys = static_cast<int>(KeyCode::Count);

struct State {
  std::array<bool, kKeys> key{};
  std::array<bool, kKeys> keyDown{};
  Vector2 position;  // the pointer's last position; key events carry it
  std::vector<InputEvent> queue;
  std::vector<InputEvent> frameEvents;
};

State& S() {
  static State s;
  return s;
}

int phaseHook = 0;  // the Input-phase hook; Reset keeps it

bool ValidKey(KeyCode k) {
  // None (0) and Count are both refused, so a key that passes can index the arrays directly.
  int i = static_cast<int>(k);
  return i > 0 && i < kKeys;
}

InputEvent PointerEvent(InputEvent::Kind kind, Vector2 p, int button) {
  InputEvent e;
  e.kind = kind;
  e.position = p;
  e.button = button;
  return e;
}

InputEvent KeyEvent(InputEvent::Kind kind, KeyCode k) {
  InputEvent e;
  e.kind = kind;
  // This is the position as of the last NewFrame; a pointer move still waiting in the queue does
  // not show here.
  e.position = S().position;
  e.key = k;
  return e;
}
}  // namespace

bool Input::GetKey(KeyCode k) { return ValidKey(k) && S().key[static_cast<int>(k)]; }
bool Input::GetKeyDown(KeyCode k) { return ValidKey(k) && S().keyDown[static_cast<int>(k)]; }

const std::vector<InputEvent>& Input::frameEvents() { return S().frameEvents; }

void Input::QueueEvent(const InputEvent& e) { S().queue.push_back(e); }

void Input::SimulatePointerMove(Vector2 p) {
  QueueEvent(PointerEvent(InputEvent::Kind::PointerMove, p, 0));
}

void Input::SimulatePointerDown(Vector2 p, int button) {
  SimulatePointerMove(p);
  QueueEvent(PointerEvent(InputEvent::Kind::PointerDown, p, button));
}

void Input::SimulatePointerUp(Vector2 p, int button) {
  SimulatePointerMove(p);
  QueueEvent(PointerEvent(InputEvent::Kind::PointerUp, p, button));
}

void Input::SimulateClick(Vector2 p, int button) {
  SimulatePointerDown(p, button);
  // The move is already queued by SimulatePointerDown, so a click adds exactly three events: move,
  // down, up.
  QueueEvent(PointerEvent(InputEvent::Kind::PointerUp, p, button));
}

void Input::SimulateScroll(Vector2 p, Vector2 steps) {
  InputEvent e;
  e.kind = InputEvent::Kind::Scroll;
  e.position = p;
  e.scroll = steps;
  QueueEvent(e);
}

void Input::SimulateKeyDown(KeyCode k) { QueueEvent(KeyEvent(InputEvent::Kind::KeyDown, k)); }

void Input::SimulateKeyUp(KeyCode k) { QueueEvent(KeyEvent(InputEvent::Kind::KeyUp, k)); }

void Input::SimulateKeyPress(KeyCode k) {
  SimulateKeyDown(k);
  SimulateKeyUp(k);
}

void Input::NewFrame() {
  State& s = S();
  // Presses last one frame, so they are wiped before the new events are read; held keys in key
  // carry over.
  s.keyDown.fill(false);
  s.frameEvents.clear();
  // Swapping with the cleared list leaves the queue empty, so events queued from here on wait for
  // the next frame.
  s.frameEvents.swap(s.queue);
  for (const InputEvent& e : s.frameEvents) {
    switch (e.kind) {
      case InputEvent::Kind::PointerMove:
      case InputEvent::Kind::PointerDown:
      case InputEvent::Kind::PointerUp:
        s.position = e.position;
        break;
      case InputEvent::Kind::Scroll:
        break;
      case InputEvent::Kind::KeyDown:
        if (ValidKey(e.key)) {
          // Key repeat from the window arrives as further downs; only the first counts.
          if (!s.key[static_cast<int>(e.key)]) s.keyDown[static_cast<int>(e.key)] = true;
          s.key[static_cast<int>(e.key)] = true;
        }
        break;
      case InputEvent::Kind::KeyUp:
        // keyDown is left alone: after a press and release in one frame, GetKeyDown is true while
        // GetKey is already false.
        if (ValidKey(e.key)) s.key[static_cast<int>(e.key)] = false;
        break;
    }
  }
}

void Input::EnsureInstalled() {
  // Zero means not installed yet, which makes repeated calls harmless.
  if (phaseHook != 0) return;
  phaseHook = Application::AddHook(FramePhase::Input, [] { NewFrame(); });
}

void Input::Reset() { S() = State{}; }

}  // namespace engine
