#pragma once

// Checks on drawn pictures: colour comparison, screen-point sampling, keeping a picture to look at.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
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

}  // namespace velmora::test
