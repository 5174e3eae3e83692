/*
 * Checks a triangle list against its vertices; an empty mesh passes.
 */
#include "engine/render/mesh.h"

namespace engine {

bool Mesh::IsValid() const {
  if (triangles.size() % 3 != 0) return false;
  for (int i : triangles)
    if (i < 0 || i >= vertexCount()) return false;
  return true;
}

}  // namespace engine
