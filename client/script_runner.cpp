/*
 * Feeds a parsed script to the running engine, one command at a time. Tick carries out
 * commands_[next_] and moves on once that command is done; an unfinished wait or click-on is tried
 * again on the next call, timed from stepStarted_. Screenshot and quit are only noted here, for
 * the caller to pick up. After a quit or an error, further calls do nothing.
 */
#include "client/script_runner.h"

#include <fmt/format.h>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace {
constexpr float kReferenceWidth = 1920.0f;
constexpr float kReferenceHeight = 1080.0f;
}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

std::optional<std::string> ScriptRunner::TakeScreenshotRequest() {
  auto s = std::move(screenshot_);
  // A moved-from optional still holds a value, so without the reset the same request would be
  // handed out again.
  screenshot_.reset();
  return s;
}

engine::GameObject* ScriptRunner::FindPath(const std::string& path) {
  // "Root/A/B" splits into "Root" and "A/B"; without a slash the whole path is the root name and
  // the rest is empty.
  std::string rootName = path.substr(0, path.find('/'));
  std::string rest =
      path.size() > rootName.size() ? path.substr(rootName.size() + 1) : std::string();
  for (engine::Scene* scene :
       {&engine::SceneManager::GetActiveScene(), &engine::SceneManager::GetPersistentScene()}) {
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
      if (root->name() != rootName || !root->activeInHierarchy()) continue;
      if (rest.empty()) return root;
      engine::Transform* t = root->transform()->Find(rest);
      // A miss does not end the search: another root may bear the same name, and the persistent
      // scene is tried after the active one.
      if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
  }
  return nullptr;
}

std::optional<engine::Vector2> ScriptRunner::ScreenPointOf(engine::GameObject* object) {
  if (auto* rt = engine::RectTransform::Of(object->transform())) {
    auto* canvas = object->GetComponentInParent<engine::Canvas>();
    // Tick treats an empty answer like a missing object and keeps looking until the time is up.
    if (!canvas) return std::nullopt;
    engine::Vector3 c[4];
    rt->GetWorldCorners(c);
    // Corners 0 and 2 lie diagonally opposite, so half their sum is the middle.
    return canvas->WorldToScreen((c[0] + c[2]) * 0.5f);
  }
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return std::nullopt;
  engine::Vector3 p = camera->WorldToScreenPoint(object->transform()->position());
  return engine::Vector2{p.x, p.y};
}

void ScriptRunner::Tick() {
  if (finished() || quit_ || !error_.empty()) return;
  const ScriptCommand& c = commands_[next_];
  double now = engine::Time::unscaledTime();
  // A negative value marks a step not yet begun; its clock starts at its first Tick.
  if (stepStarted_ < 0.0) stepStarted_ = now;
  bool done = true;
  switch (c.kind) {
    case ScriptCommand::Kind::Wait:
      // The small margin absorbs rounding: sixty added frames of 1/60 s may come out a hair under
      // 1.0 and would cost an extra frame.
      done = now - stepStarted_ + 1e-9 >= c.seconds;
      break;
    case ScriptCommand::Kind::Click: {
      float w = static_cast<float>(engine::Screen::width()),
            h = static_cast<float>(engine::Screen::height());
      // Scripts count Y from the top, the input from the bottom. On a 1280 x 720 screen, "click
      // 960 270" lands at x 640, y 720 - 180 = 540.
      engine::Input::SimulateClick({c.x / kReferenceWidth * w, h - c.y / kReferenceHeight * h});
      break;
    }
    case ScriptCommand::Kind::ClickOn: {
      engine::GameObject* target = FindPath(c.text);
      std::optional<engine::Vector2> at = target ? ScreenPointOf(target) : std::nullopt;
      if (at) {
        engine::Input::SimulateClick(*at);
      } else if (now - stepStarted_ < CLICK_ON_WAIT) {
        done = false;
      } else {
        error_ = fmt::format("line {}: nothing to click at {} after {:.0f} s", c.line, c.text,
                             CLICK_ON_WAIT);
        return;
      }
      break;
    }
    case ScriptCommand::Kind::Key:
      engine::Input::SimulateKeyPress(c.key);
      break;
    case ScriptCommand::Kind::Background:
      engine::Application::SetPaused(true);
      break;
    case ScriptCommand::Kind::Foreground:
      engine::Application::SetPaused(false);
      break;
    case ScriptCommand::Kind::Screenshot:
      screenshot_ = c.text;
      break;
    case ScriptCommand::Kind::Quit:
      quit_ = true;
      break;
  }
  if (done) {
    ++next_;
    stepStarted_ = -1.0;
  }
}
