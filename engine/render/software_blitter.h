#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/color.h"

namespace engine {

class Texture;

// Integer pixel rectangle: x, y from the top-left corner.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
};

// Copies textures into an RGBA32 pixel buffer with tint and alpha blending, for the off-screen
// surface. Scaled copies are resampled once (area average when shrinking, bilinear when
// growing) and kept, so a sprite drawn at a steady size costs a plain blended copy per frame.
// A picture whose size changes from frame to frame (a popup swelling open, a button's wobble)
// would need a new copy every frame; while it changes it is sampled directly (nearest pixel),
// and it gets its resampled copy once it is drawn at one size two frames running.
class SoftwareBlitter {
 public:
  // Starts a frame on the target.
  void SetTarget(uint32_t* pixels, int width, int height, int pitchPixels);
  void SetClip(const PixelRect* clip);

  void Clear(Color c);
  void Fill(PixelRect dst, Color c);
  // `src` in texture pixels; `dst` on the target. A null result (the texture cannot be read)
  // draws nothing.
  void Blit(const Texture& texture, PixelRect src, PixelRect dst, bool flipX, bool flipY, Color tint);

  // Blending four pixels at a time with SSE2 where the build targets it (every x86-64), else
  // pixel by pixel; both give the same bits. Switching it off (for every blitter) is for
  // comparing the two.
  static bool HasVectorBlend();
  static void SetVectorBlend(bool on);
  static bool VectorBlend();

 private:
  struct Scaled {
    std::vector<uint32_t> pixels;
    uint64_t key = 0;
  };
  const std::vector<uint32_t>* ScaledCopy(const Texture& t, PixelRect src, int w, int h);
  const std::vector<uint32_t>* FindScaled(uint64_t key);
  // Whether this size of the picture should be sampled directly this frame (see above).
  bool Resizing(uint64_t sourceKey, uint64_t sizeKey);
  void BlitSampled(const Texture& t, PixelRect src, PixelRect dst, PixelRect r, bool flipX,
                   bool flipY, Color tint);
  PixelRect Clip(PixelRect r) const;

  uint32_t* target_ = nullptr;
  int width_ = 0, height_ = 0, pitch_ = 0;
  PixelRect clip_;
  bool hasClip_ = false;

  // Least recently used at the back.
  std::list<Scaled> scaledOrder_;
  std::unordered_map<uint64_t, std::list<Scaled>::iterator> scaled_;
  size_t scaledPixels_ = 0;

  uint64_t frame_ = 0;
  std::unordered_map<uint64_t, uint64_t> sourceSince_;  // picture → the frame it was first drawn
  std::unordered_map<uint64_t, uint64_t> sizeLast_;     // picture at a size → its last frame
  std::vector<int> columns_;                            // scratch: source column per target column
  std::vector<uint32_t> row_;                           // scratch: one gathered row
};

}  // namespace engine
