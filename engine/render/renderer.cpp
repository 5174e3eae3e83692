/*
 * Clones the assigned material on first access; later calls return that copy until
 * SetSharedMaterial clears the ownership flag.
 */
#include "engine/render/renderer.h"

#include "engine/render/graphics.h"
#include "engine/render/material.h"

namespace engine {

Renderer::~Renderer() = default;

Material* Renderer::material() {
  if (!ownsMaterial_) {
    material_ = material_ ? material_->Clone() : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return material_.get();
}

}  // namespace engine
