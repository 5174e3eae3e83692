#include "engine/render/software_blitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/texture.h"

namespace engine {
namespace {
constexpr size_t kScaledBudget = 8u << 20;  // pixels kept in resampled copies

inline uint32_t Pack8(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return r | (g << 8) | (b << 16) | (a << 24);
}
// x * y / 255, rounded.
inline uint32_t Mul255(uint32_t x, uint32_t y) {
  uint32_t t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}

// Source over destination, both 8-bit RGBA; red/blue and green/alpha are blended two lanes
// at a time in one 32-bit word.
__attribute__((always_inline)) inline void BlendPixel(uint32_t& d, uint32_t s) {
  uint32_t a = s >> 24;
  if (a == 0) return;
  if (a == 255) {
    d = s;
    return;
  }
  uint32_t ia = 255 - a;
  uint32_t s2 = s | 0xff000000u;  // so the alpha lane becomes a + da × (1 − a)
  uint32_t rb = (s2 & 0x00ff00ffu) * a + (d & 0x00ff00ffu) * ia + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
  uint32_t ag = ((s2 >> 8) & 0x00ff00ffu) * a + ((d >> 8) & 0x00ff00ffu) * ia + 0x00800080u;
  ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
  d = rb | ag;
}

// Multiplies a pixel by a tint (each channel × tint / 255).
__attribute__((always_inline)) inline uint32_t Tint(uint32_t s, uint32_t tr, uint32_t tg, uint32_t tb,
                                                    uint32_t ta) {
  return Pack8(Mul255(s & 0xff, tr), Mul255((s >> 8) & 0xff, tg), Mul255((s >> 16) & 0xff, tb),
               Mul255(s >> 24, ta));
}

uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}
}  // namespace

void SoftwareBlitter::SetTarget(uint32_t* pixels, int width, int height, int pitchPixels) {
  target_ = pixels;
  width_ = width;
  height_ = height;
  pitch_ = pitchPixels;
}

void SoftwareBlitter::SetClip(const PixelRect* clip) {
  hasClip_ = clip != nullptr;
  if (clip) clip_ = *clip;
}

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

void SoftwareBlitter::Clear(Color c) {
  if (!target_) return;
  uint32_t p = Texture::Pack(c);
  for (int y = 0; y < height_; ++y) std::fill_n(target_ + static_cast<size_t>(y) * pitch_, width_, p);
}

void SoftwareBlitter::Fill(PixelRect dst, Color c) {
  if (!target_) return;
  PixelRect r = Clip(dst);
  if (r.empty()) return;
  uint32_t p = Texture::Pack(c);
  for (int y = r.y; y < r.y + r.h; ++y) {
    uint32_t* row = target_ + static_cast<size_t>(y) * pitch_ + r.x;
    if ((p >> 24) == 255)
      std::fill_n(row, r.w, p);
    else
      for (int x = 0; x < r.w; ++x) BlendPixel(row[x], p);
  }
}

const std::vector<uint32_t>* SoftwareBlitter::ScaledCopy(const Texture& t, PixelRect src, int w, int h) {
  uint64_t key = Mix(Mix(Mix(Mix(Mix(Mix(Mix(t.id(), t.version()), src.x), src.y), src.w), src.h), w), h);
  if (auto it = scaled_.find(key); it != scaled_.end()) {
    scaledOrder_.splice(scaledOrder_.begin(), scaledOrder_, it->second);
    return &it->second->pixels;
  }
  Scaled s;
  s.key = key;
  s.pixels.resize(static_cast<size_t>(w) * h);
  const std::vector<uint32_t>& in = t.pixels();
  const int tw = t.width();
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
      if (sx > 1.0f || sy > 1.0f) {
        int x0 = src.x + static_cast<int>(x * sx), x1 = src.x + std::max(static_cast<int>((x + 1) * sx), static_cast<int>(x * sx) + 1);
        int y0 = src.y + static_cast<int>(y * sy), y1 = src.y + std::max(static_cast<int>((y + 1) * sy), static_cast<int>(y * sy) + 1);
        for (int yy = y0; yy < y1; ++yy)
          for (int xx = x0; xx < x1; ++xx) {
            accumulate(at(xx, yy), 1.0f);
            n += 1;
          }
      } else {
        float fx = (x + 0.5f) * sx - 0.5f, fy = (y + 0.5f) * sy - 0.5f;
        int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
        float ux = fx - ix, uy = fy - iy;
        const float wts[4] = {(1 - ux) * (1 - uy), ux * (1 - uy), (1 - ux) * uy, ux * uy};
        const uint32_t ps[4] = {at(src.x + ix, src.y + iy), at(src.x + ix + 1, src.y + iy),
                                at(src.x + ix, src.y + iy + 1), at(src.x + ix + 1, src.y + iy + 1)};
        for (int k = 0; k < 4; ++k) accumulate(ps[k], wts[k]);
        n = 1;
      }
      uint32_t out = 0;
      if (a > 0) {
        auto c8 = [](float v) { return static_cast<uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
        out = Pack8(c8(r / a), c8(g / a), c8(b / a), c8(a / n * 255.0f));
      }
      s.pixels[static_cast<size_t>(y) * w + x] = out;
    }
  scaledPixels_ += s.pixels.size();
  scaledOrder_.push_front(std::move(s));
  scaled_[key] = scaledOrder_.begin();
  while (scaledPixels_ > kScaledBudget && scaledOrder_.size() > 1) {
    scaledPixels_ -= scaledOrder_.back().pixels.size();
    scaled_.erase(scaledOrder_.back().key);
    scaledOrder_.pop_back();
  }
  return &scaledOrder_.front().pixels;
}

void SoftwareBlitter::Blit(const Texture& t, PixelRect src, PixelRect dst, bool flipX, bool flipY, Color tint) {
  if (!target_ || dst.empty()) return;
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
    // Huge targets are not worth caching; the on-screen part is what matters.
    if (static_cast<size_t>(dst.w) * dst.h > kScaledBudget / 2) return;
    const std::vector<uint32_t>* s = ScaledCopy(t, src, dst.w, dst.h);
    pixels = s->data();
    stride = dst.w;
    ox = 0;
    oy = 0;
  }
  uint32_t tr = Color(tint).R8(), tg = Color(tint).G8(), tb = Color(tint).B8(), ta = Color(tint).A8();
  if (ta == 0) return;
  bool plain = tr == 255 && tg == 255 && tb == 255 && ta == 255;
  for (int y = r.y; y < r.y + r.h; ++y) {
    int sy = y - dst.y;
    if (flipY) sy = dst.h - 1 - sy;
    const uint32_t* srow = pixels + static_cast<size_t>(oy + sy) * stride + ox;
    uint32_t* drow = target_ + static_cast<size_t>(y) * pitch_;
    int sx0 = r.x - dst.x;
    if (!flipX) {
      const uint32_t* sp = srow + sx0;
      uint32_t* dp = drow + r.x;
      if (plain)
        for (int x = 0; x < r.w; ++x) BlendPixel(dp[x], sp[x]);
      else
        for (int x = 0; x < r.w; ++x)
          if (sp[x] >> 24) BlendPixel(dp[x], Tint(sp[x], tr, tg, tb, ta));
    } else {
      for (int x = 0; x < r.w; ++x) {
        uint32_t s = srow[dst.w - 1 - (sx0 + x)];
        if (!(s >> 24)) continue;
        BlendPixel(drow[r.x + x], plain ? s : Tint(s, tr, tg, tb, ta));
      }
    }
  }
}

}  // namespace engine
