/*
 * Finds a font file, opens it with SDL_ttf at the sizes asked for, and measures text or renders it
 * to textures. Font::Get ties the search to Load and keeps one shared Font per face. Measuring and
 * rendering both go through Impl::At, which opens a size and weight on first use and holds it
 * until the Font is destroyed. Finished textures go into one least-recently-used cache shared by
 * all fonts, where the font's id in the key keeps them apart.
 */
#include "engine/ui/font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/settings.h"
#include "engine/render/texture.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
// Starts SDL_ttf on first need. A failure is not remembered, so the next call tries again.
bool EnsureTtf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    Log::Error("Cannot start the font renderer: {}", TTF_GetError());
    return false;
  }
  return true;
}

// The error_code overload reports an unreadable or missing path as false instead of throwing.
bool IsFile(const std::string& p) {
  std::error_code ec;
  return !p.empty() && fs::is_regular_file(p, ec);
}

// Rendered runs, least recently used first out.
struct RunCache {
  // Counts entries, not bytes, so the memory held depends on how large the runs are.
  static constexpr size_t kCapacity = 2048;
  struct Entry {
    std::string key;
    std::shared_ptr<Texture> texture;
  };
  std::list<Entry> order;  // most recent at the front
  // Points into order. List iterators survive both splicing and the removal of other entries, so
  // index needs no update when an entry moves.
  std::unordered_map<std::string, std::list<Entry>::iterator> index;

  std::shared_ptr<Texture> Find(const std::string& key) {
    auto it = index.find(key);
    if (it == index.end()) return nullptr;
    // Moves the entry to the front without copying it, which marks it as most recently used.
    order.splice(order.begin(), order, it->second);
    return it->second->texture;
  }
  // The key must not be in the cache yet; RenderRun calls this only after Find has missed. A
  // second entry under one key would lose its index slot when the older one is evicted.
  void Put(const std::string& key, std::shared_ptr<Texture> t) {
    order.push_front({key, std::move(t)});
    index[key] = order.begin();
    while (order.size() > kCapacity) {
      // Erased before pop_back because the key is stored in the entry being removed. Whoever still
      // holds the evicted texture keeps it alive through its shared_ptr.
      index.erase(order.back().key);
      order.pop_back();
    }
  }
};
RunCache& Runs() {
  static RunCache c;
  return c;
}
// Ids are not reused, so a new Font cannot pick up cached runs of one that was destroyed.
uint64_t g_nextFontId = 1;
}  // namespace

struct Font::Impl {
  std::string path;
  std::string boldPath;  // a bold file of the same family, when there is one
  int faceIndex = 0;
  std::string name;
  uint64_t id = 0;
  // Opened handles by pixel size and boldness, owned here. Mutable because const measuring and
  // rendering open sizes on demand. A null marks a failed open.
  mutable std::map<std::pair<int, bool>, TTF_Font*> sized;

  ~Impl() {
    // Fonts must not be closed once SDL_ttf has shut down, which can come before the last Font
    // goes.
    if (TTF_WasInit())
      for (auto& [k, f] : sized)
        if (f) TTF_CloseFont(f);
  }

  // Returns the handle for a size limited to 1 to 512 pixels, or null. Failures are stored too, so
  // a size that cannot be opened is tried and logged once per Font and weight.
  TTF_Font* At(int px, FontStyle style) const {
    if (px < 1) px = 1;
    if (px > 512) px = 512;
    bool bold = style == FontStyle::Bold;
    auto key = std::make_pair(px, bold);
    if (auto it = sized.find(key); it != sized.end()) return it->second;
    TTF_Font* f = nullptr;
    if (EnsureTtf()) {
      bool useBoldFile = bold && !boldPath.empty();
      // The same face index serves both files, so the bold file has to list its faces in the
      // regular file's order.
      f = TTF_OpenFontIndex(useBoldFile ? boldPath.c_str() : path.c_str(), px, faceIndex);
      if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        // Bold is synthesized only without a bold file; doing it on top of a real bold face would
        // thicken the glyphs twice.
        if (bold && !useBoldFile) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
      } else {
        Log::Error("Cannot open font {} face {} at {} px: {}", path, faceIndex, px, TTF_GetError());
      }
    }
    sized[key] = f;
    return f;
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::~Font() = default;

const std::string& Font::path() const { return impl_->path; }
int Font::faceIndex() const { return impl_->faceIndex; }
const std::string& Font::name() const { return impl_->name; }

std::string Font::ChosenFontFile() {
  return Settings::Get("font");
}

std::optional<std::string> Font::FindCjkFontFile() {
  // A chosen file that does not exist ends the search here rather than falling through to the
  // system folders.
  if (std::string chosen = ChosenFontFile(); !chosen.empty()) {
    if (IsFile(chosen)) return chosen;
    return std::nullopt;
  }
  const std::string name(kCjkFontFileName);
  // The order of this list is the order of preference: the first existing file wins.
  std::vector<fs::path> candidates = {fs::path(Resources::AssetsPath()) / "fonts" / name};
  static const char* kKnown[] = {
      "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/google-noto-cjk/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/truetype/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/noto/NotoSansCJK-Regular.ttc",
      "/usr/share/fonts/opentype/noto/NotoSansCJKkr-Regular.otf",
      "/usr/local/share/fonts/NotoSansCJK-Regular.ttc",
      "/Library/Fonts/NotoSansCJK-Regular.ttc",
  };
  for (const char* p : kKnown) candidates.emplace_back(p);
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    candidates.push_back(fs::path(xdg) / "fonts" / name);
  if (const char* home = std::getenv("HOME"); home && *home) {
    candidates.push_back(fs::path(home) / ".local/share/fonts" / name);
    candidates.push_back(fs::path(home) / ".fonts" / name);
  }
  for (const fs::path& p : candidates)
    if (IsFile(p.string())) return p.string();
  // Anywhere under the system font folders, bounded so a huge tree cannot stall start-up.
  for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
    std::error_code ec;
    // Counted afresh for each root, so each folder tree may use the full 20000 entries. A root
    // that cannot be opened sets ec and is skipped.
    int seen = 0;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator() && seen < 20000; it.increment(ec), ++seen) {
      std::string n = it->path().filename().string();
      // rfind with position 0 tests only the start of the name. NotoSansCJKkr-Regular.otf passes,
      // while NotoSansCJK-Bold.ttc fails for lack of "Regular".
      if (n.rfind("NotoSansCJK", 0) == 0 && n.find("Regular") != std::string::npos &&
          (n.ends_with(".ttc") || n.ends_with(".otf")))
        return it->path().string();
    }
  }
  return std::nullopt;
}

std::shared_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
  if (!IsFile(path)) {
    Log::Error("Font file not found: {}", path);
    return nullptr;
  }
  if (!EnsureTtf()) return nullptr;
  // Opening at 16 pixels proves that the file and face are usable and gives access to the family
  // name. The handle is then kept as the regular 16 pixel size, so Impl closes it.
  TTF_Font* probe = TTF_OpenFontIndex(path.c_str(), 16, faceIndex);
  if (!probe) {
    Log::Error("Cannot open font {} face {}: {}", path, faceIndex, TTF_GetError());
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  impl->faceIndex = faceIndex;
  impl->id = g_nextFontId++;
  const char* family = TTF_FontFaceFamilyName(probe);
  impl->name = family ? family : fs::path(path).stem().string();
  impl->sized[{16, false}] = probe;
  // The CJK collection ships its bold weight beside the regular one.
  std::string p = path;
  // Skips the 9 characters of "-Regular.", so NotoSansCJK-Regular.ttc becomes
  // NotoSansCJK-Bold.ttc. If that file is missing, boldPath stays empty and At synthesizes the
  // weight.
  if (auto pos = p.find("-Regular."); pos != std::string::npos) {
    std::string bold = p.substr(0, pos) + "-Bold." + p.substr(pos + 9);
    if (IsFile(bold)) impl->boldPath = bold;
  }
  return std::shared_ptr<Font>(new Font(std::move(impl)));
}

std::shared_ptr<Font> Font::Get(FontFace face) {
  static std::map<FontFace, std::shared_ptr<Font>> faces;
  static bool reported = false;
  // The font setting as it was when the search last found nothing: the folders are searched
  // again only once the setting changes.
  static std::optional<std::string> missingFor;
  // Checked before the setting, so a face already loaded stays in use when the font setting
  // changes later.
  if (auto it = faces.find(face); it != faces.end()) return it->second;
  std::string chosen = ChosenFontFile();
  // An unset missingFor equals no string, so the first call always searches.
  if (missingFor == chosen) return nullptr;
  auto file = FindCjkFontFile();
  if (!file) {
    if (!reported)
      Log::Error(
          "No CJK font found: install fonts-noto-cjk or set VELMORA_FONT to a NotoSansCJK "
          ".ttc file. Texts will not be drawn.");
    reported = true;
    missingFor = std::move(chosen);
    return nullptr;
  }
  missingFor.reset();
  // The enum values are the collection's face indices. Only a successful load is kept; after a
  // failed one the next call tries again.
  auto f = Load(*file, static_cast<int>(face));
  if (f) faces[face] = f;
  return f;
}

int Font::LineHeight(int pixelSize) const {
  TTF_Font* f = impl_->At(pixelSize, FontStyle::Normal);
  // Falls back to the pixel size so that lines keep a usable height without a font.
  return f ? TTF_FontLineSkip(f) : pixelSize;
}

int Font::MeasureWidth(std::string_view utf8, int pixelSize, FontStyle style) const {
  if (utf8.empty()) return 0;
  TTF_Font* f = impl_->At(pixelSize, style);
  if (!f) return 0;
  // SDL_ttf expects a terminated string, which a string_view does not promise, hence the copy.
  std::string s(utf8);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) return 0;
  return w;
}

std::shared_ptr<Texture> Font::RenderRun(std::string_view utf8, int pixelSize, FontStyle style) const {
  if (utf8.empty()) return nullptr;
  // The text comes last, after parts that contain no colon, so colons in it cannot make two keys
  // collide. Font 1 drawing "Hi" at 24 pixels in the normal style gives "1:24:n:Hi".
  std::string key = std::to_string(impl_->id) + ':' + std::to_string(pixelSize) + ':' +
                    (style == FontStyle::Bold ? 'b' : 'n') + ':' + std::string(utf8);
  RunCache& cache = Runs();
  if (auto t = cache.Find(key)) return t;
  TTF_Font* f = impl_->At(pixelSize, style);
  if (!f) return nullptr;
  std::string s(utf8);
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
  if (!glyphs) return nullptr;
  // RGBA32 means the bytes lie in R, G, B, A order on any platform, which is the layout
  // FromRgbaRows is given.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(glyphs);
  if (!rgba) return nullptr;
  SDL_LockSurface(rgba);
  // Passes the pitch because surface rows may be padded beyond their width. The pixels belong to
  // the surface, which is freed just below.
  auto tex = Texture::FromRgbaRows(rgba->pixels, rgba->w, rgba->h, rgba->pitch);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  tex->SetName(s);
  // Reached only on success, so a run that failed to render is tried again next time.
  cache.Put(key, tex);
  return tex;
}

}  // namespace engine
