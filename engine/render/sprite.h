#pragma once

#include <memory>
#include <string>

#include "engine/math/vector.h"
#include "engine/render/rect.h"

namespace engine {

class Texture;

// The border of a nine-slice sprite in texture pixels: left, bottom, right, top.
struct SpriteBorder {
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

// A region of a texture drawn as one picture. `rect` is in texture pixels with y measured from
// the bottom of the texture; the pivot is normalised (0.5, 0.5 is the centre); pixelsPerUnit
// sets its size in world units for sprite renderers.
class Sprite {
 public:
  // Null when the texture is null.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                        Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f, SpriteBorder border = {});
  // The whole texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture,
                                        float pixelsPerUnit = 100.0f, SpriteBorder border = {});

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  SpriteBorder border() const { return border_; }
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  // The rect as a part of the texture, 0..1 from its bottom-left corner (all of it without a
  // texture).
  Rect uvRect() const;
  // Size in world units.
  Vector2 worldSize() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100.0f;
  SpriteBorder border_;
  std::string name_;
};

}  // namespace engine
