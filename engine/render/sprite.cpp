/*
 * Builds sprites over a shared texture and turns their pixel rectangle into fractions of it. The
 * whole-texture overload only measures the texture, then hands over to the general one.
 */
#include "engine/render/sprite.h"

#include "engine/render/texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit, SpriteBorder border) {
  if (!texture) return nullptr;
  auto s = std::make_shared<Sprite>();
  // Read before the move below, which leaves `texture` null.
  s->name_ = texture->name();
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  // Zero, negative and NaN all fail this test and become 100, so worldSize() has a positive
  // divisor.
  s->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
  s->border_ = border;
  return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit,
                                       SpriteBorder border) {
  if (!texture) return nullptr;
  Rect r(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  return Create(std::move(texture), r, {0.5f, 0.5f}, pixelsPerUnit, border);
}

// A rect at x 32, 64 wide, in a texture 256 wide gives x 0.125 and width 0.25.
Rect Sprite::uvRect() const {
  if (!texture_) return {0, 0, 1, 1};
  float tw = static_cast<float>(texture_->width()), th = static_cast<float>(texture_->height());
  return {rect_.x / tw, rect_.y / th, rect_.width / tw, rect_.height / th};
}

}  // namespace engine
