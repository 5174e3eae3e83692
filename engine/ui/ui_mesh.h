#pragma once

#include <memory>

#include "engine/ui/graphic.h"

namespace engine {

class Material;
class Mesh;

// A mesh drawn as an interface element: vertex positions in the element's own space (canvas
// units, relative to its pivot), per-vertex colours times the graphic's colour, and the hit
// flash of its material. Unit figures shown in screens use it.
class UIMesh : public Graphic {
 public:
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool v) { flipX_ = v; }

  void Draw(UIDrawContext& ctx) override;

 private:
  std::shared_ptr<Mesh> mesh_;
  std::shared_ptr<Material> material_;
  bool flipX_ = false;
};

}  // namespace engine
