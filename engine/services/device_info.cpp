/*
 * Gathers facts about the program and its machine from settings, environment variables, system
 * files and uname, with a default or empty text where a source is silent. Only the device
 * identifier is cached, in process-wide state tied to the data folder it belongs to. When the
 * cache does not match, the identifier comes from the folder's file, and a new one is made and
 * written only if that file gives nothing.
 */
#include "engine/services/device_info.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/storage/preference_store.h"

#ifndef VELMORA_APP_VERSION
#define VELMORA_APP_VERSION "1.0.0"
#endif

namespace engine {
namespace {

// The casts matter: std::isspace is undefined for negative values, which bytes of UTF-8 text can
// be.
std::string Trim(std::string s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t start = 0;
  while (start < s.size() && std::isspace(static_cast<unsigned char>(s[start]))) ++start;
  return s.substr(start);
}

// A missing file, an unreadable one and a blank first line all give empty text, so callers need
// only one test.
std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  return Trim(line);
}

// An empty id means nothing is cached yet; the folder is kept beside it so that a change of data
// folder is noticed.
struct IdCache {
  std::string dataDir;
  std::string id;
};
IdCache& Cache() {
  static IdCache c;
  return c;
}

std::string NewIdentifier() {
  std::random_device rd;
  std::ostringstream out;
  static const char* kHex = "0123456789abcdef";
  for (int i = 0; i < 4; ++i) {
    uint32_t word = rd();
    // Each word gives eight digits, lowest four bits first: 0x1234ABCD is written as "dcba4321".
    for (int k = 0; k < 8; ++k) out << kHex[(word >> (k * 4)) & 0xF];
  }
  return out.str();
}

}  // namespace

std::string DeviceInfo::AppVersion() {
  return Settings::Get("app_version", VELMORA_APP_VERSION);
}

std::string DeviceInfo::Platform() {
#if defined(__linux__)
  return "linux";
#elif defined(_WIN32)
  return "windows";
#elif defined(__APPLE__)
  return "macos";
#else
  return "unknown";
#endif
}

std::string DeviceInfo::SystemLanguage() {
  // The order in which the C library looks for the language of messages.
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    // A variable set to empty text counts as unset, and the search goes on.
    if (!value || !*value) continue;
    std::string_view v(value);
    v = v.substr(0, v.find(':'));  // LANGUAGE is a list; its first entry counts
    if (!v.empty()) return std::string(v);
  }
  return {};
}

std::string DeviceInfo::DeviceModel() {
  std::string model = FirstLine("/sys/devices/virtual/dmi/id/product_name");
  return model.empty() ? "PC" : model;
}

std::string DeviceInfo::OperatingSystem() {
  std::string name;
  std::ifstream in("/etc/os-release");
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("PRETTY_NAME=")) continue;
    // 12 is the length of "PRETTY_NAME="; the quotes around the value, if both are there, come off
    // next.
    name = line.substr(12);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
      name = name.substr(1, name.size() - 2);
    break;
  }
  utsname u{};
  std::string kernel;
  if (uname(&u) == 0) kernel = std::string(u.sysname) + " " + u.release + " " + u.machine;
  if (name.empty()) return kernel;
  return kernel.empty() ? name : name + " (" + kernel + ")";
}

std::string DeviceInfo::DeviceUniqueIdentifier() {
  IdCache& c = Cache();
  std::string dir = Settings::DataDir();
  if (!c.id.empty() && c.dataDir == dir) return c.id;
  std::filesystem::path path = std::filesystem::path(dir) / "device_id";
  std::string id = FirstLine(path.string());
  if (id.empty()) {
    id = NewIdentifier();
    std::string error;
    if (WriteFileAtomically(path.string(), id + "\n", &error)) {
      std::error_code ec;  // the identifier signs a guest in: only its owner may read it
      std::filesystem::permissions(
          path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
          std::filesystem::perm_options::replace, ec);
    } else {
      Log::Warning("Cannot keep the device identifier in {} ({}); it lasts for this run only",
                   path.string(), error);
    }
  }
  // Cached even when the write failed, so the identifier holds for the run while the data folder
  // stays the same.
  c.dataDir = dir;
  c.id = id;
  return id;
}

void DeviceInfo::ResetForTests() {
  Cache() = IdCache{};
}

}  // namespace engine
