#pragma once

#include <memory>

#include "engine/math/color.h"
#include "engine/render/renderer.h"

namespace engine {

class Sprite;

// Draws a sprite at its object's transform: one world unit is sprite.pixelsPerUnit texture
// pixels, the sprite's pivot sits on the object's position.
class SpriteRenderer : public Renderer {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
  Color color() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  bool flipX() const { return flipX_; }
  void SetFlipX(bool v) { flipX_ = v; }
  bool flipY() const { return flipY_; }
  void SetFlipY(bool v) { flipY_ = v; }

  void Render(RenderContext& ctx) override;

 private:
  std::shared_ptr<Sprite> sprite_;
  Color color_ = Color::white();
  bool flipX_ = false;
  bool flipY_ = false;
};

}  // namespace engine
