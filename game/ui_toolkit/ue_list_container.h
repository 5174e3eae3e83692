#pragma once

#include <functional>

#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "game/ui_toolkit/ue_list_container_base.h"

namespace engine {
class CanvasGroup;
class ScrollRect;
}  // namespace engine

// A long list of equal cells in a scroll view, made of only as many item objects as fit in the
// view plus one line. Rows go down a vertical view (countPerLine cells each) and columns across
// a horizontal one. On every scroll the pool is bound again to the entries in view, and the
// owner is asked to fill only the items whose entry changed.
class UEListContainer : public UEListContainerBase {
 public:
  // Fill item `comp` with data entry `index`.
  using OnUpdateItem = std::function<void(int index, UEListComponent* comp)>;

  // Sets the list up and builds it at the top. The cell size is the template's size;
  // countPerLine 0 fits as many cells per row as the view is wide.
  void InitListData(engine::Template itemTemplate, int count, int countPerLine, float bottomMargin,
                    engine::ScrollRect* scrollRect, OnUpdateItem onUpdateItemDelegate);
  // Asks the owner to fill every bound item again.
  void RefreshAll();
  // A new number of entries; rebuilds keeping the scroll position.
  void RefreshAll(int count);
  // Scrolls so that row (column) `index` is in the middle of the view, within the list's ends.
  void CenterItem(int index);
  void InitData(bool keepPostion);
  void UpdateItemPosition() override;

  int Count() const { return dataCount; }
  int CountPerLine() const { return countPerLine; }
  void SetCountPerLine(int value) { countPerLine = value; }
  float BottomMargin() const { return bottomMargin; }
  void SetBottomMargin(float value) { bottomMargin = value; }
  engine::ScrollRect* ScrollRect() const { return scrollView(); }
  void SetScrollRect(engine::ScrollRect* view) { AttachScrollView(view); }
  float CellWidth() const { return cellwidth; }
  float CelllHeight() const { return cellheight; }
  float ScrollLimitCount() const { return static_cast<float>(itemCount - countPerLine); }
  // The content's opacity, through its opacity group when it has one.
  void SetAlpha(float value);

 protected:
  void Awake() override;

 private:
  float cellwidth = 0.0f;
  float cellheight = 0.0f;
  int dataCount = 0;
  int countPerLine = 1;
  bool fitParent = false;
  float bottomMargin = 0.0f;
  engine::Template itemTemplate;
  OnUpdateItem onUpdateItem;
  float alpha = 1.0f;
  engine::Ref<engine::CanvasGroup> alphaCanvas;
};
