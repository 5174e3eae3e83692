#pragma once

#include <string>

namespace server {

// The assets folder that holds spec/balance.json: $VELMORA_ASSETS when set, else the first
// "assets" folder with a "spec" sub-folder found going up from the program's folder, the
// working folder or $VELMORA_SOURCE_DIR; "assets" when none is found.
std::string FindAssetsDir();

}  // namespace server
