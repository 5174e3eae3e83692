#pragma once

#include <memory>

#include "engine/core/behaviour.h"

namespace engine {

class Material;
class RenderContext;

// Base of the world's drawable components. World renderers draw in ascending sortingOrder
// (ties in hierarchy order), under every interface canvas. A renderer draws while it is
// enabled and its game object is active.
class Renderer : public Behaviour {
 public:
  ~Renderer() override;

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // The renderer's own material: made from the shared one (or a default) on first use, so
  // changing its properties affects only this renderer.
  Material* material();
  // The material as assigned (may be shared with other renderers); null when none.
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    ownsMaterial_ = false;
  }
  void SetMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    ownsMaterial_ = true;
  }

  // Draws the renderer through the context (the render system calls this).
  virtual void Render(RenderContext& ctx) = 0;

 protected:
  Renderer() = default;

 private:
  int sortingOrder_ = 0;
  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
};

}  // namespace engine
