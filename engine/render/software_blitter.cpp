/*
 * Draws flat colours and pictures straight into a caller's 32-bit RGBA pixels on the CPU.
 * SetTarget starts each frame and must precede drawing, since it sets the buffer and advances the
 * frame count that Resizing relies on. Fill and Blit clip their rectangle and pass each row to
 * BlendRow, which chooses a tinted or untinted loop, vector or plain. Pictures at their own size
 * are read directly; other sizes use a cached resampled copy, or quick nearest-pixel sampling
 * while the size is changing or the target is huge.
 */
#include "engine/render/software_blitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/texture.h"

namespace engine {
namespace {
// 8,388,608 pixels, which is 32 MiB at 4 bytes each.
constexpr size_t kScaledBudget = 8u << 20;  // pixels kept in resampled copies
constexpr size_t kHistoryLimit = 1u << 14;  // remembered pictures and sizes, then forgotten

// Red lands in the lowest byte and alpha in the highest. Nothing is masked, so each argument must
// already be within 0 to 255.
inline uint32_t Pack8(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return r | (g << 8) | (b << 16) | (a << 24);
}
// x * y / 255, rounded.
inline uint32_t Mul255(uint32_t x, uint32_t y) {
  // For 255 and 128, the product plus 128 is 32768; adding its upper part, 128, and shifting gives
  // 128. A factor of 255 thus leaves a value unchanged.
  uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

// Source over destination, both 8-bit RGBA; red/blue and green/alpha are blended two lanes
// at a time in one 32-bit word. Each channel is round((s × a + d × (255 − a)) / 255), which is
// exactly d when a is 0 and s when a is 255.
__attribute__((always_inline)) inline void BlendPixel(uint32_t& d, uint32_t s) {
  uint32_t a = s >> 24;
  if (a == 0) return;
  if (a == 255) {
    d = s;
    return;
  }
  uint32_t ia = 255 - a;
  uint32_t s2 = s | 0xff000000u;  // so the alpha lane becomes a + da × (1 − a)
  // Each lane has 16 bits and its sum is at most 255 × 255 + 128, so nothing carries into its
  // neighbour. Red 200 at alpha 128 over red 100 gives 25600 + 12700 + 128 = 38428, which reduces
  // to 150.
  uint32_t rb = (s2 & 0x00ff00ffu) * a + (d & 0x00ff00ffu) * ia + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
  uint32_t ag = ((s2 >> 8) & 0x00ff00ffu) * a + ((d >> 8) & 0x00ff00ffu) * ia + 0x00800080u;
  // No final shift is needed: the upper byte of each lane already sits where green and alpha
  // belong.
  ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
  d = rb | ag;
}

struct TintRgba {
  uint32_t r = 255, g = 255, b = 255, a = 255;
  bool plain() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

// Multiplies a pixel by a tint (each channel × tint / 255).
__attribute__((always_inline)) inline uint32_t Tint(uint32_t s, const TintRgba& t) {
  return Pack8(Mul255(s & 0xff, t.r), Mul255((s >> 8) & 0xff, t.g), Mul255((s >> 16) & 0xff, t.b),
               Mul255(s >> 24, t.a));
}

// Where a row's source pixels come from: forwards, backwards (mirrored) or one colour.
enum class Source { Forward, Backward, Constant };

// For Backward, sp points at the source pixel of the row's leftmost target pixel and reading moves
// left from there. Constant reads the same pixel for every x.
template <Source kSource>
__attribute__((always_inline)) inline uint32_t SourceAt(const uint32_t* sp, int x) {
  if constexpr (kSource == Source::Forward) return sp[x];
  if constexpr (kSource == Source::Backward) return sp[-x];
  return sp[0];
}

// One row, pixel by pixel: the blender for any machine, and the vector loop's tail.
template <Source kSource, bool kTint>
void BlendRowPlain(uint32_t* dp, const uint32_t* sp, int n, const TintRgba& tint) {
  for (int x = 0; x < n; ++x) {
    uint32_t s = SourceAt<kSource>(sp, x);
    // Clear pixels are skipped before the cost of tinting. BlendPixel tests alpha again because a
    // tint can bring it down to 0.
    if (!(s >> 24)) continue;
    if constexpr (kTint) s = Tint(s, tint);
    BlendPixel(dp[x], s);
  }
}

#if defined(__SSE2__)
// The same arithmetic four pixels at a time in 16-bit lanes: every intermediate stays below
// 2^16 (255 × 255 + 128 + 254), so the results are the plain loop's, bit for bit.
inline __m128i Mul255x8(__m128i x, __m128i y) {
  // Lanes can exceed 32767, so the shifts must be the logical ones that treat them as unsigned.
  __m128i t = _mm_add_epi16(_mm_mullo_epi16(x, y), _mm_set1_epi16(128));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Each pixel's alpha in all four of its lanes.
inline __m128i SpreadAlpha(__m128i px16) {
  // The register holds two pixels of four 16-bit lanes each; lane 3 of each half is the alpha.
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Works in groups of four and leaves at most three pixels to the plain loop. A row of 10 takes two
// groups and a tail of 2.
template <Source kSource, bool kTint>
void BlendRowSse2(uint32_t* dp, const uint32_t* sp, int n, const TintRgba& tint) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xff000000u));
  const __m128i c255 = _mm_set1_epi16(255);
  const __m128i tintv = _mm_setr_epi16(static_cast<short>(tint.r), static_cast<short>(tint.g),
                                       static_cast<short>(tint.b), static_cast<short>(tint.a),
                                       static_cast<short>(tint.r), static_cast<short>(tint.g),
                                       static_cast<short>(tint.b), static_cast<short>(tint.a));
  __m128i constant = zero;
  if constexpr (kSource == Source::Constant) {
    constant = _mm_set1_epi32(static_cast<int>(sp[0]));
    // A single colour needs tinting just once, ahead of the loop.
    if constexpr (kTint)
      constant = _mm_packus_epi16(Mul255x8(_mm_unpacklo_epi8(constant, zero), tintv),
                                  Mul255x8(_mm_unpackhi_epi8(constant, zero), tintv));
  }
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    __m128i s;
    if constexpr (kSource == Source::Forward) {
      s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(sp + x));
    } else if constexpr (kSource == Source::Backward) {
      // The load covers the four pixels ending at sp - x, and the shuffle reverses them into
      // drawing order. At x = 0 that reads sp - 3 to sp.
      s = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sp - x - 3)), _MM_SHUFFLE(0, 1, 2, 3));
    } else {
      s = constant;
    }
    if constexpr (kTint && kSource != Source::Constant)
      s = _mm_packus_epi16(Mul255x8(_mm_unpacklo_epi8(s, zero), tintv),
                           Mul255x8(_mm_unpackhi_epi8(s, zero), tintv));
    __m128i alpha = _mm_and_si128(s, alphaBits);
    // One bit per pixel. A group that is wholly clear leaves the target alone, and a wholly opaque
    // one is stored without reading the target; only mixed groups pay for the blend.
    int clear = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(alpha, zero)));
    if (clear == 0xf) continue;
    __m128i* d = reinterpret_cast<__m128i*>(dp + x);
    int solid = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(alpha, alphaBits)));
    if (solid == 0xf) {
      _mm_storeu_si128(d, s);
      continue;
    }
    __m128i dv = _mm_loadu_si128(d);
    __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
    __m128i alo = SpreadAlpha(slo), ahi = SpreadAlpha(shi);
    // The alpha lane blends 255 with the target's alpha.
    __m128i s2 = _mm_or_si128(s, alphaBits);
    __m128i s2lo = _mm_unpacklo_epi8(s2, zero), s2hi = _mm_unpackhi_epi8(s2, zero);
    __m128i dlo = _mm_unpacklo_epi8(dv, zero), dhi = _mm_unpackhi_epi8(dv, zero);
    // Clear or opaque pixels inside a mixed group still come out exact: alpha 0 gives the target
    // back and alpha 255 gives the source.
    auto blend = [&](__m128i sv, __m128i a, __m128i dd) {
      __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(sv, a), _mm_mullo_epi16(dd, _mm_sub_epi16(c255, a))),
                                _mm_set1_epi16(128));
      return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
    };
    _mm_storeu_si128(d, _mm_packus_epi16(blend(s2lo, alo, dlo), blend(s2hi, ahi, dhi)));
  }
  // sp still holds untinted pixels, even for Constant, so the tail applies the tint itself.
  // Backward moves its start left by the pixels already drawn.
  if constexpr (kSource == Source::Backward)
    BlendRowPlain<kSource, kTint>(dp + x, sp - x, n - x, tint);
  else if constexpr (kSource == Source::Forward)
    BlendRowPlain<kSource, kTint>(dp + x, sp + x, n - x, tint);
  else
    BlendRowPlain<kSource, kTint>(dp + x, sp, n - x, tint);
}
#endif

#if defined(__SSE2__)
constexpr bool kVectorBuild = true;
#else
constexpr bool kVectorBuild = false;
#endif
// Shared by all blitters in the process, not kept per instance.
bool g_vectorBlend = kVectorBuild;

template <Source kSource>
void BlendRow(uint32_t* dp, const uint32_t* sp, int n, const TintRgba& tint) {
  // Decided once per row, so the pixel loops carry no test for it.
  bool tinted = !tint.plain();
#if defined(__SSE2__)
  if (g_vectorBlend) {
    if (tinted)
      BlendRowSse2<kSource, true>(dp, sp, n, tint);
    else
      BlendRowSse2<kSource, false>(dp, sp, n, tint);
    return;
  }
#endif
  if (tinted)
    BlendRowPlain<kSource, true>(dp, sp, n, tint);
  else
    BlendRowPlain<kSource, false>(dp, sp, n, tint);
}

// Folds a value into a running key. The result depends on order, so two keys match only when the
// same values are chained in the same sequence.
uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}
}  // namespace

// Call once per frame: an extra call would make sizes drawn in the last frame look older to
// Resizing. The buffer stays the caller's and must remain valid while drawing goes on.
void SoftwareBlitter::SetTarget(uint32_t* pixels, int width, int height, int pitchPixels) {
  ++frame_;
  // After a reset every picture counts as new again, so it is resampled at once instead of being
  // taken for one that is changing size.
  if (sourceSince_.size() > kHistoryLimit || sizeLast_.size() > kHistoryLimit) {
    sourceSince_.clear();
    sizeLast_.clear();
  }
  target_ = pixels;
  width_ = width;
  height_ = height;
  pitch_ = pitchPixels;
}

void SoftwareBlitter::SetClip(const PixelRect* clip) {
  hasClip_ = clip != nullptr;
  // The rectangle is copied, so the caller's need not outlive the call.
  if (clip) clip_ = *clip;
}

// Intersects with the target and, if set, the clip. Without overlap the width or height comes out
// zero or negative, so callers test empty() before using it.
PixelRect SoftwareBlitter::Clip(PixelRect r) const {
  int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
  int x1 = std::min(r.x + r.w, width_), y1 = std::min(r.y + r.h, height_);
  if (hasClip_) {
    x0 = std::max(x0, clip_.x);
    y0 = std::max(y0, clip_.y);
    x1 = std::min(x1, clip_.x + clip_.w);
    y1 = std::min(y1, clip_.y + clip_.h);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Fills the first row and copies it to the others, ignoring the clip. Stepping by pitch_ leaves
// any padding after each row untouched.
void SoftwareBlitter::Clear(Color c) {
  if (!target_ || width_ <= 0 || height_ <= 0) return;
  uint32_t p = Texture::Pack(c);
  std::fill_n(target_, width_, p);
  for (int y = 1; y < height_; ++y)
    std::memcpy(target_ + static_cast<size_t>(y) * pitch_, target_, static_cast<size_t>(width_) * sizeof(uint32_t));
}

void SoftwareBlitter::Fill(PixelRect dst, Color c) {
  if (!target_) return;
  PixelRect r = Clip(dst);
  if (r.empty()) return;
  uint32_t p = Texture::Pack(c);
  for (int y = r.y; y < r.y + r.h; ++y) {
    uint32_t* row = target_ + static_cast<size_t>(y) * pitch_ + r.x;
    // An opaque colour needs no blending and can overwrite the row. Otherwise the colour is the
    // source itself, so the tint stays at its plain default.
    if ((p >> 24) == 255)
      std::fill_n(row, r.w, p);
    else
      BlendRow<Source::Constant>(row, &p, r.w, TintRgba{});
  }
}

bool SoftwareBlitter::HasVectorBlend() { return kVectorBuild; }

// Asking for the vector loop has no effect in a build without it.
void SoftwareBlitter::SetVectorBlend(bool on) { g_vectorBlend = on && HasVectorBlend(); }
bool SoftwareBlitter::VectorBlend() { return g_vectorBlend; }

const std::vector<uint32_t>* SoftwareBlitter::FindScaled(uint64_t key) {
  auto it = scaled_.find(key);
  if (it == scaled_.end()) return nullptr;
  // Moves the copy to the front as the most recently used. Splicing keeps list iterators valid, so
  // the map needs no update.
  scaledOrder_.splice(scaledOrder_.begin(), scaledOrder_, it->second);
  return &it->second->pixels;
}

// A picture seen before this frame, now at a size it was not drawn at in the last frame, is
// changing size. A picture new this frame (a fresh screen, a screenshot's only frame) is
// resampled at once, so still pictures look their best from the first frame.
bool SoftwareBlitter::Resizing(uint64_t sourceKey, uint64_t sizeKey) {
  // A picture known since frame 10 and first drawn at a new size in frame 20 counts as resizing.
  // At that same size in frame 21 it is steady, and Blit can make the resampled copy.
  auto since = sourceSince_.try_emplace(sourceKey, frame_).first;
  auto [last, firstAtSize] = sizeLast_.try_emplace(sizeKey, frame_);
  // Must be read before the next line overwrites the last frame with the current one.
  const bool steady = !firstAtSize && last->second + 1 >= frame_;
  last->second = frame_;
  return since->second < frame_ && !steady;
}

// Nearest-pixel sampling of the visible part, one row gathered at a time and blended like any
// other row.
void SoftwareBlitter::BlitSampled(const Texture& t, PixelRect src, PixelRect dst, PixelRect r,
                                  bool flipX, bool flipY, Color tint) {
  TintRgba tintRgba{tint.R8(), tint.G8(), tint.B8(), tint.A8()};
  if (tintRgba.a == 0) return;
  const std::vector<uint32_t>& in = t.pixels();
  const int tw = t.width();
  columns_.resize(static_cast<size_t>(r.w));
  row_.resize(static_cast<size_t>(r.w));
  // The source columns are the same for every row, so they are worked out once.
  for (int x = 0; x < r.w; ++x) {
    // Measured from the edge of dst, not of the clipped part, so clipping does not shift the
    // picture.
    int dx = r.x + x - dst.x;
    if (flipX) dx = dst.w - 1 - dx;
    // Samples at the pixel's centre. Going from 4 to 8 pixels, offsets 0, 1 and 2 read columns 0,
    // 0 and 1, and offset 7 reads 3; the result stays below src.w. The 64-bit product avoids
    // overflow on huge targets.
    columns_[static_cast<size_t>(x)] =
        src.x + static_cast<int>((int64_t{dx} * 2 + 1) * src.w / (2 * int64_t{dst.w}));
  }
  for (int y = r.y; y < r.y + r.h; ++y) {
    int dy = y - dst.y;
    if (flipY) dy = dst.h - 1 - dy;
    const int sy = src.y + static_cast<int>((int64_t{dy} * 2 + 1) * src.h / (2 * int64_t{dst.h}));
    const uint32_t* srow = in.data() + static_cast<size_t>(sy) * tw;
    for (int x = 0; x < r.w; ++x) row_[static_cast<size_t>(x)] = srow[columns_[static_cast<size_t>(x)]];
    // Always forward, because mirroring is already built into the column table.
    BlendRow<Source::Forward>(target_ + static_cast<size_t>(y) * pitch_ + r.x, row_.data(), r.w,
                              tintRgba);
  }
}

const std::vector<uint32_t>* SoftwareBlitter::ScaledCopy(const Texture& t, PixelRect src, int w, int h) {
  // The same key as Blit's size key.
  uint64_t key = Mix(Mix(Mix(Mix(Mix(Mix(Mix(t.id(), t.version()), src.x), src.y), src.w), src.h), w), h);
  if (const std::vector<uint32_t>* cached = FindScaled(key)) return cached;
  Scaled s;
  s.key = key;
  s.pixels.resize(static_cast<size_t>(w) * h);
  const std::vector<uint32_t>& in = t.pixels();
  const int tw = t.width();
  // Clamps to the source rectangle and not to the whole texture, so neighbouring pictures in the
  // same texture do not bleed in at the edges.
  auto at = [&](int x, int y) {
    x = std::clamp(x, src.x, src.x + src.w - 1);
    y = std::clamp(y, src.y, src.y + src.h - 1);
    return in[static_cast<size_t>(y) * tw + x];
  };
  float sx = static_cast<float>(src.w) / w, sy = static_cast<float>(src.h) / h;
  // Colour is averaged weighted by alpha, so transparent edges do not darken the picture.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float r = 0, g = 0, b = 0, a = 0, n = 0;
      auto accumulate = [&](uint32_t p, float weight) {
        float pa = (p >> 24) / 255.0f * weight;
        r += (p & 0xff) * pa;
        g += ((p >> 8) & 0xff) * pa;
        b += ((p >> 16) & 0xff) * pa;
        a += pa;
      };
      // Shrinking along either axis averages a block of source pixels, at least one each way. From
      // 5 columns to 2, the step is 2.5 and the blocks are columns 0 to 1 and 2 to 4.
      if (sx > 1.0f || sy > 1.0f) {
        int x0 = src.x + static_cast<int>(x * sx), x1 = src.x + std::max(static_cast<int>((x + 1) * sx), static_cast<int>(x * sx) + 1);
        int y0 = src.y + static_cast<int>(y * sy), y1 = src.y + std::max(static_cast<int>((y + 1) * sy), static_cast<int>(y * sy) + 1);
        for (int yy = y0; yy < y1; ++yy)
          for (int xx = x0; xx < x1; ++xx) {
            accumulate(at(xx, yy), 1.0f);
            n += 1;
          }
      } else {
        // Otherwise the four nearest pixels are mixed by distance. From 2 columns to 4, target 0
        // falls at -0.25, and the clamp in at() turns column -1 into 0.
        float fx = (x + 0.5f) * sx - 0.5f, fy = (y + 0.5f) * sy - 0.5f;
        int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
        float ux = fx - ix, uy = fy - iy;
        const float wts[4] = {(1 - ux) * (1 - uy), ux * (1 - uy), (1 - ux) * uy, ux * uy};
        const uint32_t ps[4] = {at(src.x + ix, src.y + iy), at(src.x + ix + 1, src.y + iy),
                                at(src.x + ix, src.y + iy + 1), at(src.x + ix + 1, src.y + iy + 1)};
        for (int k = 0; k < 4; ++k) accumulate(ps[k], wts[k]);
        // The four weights already add up to 1.
        n = 1;
      }
      uint32_t out = 0;
      // A fully clear result stays 0, which also avoids dividing by zero.
      if (a > 0) {
        auto c8 = [](float v) { return static_cast<uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
        // Colour is divided by the summed alpha, alpha by the pixel count. An opaque red of 200
        // averaged with a clear pixel stays 200 at alpha 128.
        out = Pack8(c8(r / a), c8(g / a), c8(b / a), c8(a / n * 255.0f));
      }
      s.pixels[static_cast<size_t>(y) * w + x] = out;
    }
  scaledPixels_ += s.pixels.size();
  scaledOrder_.push_front(std::move(s));
  scaled_[key] = scaledOrder_.begin();
  // Drops the least recently used copies but always keeps one, so the copy returned below survives
  // even when it exceeds the budget alone.
  while (scaledPixels_ > kScaledBudget && scaledOrder_.size() > 1) {
    scaledPixels_ -= scaledOrder_.back().pixels.size();
    scaled_.erase(scaledOrder_.back().key);
    scaledOrder_.pop_back();
  }
  return &scaledOrder_.front().pixels;
}

void SoftwareBlitter::Blit(const Texture& t, PixelRect src, PixelRect dst, bool flipX, bool flipY, Color tint) {
  if (!target_ || dst.empty()) return;
  // Keeps every later read inside the texture's pixels.
  src.x = std::clamp(src.x, 0, t.width());
  src.y = std::clamp(src.y, 0, t.height());
  src.w = std::min(src.w, t.width() - src.x);
  src.h = std::min(src.h, t.height() - src.y);
  if (src.empty()) return;
  PixelRect r = Clip(dst);
  if (r.empty()) return;

  const uint32_t* pixels;
  int stride, ox, oy;  // the source pixel of dst's top-left corner is (ox, oy) in `pixels`
  if (src.w == dst.w && src.h == dst.h) {
    pixels = t.pixels().data();
    stride = t.width();
    ox = src.x;
    oy = src.y;
  } else {
    // A huge target (a backdrop under a close camera) is not worth a resampled copy: only its
    // on-screen part is sampled, every frame.
    const bool huge = static_cast<size_t>(dst.w) * dst.h > kScaledBudget / 2;
    const uint64_t sourceKey = Mix(Mix(Mix(Mix(Mix(t.id(), t.version()), src.x), src.y), src.w), src.h);
    const uint64_t sizeKey = Mix(Mix(sourceKey, dst.w), dst.h);
    // The order matters: Resizing also records this frame's size, so it runs before the cache
    // lookup, and an existing copy is used even while the size changes. Huge targets skip both:
    // 2560 × 1440 is under the limit of 4,194,304 pixels, 3840 × 2160 is over it.
    if (huge || (Resizing(sourceKey, sizeKey) && !FindScaled(sizeKey))) {
      BlitSampled(t, src, dst, r, flipX, flipY, tint);
      return;
    }
    const std::vector<uint32_t>* s = ScaledCopy(t, src, dst.w, dst.h);
    pixels = s->data();
    stride = dst.w;
    // The copy holds only the source part, so its origin is 0.
    ox = 0;
    oy = 0;
  }
  TintRgba tintRgba{tint.R8(), tint.G8(), tint.B8(), tint.A8()};
  if (tintRgba.a == 0) return;
  for (int y = r.y; y < r.y + r.h; ++y) {
    // Counted from the top of dst, so rows cut off by the clip are skipped in the source too.
    int sy = y - dst.y;
    if (flipY) sy = dst.h - 1 - sy;
    const uint32_t* srow = pixels + static_cast<size_t>(oy + sy) * stride + ox;
    uint32_t* dp = target_ + static_cast<size_t>(y) * pitch_ + r.x;
    // Columns clipped off the left. With dst 10 wide and 3 clipped, a mirrored row starts at
    // source column 6 and reads leftwards.
    int sx0 = r.x - dst.x;
    if (!flipX)
      BlendRow<Source::Forward>(dp, srow + sx0, r.w, tintRgba);
    else
      BlendRow<Source::Backward>(dp, srow + (dst.w - 1 - sx0), r.w, tintRgba);
  }
}

}  // namespace engine
