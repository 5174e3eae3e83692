#pragma once

#include <string>
#include <string_view>

#include "engine/math/color.h"

// Rich-text helpers for labels.
class UETool {
 public:
  // "<color=#RRGGBB>str</color>"; each channel is scaled to 0..255 and truncated, alpha is not
  // written.
  static std::string ConvertToColorRichText(const engine::Color& color, std::string_view str);
  // "<color=colorText>str</color>", for a colour already written as text ("#FF0000", "red").
  static std::string ConvertToColorRichText(std::string_view colorText, std::string_view str);
};
