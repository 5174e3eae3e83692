/*
 * Builds a row of dots, one per page, and keeps the one switched on in step with the scroll view.
 * Init subscribes to the view's onChange and creates the dots; OnChange then switches the two
 * affected dots.
 */
#include "game/ui_toolkit/ue_indicator.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/ui_toolkit/ue_center_on_child.h"
#include "game/ui_toolkit/ue_indicator_item.h"

void UEIndicator::Init(UECenterOnChild* centerOnChild) {
  if (!centerOnChild) return;
  engine::Ref<UEIndicator> self(this);
  // Replaces any handler set before. The captured reference is tested on each call because the
  // indicator may be destroyed before the scroll view.
  centerOnChild->onChange = [self](int cur, int last) {
    if (self) self->OnChange(cur, last);
  };
  // A second Init replaces the dots instead of adding a second row.
  for (auto& item : items)
    if (item) engine::Destroy(item->gameObject());
  items.clear();
  const int count = centerOnChild->GetItemCount();
  for (int i = 0; i < count; ++i) {
    engine::GameObject* dot =
        itemTemplate ? engine::Instantiate(itemTemplate, transform()) : nullptr;
    if (!dot) {
      engine::Log::Error("{}: the dot template builds nothing", gameObject()->name());
      return;
    }
    dot->transform()->SetLocalScale(engine::Vector3::one());
    auto* item = dot->GetComponent<UEIndicatorItem>();
    if (!item) item = dot->AddComponent<UEIndicatorItem>();
    item->OnOff(i == 0);
    items.emplace_back(item);
  }
}

void UEIndicator::OnChange(int cur, int last) {
  // The range checks matter when Init stopped early and left fewer dots than pages.
  const int count = static_cast<int>(items.size());
  if (cur >= 0 && cur < count && items[static_cast<size_t>(cur)])
    items[static_cast<size_t>(cur)]->OnOff(true);
  if (last >= 0 && last < count && items[static_cast<size_t>(last)])
    items[static_cast<size_t>(last)]->OnOff(false);
}
