#include "engine/ui/ui_mesh.h"

#include <vector>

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
  rt->SyncLayout();
  Vector3 o = rt->TransformPoint({0, 0, 0});
  Vector3 ax = rt->TransformPoint({1, 0, 0}) - o;
  Vector3 ay = rt->TransformPoint({0, 1, 0}) - o;
  size_t n = mesh_->vertices.size();
  std::vector<ScreenVertex> v(n);
  for (size_t i = 0; i < n; ++i) {
    const Vector3& p = mesh_->vertices[i];
    Vector3 w = o + ax * (flipX_ ? -p.x : p.x) + ay * p.y;
    Color c = i < mesh_->colors.size() ? mesh_->colors[i] : Color::white();
    v[i].position = {w.x, w.y};
    v[i].color = RenderContext::ApplyMaterial(c * tint, material_.get());
    v[i].uv = i < mesh_->uv.size() ? mesh_->uv[i] : Vector2{};
  }
  const Texture* tex = material_ ? material_->mainTexture().get() : nullptr;
  ctx.DrawTriangles(tex, v.data(), n, mesh_->triangles.data(), mesh_->triangles.size());
}

}  // namespace engine
