#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/math/vector.h"
#include "game/ui_toolkit/ue_list_component.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

// What the two recycling lists share: they sit on the content object of a scroll view, follow
// its scrolling, and keep a fixed pool of item objects under the content.
class UEListContainerBase : public engine::Behaviour {
 public:
  // Scrolls up a twentieth of the list per frame until the top shows.
  void MoveToTop();
  // Destroys every child of the content and puts the content back at its origin.
  void ClearList();
  // Binds the pool to the entries now in view.
  virtual void UpdateItemPosition() = 0;

  // The pool, in slot order (slots whose object was destroyed read null).
  const std::vector<engine::Ref<UEListComponent>>& Items() const { return items; }
  int ItemCount() const { return itemCount; }

 protected:
  UEListContainerBase() = default;
  ~UEListContainerBase() override;

  void Awake() override;
  void OnDestroy() override;

  engine::ScrollRect* scrollView() const { return scrollView_.get(); }
  // Follows this scroll view from now on (and no longer the previous one).
  void AttachScrollView(engine::ScrollRect* view);
  // Whether the attached view lists its items across rather than down: a view that scrolls
  // only across. Read when the view is attached and again by TakeDirection.
  bool isHorizontal() const { return horizontal_; }
  // Reads the direction from the view's settings as they are now (a list set up after its view
  // was turned around follows it). Vertical scrolling that this list itself turned off, for a
  // list shorter than its view, still counts as vertical: the list keeps its direction.
  void TakeDirection();
  // Turns the view's vertical scrolling on or off for the list's length, remembering that it
  // did so.
  void SetVerticalScrolling(bool on);

  // Destroys and detaches every child of the content, then takes the content's rectangle and
  // the scroll view's own rectangle (the viewport) afresh.
  void ResetContent();
  // The content anchored and pivoted at `anchor` (0..1 of its parent) with the given size.
  void PlaceContent(engine::Vector2 anchor, engine::Vector2 size);
  // A new item from the template under the content, as the template made it. Null (with an
  // error line) when the template builds nothing.
  engine::GameObject* BuildCell(const engine::Template& cellTemplate);
  // Scale 1, at the origin, anchored and pivoted at its top-left corner, sized `size`.
  static void PlaceCell(engine::GameObject* cell, engine::Vector2 size);
  engine::GameObject* CreateCell(const engine::Template& cellTemplate, engine::Vector2 size) {
    engine::GameObject* cell = BuildCell(cellTemplate);
    PlaceCell(cell, size);
    return cell;
  }
  // The list component of an item, added when the template has none.
  static UEListComponent* ListComponentOf(engine::GameObject* item);

  float viewWidth() const;
  float viewHeight() const;
  // The scroll view's layout size (its size when it is not stretched).
  engine::Vector2 nominalSize() const;
  // How far the content is scrolled down from the top, within the content's travel.
  float ScrolledDown() const;
  // How far the content is scrolled left, as a negative x within the content's travel.
  float ScrolledAcross() const;
  bool hasPool() const { return !items.empty(); }

  engine::RectTransform* rectTransform = nullptr;    // the content
  engine::RectTransform* scrollRectValue = nullptr;  // the scroll view's own rectangle
  int itemCount = 0;
  std::vector<engine::Ref<UEListComponent>> items;

 private:
  void OnScrollChange(engine::Vector2 position);
  void Unsubscribe();
  engine::Coroutine MoveToTopRoutine();

  engine::Ref<engine::ScrollRect> scrollView_;
  int listener_ = 0;
  bool horizontal_ = false;
  bool turnedVerticalOff_ = false;  // this list switched the view's vertical scrolling off
  engine::CoroutineHandle moveToTop_;
};
