/*
 * Draws the picture through an SDL renderer bound to a window or an off-screen surface, and feeds
 * window events to Input. A frame runs from BeginFrame, which advances the frame count and aims
 * the drawing, through the draw calls to EndFrame, which presents it and now and then drops stale
 * textures. Impl holds the SDL objects and a cache of uploaded textures keyed by texture id. Off
 * screen, unturned quads go to the software blitter and the rest to SDL, both writing the same
 * pixels; in a window SDL draws everything inside a centred 16:9 viewport.
 */
#include "engine/render/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstddef>
#include <unordered_map>

#include "engine/core/application.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/render/software_blitter.h"
#include "engine/render/texture.h"

namespace engine {

// DrawGeometry hands DrawVertex arrays to SDL by casting the pointer, so size and field offsets
// must match SDL_Vertex exactly. A change to either layout stops the build here.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawVertex, x) == offsetof(SDL_Vertex, position));
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {
// Letters, digits and function keys are mapped by their distance from the first key of the run, so
// the KeyCode enumerators must follow the same order as SDL's. SDLK_c, for example, is 2 past
// SDLK_a and gives KeyCode::A + 2. Keys without a mapping give None, which PumpEvents drops.
KeyCode MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_ESCAPE: return KeyCode::Escape;
    // The Android back button acts as Escape.
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    default: return KeyCode::None;
  }
}

// SDL numbers the middle button before the right one, here right is 1 and middle is 2. Other
// buttons give -1 and PumpEvents skips them.
int MapButton(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}
}  // namespace

struct SdlBackend::Impl {
  SDL_Window* window = nullptr;
  SDL_Surface* surface = nullptr;  // off-screen target
  SDL_Renderer* renderer = nullptr;
  bool videoInit = false;
  SDL_Texture* white = nullptr;
  // A null tex marks an entry that Get has just inserted. The version is the one last uploaded,
  // and lastFrame is what Prune measures idleness from.
  struct Entry {
    SDL_Texture* tex = nullptr;
    uint64_t version = 0;
    uint64_t lastFrame = 0;
  };
  std::unordered_map<uint64_t, Entry> cache;
  uint64_t frame = 0;
  // The off-screen surface draws unturned quads itself: SDL's software copies are slow with
  // tint and scaling. SDL still draws triangles and turned quads, flushed at once so the two
  // keep their order.
  SoftwareBlitter blit;
  // Only CreateOffscreen sets the surface, so its presence tells the two modes apart.
  bool soft() const { return surface != nullptr; }
  // SDL batches its commands, while the blitter writes pixels immediately. Without the flush, a
  // turned quad could land on top of a blitter quad that was drawn after it.
  void FlushSdl() {
    if (soft()) SDL_RenderFlush(renderer);
  }

  // Textures go before the renderer because destroying the renderer frees them as well, and the
  // renderer goes before the surface or window it draws to. The null checks let a half-built Impl
  // be destroyed when a factory gives up early.
  ~Impl() {
    for (auto& [id, e] : cache) SDL_DestroyTexture(e.tex);
    if (white) SDL_DestroyTexture(white);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
    if (window) SDL_DestroyWindow(window);
    if (videoInit) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }

  // Needs the renderer to be in place. The single white pixel stands in for a missing texture:
  // tinted and stretched, it becomes a quad of one colour. All its bytes are 0xff, so byte order
  // does not matter.
  bool Setup() {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    white = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
    if (!white) return false;
    uint32_t px = 0xffffffffu;
    SDL_UpdateTexture(white, nullptr, &px, 4);
    SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
    return true;
  }

  // Returns the uploaded copy of a texture, creating or refreshing it when the version differs, or
  // the white pixel for null. A null result means SDL could not create the texture, and the
  // callers then skip the draw.
  SDL_Texture* Get(const Texture* t) {
    if (!t) return white;
    Entry& e = cache[t->id()];
    if (!e.tex || e.version != t->version()) {
      int w = 0, h = 0;
      if (e.tex) SDL_QueryTexture(e.tex, nullptr, nullptr, &w, &h);
      // An SDL texture cannot change size, so a new size needs a new one; with the same size only
      // the pixels are replaced.
      if (!e.tex || w != t->width() || h != t->height()) {
        if (e.tex) SDL_DestroyTexture(e.tex);
        e.tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                  t->width(), t->height());
        if (!e.tex) {
          // Leaves no entry without a texture behind, so the next draw tries again. The reference
          // e is dangling after this, hence the immediate return.
          cache.erase(t->id());
          return nullptr;
        }
        SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
      }
      SDL_SetTextureScaleMode(e.tex, t->filterMode() == FilterMode::Point ? SDL_ScaleModeNearest
                                                                          : SDL_ScaleModeLinear);
      // The last argument is the row length in bytes: the pixels are tightly packed at 4 bytes
      // each.
      SDL_UpdateTexture(e.tex, nullptr, t->pixels().data(), t->width() * 4);
      e.version = t->version();
    }
    e.lastFrame = frame;
    return e.tex;
  }

  // Textures unused for a while belong to pictures that are gone (or idle); drop them.
  void Prune() {
    for (auto it = cache.begin(); it != cache.end();) {
      // EndFrame prunes every 120 frames, so a texture goes between 601 and 720 frames after its
      // last use. The count only grows, so the unsigned difference cannot wrap below zero.
      if (frame - it->second.lastFrame > 600) {
        SDL_DestroyTexture(it->second.tex);
        it = cache.erase(it);
      } else {
        ++it;
      }
    }
  }
};

SdlBackend::SdlBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
SdlBackend::~SdlBackend() = default;

std::unique_ptr<SdlBackend> SdlBackend::CreateOffscreen(int width, int height) {
  auto impl = std::make_unique<Impl>();
  // Sizes below 1 are raised to 1. The format must stay 32-bit RGBA, because the blitter writes
  // the surface's memory directly as one uint32_t per pixel.
  impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width < 1 ? 1 : width, height < 1 ? 1 : height,
                                                 32, SDL_PIXELFORMAT_RGBA32);
  if (!impl->surface) {
    Log::Error("Cannot make an off-screen surface of {}x{}", width, height);
    return nullptr;
  }
  impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
  if (!impl->renderer || !impl->Setup()) {
    Log::Error("Cannot make a software renderer: {}", SDL_GetError());
    return nullptr;
  }
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(impl)));
}

std::unique_ptr<SdlBackend> SdlBackend::CreateWindow(const std::string& title, int width,
                                                     int height, bool resizable, bool vsync) {
  auto impl = std::make_unique<Impl>();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    Log::Error("Cannot open a window (no display?): {}", SDL_GetError());
    return nullptr;
  }
  // Set only after the subsystems have started, so that the destructor's SDL_QuitSubSystem pairs
  // with a successful start.
  impl->videoInit = true;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  uint32_t flags = SDL_WINDOW_SHOWN | (resizable ? SDL_WINDOW_RESIZABLE : 0);
  impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, flags);
  if (!impl->window) {
    Log::Error("Cannot open a window: {}", SDL_GetError());
    return nullptr;
  }
  uint32_t rflags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  impl->renderer = SDL_CreateRenderer(impl->window, -1, rflags);
  // The fallback requests software rendering alone, without the vsync flag.
  if (!impl->renderer) impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
  if (!impl->renderer || !impl->Setup()) {
    Log::Error("Cannot make a renderer for the window: {}", SDL_GetError());
    return nullptr;
  }
  return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(impl)));
}

namespace {
// The largest 16:9 rectangle centred in the window's drawing area: the game keeps its aspect
// whatever shape the window is given, with black bars on the long sides.
SDL_Rect LetterboxViewport(SDL_Renderer* renderer) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  if (w <= 0 || h <= 0) return {0, 0, 1, 1};
  // Fits the width first and falls back to the height if that is too tall. A 1280 × 800 area gives
  // 1280 × 720 at (0, 40); a 1000 × 500 area would need 563 rows, so it gives 889 × 500 at (55,
  // 0).
  int vw = w, vh = static_cast<int>(std::lround(w * 9.0 / 16.0));
  if (vh > h) {
    vh = h;
    vw = static_cast<int>(std::lround(h * 16.0 / 9.0));
  }
  vw = vw < 1 ? 1 : vw;
  vh = vh < 1 ? 1 : vh;
  return {(w - vw) / 2, (h - vh) / 2, vw, vh};
}
}  // namespace

// In a window this is the width of the letterboxed picture without the bars, worked out anew on
// each call so that it follows a resize.
int SdlBackend::width() const {
  if (impl_->surface) return impl_->surface->w;
  return LetterboxViewport(impl_->renderer).w;
}

int SdlBackend::height() const {
  if (impl_->surface) return impl_->surface->h;
  return LetterboxViewport(impl_->renderer).h;
}

// Advances the frame before anything is drawn, since Get stamps textures with it. The off-screen
// branch does not clear: the previous picture stays until Clear or a draw covers it.
void SdlBackend::BeginFrame() {
  ++impl_->frame;
  SDL_RenderSetClipRect(impl_->renderer, nullptr);
  if (SDL_Surface* s = impl_->surface) {
    // SDL gives the pitch in bytes and the blitter counts in pixels, hence the division by 4.
    impl_->blit.SetTarget(static_cast<uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4);
    impl_->blit.SetClip(nullptr);
    return;
  }
  // The bars first, then every drawing call is relative to the 16:9 picture.
  SDL_RenderSetViewport(impl_->renderer, nullptr);
  SDL_SetRenderDrawColor(impl_->renderer, 0, 0, 0, 255);
  SDL_RenderClear(impl_->renderer);
  SDL_Rect vp = LetterboxViewport(impl_->renderer);
  SDL_RenderSetViewport(impl_->renderer, &vp);
}

void SdlBackend::Clear(Color c) {
  if (impl_->soft()) {
    impl_->blit.Clear(c);
    return;
  }
  // Only the picture: SDL_RenderClear would paint over the bars too.
  SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(impl_->renderer, c.R8(), c.G8(), c.B8(), c.A8());
  SDL_RenderFillRect(impl_->renderer, nullptr);
  SDL_SetRenderDrawBlendMode(impl_->renderer, SDL_BLENDMODE_BLEND);
}

void SdlBackend::SetClip(const Rect* clip) {
  if (!clip) {
    SDL_RenderSetClipRect(impl_->renderer, nullptr);
    impl_->blit.SetClip(nullptr);
    return;
  }
  // Each edge is rounded by itself with halves going up, so 10.5 becomes 11 and -0.5 becomes 0.
  // Clips that share an edge therefore still share it in pixels.
  int x0 = static_cast<int>(std::floor(clip->x + 0.5f));
  int y0 = static_cast<int>(std::floor(clip->y + 0.5f));
  int x1 = static_cast<int>(std::floor(clip->xMax() + 0.5f));
  int y1 = static_cast<int>(std::floor(clip->yMax() + 0.5f));
  // An empty clip rectangle would mean "no clipping" to SDL; keep one that covers nothing.
  SDL_Rect r{x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
  // Taken before r is replaced below, so the blitter gets the true empty rectangle while SDL gets
  // one outside the picture. Both need the clip because an off-screen frame mixes the two.
  PixelRect pr{r.x, r.y, r.w, r.h};
  impl_->blit.SetClip(&pr);
  if (r.w == 0 || r.h == 0) r = {-10, -10, 1, 1};
  SDL_RenderSetClipRect(impl_->renderer, &r);
}

void SdlBackend::DrawQuad(const Texture* texture, const Rect& src, const Rect& dst,
                          float angleDegrees, bool flipX, bool flipY, Color tint) {
  SDL_Renderer* r = impl_->renderer;
  // Unturned quads snap their edges to whole pixels, so neighbours (the cells of a nine-slice
  // panel, the runs of a label) meet without gaps or overlaps.
  SDL_FRect d{dst.x, dst.y, dst.width, dst.height};
  if (angleDegrees == 0.0f) {
    // Rounding edges instead of sizes keeps neighbours joined: quads covering 0 to 10.4 and 10.4
    // to 20.8 become 0 to 10 and 10 to 21.
    float x0 = std::round(dst.x), y0 = std::round(dst.y);
    float x1 = std::round(dst.x + dst.width), y1 = std::round(dst.y + dst.height);
    // A copy meant at the texture's own size (a label's text) keeps that size exactly.
    if (texture && std::fabs(dst.width - src.width) < 1.0f) x1 = x0 + std::round(src.width);
    // With y 10.4, height 50.3 and a source 50 high, the rounded edges 10 and 61 would make 51
    // rows and force a resample; this keeps 10 to 60.
    if (texture && std::fabs(dst.height - src.height) < 1.0f) y1 = y0 + std::round(src.height);
    d = {x0, y0, x1 - x0, y1 - y0};
    // A quad narrower than its rounding can vanish here, and one of negative size is dropped too.
    if (d.w <= 0.0f || d.h <= 0.0f) return;
    // The blitter reads the texture's own pixels, so this path returns before Get and uploads
    // nothing.
    if (impl_->soft()) {
      PixelRect dp{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(d.w), static_cast<int>(d.h)};
      if (!texture) {
        impl_->blit.Fill(dp, tint);
      } else {
        PixelRect sp{static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
                     static_cast<int>(std::lround(src.width)), static_cast<int>(std::lround(src.height))};
        impl_->blit.Blit(*texture, sp, dp, flipX, flipY, tint);
      }
      return;
    }
  }
  // Only window drawing gets this far with an unturned quad, as the off-screen case has returned
  // above.
  if (!texture && angleDegrees == 0.0f) {
    SDL_SetRenderDrawColor(r, tint.R8(), tint.G8(), tint.B8(), tint.A8());
    SDL_RenderFillRectF(r, &d);
    return;
  }
  SDL_Texture* t = impl_->Get(texture);
  if (!t) return;
  // The tint is stored on the cached texture and outlives this call, so it has to be set for every
  // quad.
  SDL_SetTextureColorMod(t, tint.R8(), tint.G8(), tint.B8());
  SDL_SetTextureAlphaMod(t, tint.A8());
  SDL_Rect s;
  // Stays null for the white pixel, which makes SDL stretch the whole of it over the quad.
  const SDL_Rect* sp = nullptr;
  if (texture) {
    s = {static_cast<int>(std::lround(src.x)), static_cast<int>(std::lround(src.y)),
         static_cast<int>(std::lround(src.width)), static_cast<int>(std::lround(src.height))};
    sp = &s;
  }
  // A turned quad keeps its fractional position and size, and the null centre passed below makes
  // SDL turn it about its middle.
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  if (angleDegrees == 0.0f && flip == 0)
    SDL_RenderCopyF(r, t, sp, &d);
  else
    SDL_RenderCopyExF(r, t, sp, &d, angleDegrees, nullptr, static_cast<SDL_RendererFlip>(flip));
  impl_->FlushSdl();
}

void SdlBackend::DrawGeometry(const Texture* texture, const DrawVertex* vertices, int vertexCount,
                              const int* indices, int indexCount) {
  // Without a texture SDL takes the colour from the vertices alone, so null is passed on instead
  // of the white pixel.
  SDL_Texture* t = texture ? impl_->Get(texture) : nullptr;
  if (texture && !t) return;
  if (t) {
    // Removes the tint that an earlier DrawQuad may have left on this cached texture.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
  }
  SDL_RenderGeometry(impl_->renderer, t, reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount,
                     indices, indexCount);
  impl_->FlushSdl();
}

void SdlBackend::EndFrame() {
  SDL_RenderPresent(impl_->renderer);
  // Runs after the present, when the frame's textures have been used and stamped.
  if (impl_->frame % 120 == 0) impl_->Prune();
}

std::shared_ptr<Texture> SdlBackend::CaptureFrame() {
  int w = width(), h = height();
  if (SDL_Surface* s = impl_->surface) {
    // Pending SDL commands must reach the surface before its pixels are read. The pitch goes along
    // because rows may be longer than w pixels.
    SDL_RenderFlush(impl_->renderer);
    SDL_LockSurface(s);
    auto out = Texture::FromRgbaRows(s->pixels, w, h, s->pitch);
    SDL_UnlockSurface(s);
    return out;
  }
  auto out = std::make_shared<Texture>(w, h);
  // A null rectangle reads the current viewport, which BeginFrame set to the picture without its
  // bars; that is why width() and height() size the buffer.
  if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32,
                           out->mutablePixels().data(), w * 4) != 0)
    return nullptr;
  return out;
}

bool SdlBackend::SavePng(const std::string& path) {
  auto frame = CaptureFrame();
  if (!frame) {
    Log::Error("Cannot read the frame to save {}", path);
    return false;
  }
  // The surface borrows the frame's pixels without copying them, so frame has to outlive it, and
  // freeing the surface leaves them alone.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(frame->mutablePixels().data(), frame->width(),
                                                      frame->height(), 32, frame->width() * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    Log::Error("Cannot save {}: {}", path, SDL_GetError());
    return false;
  }
  int rc = IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
  if (rc != 0) {
    Log::Error("Cannot write {}: {}", path, IMG_GetError());
    return false;
  }
  return true;
}

bool SdlBackend::PumpEvents() {
  // An off-screen backend has no events and counts as open.
  if (!impl_->window) return true;
  int winW = 1, winH = 1, outW = 1, outH = 1;
  SDL_GetWindowSize(impl_->window, &winW, &winH);
  SDL_GetRendererOutputSize(impl_->renderer, &outW, &outH);
  // Window points to drawing pixels (high-density screens), then to the letterboxed picture
  // with its origin at the bottom left.
  float sx = winW > 0 ? static_cast<float>(outW) / winW : 1.0f;
  float sy = winH > 0 ? static_cast<float>(outH) / winH : 1.0f;
  SDL_Rect vp = LetterboxViewport(impl_->renderer);
  // SDL's y runs down and the result runs up. For a 1000 × 800 window drawn at 2000 × 1600 the
  // picture is 2000 × 1125 at y 237, so the point (500, 400) becomes (1000, 562). Points over the
  // bars fall outside the picture's range and are passed on as they are.
  auto toScreen = [&](int x, int y) {
    return Vector2{x * sx - static_cast<float>(vp.x), static_cast<float>(vp.y + vp.h) - y * sy};
  };
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        // Closing only sets the flag; the loop still drains the remaining events.
        open = false;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            open = false;
            break;
          // A minimised window or one that lost focus is an application in the background.
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_FOCUS_LOST:
            Application::SetPaused(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            Application::SetPaused(false);
            break;
          default:
            break;
        }
        break;
      case SDL_MOUSEMOTION:
        Input::SimulatePointerMove(toScreen(e.motion.x, e.motion.y));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int b = MapButton(e.button.button);
        if (b < 0) break;
        InputEvent ie;
        ie.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::PointerDown
                                                : InputEvent::Kind::PointerUp;
        ie.position = toScreen(e.button.x, e.button.y);
        ie.button = b;
        Input::QueueEvent(ie);
        break;
      }
      case SDL_MOUSEWHEEL: {
        int mx = 0, my = 0;
        // The scroll position is read from the mouse state, in the same window coordinates that
        // toScreen expects.
        SDL_GetMouseState(&mx, &my);
        Input::SimulateScroll(toScreen(mx, my),
                              {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        KeyCode k = MapKey(e.key.keysym.sym);
        if (k == KeyCode::None) break;
        if (e.type == SDL_KEYDOWN)
          Input::SimulateKeyDown(k);
        else
          Input::SimulateKeyUp(k);
        break;
      }
      default:
        break;
    }
  }
  return open;
}

}  // namespace engine
