#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/value.h"

namespace engine {

// The analytics service. This stand-in appends one JSON line per report to "analytics.jsonl"
// in the data folder:
//   {"time":"2026-01-01T00:00:00.000Z","type":"activate"}
//   {"time":"...","type":"event","name":"CURRENCY","valueToSum":null,"parameters":{...}}
// Each line goes out in one write to a file opened for appending, so lines never mix.
class Analytics {
 public:
  // Readies the service; `onInitialized` runs once it is ready (at once here).
  static void Initialize(std::function<void()> onInitialized);
  static bool IsInitialized();
  // Reports that the application was activated (started or brought back).
  static void ActivateApp();
  // Logs a named event with an optional value to sum and named parameters (a JSON object).
  static void LogEvent(std::string_view name, std::optional<double> valueToSum,
                       const json::Value& parameters);

  static std::string LogPath();
  static void ResetForTests();
};

}  // namespace engine
