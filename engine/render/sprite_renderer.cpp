/*
 * Passes the sprite to the render context with its look and placement, unless it is absent or
 * fully transparent.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/render/render_context.h"
#include "engine/render/sprite.h"

namespace engine {

void SpriteRenderer::Render(RenderContext& ctx) {
  if (!sprite_ || color_.a <= 0.0f) return;
  ctx.DrawSprite(*sprite_, *transform(), color_, flipX_, flipY_, sharedMaterial().get());
}

}  // namespace engine
