#pragma once

#include <functional>
#include <string>

namespace engine {

// What the game asks of its platform: opening an address (a store page, a mail link, a web
// page) and quitting.
class PlatformActions {
 public:
  // Hands the address to the desktop (its browser or mail program) when a window is open; in a
  // run without a window it is only written to the log. Answers whether it was handed on.
  static bool OpenURL(const std::string& url);
  // The same, writing `logText` to the log in place of an address that carries keys.
  static bool OpenURL(const std::string& url, const std::string& logText);
  // Ends the frame loop after the current frame.
  static void Quit();
  // Every address opened from now on also goes to the observer (tests; null: none).
  static void SetOpenUrlObserver(std::function<void(const std::string&)> observer);
};

}  // namespace engine
