/*
 * Lays out groups below one another, each with its own header, and recycles only the cells; the
 * headers are all built up front. InitListData pads the group sizes to whole rows, so one running
 * slot number covers all groups, and InitData then builds the pool, the headers and groupsPosList.
 * UpdateItemPosition needs that list to tell how many headers have scrolled past, then uses
 * GetGroupIndex and GetGroupItemIndex to turn a slot number into a group and an entry for the
 * owner.
 */
#include "game/ui_toolkit/ue_list_container_with_header.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

void UEListContainerWithHeader::InitListData(const std::vector<int>& groupItemCounts,
                                             OnUpdateItem onUpdateItemDelegate,
                                             OnUpdateGroup onUpdateGroupDelegate) {
  const int perLine = std::max(1, countPerLine);
  groupCounts.clear();
  for (int c : groupItemCounts) {
    c = std::max(0, c);
    // With 3 per line, 7 becomes 7 + 3 - 1 = 9, while 6 stays 6.
    groupCounts.push_back(c % perLine == 0 ? c : c + perLine - c % perLine);
  }
  onUpdateItem = std::move(onUpdateItemDelegate);
  onUpdateGroup = std::move(onUpdateGroupDelegate);
  InitData(false);
}

int UEListContainerWithHeader::Count() const {
  return std::accumulate(groupCounts.begin(), groupCounts.end(), 0);
}

// Adds up sizes until the total passes itemIndex: with sizes 6 and 4, slot 6 is in group 1. An
// empty group does not raise the total, so a valid slot never lands in one.
int UEListContainerWithHeader::GetGroupIndex(int itemIndex) const {
  int total = 0;
  for (size_t g = 0; g < groupCounts.size(); ++g) {
    total += groupCounts[g];
    if (total > itemIndex) return static_cast<int>(g);
  }
  return 0;
}

// With sizes 6 and 4, slot 8 is entry 2 of group 1.
int UEListContainerWithHeader::GetGroupItemIndex(int groupIndex, int dataIndex) const {
  int before = 0;
  for (int g = 0; g < groupIndex && g < static_cast<int>(groupCounts.size()); ++g)
    before += groupCounts[static_cast<size_t>(g)];
  return dataIndex - before;
}

void UEListContainerWithHeader::InitData(bool keepPostion) {
  ResetContent();
  groups.clear();
  groupsPosList.clear();
  if (!rectTransform || !scrollRectValue) {
    engine::Log::Error("{}: a list needs a content rectangle inside a scroll view",
                       gameObject()->name());
    return;
  }
  // Unlike in UEListContainer, the cell sizes are set from outside, and the height is a divisor
  // below.
  if (cellwidth <= 0.0f || cellheight <= 0.0f) {
    engine::Log::Error("{}: list cells need a size (set {} x {})", gameObject()->name(), cellwidth,
                       cellheight);
    return;
  }
  countPerLine = std::max(1, countPerLine);
  const int lines = (Count() + countPerLine - 1) / countPerLine;
  const float height =
      bottomMargin +
      std::max(nominalSize().y,
               cellheight * lines + groupHeight * static_cast<float>(groupCounts.size()));
  PlaceContent({0.5f, 1.0f}, {rectTransform->rect().width, height});
  itemCount = countPerLine * (static_cast<int>(std::ceil(viewHeight() / cellheight)) + 1);
  if (!keepPostion) rectTransform->SetAnchoredPosition({0.0f, 0.0f});

  items.reserve(static_cast<size_t>(itemCount));
  for (int i = 0; i < itemCount; ++i) {
    engine::GameObject* cell = CreateCell(itemTemplate, {cellwidth, cellheight});
    if (!cell) break;
    items.emplace_back(ListComponentOf(cell));
  }

  float s = 0.0f;
  for (size_t g = 0; g < groupCounts.size(); ++g) {
    engine::GameObject* header = CreateCell(headerTemplate, {groupWidth, groupHeight});
    if (!header) break;
    UEListComponent* comp = ListComponentOf(header);
    comp->SetGroup(static_cast<int>(g));
    if (engine::RectTransform* rect = comp->RectTransform()) rect->SetAnchoredPosition({0.0f, -s});
    groups.emplace_back(comp);
    groupsPosList.push_back(s);
    if (onUpdateGroup) onUpdateGroup(static_cast<int>(g), comp);
    // With headers 40 high, cells 100 high, 2 per line and sizes 6 and 4, the headers sit at 0 and
    // 340.
    s += groupHeight + cellheight * static_cast<float>(groupCounts[g] / countPerLine);
  }
  UpdateItemPosition();
}

void UEListContainerWithHeader::UpdateItemPosition() {
  if (!hasPool()) return;
  const float offset = ScrolledDown();
  int passed = 0;
  for (size_t g = 0; g < groupsPosList.size(); ++g)
    if (offset > groupsPosList[g] + groupHeight) passed = static_cast<int>(g) + 1;
  // With the same numbers and 400 scrolled, both headers are past (400 > 380), so the first row is
  // floor((400 - 80) / 100) = 3.
  const int firstRow = static_cast<int>(std::floor((offset - groupHeight * passed) / cellheight));
  const int count = Count();

  for (size_t i = 0; i < items.size(); ++i) {
    UEListComponent* item = items[i].get();
    if (!item || item->IsDestroying()) continue;
    engine::GameObject* go = item->gameObject();
    const int slot = static_cast<int>(i);
    const int k = slot + firstRow * countPerLine;
    if (k < 0 || k >= count) {
      go->SetActive(false);
      continue;
    }
    const bool activated = !go->activeSelf();
    if (activated) go->SetActive(true);
    const int g = GetGroupIndex(k);
    if (engine::RectTransform* rect = item->RectTransform()) {
      // Counts the headers down to the slot's own group, so cells of a later group also make room
      // for its header: row 3 in group 1 starts at 80 + 300 = 380.
      const float y = groupHeight * static_cast<float>(g + 1) + cellheight * firstRow +
                      std::trunc(cellheight * (slot / countPerLine));
      rect->SetAnchoredPosition({cellwidth * (slot % countPerLine), -y});
    }
    if (activated || item->Index() != k) {
      // Set before the owner is called; RefreshAll reads both to ask for the same entry later.
      item->SetGroup(g);
      item->SetIndex(k);
      if (onUpdateItem) onUpdateItem(g, GetGroupItemIndex(g, k), item);
    }
  }
}

void UEListContainerWithHeader::RefreshAll() {
  for (size_t i = 0; i < items.size(); ++i) {
    UEListComponent* item = items[i].get();
    if (!item || item->Index() < 0 || !onUpdateItem) continue;
    // The owner is told the entry within its group, as when the cell was bound.
    onUpdateItem(item->Group(), GetGroupItemIndex(item->Group(), item->Index()), item);
  }
}
