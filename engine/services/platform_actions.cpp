/*
 * Hands addresses to the desktop through SDL and passes quitting on to the application, telling an
 * optional process-wide observer of each address first.
 */
#include "engine/services/platform_actions.h"

#include <SDL.h>

#include "engine/core/application.h"
#include "engine/core/log.h"

namespace engine {
namespace {
std::function<void(const std::string&)>& Observer() {
  static std::function<void(const std::string&)> o;
  return o;
}
}  // namespace

bool PlatformActions::OpenURL(const std::string& url) { return OpenURL(url, url); }

bool PlatformActions::OpenURL(const std::string& url, const std::string& logText) {
  // The observer hears of the address even when no window is open, and gets the real one; the log
  // lines show only logText.
  if (Observer()) Observer()(url);
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    Log::Info("Opening address (no window, not handed on): {}", logText);
    return false;
  }
  // SDL answers 0 when the request was launched, which does not prove that a page opened.
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::Warning("The desktop could not open {}", logText);
    return false;
  }
  Log::Info("Opened address: {}", logText);
  return true;
}

void PlatformActions::Quit() {
  Application::Quit();
}

void PlatformActions::SetOpenUrlObserver(std::function<void(const std::string&)> observer) {
  Observer() = std::move(observer);
}

}  // namespace engine
