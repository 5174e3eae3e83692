/*
 * Turns sprites, meshes and quads into backend calls. Local points pass through a LocalFrame into
 * world space, through the camera's projection into screen pixels with y up, and are flipped to
 * the backend's y-down surface just before they are handed over. DrawSprite ends in DrawQuad,
 * which picks the simplest backend call that fits the corners, while DrawMesh ends in
 * DrawTriangles. Both check the clip stack first, and BeginFrame must set the backend and reset
 * the camera before a frame's drawing.
 */
#include "engine/render/render_context.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {
namespace {
bool Near(float a, float b) { return std::fabs(a - b) < 0.01f; }

// White copies of pictures (alpha kept), drawn over a sprite for the hit flash: a tint alone
// cannot make a textured picture lighter than it is.
const Texture* SilhouetteOf(const Texture& t) {
  struct Entry {
    std::shared_ptr<Texture> white;
    uint64_t version;
  };
  // Keyed by texture id, with the version stored beside it: a repainted texture misses and its
  // entry is replaced. The cache owns the copy, so the returned pointer is for immediate use; a
  // later miss may drop it.
  static std::unordered_map<uint64_t, Entry> cache;
  auto it = cache.find(t.id());
  if (it != cache.end() && it->second.version == t.version()) return it->second.white.get();
  if (cache.size() > 256) cache.clear();
  auto w = std::make_shared<Texture>(t.width(), t.height());
  const auto& in = t.pixels();
  auto& out = w->mutablePixels();
  // Alpha sits in the top byte, so 0x80123456 becomes 0x80ffffff.
  for (size_t i = 0; i < in.size(); ++i) out[i] = (in[i] & 0xff000000u) | 0x00ffffffu;
  cache[t.id()] = {w, t.version()};
  return w.get();
}
}  // namespace

LocalFrame::LocalFrame(const Transform& t) {
  o = t.TransformPoint({0, 0, 0});
  // Subtracting the origin removes the translation and leaves only rotation and scale, so
  // operator() adds the position once.
  ax = t.TransformPoint({1, 0, 0}) - o;
  ay = t.TransformPoint({0, 1, 0}) - o;
}

MaterialTint MaterialTint::Of(const Material* m) {
  MaterialTint t;
  if (!m) return t;
  t.tint = m->color();
  float phase = m->GetFloat("_FillPhase");
  if (phase > 0.0f) {
    // Capped at 1 so that Apply never blends past the flash colour; a phase of zero or below
    // leaves the flash off.
    t.phase = Mathf::Min(phase, 1.0f);
    t.flash = m->GetColor("_FillColor");
  }
  return t;
}

RenderContext::RenderContext(RenderBackend& backend) : backend_(&backend) {}

void RenderContext::BeginFrame(RenderBackend& backend) {
  backend_ = &backend;
  SetCamera(nullptr);
  clips_.clear();
  drawCalls_ = 0;
}

void RenderContext::SetCamera(const Camera* camera) {
  camera_ = camera;
  projection_ = Camera::ProjectionOf(camera);
}

void RenderContext::PushClip(const Rect& screenRect) {
  // Each entry is stored already intersected, so the top one alone is the effective clip: 0..100
  // followed by 50..150 stores 50..100. Popping then restores the outer clip without recomputing
  // it.
  clips_.push_back(clips_.empty() ? screenRect : Rect::Intersect(clips_.back(), screenRect));
  ApplyClip();
}

void RenderContext::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

bool RenderContext::clipVisible() const {
  return clips_.empty() || (clips_.back().width > 0.0f && clips_.back().height > 0.0f);
}

void RenderContext::ApplyClip() {
  if (clips_.empty()) {
    backend_->SetClip(nullptr);
    return;
  }
  const Rect& c = clips_.back();
  // The top edge becomes y in surface space: at height 720, a clip with y 100 and height 50 starts
  // at 720 - 150 = 570.
  Rect tl(c.x, static_cast<float>(height()) - c.yMax(), c.width, c.height);
  backend_->SetClip(&tl);
}

void RenderContext::DrawQuad(const Texture* texture, const Rect& uv, const Vector2 corners[4],
                             Color tint) {
  if (tint.a <= 0.0f || !clipVisible()) return;
  const float H = static_cast<float>(height());
  // Surface space: y down.
  Vector2 bl{corners[0].x, H - corners[0].y}, tl{corners[1].x, H - corners[1].y},
      tr{corners[2].x, H - corners[2].y}, br{corners[3].x, H - corners[3].y};
  Rect src;
  if (texture) {
    float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    // The uv rectangle's upper edge becomes the first texture row: y 0.25 and height 0.5 on a
    // 100-pixel texture give rows 25 to 75.
    src = Rect(uv.x * tw, (1.0f - uv.yMax()) * th, uv.width * tw, uv.height * th);
  }
  Vector2 e1 = tr - tl;  // the picture's x axis
  Vector2 e2 = bl - tl;  // the picture's downward axis
  float l1 = e1.magnitude(), l2 = e2.magnitude();
  // A side of almost no length covers nothing and gives no direction for the angle below.
  if (l1 < 1e-4f || l2 < 1e-4f) return;

  // Axis-aligned, possibly mirrored: the backend's plain copy.
  if (Near(bl.x, tl.x) && Near(tr.x, br.x) && Near(tl.y, tr.y) && Near(bl.y, br.y)) {
    bool flipX = tl.x > tr.x;
    bool flipY = tl.y > bl.y;
    Rect dst = Rect::MinMaxRect(std::min(tl.x, tr.x), std::min(tl.y, bl.y), std::max(tl.x, tr.x),
                                std::max(tl.y, bl.y));
    backend_->DrawQuad(texture, src, dst, 0.0f, flipX, flipY, tint);
    ++drawCalls_;
    return;
  }
  // A turned rectangle: the backend's rotated copy.
  float cross = e1.x * e2.y - e1.y * e2.x;
  // The dot product over both lengths is the cosine of the corner angle, so this accepts corners
  // within about half a degree of square.
  if (std::fabs(Vector2::Dot(e1, e2)) < 0.01f * l1 * l2) {
    Vector2 centre = (tl + br) * 0.5f;
    Rect dst(centre.x - l1 * 0.5f, centre.y - l2 * 0.5f, l1, l2);
    float angle = std::atan2(e1.y, e1.x) * Mathf::Rad2Deg;
    // One vertical flip covers either mirroring, because the angle follows the picture's x axis: a
    // horizontal mirror is a half turn plus a vertical flip.
    backend_->DrawQuad(texture, src, dst, angle, false, cross < 0.0f, tint);
    ++drawCalls_;
    return;
  }
  // Anything else: two triangles.
  ScreenVertex v[4];
  v[0] = {corners[0], tint, {uv.x, uv.y}};
  v[1] = {corners[1], tint, {uv.x, uv.yMax()}};
  v[2] = {corners[2], tint, {uv.xMax(), uv.yMax()}};
  v[3] = {corners[3], tint, {uv.xMax(), uv.y}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  // DrawTriangles counts this draw call itself, so it is not counted here.
  DrawTriangles(texture, v, 4, idx, 6);
}

void RenderContext::DrawTriangles(const Texture* texture, const ScreenVertex* vertices,
                                  size_t vertexCount, const int* indices, size_t indexCount) {
  if (vertexCount == 0 || indexCount == 0 || !clipVisible()) return;
  const float H = static_cast<float>(height());
  // Separate from vertices_, because the input often lies in that buffer and must stay intact
  // while it is converted.
  scratch_.resize(vertexCount);
  for (size_t i = 0; i < vertexCount; ++i) {
    const ScreenVertex& s = vertices[i];
    DrawVertex& d = scratch_[i];
    d.x = s.position.x;
    d.y = H - s.position.y;
    d.r = s.color.R8();
    d.g = s.color.G8();
    d.b = s.color.B8();
    d.a = s.color.A8();
    d.u = s.uv.x;
    d.v = 1.0f - s.uv.y;
  }
  backend_->DrawGeometry(texture, scratch_.data(), static_cast<int>(vertexCount), indices,
                         static_cast<int>(indexCount));
  ++drawCalls_;
}

void RenderContext::DrawSprite(const Sprite& sprite, const Transform& transform, Color tint,
                               bool flipX, bool flipY, const Material* material) {
  const Texture* tex = sprite.texture().get();
  if (!tex) return;
  Vector2 size = sprite.worldSize();
  Vector2 pv = sprite.pivot();
  // Corners are measured from the pivot: a width of 4 with pivot 0.25 spans -1 to 3. Flipping
  // negates both ends to 1 and -3, which mirrors about the pivot, and DrawQuad sees the mirroring
  // from the corner order.
  float x0 = -pv.x * size.x, x1 = (1.0f - pv.x) * size.x;
  float y0 = -pv.y * size.y, y1 = (1.0f - pv.y) * size.y;
  if (flipX) {
    x0 = -x0;
    x1 = -x1;
  }
  if (flipY) {
    y0 = -y0;
    y1 = -y1;
  }
  LocalFrame f(transform);
  Vector2 corners[4] = {WorldToScreen(f(x0, y0)), WorldToScreen(f(x0, y1)),
                        WorldToScreen(f(x1, y1)), WorldToScreen(f(x1, y0))};
  Rect uv = sprite.uvRect();
  if (!material) {
    DrawQuad(tex, uv, corners, tint);
    return;
  }
  MaterialTint m = MaterialTint::Of(material);
  DrawQuad(tex, uv, corners, tint * m.tint);
  // The white copy takes the flash colour and goes over the sprite, so its alpha sets the mix:
  // phase 0.25 on an opaque sprite covers it by a quarter.
  if (m.phase > 0.0f)
    DrawQuad(SilhouetteOf(*tex), uv, corners, m.flash.WithAlpha(tint.a * m.phase));
}

ScreenVertex* RenderContext::VertexBuffer(size_t count) {
  vertices_.resize(count);
  return vertices_.data();
}

ScreenVertex* RenderContext::MeshVertices(const Mesh& mesh, const LocalFrame& frame, bool flipX,
                                          Color tint, const MaterialTint& material) {
  size_t n = mesh.vertices.size();
  ScreenVertex* v = VertexBuffer(n);
  for (size_t i = 0; i < n; ++i) {
    const Vector3& p = mesh.vertices[i];
    Vector3 w = frame(flipX ? -p.x : p.x, p.y);
    // Colours and uv may be shorter than the vertex list, so each index is checked before it is
    // read.
    Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::white();
    v[i].position = {w.x, w.y};
    v[i].color = material.Apply(c * tint);
    v[i].uv = i < mesh.uv.size() ? mesh.uv[i] : Vector2{};
  }
  return v;
}

void RenderContext::DrawMesh(const Mesh& mesh, const Transform& transform, bool flipX,
                             const Material* material) {
  size_t n = mesh.vertices.size();
  if (n == 0 || mesh.triangles.empty()) return;
  if (!mesh.IsValid()) return;
  ScreenVertex* v =
      MeshVertices(mesh, LocalFrame(transform), flipX, Color::white(), MaterialTint::Of(material));
  // MeshVertices leaves world positions; they are projected in place before DrawTriangles, which
  // expects screen pixels.
  for (size_t i = 0; i < n; ++i) v[i].position = WorldToScreen(v[i].position);
  const Texture* tex = material ? material->mainTexture().get() : nullptr;
  DrawTriangles(tex, v, n, mesh.triangles.data(), mesh.triangles.size());
}

}  // namespace engine
