// The gallery's tween components and its five languages.
#include <array>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/procedural_art.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/tween/stween_alpha.h"
#include "game/tween/stween_color.h"
#include "game/tween/stween_position_x.h"
#include "game/tween/stween_rotate.h"
#include "game/tween/stween_scale.h"
#include "game/tween/stween_size_x.h"
#include "tools/gallery/gallery_layout.h"
#include "tools/gallery/gallery_sections.h"

namespace gallery {

namespace {

using Easing = SimpleTweenerEx::EasingType;
using engine::TextAnchor;
using engine::Vector3;

// Three tiles and two gaps of 18 make 552, and two tiles with a gap of 16 make 304, exactly the
// body of a 600 x 420 section card.
constexpr float kTileWidth = 172.0f;
constexpr float kTileHeight = 144.0f;

// A tile with a caption; answers the tile for the demo to go in.
engine::Transform* Tile(engine::Transform* parent, int column, int row, const char* caption) {
  // Column 2 of row 1 lands at (380, 160). The caption serves as both object name and visible
  // text, and it starts at y = 110, so a demo has the space above that.
  engine::Image* tile =
      Panel(caption, parent,
            {column * (kTileWidth + 18.0f), row * (kTileHeight + 16.0f), kTileWidth, kTileHeight},
            palette::kWell, palette::kCardEdge, 12);
  tile->SetRaycastTarget(false);
  Label("Caption", tile->transform(), {0, 110, kTileWidth, 30}, caption,
        {.size = 19, .color = palette::kDim, .align = TextAnchor::MiddleCenter});
  return tile->transform();
}

// Endless, there and back, on real time, from the moment it wakes.
template <class T>
T* Loop(engine::GameObject* target, float duration, Easing easing,
        TweenLoopType loop = TweenLoopType::Yoyo) {
  // Sets what the demos share and returns the concrete tween type, because start and end differ in
  // type from tween to tween and are left to the caller.
  auto* tween = target->AddComponent<T>();
  tween->duration = duration;
  tween->easingType = easing;
  tween->loopType = loop;
  tween->loopCount = 0;
  // The caller fills start and end after this returns, so the object must not wake before then.
  // BuildGallery's construction scope ensures that; outside such a scope the tween could start
  // with unset ends.
  tween->playOnStart = true;
  return tween;
}

engine::GameObject* Shape(engine::Transform* tile, Box box, std::shared_ptr<engine::Sprite> sprite,
                          engine::Color color = engine::Color::white(), bool centred = true) {
  engine::Image* image = Picture("Shape", tile, box, std::move(sprite), color);
  image->SetRaycastTarget(false);
  // Scaling and turning need the centre pivot. Shapes whose x position or width is tweened pass
  // false, so that their coordinates keep referring to the left edge.
  if (centred) PivotAtCentre(image->rectTransform());
  return image->gameObject();
}

}  // namespace

// The starters go unused, as each tween plays by itself on waking.
void BuildTweens(engine::RectTransform* body, Starters&) {
  engine::Transform* t = body->transform();
  using engine::ProceduralArt;

  // An 80-wide shape at x = 46 is centred in the 172-wide tile.
  auto* alpha = Loop<STweenAlpha>(Shape(Tile(t, 0, 0, "Alpha"), {46, 18, 80, 80},
                                        ProceduralArt::RoundedPanel(16, palette::kOrange)),
                                  0.9f, Easing::QuadEasingInOut);
  alpha->start = 1.0f;
  alpha->end = 0.15f;

  // The sprite is nearly white, so the tint running from blue to red shows almost unaltered.
  auto* colour = Loop<STweenColor>(Shape(Tile(t, 1, 0, "Colour"), {46, 18, 80, 80},
                                         ProceduralArt::RoundedPanel(16, palette::kText)),
                                   1.4f, Easing::LinearEasing);
  colour->start = palette::kBlue;
  colour->end = palette::kRed;

  auto* move = Loop<STweenPositionX>(
      Shape(Tile(t, 2, 0, "Position"), {18, 38, 40, 40},
            ProceduralArt::Circle(40, palette::kAccent), engine::Color::white(), /*centred=*/false),
      1.1f, Easing::QuadEasingInOut);
  // Starts at the box's own x, so there is no jump on the first frame. The end is 172 - 58 = 114;
  // with the circle's 40 that reaches 154, leaving the same 18 on the right as on the left.
  move->start = 18.0f;
  move->end = kTileWidth - 58.0f;

  auto* spin =
      Loop<STweenRotate>(Shape(Tile(t, 0, 1, "Rotate"), {46, 14, 80, 80}, ProceduralArt::Star(80)),
                         2.4f, Easing::LinearEasing, TweenLoopType::Default);
  // One full turn ends in the pose it began with, so restarting from the beginning is seamless.
  // This is why the loop type is Default, where Yoyo would turn the star back, and why the easing
  // is linear, without a slowdown at the seam.
  spin->start = Vector3(0, 0, 0);
  spin->end = Vector3(0, 0, -360);

  auto* beat =
      Loop<STweenScale>(Shape(Tile(t, 1, 1, "Scale"), {46, 14, 80, 80}, ProceduralArt::Heart(80)),
                        0.6f, Easing::QuadEasingInOut);
  // The 80-unit heart swings between 64 and 88 about its centre. At its largest it reaches down to
  // y = 98, still clear of the caption at 110.
  beat->start = Vector3(0.8f, 0.8f, 1.0f);
  beat->end = Vector3(1.1f, 1.1f, 1.0f);

  auto* grow = Loop<STweenSizeX>(Shape(Tile(t, 2, 1, "Size"), {20, 38, 30, 34},
                                       ProceduralArt::RoundedPanel(8, palette::kGreen),
                                       engine::Color::white(), /*centred=*/false),
                                 1.2f, Easing::BounceEasingOut);
  // The width goes from the box's own 30 to 132. With the left edge fixed at 20, the bar stops at
  // 152 and leaves 20 on the right.
  grow->start = 30.0f;
  grow->end = kTileWidth - 40.0f;
}

void BuildLanguages(engine::RectTransform* band, Starters&) {
  struct Line {
    const char* language;
    const char* text;
    engine::FontFace face;
  };
  // Each line names its own font face because Japanese and both Chinese scripts share many code
  // points whose shapes differ by language. The English line uses the Korean face.
  static constexpr std::array<Line, 5> kLines = {{
      {"English", "Hold the wall, commander!", engine::FontFace::Korean},
      {"한국어", "성벽을 지켜라, 지휘관!", engine::FontFace::Korean},
      {"日本語", "城壁を守れ、司令官！", engine::FontFace::Japanese},
      {"简体中文", "守住城墙，指挥官！", engine::FontFace::SimplifiedChinese},
      {"繁體中文", "守住城牆，指揮官！", engine::FontFace::TraditionalChinese},
  }};
  // The size delta equals the real size only because the band comes from Node, whose anchors
  // coincide; a stretched rectangle from Fill would give 0 here.
  const float width = band->sizeDelta().x;
  engine::Image* panel = Panel("Band", band->transform(), {0, 0, width, band->sizeDelta().y},
                               palette::kCard, palette::kCardEdge, 14);
  panel->SetRaycastTarget(false);
  // A band 1860 wide gives columns of 372 and texts of 332. The last column starts at 24 + 4 * 372
  // = 1512 and ends at 1844, inside the panel.
  const float column = width / static_cast<float>(kLines.size());
  for (size_t i = 0; i < kLines.size(); ++i) {
    const float x = 24.0f + column * static_cast<float>(i);
    Label("Language", panel->transform(), {x, 6, column - 40, 24}, kLines[i].language,
          {.size = 18, .color = palette::kAccent, .face = kLines[i].face});
    engine::Text* line = Label("Line", panel->transform(), {x, 30, column - 40, 40}, kLines[i].text,
                               {.size = 26, .face = kLines[i].face});
    // A sentence too long for its column shrinks, down to size 16, before it can overflow. The
    // upper bound equals the label's own size, so short ones do not grow.
    line->SetResizeTextForBestFit(true);
    line->SetResizeTextMinSize(16);
    line->SetResizeTextMaxSize(26);
  }
}

}  // namespace gallery
