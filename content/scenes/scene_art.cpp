/*
 * Paints the crest and the backdrop from plain shapes, without image files. Both build up layers
 * from back to front, so the order of the calls decides what covers what, and y grows downwards.
 * The crest is measured in fractions of its size and keeps its proportions at any resolution. Each
 * result goes through the procedural art store under a key that contains its dimensions.
 */
#include "content/scenes/scene_art.h"

#include <fmt/format.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/painter.h"
#include "engine/render/procedural_art.h"
#include "engine/render/sprite.h"

namespace content::scene_art {
namespace {

using engine::Color;
using engine::Painter;
using engine::Rect;
using engine::Vector2;

// The shield's outline: a flat top, straight sides, then a curve that bulges out and meets in a
// point at the bottom.
std::vector<Vector2> Shield(float cx, float top, float w, float h) {
  // The points run from the top left across the top, down the right side to the tip and back up
  // the left; the closing edge is the straight left side.
  std::vector<Vector2> pts;
  const float half = w / 2, straight = 0.4f;
  const int steps = 24;
  pts.push_back({cx - half, top});
  pts.push_back({cx + half, top});
  // The half-width shrinks with 1 − t², slowly at first and fast near the tip. At t = 0.5 the
  // shield still has 75% of its width at 70% of its height.
  for (int i = 0; i <= steps; ++i) {  // down the right side to the point
    float t = static_cast<float>(i) / steps;
    pts.push_back({cx + half * (1.0f - t * t), top + h * (straight + (1.0f - straight) * t)});
  }
  // Starts one step short because the tip is already in the list.
  for (int i = steps - 1; i >= 0; --i) {
    float t = static_cast<float>(i) / steps;
    pts.push_back({cx - half * (1.0f - t * t), top + h * (straight + (1.0f - straight) * t)});
  }
  return pts;
}

}  // namespace

std::shared_ptr<engine::Sprite> Crest(int size) {
  std::string key = fmt::format("scenes:crest:{}", size);
  return engine::ProceduralArt::Get(key, [&] {
    float s = static_cast<float>(size);
    Painter p(size, size);
    // At size 420 the shield is 260 wide and runs from y = 101 to 395. The space above it is for
    // the crown, whose middle peak reaches up to y = 21.
    float cx = s / 2, top = s * 0.24f, w = s * 0.62f, h = s * 0.7f;
    // Shadow, gold rim, blue field with a lighter upper half.
    p.FillPolygon(Shield(cx + s * 0.012f, top + s * 0.02f, w, h), Color(0, 0, 0, 0.35f));
    p.FillPolygon(Shield(cx, top, w, h), Color::FromHex(0xC98A22));
    // Each inner shield is narrower and starts lower, leaving a band of the one beneath. At the
    // sides that is 2.5% of the size in dark gold, then 2% in light gold.
    p.FillPolygon(Shield(cx, top + s * 0.025f, w - s * 0.05f, h - s * 0.055f),
                  Color::FromHex(0xFFD867));
    p.FillPolygon(Shield(cx, top + s * 0.045f, w - s * 0.09f, h - s * 0.1f),
                  Color::FromHex(0x2E64D2));
    // Fades from 28% white at the shield's top to nothing halfway down. It comes before the blades
    // so that they keep their own colours.
    p.ShadeLinearGradient(Rect(0, top, s, h * 0.5f), Color(1, 1, 1, 0.28f), Color(1, 1, 1, 0.0f));
    // The crossed blades.
    Color steel = Color::FromHex(0xE8EEF8), hilt = Color::FromHex(0x8A5A24);
    // From a to b runs the sword, with its hilt end at b; from c to d runs the spear, with its
    // head at c. The spear is drawn second and passes over the sword.
    Vector2 a{cx - w * 0.3f, top + h * 0.18f}, b{cx + w * 0.3f, top + h * 0.78f};
    Vector2 c{cx + w * 0.3f, top + h * 0.18f}, d{cx - w * 0.3f, top + h * 0.78f};
    p.Line(a, b, s * 0.035f, steel);
    p.Line(c, d, s * 0.022f, hilt);
    std::vector<Vector2> spearHead = {{c.x + s * 0.035f, c.y - s * 0.045f},
                                      {c.x - s * 0.035f, c.y + s * 0.01f},
                                      {c.x + s * 0.005f, c.y + s * 0.03f}};
    p.FillPolygon(spearHead, steel);
    p.Line({b.x - s * 0.06f, b.y - s * 0.09f}, {b.x + s * 0.02f, b.y - s * 0.01f}, s * 0.03f,
           Color::FromHex(0xFFD867));  // the sword's guard
    p.FillCircle({b.x + s * 0.015f, b.y + s * 0.01f}, s * 0.025f, hilt);
    // The crown over the shield.
    float cy = top - s * 0.02f, cw = w * 0.62f;
    std::vector<Vector2> crown = {{cx - cw / 2, cy},
                                  {cx - cw / 2 - s * 0.02f, cy - s * 0.13f},
                                  {cx - cw / 4, cy - s * 0.06f},
                                  {cx, cy - s * 0.17f},
                                  {cx + cw / 4, cy - s * 0.06f},
                                  {cx + cw / 2 + s * 0.02f, cy - s * 0.13f},
                                  {cx + cw / 2, cy}};
    p.FillPolygon(crown, Color::FromHex(0xFFD867));
    p.StrokePolygon(crown, s * 0.008f, Color::FromHex(0xB26A1C));
    // The comparison with cx is exact because the list holds that very value. It picks the taller
    // middle peak, so each jewel sits on its own tip.
    for (float x : {cx - cw / 2 - s * 0.02f, cx, cx + cw / 2 + s * 0.02f})
      p.FillCircle({x, x == cx ? cy - s * 0.17f : cy - s * 0.13f}, s * 0.022f,
                   Color::FromHex(0xE04848));
    return engine::ProceduralArt::FromPainter(p, key);
  });
}

std::shared_ptr<engine::Sprite> Backdrop(int width, int height) {
  std::string key = fmt::format("scenes:backdrop:{}x{}", width, height);
  return engine::ProceduralArt::Get(key, [&] {
    float w = static_cast<float>(width), h = static_cast<float>(height);
    Painter p(width, height);
    p.FillLinearGradient(Rect(0, 0, w, h), Color::FromHex(0x1A2444), Color::FromHex(0x3E5A9A));
    // A few stars.
    for (int i = 0; i < 40; ++i) {
      // Fixed multipliers scatter the stars the same way on every run, within the upper half. At
      // 960 by 540 star 5 lands at (25, 175). The height must be at least 2, since half of it is
      // the divisor.
      float x = static_cast<float>((i * 197) % width),
            y = static_cast<float>((i * 89) % (height / 2));
      p.FillCircle({x, y}, 0.8f + static_cast<float>(i % 3) * 0.5f,
                   Color(1, 1, 1, 0.35f + 0.15f * (i % 3)));
    }
    // Two rows of hills.
    auto hills = [&](float base, float amp, float period, Color c) {
      // The outline begins and ends in the lower corners, so the fill reaches the bottom edge. One
      // sine repeats every period and a slower one varies the peaks; together they keep the ridge
      // between 0.12 and 1 times amp above base.
      std::vector<Vector2> pts = {{0, h}};
      for (int i = 0; i <= 48; ++i) {
        float x = w * static_cast<float>(i) / 48.0f;
        float t = x / period;
        float y =
            base - amp * (0.6f + 0.4f * std::sin(t * 6.283f)) * (0.8f + 0.2f * std::sin(t * 2.1f));
        pts.push_back({x, y});
      }
      pts.push_back({w, h});
      p.FillPolygon(pts, c);
    };
    // The far row goes first; the nearer one is lower, darker and has shorter waves, and covers
    // its foot.
    hills(h * 0.78f, h * 0.12f, w * 0.45f, Color::FromHex(0x22305A));
    hills(h * 0.9f, h * 0.08f, w * 0.3f, Color::FromHex(0x141C36));
    return engine::ProceduralArt::FromPainter(p, key);
  });
}

}  // namespace content::scene_art
