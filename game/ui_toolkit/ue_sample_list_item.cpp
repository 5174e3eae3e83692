/*
 * Stores a name and, if a label is found below, shows it there.
 */
#include "game/ui_toolkit/ue_sample_list_item.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"

void UESampleListItem::SetItemName(std::string name) {
  itemName = std::move(name);
  if (auto* label = GetComponentInChildren<engine::Text>(true)) label->SetText(itemName);
}
