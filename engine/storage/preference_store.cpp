/*
 * Keeps typed settings in a map in memory, filled from a JSON file at construction and written
 * back only by Save. Setters and deletes touch the map alone, so changes without a later Save are
 * lost with the object. Save copies the map into a file-shaped struct, turns that into JSON and
 * passes the text to WriteFileAtomically. The default store sits in one static slot and is rebuilt
 * when the path of the data folder changes.
 */
#include "engine/storage/preference_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/json/json.h"

namespace engine {
namespace fs = std::filesystem;

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error) {
  auto fail = [&](const std::string& what) {
    if (error) *error = what + ": " + std::strerror(errno);
    return false;
  };
  fs::path target(path);
  std::error_code ec;
  // The error code keeps this from throwing; a folder that could not be made shows up as a failed
  // open below.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // The temporary file sits beside the target because a rename replaces a file in one step only
  // within one file system.
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail("cannot create " + tmp);
  size_t done = 0;
  // A write may take fewer bytes than asked, so each round goes on from `done`: if 4096 of 10000
  // bytes were taken, the next asks for the other 5904. An interrupted call is simply repeated.
  while (done < content.size()) {
    ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      ::unlink(tmp.c_str());
      return fail("cannot write " + tmp);
    }
    done += static_cast<size_t>(n);
  }
  // The content must reach the disk before the rename, or a power cut could leave the final name
  // on an incomplete file.
  if (::fsync(fd) != 0) {
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail("cannot flush " + tmp);
  }
  ::close(fd);
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return fail("cannot replace " + path);
  }
  // The rename is a change to the folder, which needs a flush of its own. A bare file name has no
  // parent, so the current folder is used.
  std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

namespace {
// One value as it stands in the JSON. The member that is set tells the kind, which keeps an int
// apart from a float after a reload.
struct StoredEntry {
  std::optional<int> i;
  std::optional<float> f;
  std::optional<std::string> s;
  template <class V>
  void Fields(V& v) {
    v("int", i);
    v("float", f);
    v("string", s);
  }
};
struct StoredFile {
  int version = 1;
  std::map<std::string, StoredEntry> entries;
  template <class V>
  void Fields(V& v) {
    v("version", version);
    v("entries", entries);
  }
};
}  // namespace

PreferenceStore::PreferenceStore(std::string filePath) : path_(std::move(filePath)) { Load(); }

void PreferenceStore::Load() {
  entries_.clear();
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;  // a fresh installation
  std::ostringstream ss;
  ss << in.rdbuf();
  in.close();
  std::string text = ss.str();
  StoredFile file;
  json::Status st = json::FromJson(text, file);
  // Moving the bad file away keeps the next Save from overwriting it. The map was cleared above,
  // so returning here leaves an empty store.
  if (!st.ok()) {
    std::string aside = path_ + ".corrupt-" + std::to_string(Clock::NowMillis());
    std::error_code ec;
    fs::rename(path_, aside, ec);
    Log::Warning("Preference file {} is unreadable ({}); kept it as {} and started with defaults",
                 path_, st.ToString(), ec ? std::string("(could not move it)") : aside);
    return;
  }
  for (auto& [k, e] : file.entries) {
    // The first kind found wins: an entry with both an int and a float loads as the int, and one
    // with no value is dropped.
    if (e.i)
      entries_[k] = *e.i;
    else if (e.f)
      entries_[k] = *e.f;
    else if (e.s)
      entries_[k] = *e.s;
  }
}

bool PreferenceStore::Save() {
  StoredFile file;
  for (auto& [k, e] : entries_) {
    StoredEntry se;
    // get_if answers null for a kind the variant does not hold, so exactly one of the three
    // members gets set.
    if (auto* i = std::get_if<int>(&e)) se.i = *i;
    if (auto* f = std::get_if<float>(&e)) se.f = *f;
    if (auto* s = std::get_if<std::string>(&e)) se.s = *s;
    file.entries[k] = se;
  }
  std::string err;
  if (!WriteFileAtomically(path_, json::ToJson(file, true), &err)) {
    Log::Error("Preferences not saved: {}", err);
    return false;
  }
  return true;
}

// The map's std::less<> lets find compare a string_view directly, without building a std::string
// for each lookup.
bool PreferenceStore::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

int PreferenceStore::GetInt(std::string_view key, int fallback) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  if (auto* i = std::get_if<int>(&it->second)) return *i;
  return fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return fallback;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return fallback;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
  auto it = entries_.find(key);
  if (it == entries_.end()) return std::string(fallback);
  if (auto* s = std::get_if<std::string>(&it->second)) return *s;
  return std::string(fallback);
}

// A setter replaces the kind along with the value: after SetInt on a key that held a text,
// GetString answers its fallback.
void PreferenceStore::SetInt(std::string_view key, int value) { entries_[std::string(key)] = value; }
void PreferenceStore::SetFloat(std::string_view key, float value) { entries_[std::string(key)] = value; }
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  entries_[std::string(key)] = std::string(value);
}
void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = entries_.find(key);
  if (it != entries_.end()) entries_.erase(it);
}
void PreferenceStore::DeleteAll() { entries_.clear(); }

namespace {
std::unique_ptr<PreferenceStore>& DefaultSlot() {
  static std::unique_ptr<PreferenceStore> s;
  return s;
}
}  // namespace

// Replacing the store destroys the old one with its unsaved changes, so a reference from an
// earlier call must not be used after the folder moves.
PreferenceStore& PreferenceStore::Default() {
  auto& s = DefaultSlot();
  std::string path = (fs::path(Settings::DataDir()) / "prefs.json").string();
  if (!s || s->path() != path) s = std::make_unique<PreferenceStore>(path);  // data folder moved
  return *s;
}

void PreferenceStore::ResetDefault() { DefaultSlot().reset(); }

}  // namespace engine
