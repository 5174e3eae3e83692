/*
 * Arranges its active children in rows centred on its own origin. It measures them anew in every
 * LateUpdate, so showing, hiding or resizing a child needs no further call.
 */
#include "content/screens/button_row.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

void ButtonRow::LateUpdate() {
  std::vector<engine::RectTransform*> shown;
  for (engine::Transform* child : transform()->children()) {
    auto* rt = engine::RectTransform::Of(child);
    if (rt && child->gameObject()->activeSelf()) shown.push_back(rt);
  }
  if (shown.empty()) return;
  // Without a column count all children share one row. The row count rounds up: 5 children in 2
  // columns give 3 rows.
  const size_t perRow = columns > 0 ? static_cast<size_t>(columns) : shown.size();
  const size_t rows = (shown.size() + perRow - 1) / perRow;
  float height = 0.0f;
  std::vector<float> rowHeights;
  for (size_t r = 0; r < rows; ++r) {
    float h = 0.0f;
    for (size_t i = r * perRow; i < std::min(shown.size(), (r + 1) * perRow); ++i)
      h = std::max(h, shown[i]->sizeDelta().y);
    rowHeights.push_back(h);
    height += h;
  }
  height += rowSpacing * static_cast<float>(rows - 1);
  float top = height * 0.5f;
  for (size_t r = 0; r < rows; ++r) {
    const size_t begin = r * perRow, end = std::min(shown.size(), (r + 1) * perRow);
    // A short last row is centred by its own width. Widths 100 and 60 with spacing 10 make 170, so
    // the centres fall at −35 and 55.
    float width = spacing * static_cast<float>(end - begin - 1);
    for (size_t i = begin; i < end; ++i) width += shown[i]->sizeDelta().x;
    float x = -width * 0.5f;
    const float y = top - rowHeights[r] * 0.5f;
    for (size_t i = begin; i < end; ++i) {
      const float w = shown[i]->sizeDelta().x;
      // A single row leaves each child's height where its template put it.
      const engine::Vector2 want{x + w * 0.5f, columns > 0 ? y : shown[i]->anchoredPosition().y};
      // Writes only real changes, so a settled row isn't touched every frame.
      if (shown[i]->anchoredPosition() != want) shown[i]->SetAnchoredPosition(want);
      x += w + spacing;
    }
    top -= rowHeights[r] + rowSpacing;
  }
}
