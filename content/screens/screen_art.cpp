#include "content/screens/screen_art.h"

#include <fmt/format.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/painter.h"
#include "engine/render/procedural_art.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace screens::art {

namespace {

using engine::Color;
using engine::Painter;
using engine::Rect;
using engine::Vector2;

std::shared_ptr<engine::Sprite> Finish(Painter& p, const std::string& key) {
  auto tex = p.texture();
  tex->SetName(key);
  return engine::Sprite::Create(tex, 100.0f);
}

Vector2 OnCircle(Vector2 centre, float radius, float degrees) {
  float a = degrees * std::numbers::pi_v<float> / 180.0f;
  return {centre.x + radius * std::sin(a), centre.y - radius * std::cos(a)};
}

}  // namespace

std::shared_ptr<engine::Sprite> CloseButton(int size) {
  std::string key = fmt::format("screens:close:{}", size);
  return engine::ProceduralArt::Get(key, [&] {
    float s = static_cast<float>(size);
    Painter p(size, size);
    Vector2 c{s / 2, s / 2};
    p.FillCircle({c.x, c.y + s * 0.04f}, s * 0.46f, Color(0, 0, 0, 0.35f));
    p.FillCircle(c, s * 0.45f, Color::FromHex(0xFFF2D6));
    p.FillCircle(c, s * 0.39f, Color::FromHex(0xD9423A));
    p.ShadeLinearGradient(Rect(0, 0, s, s), Color(1, 1, 1, 0.25f), Color(0, 0, 0, 0.18f));
    float arm = s * 0.17f, w = s * 0.09f;
    p.Line({c.x - arm, c.y - arm}, {c.x + arm, c.y + arm}, w, Color::white());
    p.Line({c.x - arm, c.y + arm}, {c.x + arm, c.y - arm}, w, Color::white());
    return Finish(p, key);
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
    return Finish(p, key);
  });
}

std::shared_ptr<engine::Sprite> Ribbon(int width, int height) {
  std::string key = fmt::format("screens:ribbon:{}x{}", width, height);
  return engine::ProceduralArt::Get(key, [&] {
    float w = static_cast<float>(width), h = static_cast<float>(height);
    Painter p(width, height);
    float tail = w * 0.12f, fold = h * 0.16f;
    Color back = Color::FromHex(0xB26A1C);
    // The folded tails behind the band, with a notch in each end.
    std::vector<Vector2> left = {{0, fold * 2},
                                 {tail * 1.4f, fold * 2},
                                 {tail * 1.4f, h},
                                 {0, h},
                                 {tail * 0.45f, (fold * 2 + h) / 2}};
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
    return Finish(p, key);
  });
}

std::shared_ptr<engine::Sprite> Spinner(int size) {
  std::string key = fmt::format("screens:spinner:{}", size);
  return engine::ProceduralArt::Get(key, [&] {
    float s = static_cast<float>(size);
    Painter p(size, size);
    Vector2 c{s / 2, s / 2};
    for (int i = 0; i < 12; ++i) {
      float t = static_cast<float>(i) / 11.0f;
      Color dot = Color::FromHex(0xFFD867, 0.15f + 0.85f * t);
      p.FillCircle(OnCircle(c, s * 0.36f, i * 30.0f), s * (0.045f + 0.03f * t), dot);
    }
    return Finish(p, key);
  });
}

std::shared_ptr<engine::Sprite> Rays(int size) {
  std::string key = fmt::format("screens:rays:{}", size);
  return engine::ProceduralArt::Get(key, [&] {
    float s = static_cast<float>(size);
    Painter p(size, size);
    Vector2 c{s / 2, s / 2};
    for (int i = 0; i < 16; ++i) {
      float a = i * 22.5f;
      std::vector<Vector2> ray = {c, OnCircle(c, s * 0.5f, a - 5.0f),
                                  OnCircle(c, s * 0.5f, a + 5.0f)};
      p.FillPolygon(ray, Color::FromHex(0xFFF0B0, 0.22f));
    }
    p.FillCircle(c, s * 0.22f, Color::FromHex(0xFFF3C4, 0.35f));
    p.FillCircle(c, s * 0.12f, Color::FromHex(0xFFFFFF, 0.35f));
    return Finish(p, key);
  });
}

}  // namespace screens::art
