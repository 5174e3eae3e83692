#pragma once

// Checks on drawn pictures: colour comparison, screen-point sampling, keeping a picture to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/render/graphics.h"
#include "engine/render/texture.h"

namespace velmora::test {

// Whether every channel of `a` is within `tol` of `b`'s (alpha only when asked). For loops that
// count pixels; ColorNear is the same as an assertion.
inline bool ColorWithin(engine::Color a, engine::Color b, float tol, bool withAlpha = false) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol &&
         std::fabs(a.b - b.b) <= tol && (!withAlpha || std::fabs(a.a - b.a) <= tol);
}

// Close enough for colours that went through 8 bits and blending; prints both when not.
inline ::testing::AssertionResult ColorNear(engine::Color a, engine::Color b, float tol,
                                            bool withAlpha = false) {
  if (ColorWithin(a, b, tol, withAlpha)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a.ToString() << " vs " << b.ToString();
}

// The frame's colour at a screen point (y up from the bottom; the frame's rows run top down).
inline engine::Color ScreenPixel(const engine::Texture& frame, int x, int y) {
  return frame.GetPixel(x, frame.height() - 1 - y);
}

// Saves the current frame as `name` in VELMORA_SCREENSHOT_DIR when that is set, to look at.
inline void KeepScreenshot(const std::string& name) {
  if (const char* keep = std::getenv("VELMORA_SCREENSHOT_DIR"))
    engine::Graphics::backend().SavePng((std::filesystem::path(keep) / name).string());
}

// Reads back a picture drawn to the file `png`, keeping a copy under its name in
// VELMORA_SCREENSHOT_DIR when that is set. Null, and the test failed, when it cannot be read.
inline std::shared_ptr<engine::Texture> LoadScreenshot(const std::filesystem::path& png) {
  if (const char* keep = std::getenv("VELMORA_SCREENSHOT_DIR"))
    std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                               std::filesystem::copy_options::overwrite_existing);
  auto tex = engine::Texture::LoadPng(png.string());
  EXPECT_NE(tex, nullptr) << png;
  return tex;
}

// How many pixels in the box [x0, x1) x [y0, y1) of a picture (y down) pass `check`.
template <class F>
int CountPixels(const engine::Texture& t, int x0, int y0, int x1, int y1, F check) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += check(t.GetPixel(x, y)) ? 1 : 0;
  return n;
}

}  // namespace velmora::test
