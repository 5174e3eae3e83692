#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/software_blitter.h"
#include "engine/render/texture.h"

namespace {
using engine::Color;
using engine::PixelRect;
using engine::SoftwareBlitter;
using engine::Texture;

// Restores the blender choice a test changed.
class BlendChoice {
 public:
  BlendChoice() : was_(SoftwareBlitter::VectorBlend()) {}
  ~BlendChoice() { SoftwareBlitter::SetVectorBlend(was_); }
  BlendChoice(const BlendChoice&) = delete;
  BlendChoice& operator=(const BlendChoice&) = delete;

 private:
  bool was_;
};

// Random pixels whose alphas are mostly the special cases (0 and 255), in runs, with every
// value in between also drawn.
void FillPixels(std::vector<uint32_t>& px, std::mt19937& rng) {
  std::uniform_int_distribution<uint32_t> any(0, 0xffffffffu);
  std::uniform_int_distribution<int> kind(0, 3), run(1, 9);
  for (size_t i = 0; i < px.size();) {
    int k = kind(rng);
    for (int n = run(rng); n > 0 && i < px.size(); --n, ++i) {
      uint32_t p = any(rng);
      if (k == 0) p &= 0x00ffffffu;
      if (k == 1) p |= 0xff000000u;
      px[i] = p;
    }
  }
}

struct Target {
  int w = 37, h = 23, pitch = 41;
  std::vector<uint32_t> px = std::vector<uint32_t>(static_cast<size_t>(pitch) * h);
};

struct Case {
  std::string name;
  PixelRect src, dst;
  bool flipX = false, flipY = false;
  Color tint = Color::white();
  const PixelRect* clip = nullptr;
};

// Every copy and fill drawn with the four-pixel blender matches the pixel-by-pixel one exactly,
// including row tails, mirrored rows, tints, clipping and resampled copies.
TEST(SoftwareBlitterTest, VectorBlendMatchesThePlainLoopBitForBit) {
  if (!SoftwareBlitter::HasVectorBlend()) GTEST_SKIP() << "this build blends pixel by pixel only";
  BlendChoice keep;
  std::mt19937 rng(12345);
  auto tex = Texture::Create(29, 19);
  FillPixels(tex->mutablePixels(), rng);
  tex->Apply();
  static const PixelRect kClip{3, 2, 25, 15};
  // The same drawing on one random target, pixel by pixel and then four pixels at a time.
  auto bothWays = [&](const auto& draw) {
    Target plain, vector;
    FillPixels(plain.px, rng);
    vector.px = plain.px;
    for (auto [on, target] : {std::pair{false, &plain}, std::pair{true, &vector}}) {
      SoftwareBlitter::SetVectorBlend(on);
      SoftwareBlitter b;
      b.SetTarget(target->px.data(), target->w, target->h, target->pitch);
      draw(b);
    }
    return std::pair{std::move(plain.px), std::move(vector.px)};
  };
  auto compare = [&](const Case& c) {
    auto [plain, vector] = bothWays([&](SoftwareBlitter& b) {
      b.SetClip(c.clip);
      b.Blit(*tex, c.src, c.dst, c.flipX, c.flipY, c.tint);
    });
    return plain == vector;
  };
  const std::vector<Case> cases = {
      {"same size", {0, 0, 29, 19}, {2, 1, 29, 19}},
      {"mirrored", {0, 0, 29, 19}, {4, 2, 29, 19}, true},
      {"mirrored both ways", {2, 3, 23, 11}, {1, 1, 23, 11}, true, true},
      {"tinted", {0, 0, 29, 19}, {5, 3, 29, 19}, false, false, Color(0.9f, 0.4f, 0.7f, 1.0f)},
      {"tinted translucent mirrored", {0, 0, 29, 19}, {3, 0, 29, 19}, true, false, Color(1, 1, 1, 0.37f)},
      {"faint tint", {0, 0, 29, 19}, {3, 0, 29, 19}, false, false, Color(0.2f, 1.0f, 0.5f, 0.01f)},
      {"off every edge", {0, 0, 29, 19}, {-7, -5, 29, 19}},
      {"past the far edges", {0, 0, 29, 19}, {20, 12, 29, 19}, true},
      {"clipped", {0, 0, 29, 19}, {0, 0, 29, 19}, false, true, Color::white(), &kClip},
      {"shrunk", {0, 0, 29, 19}, {1, 2, 13, 9}},
      {"grown and tinted", {4, 4, 9, 7}, {0, 0, 35, 22}, true, false, Color(0.5f, 0.8f, 1.0f, 0.8f)},
  };
  for (const Case& c : cases) EXPECT_TRUE(compare(c)) << c.name;
  // Rows of every width up to four groups of four and a tail, from an odd column.
  for (int w = 1; w <= 17; ++w)
    for (bool flip : {false, true})
      for (Color tint : {Color::white(), Color(0.6f, 0.7f, 0.8f, 0.9f)})
        EXPECT_TRUE(compare({"row", {1, 1, w, 5}, {3, 2, w, 5}, flip, false, tint})) << "width " << w << (flip ? ", mirrored" : "") << ", tint " << tint.ToString();
  for (Color fill : {Color(0.3f, 0.6f, 0.9f, 0.5f), Color(1, 0, 0, 0.004f), Color(0, 1, 0, 1)}) {
    for (int width = 1; width <= 13; ++width) {
      auto [plain, vector] =
          bothWays([&](SoftwareBlitter& b) { b.Fill({2, 3, width, 6}, fill); });
      EXPECT_EQ(plain, vector) << fill.ToString() << ", width " << width;
    }
  }
}

// The blend itself, on chosen pixels: over a transparent target, half over half, and the
// special alphas.
TEST(SoftwareBlitterTest, BlendsSourceOverTarget) {
  struct Row {
    uint32_t src, dst, want;
  };
  const std::vector<Row> rows = {
      {0x00123456u, 0xff808080u, 0xff808080u},  // transparent source leaves the target
      {0xff123456u, 0x80808080u, 0xff123456u},  // opaque source replaces it
      {0x80ff0000u, 0xff0000ffu, 0xff80007fu},  // half blue over red
      {0x80ffffffu, 0x00000000u, 0x80808080u},  // half white over nothing
  };
  for (bool on : {false, true}) {
    BlendChoice keep;
    SoftwareBlitter::SetVectorBlend(on);
    for (const Row& r : rows) {
      auto tex = Texture::Create(6, 1);
      std::vector<uint32_t> target(6, r.dst);
      for (uint32_t& p : tex->mutablePixels()) p = r.src;
      tex->Apply();
      SoftwareBlitter b;
      b.SetTarget(target.data(), 6, 1, 6);
      b.Blit(*tex, {0, 0, 6, 1}, {0, 0, 6, 1}, false, false, Color::white());
      for (uint32_t p : target) EXPECT_EQ(p, r.want) << std::hex << r.src << " over " << r.dst << (on ? " (vector)" : "");
    }
  }
}

TEST(SoftwareBlitterTest, ClearFillsEveryRowAndLeavesThePitchGap) {
  std::vector<uint32_t> target(static_cast<size_t>(7) * 3, 0x11111111u);
  SoftwareBlitter b;
  b.SetTarget(target.data(), 5, 3, 7);
  b.Clear(Color(1, 0, 0, 1));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(target[static_cast<size_t>(y) * 7 + x], x < 5 ? 0xff0000ffu : 0x11111111u);
}

// A 4 x 4 picture, red on the left half and blue on the right, drawn scaled onto a black
// target: growing from frame to frame (a popup swelling open) it is drawn every frame, and it
// looks the same drawn at one size, at a changing one, mirrored, and once its size has settled.
TEST(SoftwareBlitterTest, APictureChangingSizeIsDrawnEveryFrame) {
  constexpr int kSize = 64;
  auto tex = Texture::Create(4, 4, Color::red());
  for (int y = 0; y < 4; ++y)
    for (int x = 2; x < 4; ++x) tex->SetPixel(x, y, Color::blue());
  std::vector<uint32_t> target(kSize * kSize);
  SoftwareBlitter blit;
  auto at = [&](int x, int y) { return Texture::Unpack(target[static_cast<size_t>(y) * kSize + x]); };
  struct Step {
    int size;
    bool flip;
  };
  for (Step s : {Step{32, false}, Step{36, false}, Step{40, true}, Step{40, false}, Step{40, false}}) {
    SCOPED_TRACE(s.size);
    blit.SetTarget(target.data(), kSize, kSize, kSize);
    blit.Clear(Color::black());
    blit.Blit(*tex, {0, 0, 4, 4}, {0, 0, s.size, s.size}, s.flip, false, Color::white());
    EXPECT_EQ(at(2, 2), s.flip ? Color::blue() : Color::red());
    EXPECT_EQ(at(s.size - 3, s.size - 3), s.flip ? Color::red() : Color::blue());
    EXPECT_EQ(at(s.size + 1, 2), Color::black());  // nothing past its edge
  }
}

// A picture scaled far beyond the screen (a backdrop under a camera zoomed in close) is too
// large for a resampled copy; its visible part is still drawn, the same on every frame.
TEST(SoftwareBlitterTest, APictureScaledFarPastTheScreenIsStillDrawn) {
  constexpr int kW = 64, kH = 32;
  auto tex = Texture::Create(4, 2, Color::green());
  for (int x = 0; x < 4; ++x) tex->SetPixel(x, 1, Color::blue());  // the lower row
  std::vector<uint32_t> target(kW * kH);
  SoftwareBlitter blit;
  auto at = [&](int x, int y) { return Texture::Unpack(target[static_cast<size_t>(y) * kW + x]); };
  // 4000 x 2000 pixels, its top half ending 16 rows into the target.
  const PixelRect dst{-1000, 16 - 1000, 4000, 2000};
  for (int frame = 0; frame < 3; ++frame) {
    SCOPED_TRACE(frame);
    blit.SetTarget(target.data(), kW, kH, kW);
    blit.Clear(Color::black());
    blit.Blit(*tex, {0, 0, 4, 2}, dst, false, false, Color::white());
    EXPECT_EQ(at(0, 0), Color::green());
    EXPECT_EQ(at(kW - 1, 15), Color::green());
    EXPECT_EQ(at(0, 16), Color::blue());
    EXPECT_EQ(at(kW - 1, kH - 1), Color::blue());
  }
}

}  // namespace
