#pragma once

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"

namespace engine {
class Image;
class RectTransform;
class Sprite;
class Transform;
}  // namespace engine
class UEButton;

// Small builders that make the screens' templates read like a layout. Positions are anchored
// positions in units of the 1920 x 1080 reference layout, from the anchor, y up.
namespace screens {

struct Anchor {
  engine::Vector2 min;
  engine::Vector2 max;
};
inline constexpr Anchor kCenter{{0.5f, 0.5f}, {0.5f, 0.5f}};
inline constexpr Anchor kStretch{{0.0f, 0.0f}, {1.0f, 1.0f}};
inline constexpr Anchor kTop{{0.5f, 1.0f}, {0.5f, 1.0f}};
inline constexpr Anchor kBottom{{0.5f, 0.0f}, {0.5f, 0.0f}};
inline constexpr Anchor kTopRight{{1.0f, 1.0f}, {1.0f, 1.0f}};
inline constexpr Anchor kTopLeft{{0.0f, 1.0f}, {0.0f, 1.0f}};

// The screens' colours, picked to sit with the battle screen's top bar and banners.
namespace palette {
inline constexpr engine::Color kNavyTop = engine::Color::FromHex(0x34467A);
inline constexpr engine::Color kNavyBottom = engine::Color::FromHex(0x1A2444);
inline constexpr engine::Color kWell = engine::Color(0.05f, 0.07f, 0.14f, 0.55f);
inline constexpr engine::Color kGold = engine::Color::FromHex(0xFFD36A);
inline constexpr engine::Color kGoldText = engine::Color::FromHex(0xFFE27A);
inline constexpr engine::Color kGoldTop = engine::Color::FromHex(0xFFD867);
inline constexpr engine::Color kGoldBottom = engine::Color::FromHex(0xE0922A);
inline constexpr engine::Color kInk = engine::Color::FromHex(0x4A2A0C);
inline constexpr engine::Color kText = engine::Color::FromHex(0xF4F6FB);
inline constexpr engine::Color kDimText = engine::Color::FromHex(0xB7C1DE);
inline constexpr engine::Color kJewelText = engine::Color::FromHex(0x9FE8FF);
inline constexpr engine::Color kBlueTop = engine::Color::FromHex(0x62A8FF);
inline constexpr engine::Color kBlueBottom = engine::Color::FromHex(0x2E64D2);
inline constexpr engine::Color kGreenTop = engine::Color::FromHex(0x74D96F);
inline constexpr engine::Color kGreenBottom = engine::Color::FromHex(0x2F9A47);
inline constexpr engine::Color kGreyTop = engine::Color::FromHex(0x8C97B6);
inline constexpr engine::Color kGreyBottom = engine::Color::FromHex(0x56607E);
inline constexpr engine::Color kPurpleTop = engine::Color::FromHex(0xB27CFF);
inline constexpr engine::Color kPurpleBottom = engine::Color::FromHex(0x6A3FC8);
inline constexpr engine::Color kScrim = engine::Color(0.02f, 0.03f, 0.08f, 0.62f);
}  // namespace palette

// An empty rectangle.
engine::RectTransform* Node(const std::string& name, engine::Transform* parent, Anchor anchor,
                            engine::Vector2 pos, engine::Vector2 size);
// A picture, sliced when its sprite has a border; it takes no pointer hits.
engine::Image* Picture(const std::string& name, engine::Transform* parent, Anchor anchor,
                       engine::Vector2 pos, engine::Vector2 size,
                       std::shared_ptr<engine::Sprite> sprite,
                       engine::Color color = engine::Color::white());
// A rounded panel shaded from `top` to `bottom` with an edge line.
engine::Image* Panel(const std::string& name, engine::Transform* parent, Anchor anchor,
                     engine::Vector2 pos, engine::Vector2 size, engine::Color top,
                     engine::Color bottom, engine::Color edge = engine::Color::clear(),
                     int radius = 28, int edgeWidth = 4);
// The root of a popup that fills the screen inside the popup layer.
engine::RectTransform* FullScreenRoot(const char* name);
// A full-screen layer that darkens what lies under it and takes every pointer hit.
engine::Image* Scrim(engine::Transform* parent, engine::Color color = palette::kScrim);

struct LabelStyle {
  int size = 44;
  engine::Color color = palette::kText;
  engine::TextAnchor align = engine::TextAnchor::MiddleCenter;
  bool bold = true;
  bool wrap = false;
};
engine::Text* Label(const std::string& name, engine::Transform* parent, Anchor anchor,
                    engine::Vector2 pos, engine::Vector2 size, const std::string& text,
                    LabelStyle style = {});

struct ButtonStyle {
  engine::Color top = palette::kBlueTop;
  engine::Color bottom = palette::kBlueBottom;
  int fontSize = 46;
  engine::Color textColor = palette::kText;
};
inline constexpr ButtonStyle kConfirmButton{};
inline constexpr ButtonStyle kCancelButton{palette::kGreyTop, palette::kGreyBottom, 46,
                                           palette::kText};
inline constexpr ButtonStyle kGoldButton{palette::kGoldTop, palette::kGoldBottom, 46,
                                         palette::kInk};
inline constexpr ButtonStyle kGreenButton{palette::kGreenTop, palette::kGreenBottom, 46,
                                          palette::kText};
inline constexpr ButtonStyle kPurpleButton{palette::kPurpleTop, palette::kPurpleBottom, 46,
                                           palette::kText};

// A raised, jelly-reacting button with a caption; `label` receives the caption's text.
UEButton* Button(const std::string& name, engine::Transform* parent, Anchor anchor,
                 engine::Vector2 pos, engine::Vector2 size, const std::string& caption,
                 ButtonStyle style = {}, engine::Text** label = nullptr);
// The round red close button with its cross.
UEButton* CloseButton(engine::Transform* parent, engine::Vector2 pos, float size = 96.0f);

// A popup's framed window: a soft shadow, the navy frame with its gold edge, and the gold title
// ribbon across its top edge.
struct Window {
  engine::RectTransform* rect = nullptr;  // the whole window (scaled by the animations)
  engine::Text* title = nullptr;          // on the ribbon; null without a ribbon
  engine::RectTransform* ribbon = nullptr;
};
Window MakeWindow(engine::Transform* parent, engine::Vector2 size, const std::string& title,
                  bool withRibbon = true);

}  // namespace screens
