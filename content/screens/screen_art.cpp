/*
 * Paints the screens' pictures in code and hands them out as shared sprites. Each public function
 * forms a text key from its arguments, gives it to the store with a painting lambda, and turns the
 * finished Painter into a sprite under that same key. Positions are fractions of the picture's
 * size, with y growing downwards. Shapes go on from back to front, so the order of the calls is
 * part of each picture.
 */
#include "content/screens/screen_art.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/painter.h"
#include "engine/render/procedural_art.h"
#include "engine/render/sprite.h"

namespace screens::art {

namespace {

using engine::Color;
using engine::Painter;
using engine::Rect;
using engine::Vector2;

Vector2 OnCircle(Vector2 centre, float radius, float degrees) {
  float a = degrees * std::numbers::pi_v<float> / 180.0f;
  return {centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)};
}

}  // namespace

std::shared_ptr<engine::Sprite> CloseButton(int size) {
  // The key must hold each argument that changes the picture, or two sizes would share one cached
  // sprite.
  std::string key = fmt::format("screens:close:{}", size);
  return engine::ProceduralArt::Get(key, [&] {
    float s = static_cast<float>(size);
    Painter p(size, size);
    Vector2 c{s / 2, s / 2};
    // The shadow's lowest point, 0.5 + 0.04 + 0.46 of s, lands exactly on the bottom edge; more
    // offset or radius would cut it off.
    p.FillCircle({c.x, c.y + s * 0.04f}, s * 0.46f, Color(0, 0, 0, 0.35f));
    p.FillCircle(c, s * 0.45f, Color::FromHex(0xFFF2D6));
    p.FillCircle(c, s * 0.39f, Color::FromHex(0xD9423A));
    // Shading comes before the cross, so that the gradient tints the disc but leaves the cross
    // pure white.
    p.ShadeLinearGradient(Rect(0, 0, s, s), Color(1, 1, 1, 0.25f), Color(0, 0, 0, 0.18f));
    float arm = s * 0.17f, w = s * 0.09f;
    p.Line({c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}, w, Color::white());
    p.Line({c.x - arm, c.y + arm}, {c.x + arm, c.y - arm}, w, Color::white());
    return engine::ProceduralArt::FromPainter(p, key);
  });
}

std::shared_ptr<engine::Sprite> NoticeEmblem(int size) {
  std::string key = fmt::format("screens:emblem:{}", size);
  return engine::ProceduralArt::Get(key, [&] {
    float s = static_cast<float>(size);
    Painter p(size, size);
    Vector2 c{s / 2, s / 2};
    p.FillCircle({c.x, c.y + s * 0.03f}, s * 0.47f, Color(0, 0, 0, 0.3f));
    p.FillCircle(c, s * 0.46f, Color::FromHex(0xB8731F));
    p.FillCircle(c, s * 0.40f, Color::FromHex(0xFFD867));
    p.ShadeLinearGradient(Rect(0, 0, s, s), Color(1, 1, 1, 0.35f), Color(0.6f, 0.3f, 0, 0.25f));
    p.StrokeCircle(c, s * 0.33f, s * 0.025f, Color::FromHex(0xFFF3C4));
    Color ink = Color::FromHex(0x5A3208);
    p.FillRoundedRect(Rect(c.x - s * 0.055f, s * 0.24f, s * 0.11f, s * 0.34f), s * 0.05f, ink);
    p.FillCircle({c.x, s * 0.70f}, s * 0.065f, ink);
    return engine::ProceduralArt::FromPainter(p, key);
  });
}

std::shared_ptr<engine::Sprite> Ribbon(int width, int height) {
  std::string key = fmt::format("screens:ribbon:{}x{}", width, height);
  return engine::ProceduralArt::Get(key, [&] {
    float w = static_cast<float>(width), h = static_cast<float>(height);
    Painter p(width, height);
    // At 720 x 132, tail is 86.4 and fold is 21.12: the band runs from x = 86.4 to 633.6 and ends
    // 21.12 above the bottom, where the tails show below it.
    float tail = w * 0.12f, fold = h * 0.16f;
    Color back = Color::FromHex(0xB26A1C);
    // The folded tails behind the band, with a notch in each end.
    std::vector<Vector2> left = {{0, fold * 2},
                                 {tail * 1.4f, fold * 2},
                                 {tail * 1.4f, h},
                                 {0, h},
                                 {tail * 0.45f, (fold * 2 + h) / 2}};
    // The left tail mirrored, each x taken from w. Both tails reach 0.4 tail past the band's edge,
    // so the band painted over them hides their inner ends.
    std::vector<Vector2> right = {{w, fold * 2},
                                  {w - tail * 1.4f, fold * 2},
                                  {w - tail * 1.4f, h},
                                  {w, h},
                                  {w - tail * 0.45f, (fold * 2 + h) / 2}};
    p.FillPolygon(left, back);
    p.FillPolygon(right, back);
    // The band.
    Rect band(tail, 0, w - 2 * tail, h - fold);
    p.FillRoundedRect(band, h * 0.12f, Color::FromHex(0xFFD867));
    p.ShadeLinearGradient(band, Color(1, 1, 1, 0.3f), Color(0.75f, 0.35f, 0.0f, 0.35f));
    p.StrokeRoundedRect(band, h * 0.12f, h * 0.045f, Color::FromHex(0x8E4F12));
    p.FillRect(Rect(tail + h * 0.1f, h * 0.1f, w - 2 * tail - h * 0.2f, h * 0.04f),
               Color(1, 1, 1, 0.45f));
    return engine::ProceduralArt::FromPainter(p, key);
  });
}

std::shared_ptr<engine::Sprite> Spinner(int size) {
  std::string key = fmt::format("screens:spinner:{}", size);
  return engine::ProceduralArt::Get(key, [&] {
    float s = static_cast<float>(size);
    Painter p(size, size);
    Vector2 c{s / 2, s / 2};
    for (int i = 0; i < 12; ++i) {
      // Dividing by 11, not 12, lets the last dot reach t = 1. Dot 0 at the top has opacity 0.15;
      // dot 11, at 330 degrees, has opacity 1 and is the largest, so the brightest dot stands next
      // to the faintest.
      float t = static_cast<float>(i) / 11.0f;
      Color dot = Color::FromHex(0xFFD867, 0.15f + 0.85f * t);
      p.FillCircle(OnCircle(c, s * 0.36f, i * 30.0f), s * (0.045f + 0.03f * t), dot);
    }
    return engine::ProceduralArt::FromPainter(p, key);
  });
}

std::shared_ptr<engine::Sprite> Rays(int size) {
  std::string key = fmt::format("screens:rays:{}", size);
  return engine::ProceduralArt::Get(key, [&] {
    float s = static_cast<float>(size);
    Painter p(size, size);
    Vector2 c{s / 2, s / 2};
    for (int i = 0; i < 16; ++i) {
      // Sixteen steps of 22.5 degrees close the circle. Each ray is 10 degrees wide, which leaves
      // 12.5 degrees empty between neighbours.
      float a = i * 22.5f;
      std::vector<Vector2> ray = {c, OnCircle(c, s * 0.5f, a - 5.0f),
                                  OnCircle(c, s * 0.5f, a + 5.0f)};
      p.FillPolygon(ray, Color::FromHex(0xFFF0B0, 0.22f));
    }
    p.FillCircle(c, s * 0.22f, Color::FromHex(0xFFF3C4, 0.35f));
    p.FillCircle(c, s * 0.12f, Color::FromHex(0xFFFFFF, 0.35f));
    return engine::ProceduralArt::FromPainter(p, key);
  });
}

namespace {

// One coin seen from above at a slant: the rim below, the face on top.
void PaintCoin(Painter& p, Vector2 c, float r) {
  // The rim is the face's ellipse moved down by 0.16 r, so once the face covers it just a crescent
  // shows as the coin's thickness.
  p.FillEllipse({c.x, c.y + r * 0.16f}, {r, r * 0.55f}, Color::FromHex(0xB8731F));
  p.FillEllipse(c, {r, r * 0.55f}, Color::FromHex(0xFFD24A));
  p.FillEllipse({c.x, c.y}, {r * 0.72f, r * 0.38f}, Color::FromHex(0xF2B533));
  p.FillEllipse({c.x - r * 0.25f, c.y - r * 0.12f}, {r * 0.25f, r * 0.1f}, Color(1, 1, 1, 0.5f));
}

void PaintGem(Painter& p, Vector2 c, float s, Color body, Color top) {
  // The order matters: the crown picks its corners by index and leaves out the bottom tip, gem[3],
  // to cover just the part above the shoulders.
  std::vector<Vector2> gem = {{c.x - s * 0.22f, c.y - s * 0.32f},
                              {c.x + s * 0.22f, c.y - s * 0.32f},
                              {c.x + s * 0.44f, c.y - s * 0.1f},
                              {c.x, c.y + s * 0.42f},
                              {c.x - s * 0.44f, c.y - s * 0.1f}};
  p.FillPolygon(gem, body);
  std::vector<Vector2> crown = {gem[0], gem[1], gem[2], gem[4]};
  p.FillPolygon(crown, top);
  std::vector<Vector2> shine = {{c.x - s * 0.2f, c.y - s * 0.28f},
                                {c.x - s * 0.05f, c.y - s * 0.28f},
                                {c.x - s * 0.14f, c.y - s * 0.14f},
                                {c.x - s * 0.3f, c.y - s * 0.14f}};
  p.FillPolygon(shine, Color(1, 1, 1, 0.7f));
  // Stroked last so that no fill covers it. The minimum of 1 takes over when s, the scale of this
  // one gem, is below about 33.
  p.StrokePolygon(gem, std::max(1.0f, s * 0.03f), Color::FromHex(0x0E3F86));
}

}  // namespace

std::shared_ptr<engine::Sprite> CoinPile(int level, int size) {
  std::string key = fmt::format("screens:coinpile:{}:{}", level, size);
  return engine::ProceduralArt::Get(key, [&] {
    float s = static_cast<float>(size);
    Painter p(size, size);
    float r = s * 0.2f;
    // Stacks as (x offset, coins), back to front.
    std::vector<std::pair<float, int>> stacks;
    // Levels below 1 count as 1 and those above 3 as 3, so the list is never empty.
    if (level <= 1)
      stacks = {{0.0f, 3}};
    else if (level == 2)
      stacks = {{-0.18f, 3}, {0.18f, 5}};
    else
      stacks = {{-0.26f, 4}, {0.26f, 5}, {0.0f, 7}};
    for (const auto& [dx, coins] : stacks) {
      float x = s * (0.5f + dx);
      // In the pile of three the middle stack stands lower and so looks nearer. The exact float
      // test works because dx is the literal 0.0f; the size test keeps level 1's single stack,
      // which also has dx 0, at 0.78.
      float base = s * (dx == 0.0f && stacks.size() == 3 ? 0.84f : 0.78f);
      // Painted bottom up, so each coin covers the one under it. At size 256, r is 51.2 and the
      // coins rise by 18.4, which centres the top one of seven at y = 104.4.
      for (int i = 0; i < coins; ++i) PaintCoin(p, {x, base - i * r * 0.36f}, r);
    }
    PaintCoin(p, {s * 0.78f, s * 0.86f}, r * 0.8f);
    return engine::ProceduralArt::FromPainter(p, key);
  });
}

std::shared_ptr<engine::Sprite> JewelPile(int size) {
  std::string key = fmt::format("screens:jewelpile:{}", size);
  return engine::ProceduralArt::Get(key, [&] {
    float s = static_cast<float>(size);
    Painter p(size, size);
    PaintGem(p, {s * 0.3f, s * 0.62f}, s * 0.46f, Color::FromHex(0x1E6FD9),
             Color::FromHex(0x7CC4FA));
    PaintGem(p, {s * 0.72f, s * 0.64f}, s * 0.42f, Color::FromHex(0x8A3FD9),
             Color::FromHex(0xC89CFA));
    PaintGem(p, {s * 0.5f, s * 0.44f}, s * 0.56f, Color::FromHex(0x1E6FD9),
             Color::FromHex(0x7CC4FA));
    return engine::ProceduralArt::FromPainter(p, key);
  });
}

std::shared_ptr<engine::Sprite> VideoIcon(int size) {
  std::string key = fmt::format("screens:video:{}", size);
  return engine::ProceduralArt::Get(key, [&] {
    float s = static_cast<float>(size);
    Painter p(size, size);
    Rect screen(s * 0.06f, s * 0.18f, s * 0.88f, s * 0.64f);
    p.FillRoundedRect(screen, s * 0.14f, Color::white());
    // The triangle is centred by its centroid, not its box: (0.42 + 0.66 + 0.42) / 3 = 0.5.
    std::vector<Vector2> play = {
        {s * 0.42f, s * 0.33f}, {s * 0.66f, s * 0.5f}, {s * 0.42f, s * 0.67f}};
    p.FillPolygon(play, Color::FromHex(0x2F9A47));
    return engine::ProceduralArt::FromPainter(p, key);
  });
}

std::shared_ptr<engine::Sprite> Clock(int size) {
  std::string key = fmt::format("screens:clock:{}", size);
  return engine::ProceduralArt::Get(key, [&] {
    float s = static_cast<float>(size);
    Painter p(size, size);
    Vector2 c{s / 2, s / 2};
    p.FillCircle(c, s * 0.46f, Color::FromHex(0xF4F6FB));
    p.StrokeCircle(c, s * 0.46f, s * 0.07f, Color::FromHex(0xFFD36A));
    for (int i = 0; i < 12; ++i)
      p.FillCircle(OnCircle(c, s * 0.33f, i * 30.0f), s * 0.025f, Color::FromHex(0x56607E));
    // The short, thick hand points at -60 degrees, the ten on the dial, and the long one at 90,
    // the three.
    p.Line(c, OnCircle(c, s * 0.22f, -60.0f), s * 0.06f, Color::FromHex(0x1A2444));
    p.Line(c, OnCircle(c, s * 0.3f, 90.0f), s * 0.045f, Color::FromHex(0x1A2444));
    p.FillCircle(c, s * 0.05f, Color::FromHex(0xD9423A));
    return engine::ProceduralArt::FromPainter(p, key);
  });
}

std::shared_ptr<engine::Sprite> CardBack(int width, int height) {
  std::string key = fmt::format("screens:cardback:{}x{}", width, height);
  return engine::ProceduralArt::Get(key, [&] {
    float w = static_cast<float>(width), h = static_cast<float>(height);
    Painter p(width, height);
    Rect card(w * 0.04f, h * 0.03f, w * 0.92f, h * 0.94f);
    p.FillRoundedRect(card, w * 0.1f, Color::FromHex(0x3F7BE8));
    p.ShadeLinearGradient(card, Color(1, 1, 1, 0.25f), Color(0, 0, 0.2f, 0.35f));
    p.StrokeRoundedRect(card, w * 0.1f, w * 0.05f, Color::FromHex(0xFFD36A));
    Rect inner(w * 0.16f, h * 0.12f, w * 0.68f, h * 0.76f);
    p.StrokeRoundedRect(inner, w * 0.06f, w * 0.02f, Color(1, 1, 1, 0.45f));
    // Both radii come from w, so the star stays regular when the card's proportions change.
    p.FillStar({w / 2, h * 0.52f}, w * 0.26f, w * 0.11f, 5, Color::FromHex(0xFFD867));
    return engine::ProceduralArt::FromPainter(p, key);
  });
}

}  // namespace screens::art
