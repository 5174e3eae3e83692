/*
 * Looks up text settings in layers and converts them to numbers or flags on request. Get checks
 * the overrides, then the environment, and reads the settings file only when both miss, so the
 * file's location can still be changed before that. One mutex guards the stored maps and the data
 * folder's path.
 */
#include "engine/core/settings.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {
struct SettingsState {
  // Recursive because EnsureFileLoaded holds it while calling DataDir and LoadFile, which lock it
  // again.
  std::recursive_mutex mutex;
  std::map<std::string, std::string, std::less<>> overrides;
  std::map<std::string, std::string, std::less<>> file;
  bool fileLoaded = false;
  std::string dataDir;
};
SettingsState& S() {
  // Never deleted, so settings can still be read while other static objects are being destroyed.
  static SettingsState* s = new SettingsState();
  return *s;
}
std::string Trim(std::string_view v) {
  size_t a = 0, b = v.size();
  while (a < b && std::isspace(static_cast<unsigned char>(v[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(v[b - 1]))) --b;
  return std::string(v.substr(a, b - a));
}
}  // namespace

// "server.port" gives VELMORA_SERVER_PORT; "server-port" gives the same name, so such keys share
// one variable.
std::string Settings::EnvName(std::string_view key) {
  std::string n = "VELMORA_";
  for (char c : key)
    n += std::isalnum(static_cast<unsigned char>(c))
             ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
             : '_';
  return n;
}

bool Settings::LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::error_code ec;
    if (fs::exists(path, ec)) {
      Log::Warning("Settings file {} cannot be read", path);
      return false;
    }
    // A missing file counts as success, since settings files are optional.
    return true;
  }
  auto& s = S();
  std::lock_guard lock(s.mutex);
  std::string line;
  while (std::getline(in, line)) {
    std::string t = Trim(line);
    if (t.empty() || t[0] == '#' || t[0] == ';') continue;
    size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    // Splits at the first '=', so "a = b=c" stores "b=c" under "a". A repeated key takes the last
    // value, and keys from files read earlier stay unless named again.
    s.file[Trim(std::string_view(t).substr(0, eq))] = Trim(std::string_view(t).substr(eq + 1));
  }
  return true;
}

void Settings::EnsureFileLoaded() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  if (s.fileLoaded) return;
  // Set before reading, so a missing or unreadable file is not tried again until SetDataDir clears
  // the flag.
  s.fileLoaded = true;
  if (const char* p = std::getenv("VELMORA_SETTINGS"); p && *p) {
    LoadFile(p);
  } else {
    LoadFile((fs::path(DataDir()) / "settings.ini").string());
  }
}

std::string Settings::Get(std::string_view key, std::string_view fallback) {
  auto& s = S();
  {
    std::lock_guard lock(s.mutex);
    if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
  }
  // A variable that is set but empty still counts here and hides the file's value.
  if (const char* e = std::getenv(EnvName(key).c_str()); e) return e;
  EnsureFileLoaded();
  std::lock_guard lock(s.mutex);
  if (auto it = s.file.find(key); it != s.file.end()) return it->second;
  return std::string(fallback);
}

int Settings::GetInt(std::string_view key, int fallback) {
  std::string v = Get(key, "");
  if (v.empty()) return fallback;
  char* end = nullptr;
  long r = std::strtol(v.c_str(), &end, 10);
  // The whole text must be a number: "42" gives 42, while "42px" stops at 'p' and gives the
  // fallback.
  return (end && *end == '\0') ? static_cast<int>(r) : fallback;
}

bool Settings::GetBool(std::string_view key, bool fallback) {
  std::string v = Get(key, "");
  if (v.empty()) return fallback;
  for (char& c : v) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
  if (v == "0" || v == "false" || v == "no" || v == "off") return false;
  return fallback;
}

void Settings::Override(std::string key, std::string value) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.overrides[std::move(key)] = std::move(value);
}

void Settings::ClearOverrides() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.overrides.clear();
}

void Settings::SetDataDir(std::string dir) {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  s.dataDir = std::move(dir);
  // Entries from the old folder's file are dropped and the next lookup that gets that far reads
  // again; overrides stay.
  s.fileLoaded = false;
  s.file.clear();
}

std::string Settings::DataDir() {
  auto& s = S();
  std::lock_guard lock(s.mutex);
  if (s.dataDir.empty()) {
    if (const char* d = std::getenv("VELMORA_DATA_DIR"); d && *d) {
      s.dataDir = d;
    } else if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
      s.dataDir = (fs::path(x) / "velmora").string();
    } else if (const char* h = std::getenv("HOME"); h && *h) {
      s.dataDir = (fs::path(h) / ".local" / "share" / "velmora").string();
    } else {
      s.dataDir = "velmora-data";
    }
  }
  // The path is chosen once, but the folder is created again if it has vanished. A failure lands
  // in ec and the path is answered anyway.
  std::error_code ec;
  fs::create_directories(s.dataDir, ec);
  return s.dataDir;
}

}  // namespace engine
