#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/vector.h"

namespace engine {

class Texture;

// The faces of the CJK font collection, by collection index. Every face draws Latin and the
// other scripts' common characters; they differ in the glyph shapes of shared ideographs.
enum class FontFace { Japanese = 0, Korean = 1, SimplifiedChinese = 2, TraditionalChinese = 3 };

enum class FontStyle { Normal, Bold };

// A typeface (one face of a font file) drawn at any pixel size with SDL_ttf. Measuring needs
// no display. Rendered runs of text are cached (white glyphs, tinted when drawn).
class Font {
 public:
  // The CJK collection's face, cached for the run; null (with one clear error line per run)
  // when no CJK font file can be found.
  static std::shared_ptr<Font> Get(FontFace face);
  // The Korean face: the game's texts are Korean.
  static std::shared_ptr<Font> Default() { return Get(FontFace::Korean); }
  // Any font file and face; null (with an error line) when it cannot be opened.
  static std::shared_ptr<Font> Load(const std::string& path, int faceIndex = 0);
  // The collection's usual file name.
  static constexpr std::string_view kCjkFontFileName = "NotoSansCJK-Regular.ttc";
  // The font file named by the setting font ($VELMORA_FONT, the settings file or an override);
  // empty when none is named.
  static std::string ChosenFontFile();
  // Where the CJK collection is. A file named by the setting font is the only one used, so a
  // wrong choice is noticed: nothing when it does not exist. Without a choice: the game's
  // assets/fonts, the usual system font paths, the user's font folders ($XDG_DATA_HOME/fonts,
  // ~/.local/share/fonts, ~/.fonts), then a search of the system font folders. Nothing when
  // none is found.
  static std::optional<std::string> FindCjkFontFile();
  static bool IsCjkFontAvailable() { return FindCjkFontFile().has_value(); }

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& path() const;
  int faceIndex() const;
  const std::string& name() const;

  // Line metrics in pixels at a pixel size.
  int LineHeight(int pixelSize) const;
  // Advance width in pixels of a UTF-8 run (no line breaks).
  int MeasureWidth(std::string_view utf8, int pixelSize, FontStyle style = FontStyle::Normal) const;
  // The run drawn in white on transparent (null for an empty run or when rendering fails).
  // Cached by text, size and style.
  std::shared_ptr<Texture> RenderRun(std::string_view utf8, int pixelSize,
                                     FontStyle style = FontStyle::Normal) const;

  struct Impl;

 private:
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
