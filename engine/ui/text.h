#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

// A UTF-8 label in the element's rectangle. Sizes are in canvas units (the reference layout's
// pixels); drawing renders at the screen's pixel size so text stays sharp at any scale. With
// rich text, <color=#RRGGBB[AA]>…</color>, <color=name>…</color> and <b>…</b> are understood.
// Lines break at '\n' and, with Wrap, at spaces or between CJK characters to fit the width.
class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string t);
  // The face to draw with; null draws with Font::Default().
  const std::shared_ptr<Font>& font() const { return font_; }
  void SetFont(std::shared_ptr<Font> f);
  int fontSize() const { return fontSize_; }
  void SetFontSize(int s);
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle s);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s);
  HorizontalWrapMode horizontalOverflow() const { return horizontalOverflow_; }
  void SetHorizontalOverflow(HorizontalWrapMode m);
  VerticalWrapMode verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalWrapMode m) { verticalOverflow_ = m; }
  bool supportRichText() const { return supportRichText_; }
  void SetSupportRichText(bool v);
  // Shrinks the font (down to resizeTextMinSize) until the text fits the rectangle.
  bool resizeTextForBestFit() const { return bestFit_; }
  void SetResizeTextForBestFit(bool v);
  int resizeTextMinSize() const { return minSize_; }
  void SetResizeTextMinSize(int s);
  int resizeTextMaxSize() const { return maxSize_; }
  void SetResizeTextMaxSize(int s);

  // The width of the longest line without wrapping, and the height of the text wrapped to the
  // rectangle's width, in canvas units. Zero when no font is available.
  float preferredWidth() const;
  float preferredHeight() const;

  // One laid-out run of one colour and style.
  struct Run {
    std::string text;
    Color color;
    bool hasColor = false;
    FontStyle style = FontStyle::Normal;
    float x = 0.0f;      // from the line's left edge, canvas units
    float width = 0.0f;  // canvas units
  };
  struct Line {
    std::vector<Run> runs;
    float width = 0.0f;
  };
  // The lines as they would be drawn at a font size, in canvas units (for tests and layout).
  std::vector<Line> Layout(int fontSize, float maxWidth) const;
  // The font size drawn (the best fit when that is on).
  int resolvedFontSize() const;

  void Draw(UIDrawContext& ctx) override;

 private:
  const Font* activeFont() const;
  const std::vector<Line>& CachedLayout(int pixelSize, float maxWidth) const;
  void Invalidate() const {
    layoutValid_ = false;
    fitValid_ = false;
    runTextures_.clear();
  }
  std::string text_;
  std::shared_ptr<Font> font_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  float lineSpacing_ = 1.0f;
  HorizontalWrapMode horizontalOverflow_ = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow_ = VerticalWrapMode::Truncate;
  bool supportRichText_ = true;
  bool bestFit_ = false;
  int minSize_ = 10;
  int maxSize_ = 40;

  mutable bool layoutValid_ = false;
  mutable int layoutSize_ = 0;
  mutable float layoutWidth_ = 0.0f;
  mutable const Font* layoutFont_ = nullptr;
  mutable std::vector<Line> layout_;
  // The drawn runs of layout_, by line and run; filled as they are first drawn.
  mutable std::vector<std::vector<std::shared_ptr<Texture>>> runTextures_;
  mutable bool fitValid_ = false;
  mutable Vector2 fitRect_;
  mutable int fitSize_ = 0;
};

}  // namespace engine
