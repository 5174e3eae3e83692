#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {

// Triangles in an object's local space with a colour and a texture coordinate per vertex.
// Texture coordinates run 0..1 with v = 0 at the bottom of the texture. Missing colours count
// as white, missing coordinates as (0, 0).
class Mesh {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Color> colors;
  std::vector<Vector2> uv;
  std::vector<int> triangles;  // three vertex indices per triangle

  void Clear() {
    vertices.clear();
    colors.clear();
    uv.clear();
    triangles.clear();
  }
  int vertexCount() const { return static_cast<int>(vertices.size()); }
  // False when an index points past the vertices or the index count is not a multiple of 3.
  bool IsValid() const;
};

}  // namespace engine
