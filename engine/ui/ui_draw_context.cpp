/*
 * Projects interface geometry from world space to the screen and passes it on to the render
 * context.
 */
#include "engine/ui/ui_draw_context.h"

#include "engine/ui/canvas.h"

namespace engine {

UIDrawContext::UIDrawContext(RenderContext& render, const Canvas& canvas)
    : render_(render), canvas_(canvas), projection_(Camera::ProjectionOf(canvas.eventCamera())) {}

void UIDrawContext::DrawQuad(const Texture* texture, const Rect& uv, const Vector3 corners[4],
                             Color color) {
  Vector2 s[4] = {ToScreen(corners[0]), ToScreen(corners[1]), ToScreen(corners[2]),
                  ToScreen(corners[3])};
  render_.DrawQuad(texture, uv, s, color);
}

void UIDrawContext::DrawTriangles(const Texture* texture, ScreenVertex* vertices,
                                  size_t vertexCount, const int* indices, size_t indexCount) {
  // The caller's array is overwritten with screen positions, so passing the same vertices again
  // would project them twice. World z is taken as 0, whatever the vertex held.
  for (size_t i = 0; i < vertexCount; ++i)
    vertices[i].position = ToScreen({vertices[i].position.x, vertices[i].position.y, 0.0f});
  render_.DrawTriangles(texture, vertices, vertexCount, indices, indexCount);
}

}  // namespace engine
