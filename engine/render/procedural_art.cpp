/*
 * Paints panels, shadows and icons in code and hands them out as shared sprites. A shape method
 * writes its parameters into a text key and gives Get a builder; on a miss the builder paints,
 * Finish wraps the texture in a sprite, and Get stores it, so the same key then yields the same
 * object until Clear. The builders capture locals by reference, which holds because Get runs them
 * before returning. Icons are laid out in fractions of their size with y pointing down, and later
 * strokes cover earlier ones.
 */
#include "engine/render/procedural_art.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <vector>

#include "engine/render/painter.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"

namespace engine {
namespace {
// The transparent comparator lets a string_view be looked up without building a string.
std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> c;
  return c;
}

// Colours enter the keys as 8-bit channels, so two that differ by less than that resolution share
// one sprite.
std::string Hex(Color c) { return fmt::format("{:02x}{:02x}{:02x}{:02x}", c.R8(), c.G8(), c.B8(), c.A8()); }

// Scales towards black and keeps alpha: 0.5 with k = 0.6 becomes 0.3.
Color Darker(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Moves towards white by the fraction k: 0.4 with k = 0.5 becomes 0.7.
Color Lighter(Color c, float k) {
  return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

// The sprite takes the texture's name.
std::shared_ptr<Sprite> Finish(Painter& p, std::string_view key, SpriteBorder border = {}) {
  // Fetched after the painting is done, since texture() applies the pixels as they stand at the
  // call.
  auto tex = p.texture();
  tex->SetName(std::string(key));
  return Sprite::Create(tex, 100.0f, border);
}

// A rounded panel shaded from `top` to `bottom`, as a nine-slice sprite whose side borders
// keep the corners. A gradient panel is built at least `minHeight` tall and its top and bottom
// borders meet in the middle, so the gradient stretches with the panel; a flat one (minHeight
// 0) is square with equal borders.
std::shared_ptr<Sprite> Panel(std::string_view key, int radius, Color top, Color bottom,
                              Color outline, int outlineWidth, int minHeight) {
  radius = std::max(0, radius);
  outlineWidth = std::max(0, outlineWidth);
  // The border must hold the whole corner and the outline, plus two pixels of margin. Radius 8 and
  // outline 2 give edge 10 and a width of 24, leaving 4 pixels in the middle to stretch.
  int edge = std::max(radius, outlineWidth) + 2;
  int w = edge * 2 + 4, h = std::max(minHeight, w);
  Painter p(w, h);
  Rect r(0, 0, static_cast<float>(w), static_cast<float>(h));
  // White only sets the shape and its soft edge; the opaque gradient on the next line replaces the
  // colour completely.
  p.FillRoundedRect(r, static_cast<float>(radius), Color::white());
  p.ShadeLinearGradient(r, top.WithAlpha(1), bottom.WithAlpha(1));
  // Shading keeps the shape's alpha; apply the fill's own alpha afterwards.
  if (top.a < 1.0f || bottom.a < 1.0f) {
    auto tex = p.texture();
    for (auto& px : tex->mutablePixels()) {
      Color c = Texture::Unpack(px);
      // One alpha for the whole panel, the mean of the two: 1.0 and 0.5 give 0.75. The outline is
      // stroked after this step so that it keeps its own alpha.
      c.a *= (top.a + bottom.a) * 0.5f;
      px = Texture::Pack(c);
    }
  }
  if (outlineWidth > 0 && outline.a > 0)
    p.StrokeRoundedRect(r, static_cast<float>(radius), static_cast<float>(outlineWidth), outline);
  float b = static_cast<float>(edge);
  // At height 64 this is 31, which leaves a two-pixel strip between the top and bottom borders.
  float bv = minHeight > 0 ? h * 0.5f - 1 : b;
  return Finish(p, key, SpriteBorder{b, bv, b, bv});
}
}  // namespace

// Returns the stored sprite without calling the builder, so a key must contain every parameter
// that changes the picture. A null result is not stored, and the next request tries again.
std::shared_ptr<Sprite> ProceduralArt::Get(std::string_view key,
                                           const std::function<std::shared_ptr<Sprite>()>& build) {
  auto& c = Cache();
  if (auto it = c.find(key); it != c.end()) return it->second;
  if (!build) return nullptr;
  auto s = build();
  if (s) c.emplace(std::string(key), s);
  return s;
}

// Looks only; a key that has not been built gives null.
std::shared_ptr<Sprite> ProceduralArt::Find(std::string_view key) {
  auto& c = Cache();
  auto it = c.find(key);
  return it == c.end() ? nullptr : it->second;
}

// Drops the cache's references only. Sprites still held elsewhere live on, and the next request
// for their key builds a separate one.
void ProceduralArt::Clear() { Cache().clear(); }

// The key only names the texture here; nothing enters the cache unless this is called from a
// builder given to Get.
std::shared_ptr<Sprite> ProceduralArt::FromPainter(Painter& p, std::string_view key) {
  return Finish(p, key);
}

std::shared_ptr<Sprite> ProceduralArt::White() {
  return Get("white", [] {
    Painter p(4, 4, Color::white());
    return Finish(p, "white");
  });
}

std::shared_ptr<Sprite> ProceduralArt::RoundedPanel(int radius, Color fill, Color outline,
                                                    int outlineWidth) {
  std::string key = fmt::format("panel:{}:{}:{}:{}", radius, Hex(fill), Hex(outline), outlineWidth);
  // Equal top and bottom colours make the panel flat, and minHeight 0 keeps it square.
  return Get(key, [&] { return Panel(key, radius, fill, fill, outline, outlineWidth, 0); });
}

std::shared_ptr<Sprite> ProceduralArt::GradientPanel(int radius, Color top, Color bottom,
                                                     Color outline, int outlineWidth) {
  // The prefix differs from the flat panel's because the size and borders differ even when both
  // colours are equal.
  std::string key = fmt::format("gpanel:{}:{}:{}:{}:{}", radius, Hex(top), Hex(bottom),
                                Hex(outline), outlineWidth);
  // The gradient needs height to show: build it taller than a plain panel.
  return Get(key, [&] { return Panel(key, radius, top, bottom, outline, outlineWidth, 64); });
}

std::shared_ptr<Sprite> ProceduralArt::Circle(int diameter, Color fill, Color outline,
                                              int outlineWidth) {
  std::string key = fmt::format("circle:{}:{}:{}:{}", diameter, Hex(fill), Hex(outline), outlineWidth);
  return Get(key, [&] {
    int d = std::max(2, diameter);
    Painter p(d, d);
    float r = d * 0.5f;
    // Half a pixel short of the border, so the smoothed edge fits: with diameter 32 the radius is
    // 15.5 and coverage runs out at 16.
    p.FillCircle({r, r}, r - 0.5f, fill);
    if (outlineWidth > 0 && outline.a > 0)
      p.StrokeCircle({r, r}, r - 0.5f, static_cast<float>(outlineWidth), outline);
    return Finish(p, key);
  });
}

std::shared_ptr<Sprite> ProceduralArt::Shadow(int width, int height, float alpha) {
  // Alpha is rounded to three decimals in the key, so values closer than that share a shadow.
  std::string key = fmt::format("shadow:{}x{}:{:.3f}", width, height, alpha);
  return Get(key, [&] {
    int w = std::max(4, width), h = std::max(4, height);
    Painter p(w, h);
    // Pixels are written straight into the painter's own texture; Finish fetches it again, which
    // applies them.
    auto tex = p.texture();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float dx = (x + 0.5f - w * 0.5f) / (w * 0.5f), dy = (y + 0.5f - h * 0.5f) / (h * 0.5f);
        float d = std::sqrt(dx * dx + dy * dy);
        // Offsets are scaled so that d is 1 on the ellipse's edge. The alpha falls with the square
        // of d: half way out it is still 0.75 of the full value, and it reaches 0 at the edge
        // without a step.
        float a = d >= 1.0f ? 0.0f : alpha * (1.0f - d * d);
        tex->SetPixel(x, y, Color(0, 0, 0, a));
      }
    return Finish(p, key);
  });
}

std::shared_ptr<Sprite> ProceduralArt::Coin(int size) {
  std::string key = fmt::format("icon:coin:{}", size);
  return Get(key, [&] {
    // Small requests are drawn at 8 pixels, while the key keeps the size asked for. The other
    // square icons do the same.
    float s = static_cast<float>(std::max(8, size));
    Painter p(static_cast<int>(s), static_cast<int>(s));
    Vector2 c{s / 2, s / 2};
    p.FillCircle(c, s * 0.47f, Color::FromHex(0xB7791F));
    // The face sits slightly above the rim's centre, so the rim shows about 0.06 of the size at
    // the bottom and 0.02 at the top, which reads as thickness.
    p.FillCircle({c.x, c.y - s * 0.02f}, s * 0.43f, Color::FromHex(0xF6C343));
    p.StrokeCircle(c, s * 0.34f, std::max(1.0f, s * 0.04f), Color::FromHex(0xD69E2E));
    p.FillRoundedRect(Rect(c.x - s * 0.06f, c.y - s * 0.2f, s * 0.12f, s * 0.4f), s * 0.05f,
                      Color::FromHex(0xB7791F));
    p.FillEllipse({c.x - s * 0.15f, c.y - s * 0.2f}, {s * 0.12f, s * 0.07f}, Color(1, 1, 1, 0.55f));
    return Finish(p, key);
  });
}

std::shared_ptr<Sprite> ProceduralArt::Jewel(int size) {
  std::string key = fmt::format("icon:jewel:{}", size);
  return Get(key, [&] {
    float s = static_cast<float>(std::max(8, size));
    Painter p(static_cast<int>(s), static_cast<int>(s));
    // The full outline is filled first; the crown, facet and shine are laid over it, and the
    // outline is stroked last so that it covers their edges.
    std::vector<Vector2> gem = {{s * 0.28f, s * 0.18f}, {s * 0.72f, s * 0.18f}, {s * 0.94f, s * 0.4f},
                                {s * 0.5f, s * 0.92f},  {s * 0.06f, s * 0.4f}};
    p.FillPolygon(gem, Color::FromHex(0x1E6FD9));
    std::vector<Vector2> crown = {{s * 0.28f, s * 0.18f}, {s * 0.72f, s * 0.18f}, {s * 0.94f, s * 0.4f},
                                  {s * 0.06f, s * 0.4f}};
    p.FillPolygon(crown, Color::FromHex(0x7CC4FA));
    std::vector<Vector2> facet = {{s * 0.32f, s * 0.4f}, {s * 0.68f, s * 0.4f}, {s * 0.5f, s * 0.92f}};
    p.FillPolygon(facet, Color::FromHex(0x3C8CE7));
    std::vector<Vector2> shine = {{s * 0.3f, s * 0.22f}, {s * 0.45f, s * 0.22f}, {s * 0.36f, s * 0.36f},
                                  {s * 0.18f, s * 0.36f}};
    p.FillPolygon(shine, Color(1, 1, 1, 0.7f));
    p.StrokePolygon(gem, std::max(1.0f, s * 0.03f), Color::FromHex(0x0E3F86));
    return Finish(p, key);
  });
}

std::shared_ptr<Sprite> ProceduralArt::Star(int size, Color fill) {
  std::string key = fmt::format("icon:star:{}:{}", size, Hex(fill));
  return Get(key, [&] {
    float s = static_cast<float>(std::max(8, size));
    Painter p(static_cast<int>(s), static_cast<int>(s));
    // The centre is a little below the middle because a five-pointed star reaches less far down
    // than up: the top tip is at 0.05 of the size and the lower tips near 0.92.
    Vector2 c{s / 2, s * 0.53f};
    // A larger dark star under the fill leaves a border, and a small light one on top, shifted up
    // and left, is the highlight.
    p.FillStar(c, s * 0.48f, s * 0.22f, 5, Darker(fill, 0.6f));
    p.FillStar(c, s * 0.41f, s * 0.18f, 5, fill);
    p.FillStar({c.x - s * 0.03f, c.y - s * 0.04f}, s * 0.18f, s * 0.08f, 5, Lighter(fill, 0.5f));
    return Finish(p, key);
  });
}

std::shared_ptr<Sprite> ProceduralArt::Chest(int size, Color body) {
  std::string key = fmt::format("icon:chest:{}:{}", size, Hex(body));
  return Get(key, [&] {
    float s = static_cast<float>(std::max(8, size));
    Painter p(static_cast<int>(s), static_cast<int>(s));
    Color gold = Color::FromHex(0xF2C14E), dark = Darker(body, 0.6f);
    p.FillRoundedRect(Rect(s * 0.08f, s * 0.42f, s * 0.84f, s * 0.46f), s * 0.05f, body);
    // The lid ends at 0.46, overlapping the body that starts at 0.42; the dark band drawn next,
    // from 0.40 to 0.46, hides the seam.
    p.FillRoundedRect(Rect(s * 0.08f, s * 0.16f, s * 0.84f, s * 0.3f), s * 0.14f, Lighter(body, 0.15f));
    p.FillRect(Rect(s * 0.08f, s * 0.4f, s * 0.84f, s * 0.06f), dark);
    // The straps run from 0.16 to 0.88, the full height of lid and body, so they must come after
    // both.
    p.FillRect(Rect(s * 0.2f, s * 0.16f, s * 0.08f, s * 0.72f), gold);
    p.FillRect(Rect(s * 0.72f, s * 0.16f, s * 0.08f, s * 0.72f), gold);
    p.FillRoundedRect(Rect(s * 0.42f, s * 0.36f, s * 0.16f, s * 0.2f), s * 0.03f, gold);
    p.FillCircle({s * 0.5f, s * 0.45f}, s * 0.03f, dark);
    p.StrokeRoundedRect(Rect(s * 0.08f, s * 0.16f, s * 0.84f, s * 0.72f), s * 0.06f,
                        std::max(1.0f, s * 0.03f), Darker(body, 0.45f));
    return Finish(p, key);
  });
}

std::shared_ptr<Sprite> ProceduralArt::Crown(int size) {
  std::string key = fmt::format("icon:crown:{}", size);
  return Get(key, [&] {
    float s = static_cast<float>(std::max(8, size));
    Painter p(static_cast<int>(s), static_cast<int>(s));
    std::vector<Vector2> c = {{s * 0.1f, s * 0.75f}, {s * 0.1f, s * 0.3f}, {s * 0.32f, s * 0.5f},
                              {s * 0.5f, s * 0.2f},  {s * 0.68f, s * 0.5f}, {s * 0.9f, s * 0.3f},
                              {s * 0.9f, s * 0.75f}};
    p.FillPolygon(c, Color::FromHex(0xF6C343));
    p.FillRect(Rect(s * 0.1f, s * 0.72f, s * 0.8f, s * 0.1f), Color::FromHex(0xD69E2E));
    // One dot per tip; the middle tip is higher, at 0.2 rather than 0.3. The exact comparison
    // works because x takes the same literal.
    for (float x : {0.1f, 0.5f, 0.9f}) p.FillCircle({s * x, s * (x == 0.5f ? 0.2f : 0.3f)}, s * 0.06f, Color::FromHex(0xE53E3E));
    p.StrokePolygon(c, std::max(1.0f, s * 0.03f), Color::FromHex(0x975A16));
    return Finish(p, key);
  });
}

std::shared_ptr<Sprite> ProceduralArt::Trophy(int size) {
  std::string key = fmt::format("icon:trophy:{}", size);
  return Get(key, [&] {
    float s = static_cast<float>(std::max(8, size));
    Painter p(static_cast<int>(s), static_cast<int>(s));
    Color g = Color::FromHex(0xF6C343), d = Color::FromHex(0xB7791F);
    // The handles are whole rings drawn first; the cup then covers their inner parts.
    p.StrokeCircle({s * 0.22f, s * 0.35f}, s * 0.13f, s * 0.05f, d);
    p.StrokeCircle({s * 0.78f, s * 0.35f}, s * 0.13f, s * 0.05f, d);
    std::vector<Vector2> cup = {{s * 0.22f, s * 0.15f}, {s * 0.78f, s * 0.15f}, {s * 0.7f, s * 0.5f},
                                {s * 0.55f, s * 0.62f}, {s * 0.45f, s * 0.62f}, {s * 0.3f, s * 0.5f}};
    p.FillPolygon(cup, g);
    // The stem starts at 0.60, just inside the cup, and ends at 0.75, just inside the base, so no
    // gap shows at either joint.
    p.FillRect(Rect(s * 0.45f, s * 0.6f, s * 0.1f, s * 0.15f), d);
    p.FillRoundedRect(Rect(s * 0.3f, s * 0.74f, s * 0.4f, s * 0.12f), s * 0.03f, d);
    return Finish(p, key);
  });
}

std::shared_ptr<Sprite> ProceduralArt::Lock(int size) {
  std::string key = fmt::format("icon:lock:{}", size);
  return Get(key, [&] {
    float s = static_cast<float>(std::max(8, size));
    Painter p(static_cast<int>(s), static_cast<int>(s));
    // A full ring reaching down to 0.60; the body, from 0.42, covers its lower part and leaves an
    // arch.
    p.StrokeCircle({s * 0.5f, s * 0.38f}, s * 0.22f, s * 0.08f, Color::FromHex(0x9AA5B1));
    p.FillRoundedRect(Rect(s * 0.18f, s * 0.42f, s * 0.64f, s * 0.48f), s * 0.08f, Color::FromHex(0xCBD2D9));
    p.FillCircle({s * 0.5f, s * 0.6f}, s * 0.07f, Color::FromHex(0x52606D));
    p.FillRect(Rect(s * 0.47f, s * 0.6f, s * 0.06f, s * 0.16f), Color::FromHex(0x52606D));
    return Finish(p, key);
  });
}

std::shared_ptr<Sprite> ProceduralArt::Heart(int size) {
  std::string key = fmt::format("icon:heart:{}", size);
  return Get(key, [&] {
    float s = static_cast<float>(std::max(8, size));
    Painter p(static_cast<int>(s), static_cast<int>(s));
    Color red = Color::FromHex(0xE53E3E);
    // Two circles make the lobes, and the triangle starting at 0.42 overlaps them and closes the
    // shape down to the point.
    p.FillCircle({s * 0.32f, s * 0.36f}, s * 0.2f, red);
    p.FillCircle({s * 0.68f, s * 0.36f}, s * 0.2f, red);
    std::vector<Vector2> tip = {{s * 0.13f, s * 0.42f}, {s * 0.87f, s * 0.42f}, {s * 0.5f, s * 0.88f}};
    p.FillPolygon(tip, red);
    p.FillEllipse({s * 0.3f, s * 0.3f}, {s * 0.07f, s * 0.05f}, Color(1, 1, 1, 0.6f));
    return Finish(p, key);
  });
}

std::shared_ptr<Sprite> ProceduralArt::Arrow(int length, Color fill) {
  std::string key = fmt::format("icon:arrow:{}:{}", length, Hex(fill));
  return Get(key, [&] {
    float l = static_cast<float>(std::max(16, length));
    // Height follows length but stays at 6 or more: length 100 gives 18, while length 20 would
    // give 3.6 and is raised to 6.
    float h = std::max(6.0f, l * 0.18f);
    Painter p(static_cast<int>(l), static_cast<int>(h));
    // The shaft runs from 0.12 to 0.82 of the length, so the head from 0.78 and the tail up to
    // 0.16 overlap its ends.
    p.FillRect(Rect(l * 0.12f, h * 0.42f, l * 0.7f, h * 0.16f), fill);
    std::vector<Vector2> head = {{l * 0.78f, 0}, {l, h * 0.5f}, {l * 0.78f, h}};
    p.FillPolygon(head, Color::FromHex(0x9AA5B1));
    std::vector<Vector2> fl = {{0, 0}, {l * 0.16f, h * 0.4f}, {l * 0.16f, h * 0.6f}, {0, h}};
    p.FillPolygon(fl, Color::FromHex(0xE2E8F0));
    return Finish(p, key);
  });
}

}  // namespace engine
