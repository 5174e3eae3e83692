/*
 * Passes its mesh to the context; a missing mesh or one without triangles draws nothing.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/render/mesh.h"
#include "engine/render/render_context.h"

namespace engine {

void MeshRenderer::Render(RenderContext& ctx) {
  if (!mesh_ || mesh_->triangles.empty()) return;
  ctx.DrawMesh(*mesh_, *transform(), flipX_, sharedMaterial().get());
}

}  // namespace engine
