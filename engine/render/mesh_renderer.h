#pragma once

#include <memory>

#include "engine/render/renderer.h"

namespace engine {

class Mesh;

// Draws a mesh in its object's local space (vertex colours, the material's tint, main texture
// and hit flash). The mesh may be shared and changed between frames.
class MeshRenderer : public Renderer {
 public:
  const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> m) { mesh_ = std::move(m); }
  bool flipX() const { return flipX_; }
  // Mirrors the mesh about the object's local y axis (skeletal figures facing left or right).
  void SetFlipX(bool v) { flipX_ = v; }

  void Render(RenderContext& ctx) override;

 private:
  std::shared_ptr<Mesh> mesh_;
  bool flipX_ = false;
};

}  // namespace engine
