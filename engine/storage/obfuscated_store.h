#pragma once

#include <string>
#include <string_view>

#include "engine/storage/preference_store.h"

namespace engine {

// A preference store whose values are scrambled on disk (XOR with a key stream derived from the
// key and a per-installation salt, then base64), so a player cannot flip a setting by editing
// the file. Tamper resistance only, not secrecy. A value that does not unscramble reads as the
// default.
class ObfuscatedStore {
 public:
  explicit ObfuscatedStore(std::string filePath);

  bool HasKey(std::string_view key) const { return store_.HasKey(key); }
  bool GetBool(std::string_view key, bool fallback = false) const;
  int GetInt(std::string_view key, int fallback = 0) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  void SetBool(std::string_view key, bool value);
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key) { store_.DeleteKey(key); }
  bool Save() { return store_.Save(); }

  // secure_prefs.json in the data folder.
  static ObfuscatedStore& Default();
  static void ResetDefault();

  // The stored form of a value (exposed for tests).
  std::string Scramble(std::string_view key, std::string_view plain) const;
  bool Unscramble(std::string_view key, std::string_view stored, std::string& plain) const;

 private:
  PreferenceStore store_;
  std::string salt_;
};

}  // namespace engine
