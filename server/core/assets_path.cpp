/*
 * Finds the assets folder by gathering up to three starting folders and climbing from each in turn
 * until one holds assets/spec.
 */
#include "server/core/assets_path.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace server {

std::string FindAssetsDir() {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("VELMORA_ASSETS"); env && *env) return env;
  std::error_code ec;
  std::vector<fs::path> starts;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) starts.push_back(exe.parent_path());
  fs::path cwd = fs::current_path(ec);
  if (!ec) starts.push_back(cwd);
  if (const char* src = std::getenv("VELMORA_SOURCE_DIR"); src && *src) starts.push_back(src);
  for (fs::path dir : starts) {
    // Tries the starting folder and up to five parents; the root is its own parent, which ends the
    // climb early.
    for (int up = 0; up < 6 && !dir.empty(); ++up) {
      if (fs::is_directory(dir / "assets" / "spec", ec)) return (dir / "assets").string();
      if (dir == dir.parent_path()) break;
      dir = dir.parent_path();
    }
  }
  return "assets";
}

}  // namespace server
