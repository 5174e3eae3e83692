/*
 * Keeps named float and colour properties in two separate maps, so one name may hold both kinds at
 * once.
 */
#include "engine/render/material.h"

namespace engine {

bool Material::HasProperty(std::string_view name) const {
  return floats_.find(name) != floats_.end() || colors_.find(name) != colors_.end();
}

float Material::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view name, float value) {
  // Searching by view first means a std::string is built only when the name is new.
  auto it = floats_.find(name);
  if (it == floats_.end())
    floats_.emplace(std::string(name), value);
  else
    it->second = value;
}

Color Material::GetColor(std::string_view name) const {
  auto it = colors_.find(name);
  if (it != colors_.end()) return it->second;
  // White leaves a multiplied tint unchanged.
  return (name == "_Color" || name == "_FillColor") ? Color::white() : Color::clear();
}

void Material::SetColor(std::string_view name, Color value) {
  auto it = colors_.find(name);
  if (it == colors_.end())
    colors_.emplace(std::string(name), value);
  else
    it->second = value;
}

}  // namespace engine
