#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"

namespace engine {

class Texture;

// Drawing settings shared by renderers: a tint, a main texture and named float and colour
// properties. The backends understand these properties:
//   "_Color"      tint multiplied into every vertex (same as color())
//   "_FillPhase"  0..1, blends the drawn colour towards "_FillColor" (white unless set): the hit
//                 flash of the battle's figures
//   "_FillColor"  the flash colour
// Other properties are stored and read back for game code; drawing ignores them.
class Material {
 public:
  Material() = default;
  explicit Material(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }
  const std::shared_ptr<Texture>& mainTexture() const { return mainTexture_; }
  void SetMainTexture(std::shared_ptr<Texture> t) { mainTexture_ = std::move(t); }

  bool HasProperty(std::string_view name) const;
  // 0 when the property was never set.
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  // White for "_Color" and "_FillColor", clear for others, until set.
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, Color value);

  // A copy with its own properties (what a renderer makes when asked for its own material).
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

 private:
  std::string name_ = "Default";
  std::shared_ptr<Texture> mainTexture_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace engine
