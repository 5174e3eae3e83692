/*
 * Builds UI nodes in layers: a bare rectangle first, then pictures and labels that add one
 * component to it, then panels, buttons and windows composed from those. Pictures and labels start
 * out ignoring the pointer, and the pieces that must take hits switch it on afterwards. Rectangles
 * made through Node have a centred pivot, so their positions refer to their middle.
 */
#include "content/screens/screen_layout.h"

#include "content/screens/screen_art.h"
#include "engine/core/game_object.h"
#include "engine/render/procedural_art.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui_toolkit/ue_button.h"

namespace screens {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// With a point anchor, size is the rectangle's own size. With kStretch it is added to the
// parent's: {-24, 0} gives a child 12 narrower on each side and just as tall.
RectTransform* Node(const std::string& name, engine::Transform* parent, Anchor anchor, Vector2 pos,
                    Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchors(anchor.min, anchor.max);
  rt->SetPivot({0.5f, 0.5f});
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

engine::Image* Picture(const std::string& name, engine::Transform* parent, Anchor anchor,
                       Vector2 pos, Vector2 size, std::shared_ptr<engine::Sprite> sprite,
                       Color color) {
  RectTransform* rt = Node(name, parent, anchor, pos, size);
  auto* img = rt->gameObject()->AddComponent<engine::Image>();
  // Must be read before the move below, which leaves sprite null. A null sprite counts as
  // unsliced.
  bool sliced = sprite && !sprite->border().empty();
  img->SetSprite(std::move(sprite));
  img->SetType(sliced ? engine::Image::Type::Sliced : engine::Image::Type::Simple);
  img->SetPreserveAspect(!sliced);
  img->SetColor(color);
  img->SetRaycastTarget(false);
  return img;
}

engine::Image* Panel(const std::string& name, engine::Transform* parent, Anchor anchor, Vector2 pos,
                     Vector2 size, Color top, Color bottom, Color edge, int radius, int edgeWidth) {
  // A fully transparent edge, the default, forces the width to 0, whatever edgeWidth says.
  return Picture(
      name, parent, anchor, pos, size,
      engine::ProceduralArt::GradientPanel(radius, top, bottom, edge, edge.a > 0 ? edgeWidth : 0));
}

// Created without a parent. The stretched anchors and zero size delta make it fill the parent it
// is put under later.
RectTransform* FullScreenRoot(const char* name) {
  GameObject* go = GameObject::Create(name);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchors({0, 0}, {1, 1});
  rt->SetSizeDelta({0, 0});
  return rt;
}

engine::Image* Scrim(engine::Transform* parent, Color color) {
  engine::Image* img =
      Picture("Scrim", parent, kStretch, {0, 0}, {0, 0}, engine::ProceduralArt::White(), color);
  // Picture keeps the proportions of an unsliced sprite, which could leave part of the screen
  // uncovered.
  img->SetPreserveAspect(false);
  img->SetRaycastTarget(true);
  return img;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, Anchor anchor, Vector2 pos,
                    Vector2 size, const std::string& text, LabelStyle style) {
  RectTransform* rt = Node(name, parent, anchor, pos, size);
  auto* t = rt->gameObject()->AddComponent<engine::Text>();
  t->SetText(text);
  t->SetFontSize(style.size);
  t->SetColor(style.color);
  t->SetAlignment(style.align);
  t->SetFontStyle(style.bold ? engine::FontStyle::Bold : engine::FontStyle::Normal);
  t->SetHorizontalOverflow(style.wrap ? engine::HorizontalWrapMode::Wrap
                                      : engine::HorizontalWrapMode::Overflow);
  t->SetRaycastTarget(false);
  return t;
}

UEButton* Button(const std::string& name, engine::Transform* parent, Anchor anchor, Vector2 pos,
                 Vector2 size, const std::string& caption, ButtonStyle style,
                 engine::Text** label) {
  // The corner radius follows the height, cut to a whole number: 92 gives 27.6, so 27.
  engine::Image* face = Panel(name, parent, anchor, pos, size, style.top, style.bottom,
                              Color(1, 1, 1, 0.85f), static_cast<int>(size.y * 0.3f), 4);
  face->SetRaycastTarget(true);
  GameObject* go = face->gameObject();
  auto* button = go->AddComponent<UEButton>();
  button->SetTargetGraphic(face);
  button->SetReactionType(UEReactionType::Jelly);
  // A lighter band across the top half gives the button its raised look.
  Picture("Shine", face->transform(), {{0.0f, 0.5f}, {1.0f, 1.0f}}, {0, -6.0f},
          {-size.y * 0.35f, -10.0f},
          engine::ProceduralArt::RoundedPanel(static_cast<int>(size.y * 0.2f), Color::white()),
          Color(1, 1, 1, 0.16f));
  engine::Text* text = Label("Caption", face->transform(), kStretch, {0, 0}, {-24.0f, 0}, caption,
                             {style.fontSize, style.textColor});
  text->SetResizeTextForBestFit(true);
  text->SetResizeTextMinSize(style.fontSize / 2);
  text->SetResizeTextMaxSize(style.fontSize);
  if (label) *label = text;
  return button;
}

UEButton* CloseButton(engine::Transform* parent, Vector2 pos, float size) {
  // Painted at 128 whatever the button's size, so that all sizes share one cached sprite, scaled
  // to fit.
  engine::Image* img =
      Picture("CloseButton", parent, kTopRight, pos, {size, size}, art::CloseButton(128));
  img->SetRaycastTarget(true);
  auto* button = img->gameObject()->AddComponent<UEButton>();
  button->SetTargetGraphic(img);
  button->SetReactionType(UEReactionType::Punch);
  return button;
}

// The shadow is 24 larger than the window and lowered by 14, so it shows 12 beyond the sides and
// 26 below. Without a ribbon, the returned title and ribbon stay null and the title text is
// dropped.
Window MakeWindow(engine::Transform* parent, Vector2 size, const std::string& title,
                  bool withRibbon) {
  Window w;
  w.rect = Node("Window", parent, kCenter, {0, 0}, size);
  // The shadow's and the inset line's middles lie under the frame or are empty: only their
  // edges are drawn.
  Picture("Shadow", w.rect, kStretch, {0, -14.0f}, {24.0f, 24.0f},
          engine::ProceduralArt::RoundedPanel(44, Color::white()), Color(0, 0, 0, 0.38f))
      ->SetFillCenter(false);
  Panel("Frame", w.rect, kStretch, {0, 0}, {0, 0}, palette::kNavyTop, palette::kNavyBottom,
        palette::kGold, 40, 6);
  Picture("Inset", w.rect, kStretch, {0, 0}, {-28.0f, -28.0f},
          engine::ProceduralArt::RoundedPanel(30, Color::clear(), Color(1, 1, 1, 0.12f), 3))
      ->SetFillCenter(false);
  if (withRibbon) {
    engine::Image* ribbon =
        Picture("Ribbon", w.rect, kTop, {0, 8.0f}, {720.0f, 132.0f}, art::Ribbon());
    w.ribbon = engine::RectTransform::Of(ribbon->transform());
    // The band fills the upper 110.88 of the ribbon's 132, so its middle is 10.56 above the
    // ribbon's; raising the text by 12 puts it about there. The text's width, 720 - 180 = 540,
    // fits the 547.2 wide band.
    w.title = Label("Title", ribbon->transform(), kStretch, {0, 12.0f}, {-180.0f, -20.0f}, title,
                    {52, palette::kInk});
  }
  return w;
}

}  // namespace screens
