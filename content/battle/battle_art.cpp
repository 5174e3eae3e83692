/*
 * Paints the battlefield's ground tile and sky backdrop in code. Each picture is a function handed
 * to ProceduralArt::Get under its own key; it sizes a Painter from the world size, draws from back
 * to front so that later shapes cover earlier ones, and passes the result through Finish. Fixed
 * random seeds put tufts, clouds and trees in the same places on every painting.
 */
#include "content/battle/battle_art.h"

#include <cmath>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/painter.h"
#include "engine/render/procedural_art.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace {

using engine::Color;
using engine::Painter;
using engine::Rect;
using engine::Vector2;

constexpr float kPixelsPerUnit = 80.0f;

std::shared_ptr<engine::Sprite> Finish(Painter& p, const char* name) {
  auto tex = p.texture();
  tex->SetName(name);
  auto s = engine::Sprite::Create(tex, kPixelsPerUnit);
  s->SetName(name);
  return s;
}

}  // namespace

std::shared_ptr<engine::Sprite> BattleArt::GroundTile() {
  return engine::ProceduralArt::Get("battle:ground", [] {
    const int w = static_cast<int>(TILE_WIDTH * kPixelsPerUnit);
    const int h = static_cast<int>(TILE_HEIGHT * kPixelsPerUnit);
    Painter p(w, h, Color::FromHex(0x5E9E3F));
    // Bands of grass, lighter toward the far edge; bands join at the tile edges.
    p.FillLinearGradient(Rect(0, 0, static_cast<float>(w), static_cast<float>(h)),
                         Color::FromHex(0x74B04C), Color::FromHex(0x4F8A35));
    for (int i = 0; i < 6; ++i) {
      float y = static_cast<float>(h) * (0.08f + 0.16f * static_cast<float>(i));
      p.FillRect(Rect(0, y, static_cast<float>(w), static_cast<float>(h) * 0.05f), Color(1, 1, 1, 0.04f));
    }
    // The trodden battlefield: a wide sandy band where the rows of units stand.
    float top = static_cast<float>(h) * 0.18f;
    float bottom = static_cast<float>(h) * 0.8f;
    // Partly transparent, so the grass bands still show through the sand.
    p.FillLinearGradient(Rect(0, top, static_cast<float>(w), bottom - top), Color(0.80f, 0.68f, 0.45f, 0.55f),
                         Color(0.72f, 0.58f, 0.38f, 0.65f));
    p.FillRect(Rect(0, top - 6, static_cast<float>(w), 6), Color(0.35f, 0.55f, 0.22f, 0.6f));
    p.FillRect(Rect(0, bottom, static_cast<float>(w), 6), Color(0.35f, 0.55f, 0.22f, 0.6f));
    // Scattered tufts, stones and flowers, kept away from the joining edges.
    engine::RandomState rnd(7);
    // The draws come from one sequence, so adding or removing a call to rnd moves everything
    // scattered after it.
    for (int i = 0; i < 140; ++i) {
      // 40 pixels exceed the reach of a stone (7 x 1.4, about 10) or a tuft, so nothing is cut at
      // the sides, where tiles join.
      float x = rnd.Range(40.0f, static_cast<float>(w) - 40.0f);
      float y = rnd.Range(10.0f, static_cast<float>(h) - 10.0f);
      bool onField = y > top && y < bottom;
      int kind = rnd.Range(0, 10);
      if (kind < 5) {
        Color c = onField ? Color(0.55f, 0.45f, 0.3f, 0.5f) : Color(0.25f, 0.5f, 0.18f, 0.8f);
        for (int k = -1; k <= 1; ++k)
          p.Line({x + 4.0f * static_cast<float>(k), y}, {x + 7.0f * static_cast<float>(k), y - 12.0f}, 2.0f, c);
      } else if (kind < 8) {
        float r = rnd.Range(3.0f, 7.0f);
        p.FillEllipse({x, y}, {r * 1.4f, r}, Color::FromHex(0x8E8A80, 0.9f));
        p.FillEllipse({x - r * 0.3f, y - r * 0.3f}, {r * 0.6f, r * 0.4f}, Color::FromHex(0xB5B1A6, 0.9f));
      } else if (!onField) {
        // Flowers grow only in the grass; the same draw on the sand leaves the spot empty.
        Color petal = kind == 8 ? Color::FromHex(0xF2E56B) : Color::FromHex(0xF0F0F0);
        p.FillCircle({x, y}, 3.0f, petal);
        p.FillCircle({x, y}, 1.2f, Color::FromHex(0xE08A2E));
      }
    }
    return Finish(p, "battle:ground");
  });
}

std::shared_ptr<engine::Sprite> BattleArt::Sky() {
  return engine::ProceduralArt::Get("battle:sky", [] {
    const int w = static_cast<int>(SKY_WIDTH * kPixelsPerUnit);
    const int h = static_cast<int>(SKY_HEIGHT * kPixelsPerUnit);
    Painter p(w, h, Color::FromHex(0x8FC8F0));
    float fw = static_cast<float>(w);
    float fh = static_cast<float>(h);
    p.FillLinearGradient(Rect(0, 0, fw, fh), Color::FromHex(0x5FA8E8), Color::FromHex(0xCDE9F7));
    p.FillCircle({fw * 0.82f, fh * 0.22f}, 34.0f, Color::FromHex(0xFFF4C2));
    // Drawn over the disc, the wider translucent circle adds a 12 pixel glow around it.
    p.FillCircle({fw * 0.82f, fh * 0.22f}, 46.0f, Color(1.0f, 0.96f, 0.76f, 0.25f));
    engine::RandomState rnd(11);
    for (int i = 0; i < 6; ++i) {
      float x = rnd.Range(0.05f, 0.95f) * fw;
      float y = rnd.Range(0.1f, 0.4f) * fh;
      for (int k = 0; k < 4; ++k)
        p.FillEllipse({x + static_cast<float>(k) * 26.0f - 40.0f, y + (k % 2 ? -8.0f : 4.0f)}, {34.0f, 16.0f},
                      Color(1, 1, 1, 0.85f));
    }
    // Two ranges of hills and a treeline along the horizon.
    std::vector<Vector2> far;
    // The outline goes from the lower left corner along 25 ridge points to the lower right, so the
    // fill reaches the bottom edge. The ridge stays between 0.47 and 0.63 of the height.
    far.push_back({0, fh});
    for (int i = 0; i <= 24; ++i) {
      float x = fw * static_cast<float>(i) / 24.0f;
      far.push_back({x, fh * (0.55f + 0.08f * std::sin(static_cast<float>(i) * 1.3f))});
    }
    far.push_back({fw, fh});
    p.FillPolygon(far, Color::FromHex(0x8DB6A0));
    std::vector<Vector2> near;
    near.push_back({0, fh});
    for (int i = 0; i <= 30; ++i) {
      float x = fw * static_cast<float>(i) / 30.0f;
      near.push_back({x, fh * (0.72f + 0.05f * std::sin(static_cast<float>(i) * 0.9f + 1.0f))});
    }
    near.push_back({fw, fh});
    p.FillPolygon(near, Color::FromHex(0x5C9467));
    for (int i = 0; i < 60; ++i) {
      // One tree per slot of 20 pixels, moved by up to 0.6 of a slot, so the trees spread over the
      // whole width without looking like a grid.
      float x = fw * (static_cast<float>(i) + rnd.Range(0.0f, 0.6f)) / 60.0f;
      float r = rnd.Range(10.0f, 18.0f);
      p.FillCircle({x, fh * 0.86f}, r, Color::FromHex(0x3F7A45));
      p.FillCircle({x - r * 0.3f, fh * 0.86f - r * 0.4f}, r * 0.6f, Color::FromHex(0x4F8F52));
    }
    // Comes last to cover the feet of the larger crowns: a radius of 18 reaches about 238 pixels
    // down, and the strip starts at 230.
    p.FillRect(Rect(0, fh * 0.9f, fw, fh * 0.1f), Color::FromHex(0x4F8A35));
    return Finish(p, "battle:sky");
  });
}
