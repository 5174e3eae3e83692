#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"

// An automation script for the game: one command a line, for tests, demos and bug reports.
//   wait SECONDS        let that much real time pass (frame time in a headless run)
//   click X Y           a left click at X, Y of the 1920 × 1080 reference screen, from its
//                       top-left corner
//   click-on PATH       a click on the middle of the object at PATH: the name of a root object
//                       of a loaded scene, then child names, separated by "/"; waits up to
//                       CLICK_ON_WAIT seconds for the object to be there and shown
//   key NAME            press and release a key (Escape, Return, Space, A … Z, 0 … 9, F1 … F12,
//                       LeftArrow, RightArrow, UpArrow, DownArrow, Tab, Backspace)
//   background          the application goes to the background (the game saves)
//   foreground          and comes back
//   screenshot FILE     the next frame as a PNG
//   quit                end the game (it saves first)
// Empty lines and lines starting with "#" are ignored.
struct ScriptCommand {
  enum class Kind { Wait, Click, ClickOn, Key, Background, Foreground, Screenshot, Quit };
  Kind kind = Kind::Wait;
  int line = 0;
  double seconds = 0.0;
  float x = 0.0f, y = 0.0f;
  std::string text;  // the path or file
  engine::KeyCode key = engine::KeyCode::None;
};

struct ScriptParse {
  std::vector<ScriptCommand> commands;
  std::string error;  // "line 3: …" when the script is refused
  bool ok() const { return error.empty(); }
};

ScriptParse ParseScript(std::string_view text);
// The key of that name, or None.
engine::KeyCode KeyFromName(std::string_view name);

inline constexpr double CLICK_ON_WAIT = 15.0;
