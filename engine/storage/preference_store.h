#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The persistent key-value store for settings that live only on the device. Values are 32-bit
// integers, 32-bit floats or texts; reading a key as another kind than it was stored answers
// the default. Every Save writes the whole file through a temporary file, flushed to disk and
// renamed over the old one, so a crash leaves either the old or the new file, never half.
// A file that cannot be read is kept aside under a ".corrupt-<time>" name, with a warning, and
// the store starts empty.
class PreferenceStore {
 public:
  explicit PreferenceStore(std::string filePath);

  bool HasKey(std::string_view key) const;
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view fallback = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  void DeleteKey(std::string_view key);
  void DeleteAll();
  // Writes the file; answers false (with an error line) when the disk refuses.
  bool Save();

  const std::string& path() const { return path_; }

  // The store of this installation: prefs.json in the data folder, opened on first use.
  static PreferenceStore& Default();
  // Forgets the default store so the next use opens it again (after the data folder changed).
  static void ResetDefault();

 private:
  using Entry = std::variant<int, float, std::string>;
  void Load();
  std::string path_;
  std::map<std::string, Entry, std::less<>> entries_;
};

// Writes `content` to `path` atomically: temporary file, flush to disk, rename, and a flush of
// the folder. Answers false on failure, leaving any old file in place.
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error);

}  // namespace engine
