/*
 * Turns a UTF-8 string with optional colour and bold tags into positioned runs and draws them as
 * textured quads. ParseRich splits the source by style, Atomize cuts the pieces at possible break
 * points, and Layout fills lines with them and joins neighbours of equal look. Measuring and best
 * fit run Layout at canvas sizes, while Draw runs it at the screen's pixel size and divides the
 * results by the scale. Lines, run textures and the fitted size are cached until a setter calls
 * Invalidate.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/render_context.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_draw_context.h"

namespace engine {
namespace {

// One styled piece of the source text.
struct Segment {
  std::string text;
  Color color;
  bool hasColor = false;
  FontStyle style = FontStyle::Normal;
};

// Colours nest through a stack, so a closing tag brings back the enclosing colour. A tag that is
// unknown or lacks its '>' stays in the text as written.
std::vector<Segment> ParseRich(const std::string& s, bool rich, FontStyle base) {
  std::vector<Segment> out;
  std::vector<Color> colors;
  int bold = 0;
  Segment cur;
  cur.style = base;
  // Called twice around a style change: the first call emits the text gathered under the old
  // style, the second, with nothing to emit, loads the new style into cur.
  auto flush = [&] {
    if (!cur.text.empty()) out.push_back(cur);
    cur.text.clear();
    cur.hasColor = !colors.empty();
    if (cur.hasColor) cur.color = colors.back();
    cur.style = (bold > 0 || base == FontStyle::Bold) ? FontStyle::Bold : FontStyle::Normal;
  };
  size_t i = 0;
  while (i < s.size()) {
    if (rich && s[i] == '<') {
      size_t close = s.find('>', i);
      if (close != std::string::npos) {
        std::string tag = s.substr(i + 1, close - i - 1);
        bool handled = true;
        if (tag.rfind("color=", 0) == 0) {
          std::string v = tag.substr(6);
          if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
          Color c = Color::white();
          if (Color::TryParseHtmlString(v, c)) {
            flush();
            colors.push_back(c);
            flush();
          } else {
            handled = false;
          }
        } else if (tag == "/color") {
          flush();
          if (!colors.empty()) colors.pop_back();
          flush();
        } else if (tag == "b") {
          flush();
          ++bold;
          flush();
        } else if (tag == "/b") {
          flush();
          if (bold > 0) --bold;
          flush();
        } else if (tag == "i" || tag == "/i" || tag == "/size" || tag.rfind("size=", 0) == 0) {
          // Accepted and ignored: the label has one size and no italic face.
        } else {
          handled = false;
        }
        if (handled) {
          i = close + 1;
          continue;
        }
      }
    }
    cur.text.push_back(s[i]);
    ++i;
  }
  flush();
  return out;
}

// Length in bytes of the UTF-8 sequence starting with c.
size_t CharLen(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xE) return 3;
  if ((c >> 3) == 0x1E) return 4;
  // A continuation or invalid lead byte counts as one byte, so scanning loops still move forward.
  return 1;
}

// Joins the payload bits of the bytes: EA B0 80 gives 0xA000 | 0xC00 | 0 = 0xAC00, a Hangul
// syllable, which BreaksAnywhere refuses.
uint32_t Decode(const std::string& s, size_t i, size_t n) {
  auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
  if (i + n > s.size()) return 0xFFFD;
  switch (n) {
    case 1: return b(0);
    case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    default: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
  }
}

// Ideographs, kana and full-width forms may break anywhere; Hangul breaks at spaces.
bool BreaksAnywhere(uint32_t cp) {
  return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
         (cp >= 0xFF00 && cp <= 0xFFEF) || (cp >= 0x20000 && cp <= 0x2FFFF);
}

// The unit Layout places: a word, a run of spaces, one freely breaking character or a newline. It
// lies within a single segment, so one style covers its whole width.
struct Atom {
  std::string text;
  int segment = 0;
  bool newline = false;
  bool space = false;  // a run of spaces
};

std::vector<Atom> Atomize(const std::vector<Segment>& segs) {
  std::vector<Atom> atoms;
  for (int si = 0; si < static_cast<int>(segs.size()); ++si) {
    const std::string& s = segs[si].text;
    Atom word{"", si};
    auto push = [&](Atom a) {
      if (!a.text.empty() || a.newline) atoms.push_back(std::move(a));
    };
    for (size_t i = 0; i < s.size();) {
      size_t n = CharLen(static_cast<unsigned char>(s[i]));
      if (i + n > s.size()) n = s.size() - i;
      uint32_t cp = Decode(s, i, n);
      if (cp == '\n') {
        push(std::move(word));
        word = {"", si};
        push(Atom{"", si, true, false});
      } else if (cp == ' ' || cp == '\t') {
        push(std::move(word));
        word = {"", si};
        // Spaces join only within one segment, because an atom carries a single style. A tab
        // counts as one space.
        if (!atoms.empty() && atoms.back().space && atoms.back().segment == si)
          atoms.back().text.push_back(' ');
        else
          push(Atom{" ", si, false, true});
      } else if (cp == '\r') {
        // dropped
      } else if (BreaksAnywhere(cp)) {
        push(std::move(word));
        word = {"", si};
        push(Atom{s.substr(i, n), si});
      } else {
        word.text.append(s, i, n);
      }
      i += n;
    }
    push(std::move(word));
  }
  return atoms;
}

}  // namespace

void Text::SetText(std::string t) {
  if (t == text_) return;
  text_ = std::move(t);
  Invalidate();
}
void Text::SetFont(std::shared_ptr<Font> f) {
  font_ = std::move(f);
  Invalidate();
}
void Text::SetFontSize(int s) {
  fontSize_ = std::max(1, s);
  Invalidate();
}
void Text::SetFontStyle(FontStyle s) {
  fontStyle_ = s;
  Invalidate();
}
void Text::SetLineSpacing(float s) {
  // Line breaks do not depend on the spacing, but the best-fit height does, so the cached size
  // must go.
  lineSpacing_ = s;
  Invalidate();
}
void Text::SetHorizontalOverflow(HorizontalWrapMode m) {
  horizontalOverflow_ = m;
  Invalidate();
}
void Text::SetSupportRichText(bool v) {
  supportRichText_ = v;
  Invalidate();
}
void Text::SetResizeTextForBestFit(bool v) {
  bestFit_ = v;
  Invalidate();
}
void Text::SetResizeTextMinSize(int s) {
  minSize_ = std::max(1, s);
  Invalidate();
}
void Text::SetResizeTextMaxSize(int s) {
  maxSize_ = std::max(1, s);
  Invalidate();
}

const Font* Text::activeFont() const {
  // Font keeps the faces it opened for the run, so the pointer stays valid.
  return font_ ? font_.get() : Font::Default().get();
}

// Results are in the units of the arguments: canvas units when measuring, pixels when Draw asks. A
// maxWidth of 0 or less turns wrapping off. Empty text gives no lines, while "a\n\nb" gives three,
// the middle one without runs.
std::vector<Text::Line> Text::Layout(int fontSize, float maxWidth) const {
  std::vector<Line> lines;
  const Font* font = activeFont();
  if (!font || text_.empty()) return lines;
  std::vector<Segment> segs = ParseRich(text_, supportRichText_, fontStyle_);
  std::vector<Atom> atoms = Atomize(segs);
  auto width = [&](const std::string& s, int seg) {
    return static_cast<float>(font->MeasureWidth(s, fontSize, segs[seg].style));
  };

  // Greedy filling of lines with atoms.
  std::vector<std::vector<Atom>> rows(1);
  float x = 0.0f;
  bool wrap = maxWidth > 0.0f;
  for (Atom& a : atoms) {
    if (a.newline) {
      rows.emplace_back();
      x = 0.0f;
      continue;
    }
    if (a.space && rows.back().empty() && rows.size() > 1 && wrap) continue;  // no spaces at a wrapped line's start
    float w = width(a.text, a.segment);
    // With maxWidth 100, a word of 60 and a space of 5 put x at 65, so a next word of 40 would
    // reach 105 and moves down.
    if (wrap && !a.space && x > 0.0f && x + w > maxWidth) {
      // Spaces before the break stay on the previous line, out of its measured width.
      rows.emplace_back();
      x = 0.0f;
    }
    // Tested after the break above, so an overlong word starts on an empty row. At 10 per
    // character and a maxWidth of 25, "abcde" leaves rows "ab" and "cd", and "e" goes on as the
    // atom so that later text can follow it.
    if (wrap && !a.space && w > maxWidth && x == 0.0f) {
      // A word wider than the line: break it between characters.
      std::string piece;
      for (size_t i = 0; i < a.text.size();) {
        size_t n = std::min(CharLen(static_cast<unsigned char>(a.text[i])), a.text.size() - i);
        std::string next = piece + a.text.substr(i, n);
        // The check for an empty piece puts at least one character on a row, even one wider than
        // maxWidth.
        if (!piece.empty() && width(next, a.segment) > maxWidth) {
          rows.back().push_back(Atom{piece, a.segment});
          rows.emplace_back();
          piece = a.text.substr(i, n);
        } else {
          piece = next;
        }
        i += n;
      }
      a.text = piece;
      w = width(piece, a.segment);
    }
    rows.back().push_back(a);
    x += w;
  }

  // Trailing spaces go, so that centred and right-aligned lines are placed by their visible text.
  for (auto& row : rows) {
    while (!row.empty() && row.back().space) row.pop_back();
    Line line;
    for (Atom& a : row) {
      const Segment& sg = segs[a.segment];
      if (!line.runs.empty()) {
        Run& last = line.runs.back();
        // Colours are compared only when set, as a segment after a closed colour tag still holds
        // the old value.
        if (last.style == sg.style && last.hasColor == sg.hasColor && (!sg.hasColor || last.color == sg.color)) {
          last.text += a.text;
          continue;
        }
      }
      Run r;
      r.text = a.text;
      r.color = sg.color;
      r.hasColor = sg.hasColor;
      r.style = sg.style;
      line.runs.push_back(std::move(r));
    }
    float rx = 0.0f;
    for (Run& r : line.runs) {
      r.x = rx;
      // Measured again on the joined text, the string Draw renders; the atom widths only chose the
      // breaks.
      r.width = static_cast<float>(font->MeasureWidth(r.text, fontSize, r.style));
      rx += r.width;
    }
    line.width = rx;
    lines.push_back(std::move(line));
  }
  return lines;
}

const std::vector<Text::Line>& Text::CachedLayout(int pixelSize, float maxWidth) const {
  const Font* font = activeFont();
  // The width is compared with the one last laid out, so small changes cannot add up: after 200.0,
  // a width of 200.4 reuses the lines and 200.6 does not.
  if (!layoutValid_ || layoutSize_ != pixelSize || std::fabs(layoutWidth_ - maxWidth) > 0.5f ||
      layoutFont_ != font) {
    layout_ = Layout(pixelSize, maxWidth);
    // Textures are indexed by line and run, so they must not outlive the lines they were rendered
    // for.
    runTextures_.clear();
    layoutValid_ = true;
    layoutSize_ = pixelSize;
    layoutWidth_ = maxWidth;
    layoutFont_ = font;
  }
  return layout_;
}

// A binary search for the largest fitting size, which relies on a failing size ruling out the
// larger ones. With limits 10 and 40 it tries 25, then 33 if that fits or 17 if not. When nothing
// fits, the lower limit is returned.
int Text::resolvedFontSize() const {
  if (!bestFit_) return fontSize_;
  const RectTransform* rt = rectTransform();
  const Font* font = activeFont();
  if (!rt || !font) return fontSize_;
  Vector2 size = rt->rect().size();
  if (fitValid_ && fitRect_ == size) return fitSize_;
  int lo = std::min(minSize_, maxSize_), hi = std::max(minSize_, maxSize_);
  bool wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
  // Calls Layout rather than CachedLayout, so trial sizes do not displace the lines kept for Draw.
  auto fits = [&](int s) {
    auto lines = Layout(s, wrap ? size.x : 0.0f);
    float h = static_cast<float>(lines.size()) * font->LineHeight(s) * lineSpacing_;
    if (h > size.y) return false;
    for (auto& l : lines)
      if (l.width > size.x) return false;
    return true;
  };
  int best = lo;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (fits(mid)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  fitValid_ = true;
  fitRect_ = size;
  fitSize_ = best;
  return best;
}

float Text::preferredWidth() const {
  float w = 0.0f;
  for (auto& l : Layout(fontSize_, 0.0f)) w = std::max(w, l.width);
  return w;
}

float Text::preferredHeight() const {
  const Font* font = activeFont();
  if (!font) return 0.0f;
  const RectTransform* rt = rectTransform();
  float maxW = (horizontalOverflow_ == HorizontalWrapMode::Wrap && rt) ? rt->rect().width : 0.0f;
  auto lines = Layout(fontSize_, maxW);
  return static_cast<float>(lines.size()) * font->LineHeight(fontSize_) * lineSpacing_;
}

void Text::Draw(UIDrawContext& ctx) {
  const Font* font = activeFont();
  RectTransform* rt = rectTransform();
  if (!font || !rt || text_.empty()) return;
  Color base = DrawColor(ctx.groupAlpha());
  if (base.a <= 0.0f) return;
  // Comes before rect() and resolvedFontSize(), which both depend on the rectangle.
  rt->SyncLayout();
  Rect r = rt->rect();
  const LocalFrame f(*rt);
  // Screen pixels per canvas unit, measured along the element's x axis: size 14 at scale 1.5 is
  // laid out at 21 pixels.
  float scale = (ctx.ToScreen(f.o + f.ax) - ctx.ToScreen(f.o)).magnitude();
  if (scale <= 1e-4f) return;
  int px = std::max(1, static_cast<int>(std::lround(resolvedFontSize() * scale)));
  bool wrap = horizontalOverflow_ == HorizontalWrapMode::Wrap;
  const auto& lines = CachedLayout(px, wrap ? r.width * scale : 0.0f);
  if (lines.empty()) return;
  float lineH = font->LineHeight(px) * lineSpacing_ / scale;
  size_t count = lines.size();
  // The small tolerance keeps rounding from losing a line: a quotient of 2.9999 still counts as 3.
  if (verticalOverflow_ == VerticalWrapMode::Truncate && lineH > 0.0f) {
    // Only whole lines that fit; the first line always shows.
    size_t fit = static_cast<size_t>(std::floor(r.height / lineH + 1e-3f));
    count = std::min(count, std::max<size_t>(1, fit));
  }
  float total = lineH * static_cast<float>(count);
  int a = static_cast<int>(alignment_);
  // The anchors are declared row by row, so MiddleRight, 5, gives row 1 and col 2.
  int row = a / 3, col = a % 3;
  // y grows upwards, and total covers the drawn lines alone, so truncated text is aligned by what
  // shows.
  float top = row == 0 ? r.yMax() : (row == 1 ? r.center().y + total * 0.5f : r.yMin() + total);
  // The label keeps the pictures of its runs for as long as its layout holds.
  runTextures_.resize(lines.size());
  for (size_t i = 0; i < count; ++i) {
    const Line& line = lines[i];
    float w = line.width / scale;
    float left = col == 0 ? r.xMin() : (col == 1 ? r.center().x - w * 0.5f : r.xMax() - w);
    float lineTop = top - lineH * static_cast<float>(i);
    std::vector<std::shared_ptr<Texture>>& textures = runTextures_[i];
    textures.resize(line.runs.size());
    for (size_t k = 0; k < line.runs.size(); ++k) {
      const Run& run = line.runs[k];
      std::shared_ptr<Texture>& tex = textures[k];
      // Rendered on first need; a null result leaves the slot empty and is tried again at the next
      // Draw.
      if (!tex) tex = font->RenderRun(run.text, px, run.style);
      if (!tex) continue;
      float x0 = left + run.x / scale, x1 = x0 + tex->width() / scale;
      float y1 = lineTop, y0 = lineTop - tex->height() / scale;
      Vector3 c[4] = {f(x0, y0), f(x0, y1), f(x1, y1), f(x1, y0)};
      Color col = base;
      // A tag replaces the label's colour, but the alphas are multiplied, so tagged text fades
      // with the label.
      if (run.hasColor) col = Color(run.color.r, run.color.g, run.color.b, run.color.a * base.a);
      ctx.DrawQuad(tex.get(), Rect(0, 0, 1, 1), c, col);
    }
  }
}

}  // namespace engine
