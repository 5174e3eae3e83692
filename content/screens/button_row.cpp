#include "content/screens/button_row.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

void ButtonRow::LateUpdate() {
  std::vector<engine::RectTransform*> shown;
  float width = 0.0f;
  for (engine::Transform* child : transform()->children()) {
    auto* rt = engine::RectTransform::Of(child);
    if (!rt || !child->gameObject()->activeSelf()) continue;
    shown.push_back(rt);
    width += rt->sizeDelta().x;
  }
  if (shown.empty()) return;
  width += spacing * static_cast<float>(shown.size() - 1);
  float x = -width * 0.5f;
  for (engine::RectTransform* rt : shown) {
    float w = rt->sizeDelta().x;
    engine::Vector2 at = rt->anchoredPosition();
    if (at.x != x + w * 0.5f) rt->SetAnchoredPosition({x + w * 0.5f, at.y});
    x += w + spacing;
  }
}
