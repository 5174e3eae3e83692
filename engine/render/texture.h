#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace engine {

enum class FilterMode { Point, Bilinear };

// A picture in memory: 8-bit RGBA pixels, row 0 at the top. Backends upload it on first use
// and again whenever its version changes (after Apply).
class Texture {
 public:
  // A new texture filled with `fill`. Sizes below 1 become 1.
  static std::shared_ptr<Texture> Create(int width, int height, Color fill = Color::clear());
  // Reads a PNG file; null (with an error line) when the file is missing or not a picture.
  static std::shared_ptr<Texture> LoadPng(const std::string& path);
  // A copy of `height` rows of RGBA32 pixels (bytes R, G, B, A), `pitchBytes` apart in memory.
  static std::shared_ptr<Texture> FromRgbaRows(const void* pixels, int width, int height,
                                               int pitchBytes);

  Texture(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  FilterMode filterMode() const { return filterMode_; }
  void SetFilterMode(FilterMode m) { filterMode_ = m; }

  // Pixels as 0xAABBGGRR words (bytes R, G, B, A in memory), width × height, row 0 on top.
  const std::vector<uint32_t>& pixels() const { return pixels_; }
  std::vector<uint32_t>& mutablePixels() { return pixels_; }
  // x from the left, y from the top. Out-of-range reads answer clear, writes are ignored.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  // Marks the pixels changed, so backends upload them again.
  void Apply() { ++version_; }

  uint64_t id() const { return id_; }
  uint64_t version() const { return version_; }

  static uint32_t Pack(Color c);
  static Color Unpack(uint32_t p);

 private:
  int width_;
  int height_;
  std::string name_;
  FilterMode filterMode_ = FilterMode::Bilinear;
  std::vector<uint32_t> pixels_;
  uint64_t id_;
  uint64_t version_ = 1;
};

}  // namespace engine
