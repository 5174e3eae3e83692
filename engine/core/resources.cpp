/*
 * Builds objects from templates, keeps a registry of templates by path, and finds and reads asset
 * files. Both Instantiate forms run the template's builder inside a ConstructionScope and place
 * the result before the scope closes. LoadText asks AssetsPath for the folder on each call, so a
 * changed override takes effect with the next read.
 */
#include "engine/core/resources.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
std::map<std::string, Template, std::less<>>& Registry() {
  static std::map<std::string, Template, std::less<>> r;
  return r;
}
std::string& AssetsOverride() {
  static std::string s;
  return s;
}
}  // namespace

GameObject* Instantiate(const Template& t, Transform* parent, bool worldPositionStays) {
  if (!t.build) {
    Log::Error("Instantiate: the template '{}' has no builder", t.name);
    return nullptr;
  }
  GameObject* root = nullptr;
  {
    ConstructionScope scope;
    root = t.build();
    // Parenting happens inside the scope, so the Awake and OnEnable calls held back until the
    // build ends already find the object under its parent.
    if (root && parent) root->transform()->SetParent(parent, worldPositionStays);
  }
  if (!root) Log::Error("Instantiate: the template '{}' built nothing", t.name);
  return root;
}

GameObject* Instantiate(const Template& t, Vector3 position, Quaternion rotation,
                        Transform* parent) {
  if (!t.build) {
    Log::Error("Instantiate: the template '{}' has no builder", t.name);
    return nullptr;
  }
  GameObject* root = nullptr;
  {
    ConstructionScope scope;
    root = t.build();
    if (root) {
      if (parent) root->transform()->SetParent(parent, false);
      // Set after parenting, so that attaching to the parent cannot alter the requested pose.
      root->transform()->SetPosition(position);
      root->transform()->SetRotation(rotation);
    }
  }
  return root;
}

void Resources::Register(std::string path, Template t) {
  // The name is copied from path here, before the next line moves path away. Registering a path
  // again replaces its template.
  if (t.name.empty()) t.name = path;
  Registry()[std::move(path)] = std::move(t);
}

const Template* Resources::Load(std::string_view path) {
  auto& r = Registry();
  auto it = r.find(path);
  // Points into the map: adding other paths leaves it valid, but ClearRegistry ends it.
  return it == r.end() ? nullptr : &it->second;
}

bool Resources::Has(std::string_view path) { return Load(path) != nullptr; }
void Resources::ClearRegistry() { Registry().clear(); }

void Resources::SetAssetsPath(std::string path) { AssetsOverride() = std::move(path); }

std::string Resources::AssetsPath() {
  // The override wins over the environment variable, and both are returned without a look at the
  // disk.
  if (!AssetsOverride().empty()) return AssetsOverride();
  if (const char* env = std::getenv("VELMORA_ASSETS"); env && *env) return env;
  std::error_code ec;
  std::vector<fs::path> starts;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) starts.push_back(exe.parent_path());
  // On failure this is an empty path, which the loop below skips.
  starts.push_back(fs::current_path(ec));
  if (const char* src = std::getenv("VELMORA_SOURCE_DIR"); src && *src) starts.push_back(src);
  for (fs::path dir : starts) {
    // Tries the start folder and up to five parents: from /a/b it checks /a/b, /a and /, then
    // stops because the root is its own parent.
    for (int up = 0; up < 6 && !dir.empty(); ++up) {
      if (fs::is_directory(dir / "assets", ec) && fs::exists(dir / "assets" / "spec", ec))
        return (dir / "assets").string();
      if (dir == dir.parent_path()) break;
      dir = dir.parent_path();
    }
  }
  return "assets";
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
  fs::path full = fs::path(AssetsPath()) / std::string(path);
  std::ifstream in(full, std::ios::binary);
  // No value means the file did not open; an empty file gives an empty string.
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace engine
