/*
 * Turns boxes measured from a parent's top-left corner into engine rectangles and hangs images and
 * text on them. Node does the conversion; Picture and Label build on it, Panel and RaisedPanel
 * generate a sprite and hand it to Picture, and Section combines them into a titled card. Fill
 * stands apart, since it stretches with its parent instead of taking a box. The builders keep no
 * state of their own.
 */
#include "tools/gallery/gallery_layout.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/render/procedural_art.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace gallery {

namespace {
// Scales the three colour channels and keeps alpha, so a translucent colour stays as translucent.
// Nothing is clamped: a factor above 1 can push a channel past 1.
engine::Color Darker(engine::Color c, float f) {
  return {c.r * f, c.g * f, c.b * f, c.a};
}
}  // namespace

engine::RectTransform* Node(const std::string& name, engine::Transform* parent, Box box) {
  auto* go = engine::GameObject::Create(name, parent);
  auto* rect = go->AddComponent<engine::RectTransform>();
  // Anchors and pivot all sit on the top-left corner, so the size delta is the plain size and the
  // position is the offset between the two corners. Engine y points up, hence the minus: a box at
  // (44, 14) gets position (44, -14).
  rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  rect->SetPivot({0.0f, 1.0f});
  rect->SetSizeDelta({box.w, box.h});
  rect->SetAnchoredPosition({box.x, -box.y});
  return rect;
}

void PivotAtCentre(engine::RectTransform* rect) {
  // The old pivot is read before it is replaced, because the shift depends on it. A box {46, 18,
  // 80, 80} from Node has pivot (0, 1) and position (46, -18); it ends at (86, -58).
  const engine::Vector2 size = rect->sizeDelta();
  const engine::Vector2 pos = rect->anchoredPosition();
  const engine::Vector2 pivot = rect->pivot();
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition({pos.x + (0.5f - pivot.x) * size.x, pos.y + (0.5f - pivot.y) * size.y});
}

engine::RectTransform* Fill(const std::string& name, engine::Transform* parent) {
  auto* go = engine::GameObject::Create(name, parent);
  auto* rect = go->AddComponent<engine::RectTransform>();
  // With the anchors on opposite corners, a zero size delta means no inset, so the rectangle
  // follows later changes of the parent's size.
  rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  rect->SetSizeDelta({0.0f, 0.0f});
  rect->SetAnchoredPosition({0.0f, 0.0f});
  return rect;
}

engine::Image* Picture(const std::string& name, engine::Transform* parent, Box box,
                       std::shared_ptr<engine::Sprite> sprite, engine::Color color) {
  engine::RectTransform* rect = Node(name, parent, box);
  auto* image = rect->gameObject()->AddComponent<engine::Image>();
  // Has to be worked out before the sprite is moved away on the next line. A null sprite counts as
  // having no border and gives a Simple image.
  const bool sliced = sprite && !sprite->border().empty();
  image->SetSprite(std::move(sprite));
  image->SetType(sliced ? engine::Image::Type::Sliced : engine::Image::Type::Simple);
  image->SetColor(color);
  return image;
}

engine::Image* Panel(const std::string& name, engine::Transform* parent, Box box,
                     engine::Color fill, engine::Color edge, int radius) {
  const int edgeWidth = edge.a > 0.0f ? 2 : 0;
  // Both colours are drawn into the sprite and the image keeps its white tint, so a later SetColor
  // tints fill and edge together.
  return Picture(name, parent, box,
                 engine::ProceduralArt::RoundedPanel(radius, fill, edge, edgeWidth));
}

engine::Image* RaisedPanel(const std::string& name, engine::Transform* parent, Box box,
                           engine::Color top, int radius) {
  // One colour sets the whole panel: the other two shades are 72% and 55% of it.
  return Picture(
      name, parent, box,
      engine::ProceduralArt::GradientPanel(radius, top, Darker(top, 0.72f), Darker(top, 0.55f), 2));
}

engine::Text* Label(const std::string& name, engine::Transform* parent, Box box,
                    const std::string& text, LabelStyle style) {
  engine::RectTransform* rect = Node(name, parent, box);
  auto* label = rect->gameObject()->AddComponent<engine::Text>();
  label->SetFont(engine::Font::Get(style.face));
  label->SetFontSize(style.size);
  label->SetColor(style.color);
  label->SetAlignment(style.align);
  label->SetFontStyle(style.style);
  // Text takes no pointer hits, so a press on a caption reaches the control beneath.
  label->SetRaycastTarget(false);
  label->SetText(text);
  return label;
}

engine::RectTransform* Section(engine::Transform* parent, Box box, const std::string& title,
                               const std::string& hint) {
  engine::Image* card =
      Panel(fmt::format("Section {}", title), parent, box, palette::kCard, palette::kCardEdge, 18);
  card->SetRaycastTarget(false);
  engine::Transform* t = card->transform();
  Panel("Tag", t, {24, 22, 8, 30}, palette::kAccent, engine::Color::clear(), 3)
      ->SetRaycastTarget(false);
  Label("Title", t, {44, 14, box.w - 68, 44}, title,
        {.size = 30, .style = engine::FontStyle::Bold});
  Label("Hint", t, {44, 54, box.w - 68, 30}, hint, {.size = 19, .color = palette::kDim});
  // For a 600 x 420 card the body is 552 x 304 at (24, 96), which leaves 24 on each side and 20
  // below. Sections size their pieces to these figures, so a change here has to be carried into
  // them.
  return Node("Body", t, {24, 96, box.w - 48, box.h - 116});
}

}  // namespace gallery
