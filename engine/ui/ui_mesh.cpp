/*
 * Draws a mesh within the interface pass: the render context supplies its vertices, placed and
 * tinted for the element, and the draw context projects and submits them.
 */
#include "engine/ui/ui_mesh.h"

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_context.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_context.h"

namespace engine {

void UIMesh::Draw(UIDrawContext& ctx) {
  RectTransform* rt = rectTransform();
  if (!rt || !mesh_ || mesh_->triangles.empty() || !mesh_->IsValid()) return;
  Color tint = DrawColor(ctx.groupAlpha());
  if (tint.a <= 0.0f) return;
  // Must precede LocalFrame, which is built from this transform.
  rt->SyncLayout();
  ScreenVertex* v = ctx.render().MeshVertices(*mesh_, LocalFrame(*rt), flipX_, tint,
                                              MaterialTint::Of(material_.get()));
  // Without a material the mesh is still drawn, with a null texture.
  const Texture* tex = material_ ? material_->mainTexture().get() : nullptr;
  ctx.DrawTriangles(tex, v, mesh_->vertices.size(), mesh_->triangles.data(),
                    mesh_->triangles.size());
}

}  // namespace engine
