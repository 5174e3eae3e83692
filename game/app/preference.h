#pragma once

#include <string>
#include <string_view>

// Settings that live only on the device. Each member is stored under its name as text
// (Pref::BGM_V under "BGM_V").
enum class Pref : int {
  LANGUAGE = 0,
  BGM_V = 1,
  SFX_V = 2,
  NOTIFICATION = 3,
  SEASON = 4,
  EXIST_POST = 5,
  DATA_USER = 6,
  DATA_CARD = 7,
  DATA_SEASON_REWARD = 8,
  DATA_UPGRADE = 9,
  DATA_TIME = 10,
  DATA_QUEST = 12,
  DATA_MODE = 13,
  DATA_SPECIAL_SHOP = 14,
  DATA_WIN_REWARD = 15,
  DATA_GUIDE_MISSION = 16,
  LAST_PLANET = 17,
  KEEP_SCREEN_ON = 18,
  UPGRADE_PUSH = 19,
  RESEARCH_PUSH = 20,
  SPEC_VERSION = 21,
  SPEC_DATA = 22,
  GUEST_ID = 23,
  SOCIAL_ID = 24,
  APPLE_ID = 25,
};

const char* PrefName(Pref p);

// A typed front over the device's preference store. Every save is written through at once.
class Preference {
 public:
  // A bool is stored as the integer 1 or 0 and reads true when the stored integer is above 0.
  static bool LoadPreference(Pref key, bool fallback);
  static int LoadPreference(Pref key, int fallback);
  static float LoadPreference(Pref key, float fallback);
  static std::string LoadPreference(Pref key, const std::string& fallback);
  static std::string LoadPreference(Pref key, const char* fallback) {
    return LoadPreference(key, std::string(fallback));
  }

  static void SavePreference(Pref key, bool value);
  static void SavePreference(Pref key, int value);
  static void SavePreference(Pref key, float value);
  static void SavePreference(Pref key, const std::string& value);
  static void SavePreference(Pref key, const char* value) { SavePreference(key, std::string(value)); }

  // Deletes every key and writes the empty store.
  static void Clear();
};
