/*
 * Maps typed loads and saves onto the engine's default preference store, with PrefName supplying
 * the storage key for both directions. The overload chosen by the value's type decides which store
 * accessor is used, and bools share the integer accessors. Each change is followed by Save on the
 * same store.
 */
#include "game/app/preference.h"

#include "engine/storage/preference_store.h"

// These strings are the keys on the device, so changing one leaves values saved under the old key
// unread.
const char* PrefName(Pref p) {
  switch (p) {
    case Pref::LANGUAGE: return "LANGUAGE";
    case Pref::BGM_V: return "BGM_V";
    case Pref::SFX_V: return "SFX_V";
    case Pref::NOTIFICATION: return "NOTIFICATION";
    case Pref::SEASON: return "SEASON";
    case Pref::EXIST_POST: return "EXIST_POST";
    case Pref::DATA_USER: return "DATA_USER";
    case Pref::DATA_CARD: return "DATA_CARD";
    case Pref::DATA_SEASON_REWARD: return "DATA_SEASON_REWARD";
    case Pref::DATA_UPGRADE: return "DATA_UPGRADE";
    case Pref::DATA_TIME: return "DATA_TIME";
    case Pref::DATA_QUEST: return "DATA_QUEST";
    case Pref::DATA_MODE: return "DATA_MODE";
    case Pref::DATA_SPECIAL_SHOP: return "DATA_SPECIAL_SHOP";
    case Pref::DATA_WIN_REWARD: return "DATA_WIN_REWARD";
    case Pref::DATA_GUIDE_MISSION: return "DATA_GUIDE_MISSION";
    case Pref::LAST_PLANET: return "LAST_PLANET";
    case Pref::KEEP_SCREEN_ON: return "KEEP_SCREEN_ON";
    case Pref::UPGRADE_PUSH: return "UPGRADE_PUSH";
    case Pref::RESEARCH_PUSH: return "RESEARCH_PUSH";
    case Pref::SPEC_VERSION: return "SPEC_VERSION";
    case Pref::SPEC_DATA: return "SPEC_DATA";
    case Pref::GUEST_ID: return "GUEST_ID";
    case Pref::SOCIAL_ID: return "SOCIAL_ID";
    case Pref::APPLE_ID: return "APPLE_ID";
  }
  // Reached only for a number that no member holds, such as 11.
  return "";
}

using engine::PreferenceStore;

bool Preference::LoadPreference(Pref key, bool fallback) {
  // The fallback becomes 1 or 0 so that it passes the same test as a stored value.
  return PreferenceStore::Default().GetInt(PrefName(key), fallback ? 1 : 0) > 0;
}

int Preference::LoadPreference(Pref key, int fallback) {
  return PreferenceStore::Default().GetInt(PrefName(key), fallback);
}

float Preference::LoadPreference(Pref key, float fallback) {
  return PreferenceStore::Default().GetFloat(PrefName(key), fallback);
}

std::string Preference::LoadPreference(Pref key, const std::string& fallback) {
  return PreferenceStore::Default().GetString(PrefName(key), fallback);
}

// The conditional yields an int, which selects the integer overload; passing the bool itself would
// call this function again.
void Preference::SavePreference(Pref key, bool value) { SavePreference(key, value ? 1 : 0); }

// Load a key with the type it was saved as; only bool and int share a representation.
void Preference::SavePreference(Pref key, int value) {
  auto& s = PreferenceStore::Default();
  s.SetInt(PrefName(key), value);
  s.Save();
}

void Preference::SavePreference(Pref key, float value) {
  auto& s = PreferenceStore::Default();
  s.SetFloat(PrefName(key), value);
  s.Save();
}

// String literals arrive through the const char* overload in the header; without it they would
// convert to bool.
void Preference::SavePreference(Pref key, const std::string& value) {
  auto& s = PreferenceStore::Default();
  s.SetString(PrefName(key), value);
  s.Save();
}

void Preference::Clear() {
  auto& s = PreferenceStore::Default();
  s.DeleteAll();
  s.Save();
}
