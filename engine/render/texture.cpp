/*
 * Keeps pictures as packed 32-bit pixels and fills them from a colour, a picture file or raw rows.
 * A file is decoded by SDL_image, converted to one byte order and then copied row by row, so the
 * texture owns its pixels and the SDL surfaces can be freed. Single pixels pass through Pack and
 * Unpack, which must mirror each other.
 */
#include "engine/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/core/log.h"

namespace engine {
namespace {
// Atomic, so textures made on different threads still get distinct ids; the first is 1.
std::atomic<uint64_t> g_nextTextureId{1};
}

// The buffer is sized from the clamped members, which are declared before it and so are
// initialised first: 0 by 5 makes a 1 by 5 picture.
Texture::Texture(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * height_, 0u),
      id_(g_nextTextureId++) {}

std::shared_ptr<Texture> Texture::Create(int width, int height, Color fill) {
  auto t = std::make_shared<Texture>(width, height);
  std::fill(t->pixels_.begin(), t->pixels_.end(), Pack(fill));
  return t;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& path) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    Log::Error("Cannot read picture {}: {}", path, IMG_GetError());
    return nullptr;
  }
  // RGBA32 names a byte order in memory, R first on any processor, which is what FromRgbaRows
  // copies.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    Log::Error("Cannot convert picture {}", path);
    return nullptr;
  }
  SDL_LockSurface(rgba);
  auto t = FromRgbaRows(rgba->pixels, rgba->w, rgba->h, rgba->pitch);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  t->name_ = path;
  return t;
}

std::shared_ptr<Texture> Texture::FromRgbaRows(const void* pixels, int width, int height,
                                               int pitchBytes) {
  auto t = std::make_shared<Texture>(width, height);
  // Rows are copied singly because the source may pad them: at width 3 and pitch 16, each copy
  // takes 12 bytes and skips 4.
  for (int y = 0; y < height; ++y)
    std::memcpy(&t->pixels_[static_cast<size_t>(y) * t->width_],
                static_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * pitchBytes,
                static_cast<size_t>(width) * 4);
  return t;
}

// Red sits in the lowest byte, so opaque red packs to 0xFF0000FF.
uint32_t Texture::Pack(Color c) {
  return static_cast<uint32_t>(c.R8()) | (static_cast<uint32_t>(c.G8()) << 8) |
         (static_cast<uint32_t>(c.B8()) << 16) | (static_cast<uint32_t>(c.A8()) << 24);
}

Color Texture::Unpack(uint32_t p) {
  return Color::FromRGBA8(static_cast<uint8_t>(p & 0xff), static_cast<uint8_t>((p >> 8) & 0xff),
                          static_cast<uint8_t>((p >> 16) & 0xff),
                          static_cast<uint8_t>((p >> 24) & 0xff));
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
  return Unpack(pixels_[static_cast<size_t>(y) * width_ + x]);
}

void Texture::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = Pack(c);
}

}  // namespace engine
