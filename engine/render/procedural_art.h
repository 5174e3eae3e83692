#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math/color.h"

namespace engine {

class Painter;
class Sprite;

// Pictures made in code and cached by key, so every panel, icon and figure has its own look
// without image files. A key names one look: the same key answers the same sprite for the whole
// run (until Clear). Sprites made here have 100 pixels per world unit and a centred pivot.
class ProceduralArt {
 public:
  // The cached sprite under `key`, building it first when it is not there. A builder that
  // answers null is tried again on the next call.
  static std::shared_ptr<Sprite> Get(std::string_view key,
                                     const std::function<std::shared_ptr<Sprite>()>& build);
  // The cached sprite or null.
  static std::shared_ptr<Sprite> Find(std::string_view key);
  static void Clear();
  // A finished painting as a sprite of the store's kind, its texture named `key`: for the
  // picture families built outside the engine and cached here too.
  static std::shared_ptr<Sprite> FromPainter(Painter& p, std::string_view key);

  // A small opaque white square: tinted by colour it draws any flat rectangle.
  static std::shared_ptr<Sprite> White();

  // A rounded panel with an optional outline, as a nine-slice sprite: its corners keep their
  // radius at any size when drawn by a sliced image.
  static std::shared_ptr<Sprite> RoundedPanel(int radius, Color fill, Color outline = Color::clear(),
                                              int outlineWidth = 0);
  // A panel with a vertical gradient and rounded corners (nine-slice).
  static std::shared_ptr<Sprite> GradientPanel(int radius, Color top, Color bottom,
                                               Color outline = Color::clear(), int outlineWidth = 0);
  static std::shared_ptr<Sprite> Circle(int diameter, Color fill, Color outline = Color::clear(),
                                        int outlineWidth = 0);
  // A soft round shadow (dark centre fading out), for the ground under units and coins.
  static std::shared_ptr<Sprite> Shadow(int width, int height, float alpha = 0.45f);

  // Icons, `size` pixels square.
  static std::shared_ptr<Sprite> Coin(int size = 64);
  static std::shared_ptr<Sprite> Jewel(int size = 64);
  static std::shared_ptr<Sprite> Star(int size = 64, Color fill = Color::FromHex(0xFFD23F));
  static std::shared_ptr<Sprite> Chest(int size = 64, Color body = Color::FromHex(0x9C5B2E));
  static std::shared_ptr<Sprite> Crown(int size = 64);
  static std::shared_ptr<Sprite> Trophy(int size = 64);
  static std::shared_ptr<Sprite> Lock(int size = 64);
  static std::shared_ptr<Sprite> Heart(int size = 64);
  static std::shared_ptr<Sprite> Arrow(int length = 64, Color fill = Color::FromHex(0xD9C7A0));
};

}  // namespace engine
