#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

// Deployment settings (server addresses, identifiers, keys). A value comes from, in order:
//   1. an override set in code (command-line flags),
//   2. the environment variable VELMORA_<KEY> (key upper-cased, other characters as '_'),
//   3. the settings file: $VELMORA_SETTINGS, else settings.ini in the data folder, lines of
//      "key = value" with '#' comments,
//   4. the caller's default.
class Settings {
 public:
  static std::string Get(std::string_view key, std::string_view fallback = "");
  static int GetInt(std::string_view key, int fallback);
  static bool GetBool(std::string_view key, bool fallback);
  static void Override(std::string key, std::string value);
  static void ClearOverrides();
  // Reads a settings file; answers false (with a warning) when it exists but cannot be read.
  static bool LoadFile(const std::string& path);
  static std::string EnvName(std::string_view key);

  // The folder for the player's local files: $VELMORA_DATA_DIR, else
  // $XDG_DATA_HOME/velmora, else ~/.local/share/velmora. Created on first use.
  static std::string DataDir();
  static void SetDataDir(std::string dir);

 private:
  static void EnsureFileLoaded();
};

}  // namespace engine
