/*
 * Turns simple shapes into one growing triangle list. Points pass through Place and AddVertex,
 * which returns the index that the shape then uses to write its triangles. Triangles are appended
 * in call order, and a change of placement affects only shapes added later. Clear empties the mesh
 * but keeps the placement.
 */
#include "engine/render/mesh_builder.h"

#include <cmath>
#include <vector>

#include "engine/math/mathf.h"

namespace engine {

void MeshBuilder::SetPlacement(Vector2 offset, float rotationDegrees, Vector2 scale) {
  offset_ = offset;
  // The sine and cosine are worked out once here and reused for each vertex.
  cos_ = std::cos(rotationDegrees * Mathf::Deg2Rad);
  sin_ = std::sin(rotationDegrees * Mathf::Deg2Rad);
  scale_ = scale;
}

// Scales first, then rotates, then moves. With offset (1, 0), 90 degrees and scale (2, 1), the
// point (1, 0) becomes (2, 0), then (0, 2), then (1, 2).
Vector2 MeshBuilder::Place(Vector2 p) const {
  Vector2 s{p.x * scale_.x, p.y * scale_.y};
  return {offset_.x + s.x * cos_ - s.y * sin_, offset_.y + s.x * sin_ + s.y * cos_};
}

// Pushes to the three vertex arrays together so that they stay the same length and share one
// index.
int MeshBuilder::AddVertex(Vector2 p, Color c) {
  Vector2 q = Place(p);
  mesh_.vertices.push_back({q.x, q.y, 0.0f});
  mesh_.colors.push_back(c);
  mesh_.uv.push_back({0, 0});
  return static_cast<int>(mesh_.vertices.size()) - 1;
}

void MeshBuilder::AddTriangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
  int i = AddVertex(a, color);
  AddVertex(b, color);
  AddVertex(c, color);
  mesh_.triangles.insert(mesh_.triangles.end(), {i, i + 1, i + 2});
}

void MeshBuilder::AddQuad(const Vector2 corners[4], const Color colors[4]) {
  int i = AddVertex(corners[0], colors[0]);
  for (int k = 1; k < 4; ++k) AddVertex(corners[k], colors[k]);
  // Splits the quad along the diagonal from corner 0 to corner 2, so the corners must go round the
  // outline.
  mesh_.triangles.insert(mesh_.triangles.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void MeshBuilder::AddRect(Vector2 min, Vector2 max, Color color) {
  AddGradientRect(min, max, color, color);
}

void MeshBuilder::AddGradientRect(Vector2 min, Vector2 max, Color bottom, Color top) {
  // Bottom left, top left, top right, bottom right; the colours below follow the same order.
  Vector2 c[4] = {{min.x, min.y}, {min.x, max.y}, {max.x, max.y}, {max.x, min.y}};
  Color k[4] = {bottom, top, top, bottom};
  AddQuad(c, k);
}

void MeshBuilder::AddConvexPolygon(std::span<const Vector2> points, Color color) {
  // Fewer than three points add nothing, not even vertices.
  if (points.size() < 3) return;
  int first = AddVertex(points[0], color);
  for (size_t k = 1; k < points.size(); ++k) AddVertex(points[k], color);
  // Five points starting at index 10 give (10, 11, 12), (10, 12, 13) and (10, 13, 14).
  for (size_t k = 1; k + 1 < points.size(); ++k)
    mesh_.triangles.insert(mesh_.triangles.end(),
                           {first, first + static_cast<int>(k), first + static_cast<int>(k) + 1});
}

void MeshBuilder::AddCircle(Vector2 centre, float radius, Color color, int segments) {
  AddEllipse(centre, {radius, radius}, color, segments);
}

void MeshBuilder::AddEllipse(Vector2 centre, Vector2 radii, Color color, int segments) {
  if (segments < 3) segments = 3;
  int c = AddVertex(centre, color);
  for (int k = 0; k < segments; ++k) {
    float a = 2.0f * Mathf::PI * k / segments;
    AddVertex({centre.x + std::cos(a) * radii.x, centre.y + std::sin(a) * radii.y}, color);
  }
  for (int k = 0; k < segments; ++k)
    mesh_.triangles.insert(mesh_.triangles.end(), {c, c + 1 + k, c + 1 + (k + 1) % segments});
}

void MeshBuilder::AddCapsule(Vector2 a, Vector2 b, float radius, Color color, int capSegments) {
  if (capSegments < 1) capSegments = 1;
  Vector2 d = b - a;
  float len = d.magnitude();
  // When the ends coincide there is no direction, so any angle will do and the two halves form a
  // circle.
  float base = len > 1e-6f ? std::atan2(d.y, d.x) : 0.0f;
  // Outline: a half circle round b, then one round a.
  std::vector<Vector2> pts;
  for (int k = 0; k <= capSegments; ++k) {
    // Sweeps from 90 degrees before the axis to 90 after it; the second loop carries on from
    // there, so the outline never crosses itself and the fan can fill it. The long sides come from
    // joining the two halves.
    float t = base - Mathf::PI / 2 + Mathf::PI * k / capSegments;
    pts.push_back({b.x + std::cos(t) * radius, b.y + std::sin(t) * radius});
  }
  for (int k = 0; k <= capSegments; ++k) {
    float t = base + Mathf::PI / 2 + Mathf::PI * k / capSegments;
    pts.push_back({a.x + std::cos(t) * radius, a.y + std::sin(t) * radius});
  }
  AddConvexPolygon(pts, color);
}

void MeshBuilder::AddRing(Vector2 centre, float radius, float thickness, Color color, int segments) {
  if (segments < 3) segments = 3;
  float inner = radius - thickness;
  // A thickness beyond the radius gives a full disc.
  if (inner < 0) inner = 0;
  int start = vertexCount();
  for (int k = 0; k < segments; ++k) {
    float a = 2.0f * Mathf::PI * k / segments;
    AddVertex({centre.x + std::cos(a) * radius, centre.y + std::sin(a) * radius}, color);
    AddVertex({centre.x + std::cos(a) * inner, centre.y + std::sin(a) * inner}, color);
  }
  for (int k = 0; k < segments; ++k) {
    // Outer and inner vertices alternate, so segment k has its outer vertex at start + 2k and its
    // inner one right after.
    int o0 = start + 2 * k, i0 = o0 + 1;
    int o1 = start + 2 * ((k + 1) % segments), i1 = o1 + 1;
    mesh_.triangles.insert(mesh_.triangles.end(), {o0, o1, i1, o0, i1, i0});
  }
}

void MeshBuilder::WriteTo(Mesh& mesh) const {
  // The target keeps its own name across the copy.
  std::string name = mesh.name;
  mesh = mesh_;
  mesh.name = name;
}

std::shared_ptr<Mesh> MeshBuilder::Build() const { return std::make_shared<Mesh>(mesh_); }

}  // namespace engine
