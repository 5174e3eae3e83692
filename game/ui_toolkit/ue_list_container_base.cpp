/*
 * Connects a list to its scroll view and does the layout and pool work that the derived lists
 * build on. AttachScrollView registers a listener, and a scroll event reaches the derived
 * UpdateItemPosition as long as the pool holds items. A rebuild starts with ResetContent, which
 * empties the pool and fetches both rectangles that the size and scroll helpers read; without them
 * the helpers return zero. The list holds one listener at a time and removes it on destruction.
 */
#include "game/ui_toolkit/ue_list_container_base.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

// Also here: a list destroyed before it ever woke has no OnDestroy to drop its listener.
UEListContainerBase::~UEListContainerBase() {
  Unsubscribe();
}

void UEListContainerBase::Awake() {
  rectTransform = dynamic_cast<engine::RectTransform*>(transform());
  // A view set before Awake is kept; the parents are searched only when there is none.
  if (!scrollView_) AttachScrollView(GetComponentInParent<engine::ScrollRect>());
}

void UEListContainerBase::OnDestroy() {
  Unsubscribe();
}

void UEListContainerBase::AttachScrollView(engine::ScrollRect* view) {
  if (view == scrollView_.get() && listener_ != 0) return;
  Unsubscribe();
  scrollView_ = view;
  // The flag describes the previous view and must not affect the direction of the new one.
  turnedVerticalOff_ = false;
  if (!view) return;
  TakeDirection();
  listener_ = view->onValueChanged().AddListener(
      [this](engine::Vector2 position) { OnScrollChange(position); });
}

void UEListContainerBase::TakeDirection() {
  engine::ScrollRect* view = scrollView();
  if (!view) return;
  if (view->vertical()) turnedVerticalOff_ = false;
  // If this list switched off vertical scrolling on a view that scrolls both ways, the view now
  // looks horizontal; the flag keeps the list vertical.
  horizontal_ = view->horizontal() && !view->vertical() && !turnedVerticalOff_;
}

void UEListContainerBase::SetVerticalScrolling(bool on) {
  engine::ScrollRect* view = scrollView();
  if (!view) return;
  view->SetVertical(on);
  turnedVerticalOff_ = !on;
}

void UEListContainerBase::Unsubscribe() {
  if (listener_ != 0 && scrollView_) scrollView_->onValueChanged().RemoveListener(listener_);
  // Zero means no listener, which makes a second call, as from OnDestroy and then the destructor,
  // do nothing.
  listener_ = 0;
}

void UEListContainerBase::OnScrollChange(engine::Vector2) {
  if (hasPool()) UpdateItemPosition();
}

void UEListContainerBase::ResetContent() {
  std::vector<engine::Transform*> children = transform()->children();
  for (engine::Transform* child : children) engine::Destroy(child->gameObject());
  // Detached at once, so new cells do not share the content with old objects that may still be on
  // their way out.
  transform()->DetachChildren();
  items.clear();
  itemCount = 0;
  rectTransform = dynamic_cast<engine::RectTransform*>(transform());
  scrollRectValue =
      scrollView() ? dynamic_cast<engine::RectTransform*>(scrollView()->transform()) : nullptr;
}

void UEListContainerBase::ClearList() {
  ResetContent();
  transform()->SetLocalPosition(engine::Vector3::zero());
}

void UEListContainerBase::PlaceContent(engine::Vector2 anchor, engine::Vector2 size) {
  if (!rectTransform) return;
  rectTransform->SetAnchors(anchor, anchor);
  // With the pivot on the anchor, anchored position zero lines that edge up: {0.5, 1} shows the
  // top of the list.
  rectTransform->SetPivot(anchor);
  rectTransform->SetSizeDelta(size);
}

engine::GameObject* UEListContainerBase::BuildCell(const engine::Template& cellTemplate) {
  engine::GameObject* cell =
      cellTemplate ? engine::Instantiate(cellTemplate, transform()) : nullptr;
  if (!cell) engine::Log::Error("{}: the item template builds nothing", gameObject()->name());
  return cell;
}

void UEListContainerBase::PlaceCell(engine::GameObject* cell, engine::Vector2 size) {
  if (!cell) return;
  cell->transform()->SetLocalScale(engine::Vector3::one());
  cell->transform()->SetLocalPosition(engine::Vector3::zero());
  if (auto* rect = dynamic_cast<engine::RectTransform*>(cell->transform())) {
    rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect->SetPivot({0.0f, 1.0f});
    rect->SetSizeDelta(size);
  }
}

UEListComponent* UEListContainerBase::ListComponentOf(engine::GameObject* item) {
  if (!item) return nullptr;
  if (auto* c = item->GetComponent<UEListComponent>()) return c;
  return item->AddComponent<UEListComponent>();
}

float UEListContainerBase::viewWidth() const {
  return scrollRectValue ? scrollRectValue->rect().width : 0.0f;
}

float UEListContainerBase::viewHeight() const {
  return scrollRectValue ? scrollRectValue->rect().height : 0.0f;
}

engine::Vector2 UEListContainerBase::nominalSize() const {
  return scrollRectValue ? scrollRectValue->sizeDelta() : engine::Vector2{};
}

float UEListContainerBase::ScrolledDown() const {
  if (!rectTransform) return 0.0f;
  // A list shorter than its view has no travel at all; the range never turns negative.
  const float travel = std::max(0.0f, rectTransform->rect().height - viewHeight());
  // Content 1200 high in a view of 500 has 700 of travel; a pull past either end is clamped, so
  // the first line is never negative.
  return std::clamp(rectTransform->anchoredPosition().y, 0.0f, travel);
}

float UEListContainerBase::ScrolledAcross() const {
  if (!rectTransform) return 0.0f;
  const float travel = std::max(0.0f, rectTransform->rect().width - viewWidth());
  return std::clamp(rectTransform->anchoredPosition().x, -travel, 0.0f);
}

void UEListContainerBase::MoveToTop() {
  if (!scrollView() || !isActiveAndEnabled()) return;
  // Two running routines would each add their step per frame.
  if (moveToTop_.IsRunning()) StopCoroutine(moveToTop_);
  moveToTop_ = StartCoroutine(MoveToTopRoutine());
}

engine::Coroutine UEListContainerBase::MoveToTopRoutine() {
  for (;;) {
    // Read again each frame, since the view may be gone after the wait.
    engine::ScrollRect* view = scrollView();
    if (!view) co_return;
    const float before = view->verticalNormalizedPosition();
    if (!(before < 1.0f)) co_return;
    // From the bottom, 0, reaching the top at 1 takes about 20 frames.
    view->SetVerticalNormalizedPosition(std::min(before + 0.05f, 1.0f));
    // A view that cannot move (a list shorter than the view) would otherwise be raised forever.
    if (!(view->verticalNormalizedPosition() > before)) co_return;
    co_await engine::WaitForNextFrame{};
  }
}
