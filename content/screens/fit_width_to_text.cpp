/*
 * Each late update sets the width to the text's preferred width plus padding, within the limits,
 * and keeps the height.
 */
#include "content/screens/fit_width_to_text.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

void FitWidthToText::LateUpdate() {
  auto* rt = engine::RectTransform::Of(transform());
  if (!rt || !text) return;
  // By default a text 200 wide asks for 320 and gets 360.
  float want = std::clamp(text->preferredWidth() + padding, minWidth, maxWidth);
  engine::Vector2 size = rt->sizeDelta();
  if (size.x != want) rt->SetSizeDelta({want, size.y});
}
