#pragma once

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Transform;
}  // namespace engine

// Small builders that make the gallery read like a layout. Boxes are measured from the
// parent's top-left corner, y downwards, in canvas units of the 1920 x 1080 reference layout.
namespace gallery {

struct Box {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
};

// The gallery's colours.
namespace palette {
inline constexpr engine::Color kBackTop = engine::Color::FromHex(0x1D2747);
inline constexpr engine::Color kBackBottom = engine::Color::FromHex(0x0E1428);
inline constexpr engine::Color kCard = engine::Color::FromHex(0x26325A);
inline constexpr engine::Color kCardEdge = engine::Color::FromHex(0x3D4F86);
inline constexpr engine::Color kWell = engine::Color::FromHex(0x18203D);
inline constexpr engine::Color kText = engine::Color::FromHex(0xF2F4FA);
inline constexpr engine::Color kDim = engine::Color::FromHex(0x9AA6C8);
inline constexpr engine::Color kAccent = engine::Color::FromHex(0xFFC94A);
inline constexpr engine::Color kOrange = engine::Color::FromHex(0xF28C38);
inline constexpr engine::Color kBlue = engine::Color::FromHex(0x4C8DF6);
inline constexpr engine::Color kGreen = engine::Color::FromHex(0x4CC38A);
inline constexpr engine::Color kRed = engine::Color::FromHex(0xE85A6B);
inline constexpr engine::Color kGrey = engine::Color::FromHex(0x6B7697);
}  // namespace palette

// An empty rectangle at `box` inside `parent`.
engine::RectTransform* Node(const std::string& name, engine::Transform* parent, Box box);
// Moves the rectangle's pivot to its centre without moving it, so it scales and turns about
// its middle (buttons that squash, pictures that spin).
void PivotAtCentre(engine::RectTransform* rect);
// A rectangle that fills its parent.
engine::RectTransform* Fill(const std::string& name, engine::Transform* parent);
// A picture (sliced when the sprite has a border) tinted by `color`.
engine::Image* Picture(const std::string& name, engine::Transform* parent, Box box,
                       std::shared_ptr<engine::Sprite> sprite,
                       engine::Color color = engine::Color::white());
// A rounded panel of one colour with a thin edge.
engine::Image* Panel(const std::string& name, engine::Transform* parent, Box box,
                     engine::Color fill, engine::Color edge = engine::Color::clear(),
                     int radius = 14);
// A raised panel: a vertical gradient from `top` to a darker shade.
engine::Image* RaisedPanel(const std::string& name, engine::Transform* parent, Box box,
                           engine::Color top, int radius = 16);

struct LabelStyle {
  int size = 24;
  engine::Color color = palette::kText;
  engine::TextAnchor align = engine::TextAnchor::MiddleLeft;
  engine::FontStyle style = engine::FontStyle::Normal;
  engine::FontFace face = engine::FontFace::Korean;
};
engine::Text* Label(const std::string& name, engine::Transform* parent, Box box,
                    const std::string& text, LabelStyle style = {});

// A labelled section: a card with a title and a one-line hint; answers the card's body, the
// area under the title where the section puts its pieces.
engine::RectTransform* Section(engine::Transform* parent, Box box, const std::string& title,
                               const std::string& hint);

}  // namespace gallery
