#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/vector.h"

namespace engine {

// Keys the game and its tools read. Escape doubles as the phone's back key.
enum class KeyCode : int {
  None = 0,
  Escape,
  Return,
  Space,
  Backspace,
  Tab,
  LeftArrow,
  RightArrow,
  UpArrow,
  DownArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  LeftShift,
  LeftControl,
  Count
};

// One raw input event, in the order it happened. Positions are screen pixels with the origin
// at the bottom-left corner and y pointing up.
struct InputEvent {
  enum class Kind : uint8_t { PointerMove, PointerDown, PointerUp, Scroll, KeyDown, KeyUp };
  Kind kind = Kind::PointerMove;
  Vector2 position;  // pointer position after the event (all pointer kinds)
  int button = 0;    // 0 left, 1 right, 2 middle (PointerDown / PointerUp)
  Vector2 scroll;    // wheel steps (Scroll)
  KeyCode key = KeyCode::None;  // KeyDown / KeyUp
};

// The input events of the current frame, and the keyboard state they leave. Events are queued
// as they arrive (from the window, or from tests through the Simulate calls) and take effect at
// the next frame's Input phase: GetKeyDown answers true during the frame the press was taken in.
// The interface layer's event system replays the frame's events in order, so a press and a
// release queued before the same frame still make a click.
class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);

  // The events taken in this frame, in order.
  static const std::vector<InputEvent>& frameEvents();

  // --- feeding events (the window driver and tests)
  static void QueueEvent(const InputEvent& e);
  static void SimulatePointerMove(Vector2 position);
  static void SimulatePointerDown(Vector2 position, int button = 0);
  static void SimulatePointerUp(Vector2 position, int button = 0);
  // Move, press and release at one position: a click on the next frame.
  static void SimulateClick(Vector2 position, int button = 0);
  static void SimulateScroll(Vector2 position, Vector2 steps);
  static void SimulateKeyDown(KeyCode key);
  static void SimulateKeyUp(KeyCode key);
  // Press and release of a key: GetKeyDown answers true on the next frame.
  static void SimulateKeyPress(KeyCode key);

  // Takes the queued events into the frame's state. Runs in the Input phase through the hook
  // that EnsureInstalled adds; the interface and window modules install it.
  static void NewFrame();
  // Adds the Input-phase hook once. Call it before adding hooks that read Input in the same
  // phase, so they see the new frame's state.
  static void EnsureInstalled();
  // Releases every key, forgets the pointer position and drops the queued events and the
  // frame's events (tests, restarts).
  static void Reset();
};

}  // namespace engine
