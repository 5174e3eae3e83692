/*
 * Keeps one table of layer names, indexed by layer number, which every lookup scans from layer 0
 * up. Masks are built from those lookups, and a set beside the names holds the unknown ones
 * already logged.
 */
#include "engine/physics2d/layer_mask.h"

#include <array>
#include <set>

#include "engine/core/log.h"

namespace engine {
namespace {
struct LayerTable {
  std::array<std::string, LayerMask::kLayerCount> names;
  std::set<std::string, std::less<>> reported;  // unknown names already written to the log
  LayerTable() { Reset(); }
  void Reset() {
    names.fill(std::string());
    names[0] = "Default";
    names[5] = "UI";
    reported.clear();
  }
};

LayerTable& Table() {
  static LayerTable t;
  return t;
}
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this an empty name would match the first of
  // them.
  if (name.empty()) return -1;
  const auto& names = Table().names;
  for (int i = 0; i < kLayerCount; ++i)
    if (names[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Table().names[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  // Unsigned, so that layer 31 can be shifted in; "Default" and "UI" give 1 | 32 = 33.
  unsigned mask = 0;
  for (std::string_view n : names) {
    const int layer = NameToLayer(n);
    if (layer >= 0) {
      mask |= 1u << layer;
    } else if (Table().reported.emplace(n).second) {
      Log::Error("Unknown physics layer: {}", n);
    }
  }
  return static_cast<int>(mask);
}

bool LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) {
    Log::Error("Physics layer out of range: {}", layer);
    return false;
  }
  // An empty name finds -1 here, so any number of layers can be cleared.
  const int existing = NameToLayer(name);
  if (existing >= 0 && existing != layer) {
    Log::Error("Physics layer name {} is already used by layer {}", name, existing);
    return false;
  }
  // Lets the name be logged again if it later becomes unknown; must precede the move.
  Table().reported.erase(name);
  Table().names[layer] = std::move(name);
  return true;
}

void LayerMask::ResetLayerNames() { Table().Reset(); }

}  // namespace engine
