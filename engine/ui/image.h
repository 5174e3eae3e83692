#pragma once

#include <memory>

#include "engine/math/mathf.h"
#include "engine/ui/graphic.h"

namespace engine {

class Sprite;

// A sprite (or a flat colour without one) in the element's rectangle.
//   Simple: stretched over the rectangle (or fitted inside it with preserveAspect).
//   Sliced: nine-slice by the sprite's border; the corners keep their pixel size.
//   Tiled:  repeated at the sprite's size.
//   Filled: a part of the picture by fillAmount (0..1), cut along fillMethod from fillOrigin;
//           the radial methods sweep clockwise or counter-clockwise about a corner, an edge's
//           middle or the centre.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // fillOrigin values by method.
  enum class OriginHorizontal { Left = 0, Right = 1 };
  enum class OriginVertical { Bottom = 0, Top = 1 };
  enum class Origin90 { BottomLeft = 0, TopLeft = 1, TopRight = 2, BottomRight = 3 };
  enum class Origin180 { Bottom = 0, Left = 1, Top = 2, Right = 3 };
  enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
  Type type() const { return type_; }
  void SetType(Type t) { type_ = t; }
  FillMethod fillMethod() const { return fillMethod_; }
  void SetFillMethod(FillMethod m) { fillMethod_ = m; }
  int fillOrigin() const { return fillOrigin_; }
  void SetFillOrigin(int o) { fillOrigin_ = o; }
  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void SetFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }
  bool fillClockwise() const { return fillClockwise_; }
  void SetFillClockwise(bool v) { fillClockwise_ = v; }
  bool fillCenter() const { return fillCenter_; }
  void SetFillCenter(bool v) { fillCenter_ = v; }
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool v) { preserveAspect_ = v; }

  // Sizes the rectangle to the sprite's pixel size.
  void SetNativeSize();

  void Draw(UIDrawContext& ctx) override;

 private:
  void DrawSimple(UIDrawContext& ctx, Color c);
  void DrawSliced(UIDrawContext& ctx, Color c);
  void DrawTiled(UIDrawContext& ctx, Color c);
  void DrawFilled(UIDrawContext& ctx, Color c);

  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  int fillOrigin_ = 0;
  float fillAmount_ = 1.0f;
  bool fillClockwise_ = true;
  bool fillCenter_ = true;
  bool preserveAspect_ = false;
};

}  // namespace engine
