#pragma once

#include <memory>
#include <span>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"

namespace engine {

// Builds flat-coloured meshes from simple shapes, for figures drawn as posed polygons: a torso
// quad, limbs as capsules, a head as a circle. Shapes go through the current placement
// (offset, rotation in degrees counter-clockwise, scale), so a limb can be drawn in its own
// frame and then turned about its joint. Later shapes draw over earlier ones.
class MeshBuilder {
 public:
  MeshBuilder() = default;

  // The placement applied to the following shapes (replaces the previous one).
  void SetPlacement(Vector2 offset, float rotationDegrees = 0.0f, Vector2 scale = {1, 1});
  void ResetPlacement() { SetPlacement({0, 0}); }

  void AddTriangle(Vector2 a, Vector2 b, Vector2 c, Color color);
  // Corners in order; colours per corner.
  void AddQuad(const Vector2 corners[4], const Color colors[4]);
  void AddRect(Vector2 min, Vector2 max, Color color);
  // A vertical gradient: bottom colour at min.y, top colour at max.y.
  void AddGradientRect(Vector2 min, Vector2 max, Color bottom, Color top);
  // A convex polygon as a fan from its first point.
  void AddConvexPolygon(std::span<const Vector2> points, Color color);
  void AddCircle(Vector2 centre, float radius, Color color, int segments = 20);
  void AddEllipse(Vector2 centre, Vector2 radii, Color color, int segments = 20);
  // A thick line with round ends from a to b.
  void AddCapsule(Vector2 a, Vector2 b, float radius, Color color, int capSegments = 6);
  // A ring (outline of a circle).
  void AddRing(Vector2 centre, float radius, float thickness, Color color, int segments = 24);

  int vertexCount() const { return static_cast<int>(mesh_.vertices.size()); }
  // Writes the shapes into `mesh`, replacing what it held.
  void WriteTo(Mesh& mesh) const;
  std::shared_ptr<Mesh> Build() const;
  void Clear() { mesh_.Clear(); }

 private:
  Vector2 Place(Vector2 p) const;
  int AddVertex(Vector2 p, Color c);
  Mesh mesh_;
  Vector2 offset_;
  float cos_ = 1.0f;
  float sin_ = 0.0f;
  Vector2 scale_{1, 1};
};

}  // namespace engine
