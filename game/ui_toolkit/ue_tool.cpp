#include "game/ui_toolkit/ue_tool.h"

#include <fmt/format.h>

#include "engine/math/mathf.h"

namespace {
// Scaled to a byte and truncated. Channels are limited to 0..1 first: a label understands only
// two hex digits per channel.
int Channel(float v) {
  return static_cast<int>(engine::Mathf::Clamp01(v) * 255.0f);
}
}  // namespace

std::string UETool::ConvertToColorRichText(const engine::Color& color, std::string_view str) {
  return ConvertToColorRichText(
      fmt::format("#{:02X}{:02X}{:02X}", Channel(color.r), Channel(color.g), Channel(color.b)),
      str);
}

std::string UETool::ConvertToColorRichText(std::string_view colorText, std::string_view str) {
  return fmt::format("<color={}>{}</color>", colorText, str);
}
