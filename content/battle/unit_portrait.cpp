/*
 * Turns a unit type's battle mesh into a picture on the CPU. The figure is posed, measured and
 * scaled onto a square canvas three times the asked size in each direction, its triangles are
 * blended there in mesh order, and the result is averaged down into a texture. Callers reach the
 * painting through UnitPortrait, whose cache key joins type and size. The profile list and the
 * pooled screen figure both take their sprites from it.
 */
#include "content/battle/unit_portrait.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/battle/unit_config.h"
#include "content/battle/unit_figure_renderer.h"
#include "engine/core/construction_scope.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/procedural_art.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/app/res_manager.h"
#include "game/battle/pool_object.h"

namespace {

using engine::Color;
using engine::Vector2;

// Coverage is found on a finer grid and averaged down, so shapes that share an edge join
// without a seam and outer edges come out smooth.
constexpr int kSuper = 3;

// Starts fully transparent, with row 0 at the top. Blend does no bounds check, so its caller has
// to clip first.
struct Canvas {
  int w, h;
  std::vector<Color> px;  // premultiplied
  Canvas(int width, int height)
      : w(width), h(height), px(static_cast<size_t>(width) * height, Color::clear()) {}
  void Blend(int x, int y, Color c) {
    // The incoming colour has straight alpha and is multiplied here, while the stored one already
    // is. Half-transparent white over an empty pixel stores 0.5 in all four channels; a second
    // coat makes 0.75.
    Color& d = px[static_cast<size_t>(y) * w + x];
    float k = 1.0f - c.a;
    d = {c.r * c.a + d.r * k, c.g * c.a + d.g * k, c.b * c.a + d.b * k, c.a + d.a * k};
  }
};

// Twice the signed area of the triangle a, b, p: the sign tells which side of the line a–b the
// point lies on.
float Edge(Vector2 a, Vector2 b, Vector2 p) {
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

void FillTriangle(Canvas& cv, Vector2 a, Vector2 b, Vector2 c, Color ca, Color cb, Color cc) {
  float area = Edge(a, b, c);
  // A triangle collapsed to a line covers nothing, and its area is the divisor below.
  if (std::fabs(area) < 1e-6f) return;
  // The triangle's bounding box, cut to the canvas. This keeps the indices given to Blend valid
  // when a long weapon runs out of the picture.
  int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
  int x1 = std::min(cv.w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
  int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
  int y1 = std::min(cv.h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      // Dividing by the signed area makes the weights positive inside for either winding, so a
      // triangle's vertex order doesn't matter. They sum to 1 and also mix the corner colours.
      float w0 = Edge(b, c, p) / area, w1 = Edge(c, a, p) / area, w2 = Edge(a, b, p) / area;
      if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
      cv.Blend(x, y,
               {ca.r * w0 + cb.r * w1 + cc.r * w2, ca.g * w0 + cb.g * w1 + cc.g * w2,
                ca.b * w0 + cb.b * w1 + cc.b * w2, ca.a * w0 + cb.a * w1 + cc.a * w2});
    }
}

// Answers null when the figure has no vertices; past that check the bounds below hold real values.
std::shared_ptr<engine::Sprite> Paint(eUnitType type, int size) {
  const UnitTypeConfig& cfg = UnitConfigFor(type);
  engine::MeshBuilder mb;
  DrawFigure(mb, type, eUnitTeamType::Ally,
             PoseFor(type, FigurePose::Kind::Idle, 0.0f, 1.0f, cfg.attackHitTime));
  engine::Mesh mesh;
  mb.WriteTo(mesh);
  if (mesh.vertices.empty()) return nullptr;
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const engine::Vector3& v : mesh.vertices) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
  }
  // The figure stands on the lower edge and fills the height, centred on its body; a long
  // spear or bow may run out of the picture. A mount wider than tall is fitted by its width.
  int n = size * kSuper;
  // For size 256 the canvas is 768 wide, the margin 38.4 and the room 691.2. The width decides the
  // scale only once the figure is more than 1.35 times as wide as it is tall.
  float margin = 0.05f * static_cast<float>(n);
  float room = static_cast<float>(n) - 2.0f * margin;
  float scale = std::min(room / (maxY - minY), 1.35f * room / (maxX - minX));
  // Each side counts only up to half the figure's height from x = 0, so a spear can't drag the
  // body off centre. With height 2 and x from −0.5 to 3, the right side counts as 1 and x = 0.25
  // lands in the middle.
  float offX =
      static_cast<float>(n) * 0.5f -
      (std::max(minX, -0.5f * (maxY - minY)) + std::min(maxX, 0.5f * (maxY - minY))) * 0.5f * scale;
  float offY = margin - minY * scale;
  auto toPixel = [&](const engine::Vector3& v) {
    // Texture rows run from the top.
    return Vector2{v.x * scale + offX, static_cast<float>(n) - (v.y * scale + offY)};
  };
  Canvas cv(n, n);
  // Mesh order is depth order here: later triangles cover earlier ones.
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    auto at = [&](size_t k) { return static_cast<size_t>(mesh.triangles[i + k]); };
    auto col = [&](size_t k) {
      return at(k) < mesh.colors.size() ? mesh.colors[at(k)] : Color::white();
    };
    FillTriangle(cv, toPixel(mesh.vertices[at(0)]), toPixel(mesh.vertices[at(1)]),
                 toPixel(mesh.vertices[at(2)]), col(0), col(1), col(2));
  }
  auto tex = engine::Texture::Create(size, size);
  constexpr float kInv = 1.0f / (kSuper * kSuper);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Color sum = Color::clear();
      for (int sy = 0; sy < kSuper; ++sy)
        for (int sx = 0; sx < kSuper; ++sx) {
          const Color& c = cv.px[static_cast<size_t>(y * kSuper + sy) * n + x * kSuper + sx];
          sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, sum.a + c.a};
        }
      // Averaging premultiplied colours keeps empty samples from darkening the rim; dividing by
      // the alpha then restores the straight colour. Four opaque red samples of nine give alpha
      // 0.44 and still full red.
      float a = sum.a * kInv;
      if (a <= 0.0f) continue;
      tex->SetPixel(x, y, {sum.r * kInv / a, sum.g * kInv / a, sum.b * kInv / a, a});
    }
  tex->SetName(std::string("portrait_") + cfg.name);
  return engine::Sprite::Create(tex);
}

}  // namespace

std::shared_ptr<engine::Sprite> UnitPortrait(eUnitType type, int size) {
  std::string key =
      "unit_portrait_" + std::to_string(static_cast<int>(type)) + "_" + std::to_string(size);
  return engine::ProceduralArt::Get(key, [type, size] { return Paint(type, size); });
}

// Types that already have a profile keep it, so a picture set beforehand wins over the painted
// one.
void RegisterUnitProfiles(ResManager& res) {
  for (int t = static_cast<int>(eUnitType::Guard); t < static_cast<int>(eUnitType::Count); ++t) {
    auto type = static_cast<eUnitType>(t);
    if (res.GetUnitProfile(type)) continue;
    res.listUnitProfile.push_back({type, UnitPortrait(type)});
  }
}

engine::Template UIUnitFigureTemplate(eUnitType type) {
  std::string name = std::string("UIUnit_") + UnitConfigFor(type).name;
  // The portrait is looked up when the builder runs, so making the template paints nothing.
  return {name, [type, name] {
            engine::ConstructionScope scope;
            engine::GameObject* go = engine::GameObject::Create(name);
            auto* rt = go->AddComponent<engine::RectTransform>();
            rt->SetSizeDelta({UI_UNIT_FIGURE_SIZE, UI_UNIT_FIGURE_SIZE});
            go->AddComponent<PoolObject>();
            auto* image = go->AddComponent<engine::Image>();
            image->SetSprite(UnitPortrait(type));
            image->SetPreserveAspect(true);
            image->SetRaycastTarget(false);
            return go;
          }};
}
