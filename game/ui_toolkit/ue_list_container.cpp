/*
 * Shows a long list through a small pool of cells that are moved and bound again as the view
 * scrolls. InitListData stores the settings and InitData does the whole build: it empties the
 * content, measures one cell, sizes the content for all entries, fills the pool and hands over to
 * UpdateItemPosition. The base class calls that method again on scroll events, and it maps each
 * slot to an entry from the scroll offset. There the owner's callback runs only for slots whose
 * entry changed or that were just switched on.
 */
#include "game/ui_toolkit/ue_list_container.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

void UEListContainer::Awake() {
  UEListContainerBase::Awake();
  alphaCanvas = GetComponent<engine::CanvasGroup>();
}

void UEListContainer::SetAlpha(float value) {
  alpha = value;
  if (alphaCanvas) alphaCanvas->SetAlpha(value);
}

void UEListContainer::InitListData(engine::Template itemTemplate_, int count, int countPerLine_,
                                   float bottomMargin_, engine::ScrollRect* scrollRect,
                                   OnUpdateItem onUpdateItemDelegate) {
  itemTemplate = std::move(itemTemplate_);
  dataCount = std::max(0, count);
  countPerLine = countPerLine_;
  bottomMargin = bottomMargin_;
  if (scrollRect) AttachScrollView(scrollRect);
  // AttachScrollView returns early for a view it already follows, so the direction is read again
  // here.
  TakeDirection();
  onUpdateItem = std::move(onUpdateItemDelegate);
  // Remembered before InitData overwrites countPerLine, so a later RefreshAll(count) fits the
  // cells to the view again.
  fitParent = countPerLine <= 0;
  InitData(false);
}

void UEListContainer::RefreshAll() {
  for (size_t i = 0; i < items.size(); ++i) {
    UEListComponent* item = items[i].get();
    if (item && item->Index() >= 0 && onUpdateItem) onUpdateItem(item->Index(), item);
  }
}

void UEListContainer::RefreshAll(int count) {
  dataCount = std::max(0, count);
  InitData(true);
}

void UEListContainer::InitData(bool keepPostion) {
  ResetContent();
  if (!rectTransform || !scrollRectValue) {
    engine::Log::Error("{}: a list needs a content rectangle inside a scroll view",
                       gameObject()->name());
    return;
  }

  // The cell size is the template's own: the first item is built before the layout is known.
  engine::GameObject* first = BuildCell(itemTemplate);
  if (!first) return;
  auto* firstRect = dynamic_cast<engine::RectTransform*>(first->transform());
  cellwidth = firstRect ? firstRect->rect().width : 0.0f;
  cellheight = firstRect ? firstRect->rect().height : 0.0f;
  if (cellwidth <= 0.0f || cellheight <= 0.0f) {
    engine::Log::Error("{}: list items need a size (the template is {} x {})", gameObject()->name(),
                       cellwidth, cellheight);
    // Drops the measured cell too, so hasPool() stays false and scroll events do nothing.
    ResetContent();
    return;
  }

  if (fitParent) countPerLine = std::max(1, static_cast<int>(std::floor(viewWidth() / cellwidth)));
  countPerLine = std::max(1, countPerLine);
  // Rounds up: 10 entries at 3 per line give (10 + 2) / 3 = 4 lines.
  const int lines = (dataCount + countPerLine - 1) / countPerLine;
  const engine::Vector2 nominal = nominalSize();

  if (!isHorizontal()) {
    const float width = fitParent ? cellwidth * countPerLine : rectTransform->rect().width;
    const float height = bottomMargin + std::max(nominal.y, cellheight * lines);
    PlaceContent({0.5f, 1.0f}, {width, height});
    // The extra line covers a partly scrolled one: a view 500 high with cells of 120 gets 5 + 1
    // lines.
    itemCount = countPerLine * (static_cast<int>(std::ceil(viewHeight() / cellheight)) + 1);
    // A view 500 high with a bottom margin of 20 and cells of 100 scrolls from 5 lines on, since
    // 480 < 500.
    SetVerticalScrolling(viewHeight() - bottomMargin < cellheight * lines);
  } else {
    const float width = std::max(nominal.x, cellwidth * lines);
    PlaceContent({0.0f, 0.5f}, {width, rectTransform->rect().height});
    itemCount = countPerLine * (static_cast<int>(std::ceil(viewWidth() / cellwidth)) + 1);
  }
  if (!keepPostion) rectTransform->SetAnchoredPosition({0.0f, 0.0f});

  items.reserve(static_cast<size_t>(itemCount));
  for (int i = 0; i < itemCount; ++i) {
    engine::GameObject* cell = i == 0 ? first : BuildCell(itemTemplate);
    if (!cell) break;
    PlaceCell(cell, {cellwidth, cellheight});
    cell->SetActive(true);
    items.emplace_back(ListComponentOf(cell));
  }
  UpdateItemPosition();
}

void UEListContainer::UpdateItemPosition() {
  if (!hasPool()) return;
  const bool across = isHorizontal();
  const int firstLine = across
                            ? static_cast<int>(std::floor(std::fabs(ScrolledAcross()) / cellwidth))
                            : static_cast<int>(std::floor(ScrolledDown() / cellheight));
  // Indexed on purpose: an owner's callback may rebuild the list while it is bound.
  for (size_t i = 0; i < items.size(); ++i) {
    UEListComponent* item = items[i].get();
    if (!item || item->IsDestroying()) continue;
    engine::GameObject* go = item->gameObject();
    const int slot = static_cast<int>(i);
    // With 3 per line, cells 100 high and 250 scrolled, firstLine is 2: slot 4 takes entry 4 + 2 *
    // 3 = 10 and sits at y = -(200 + 100).
    const int k = slot + firstLine * countPerLine;
    if (k < 0 || k >= dataCount) {
      go->SetActive(false);
      continue;
    }
    const bool activated = !go->activeSelf();
    if (activated) go->SetActive(true);
    const float along = std::trunc((across ? cellwidth : cellheight) * (slot / countPerLine));
    const int within = slot % countPerLine;
    if (engine::RectTransform* rect = item->RectTransform()) {
      if (across)
        rect->SetAnchoredPosition({cellwidth * firstLine + along, -(cellheight * within)});
      else
        rect->SetAnchoredPosition({cellwidth * within, -(cellheight * firstLine + along)});
    }
    // A hidden slot keeps its old index, so one switched back on is filled even if the entry is
    // the same.
    if (activated || item->Index() != k) {
      item->SetIndex(k);
      if (onUpdateItem) onUpdateItem(k, item);
    }
  }
}

// The index counts lines, not entries. With cells 100 high and a view of 500, index 10 gives 1000
// - 250 + 50 = 800, while index 0 gives -200 and is clamped to 0.
void UEListContainer::CenterItem(int index) {
  if (!rectTransform || !hasPool()) return;
  if (!isHorizontal()) {
    const float travel = std::max(0.0f, rectTransform->rect().height - viewHeight());
    const float y = cellheight * index - viewHeight() / 2.0f + cellheight / 2.0f;
    rectTransform->SetAnchoredPosition({0.0f, std::clamp(y, 0.0f, travel)});
  } else {
    const float travel = std::max(0.0f, rectTransform->rect().width - viewWidth());
    const float x = cellwidth * index - viewWidth() / 2.0f + cellwidth / 2.0f;
    rectTransform->SetAnchoredPosition({-std::clamp(x, 0.0f, travel), 0.0f});
  }
  UpdateItemPosition();
}
