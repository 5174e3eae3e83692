#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The project's table of physics layers (0..31) and the bit masks made from them. A game
// object's layer is an index into this table; queries take a mask with one bit per layer.
// Layer 0 is "Default" and layer 5 "UI"; the game names its own layers at start-up
// (SetLayerName), and the names stay across world resets like other registrations.
class LayerMask {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr int kEverything = -1;
  static constexpr int kNothing = 0;

  // The layer with that name, or -1.
  static int NameToLayer(std::string_view name);
  // The layer's name, or "" when the layer is unnamed or out of range.
  static std::string LayerToName(int layer);
  // The mask of the named layers. An unknown name adds nothing and writes one error line (once
  // per name, so a query that runs every frame does not flood the log).
  static int GetMask(std::initializer_list<std::string_view> names);
  static int GetMask(std::string_view name) { return GetMask({name}); }
  // Names a layer (an empty name clears it). Answers false, with an error line, for a layer
  // out of range or a name already used by another layer.
  static bool SetLayerName(int layer, std::string name);
  // Back to the built-in table.
  static void ResetLayerNames();
  // Whether the mask includes the layer.
  static bool Contains(int mask, int layer) {
    return layer >= 0 && layer < kLayerCount && ((static_cast<unsigned>(mask) >> layer) & 1u);
  }
};

}  // namespace engine
