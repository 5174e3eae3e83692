#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/script.h"

namespace engine {
class GameObject;
}

// Plays a script against the running game, one step per frame at most (a wait or a click-on
// that is still looking holds it).
class ScriptRunner {
 public:
  explicit ScriptRunner(std::vector<ScriptCommand> commands);

  // Call after every frame.
  void Tick();
  bool finished() const { return next_ >= commands_.size(); }
  bool quitRequested() const { return quit_; }
  // A screenshot the script asked for, to be taken by the frame loop (once).
  std::optional<std::string> TakeScreenshotRequest();
  // Why the script stopped: a click-on target that never appeared. Empty otherwise.
  const std::string& error() const { return error_; }

  // The object at "Root/Child/Child" in the loaded scenes (active ones), or null.
  static engine::GameObject* FindPath(const std::string& path);
  // Where a click lands on that object: the middle of its rectangle on screen (interface
  // objects) or its position through the main camera.
  static std::optional<engine::Vector2> ScreenPointOf(engine::GameObject* object);

 private:
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  double stepStarted_ = -1.0;
  bool quit_ = false;
  std::optional<std::string> screenshot_;
  std::string error_;
};
