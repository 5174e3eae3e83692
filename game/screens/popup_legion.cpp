/*
 * Runs the legion screen: the grid of positions, the list of unit cards, the slot cards of one
 * unit and the sliding statistics panel. Opening resets the selection and shows the card list;
 * clicking a unit replaces the list with its slots, and clicking an owned or recruit slot selects
 * it and shows its statistics. The selection is a copy, and an owned group is looked up again in
 * the legion's records when it is needed. Cards are borrowed from the UI pool and go back when
 * their list is rebuilt or the popup is put away.
 */
#include "game/screens/popup_legion.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/tweening/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/app/customer_support.h"
#include "game/battle/object_pool_manager.h"
#include "game/data/data_manager.h"
#include "game/data/spec_data_manager.h"
#include "game/screens/alert_notice.h"
#include "game/screens/legion_stat_ui.h"
#include "game/screens/ui_unit_card.h"
#include "game/screens/ui_unit_grid.h"

namespace {

ObjectPoolManager* Pools() {
  return ObjectPoolManager::Instance();
}

UIUnitCard* TakeCard(engine::Transform* parent) {
  ObjectPoolManager* pools = Pools();
  engine::GameObject* go =
      pools ? pools->GetUIFromPool(UIPoolObjectType::UI_UNIT_CARD, parent, -1.0f) : nullptr;
  UIUnitCard* card = go ? go->GetComponent<UIUnitCard>() : nullptr;
  // An object without the card component goes straight back, or nothing would hold it any more.
  // The pool exists here, since the object came from it.
  if (go && !card) pools->ReturnObjectToPool(go);
  return card;
}

void ReturnCards(std::vector<UIUnitCard*>& cards) {
  ObjectPoolManager* pools = Pools();
  for (UIUnitCard* card : cards) {
    // The listeners capture this popup and the pool hands cards out again. A listener left on a
    // card would answer together with the one added at its next use.
    card->ClickCardEvent.RemoveAllListeners();
    card->ClickDetailEvent.RemoveAllListeners();
    card->ClickRecruitEvent.RemoveAllListeners();
    card->ClickLockEvent.RemoveAllListeners();
    if (pools) pools->ReturnObjectToPool(card->gameObject());
  }
  cards.clear();
}

}  // namespace

UnitCardData* PopupLegion::Legion() const {
  DataManager* dm = DataManager::Instance();
  return dm ? dm->UnitCard() : nullptr;
}

// A recruit is not in the legion's records yet, so the result points into selected_ and holds
// until the next Select. An owned group is found by type and index, and the result is null when
// the legion has no such group.
UnitCardStatData* PopupLegion::SelectUnitData() {
  if (!selected_) return nullptr;
  if (selected_->isRecruit) return &*selected_;
  UnitCardData* legion = Legion();
  UnitCardStatData* group =
      legion ? legion->GetUnitStatData(selected_->type, selected_->index) : nullptr;
  if (group) group->type = selected_->type;
  return group;
}

void PopupLegion::Select(const UnitCardStatData* group) {
  // The group is copied, so the selection does not depend on how long the caller's object lives.
  if (group)
    selected_ = *group;
  else
    selected_.reset();
}

void PopupLegion::Show() {
  // The base call activates the object, so the cards and the panel are set up on an active popup.
  PopupBase::Show();
  Init();
}

void PopupLegion::Init() {
  Select(nullptr);
  isChange = false;
  EndCardDrag();
  ClearGridUI();
  UpdateGridUI();
  ShowCardUI();
  ShowHideDetailView(false);
  CancelAllGrid();
  if (statUI) statUI->Hide();
  DataManager* dm = DataManager::Instance();
  if (textUID)
    textUID->SetText(fmt::format("UID : {}", dm && dm->UserData() ? dm->UserData()->uid : 0));
}

void PopupLegion::HideComplete() {
  // This runs after the fade-out, so the cards stay in place while the popup fades.
  Clear();
}

void PopupLegion::Clear() {
  EndCardDrag();
  ClearGridUI();
  ClearCardUI();
  ClearCardDetailUI();
  if (statUI) statUI->Hide();
}

void PopupLegion::OnClickClose() {
  // Refresh sets isChange and Init clears it, so a change made in one opening does not bring up
  // the notice in the next.
  if (isChange) AlertNotice::Show(CHANGED_NOTICE);
  PopupBase::OnClickClose();
}

void PopupLegion::UpdateGridUI() {
  UnitCardData* legion = Legion();
  std::vector<UnitCardStatData*> used =
      legion ? legion->GetUseUnit() : std::vector<UnitCardStatData*>{};
  for (size_t i = 0; i < listUnitGrid.size(); ++i) {
    // Positions count from 1, so cell 0 shows the group whose posIdx is 1. If two groups held the
    // same position the first would be shown; a cell without a group is still shown, with null.
    int pos = static_cast<int>(i) + 1;
    const UnitCardStatData* here = nullptr;
    for (const UnitCardStatData* g : used)
      if (g->posIdx == pos) {
        here = g;
        break;
      }
    listUnitGrid[i]->Show(here, pos);
  }
}

void PopupLegion::ClearGridUI() {
  for (UIUnitGrid* cell : listUnitGrid) cell->Clear();
}

void PopupLegion::ShowCardUI() {
  if (goPanelUnit) goPanelUnit->SetActive(true);
  if (goPanelUnitDetail) goPanelUnitDetail->SetActive(false);
  ClearCardUI();
  UpdateCardUI();
}

void PopupLegion::UpdateCardUI() {
  SpecDataManager* spec = SpecDataManager::Instance();
  UnitCardData* legion = Legion();
  if (!spec) return;
  for (const UnitMetaData& row : spec->Unit()) {
    UIUnitCard* card = TakeCard(trCardAnchor);
    // When no card can be had, the list ends here and keeps the cards taken so far.
    if (!card) break;
    card->ClickCardEvent.AddListener([this](int id) { OnClickCard(id); });
    bool owned = legion && legion->GetUnitType(row.id);
    // Named by unit, so a card can be found by its path (scripts, tests).
    card->gameObject()->SetName(fmt::format("Unit{}", row.id));
    card->Show(row.id, nullptr, owned ? eUIUnitCardType::Default : eUIUnitCardType::Lock);
    listUnitCard.push_back(card);
  }
}

void PopupLegion::ClearCardUI() {
  ReturnCards(listUnitCard);
}

void PopupLegion::OnClickCard(int id) {
  ClearCardUI();
  // Kept so that UpdateDetail and UpdateDetailRecruit can rebuild the same unit's slots after a
  // star-up or a recruit.
  unitID = id;
  if (goPanelUnit) goPanelUnit->SetActive(false);
  if (goPanelUnitDetail) goPanelUnitDetail->SetActive(true);
  UpdateCardDetailUI(id);
  HideAllFocus();
}

// Builds one card per slot, up to the unit's max_card_count; an unknown unit gets none. The first
// free slot becomes the recruit offer and later free ones stay empty. With four slots and groups
// in 1 and 3, slot 2 offers the recruit and slot 4 is empty.
void PopupLegion::UpdateCardDetailUI(int id) {
  ClearCardDetailUI();
  SpecDataManager* spec = SpecDataManager::Instance();
  UnitCardData* legion = Legion();
  const UnitMetaData* row = spec ? spec->GetUnitMetaData(id) : nullptr;
  if (textDetailTitle) textDetailTitle->SetText(row ? std::string(row->name) : std::string());
  int slots = row ? row->max_card_count : 0;
  bool offered = false;
  for (int k = 1; k <= slots; ++k) {
    UIUnitCard* card = TakeCard(trCardDetailAnchor);
    if (!card) break;
    // Slots count from 1 and k is used as the group's index, the same pair of type and index that
    // SelectUnitData looks up.
    UnitCardStatData* group = legion ? legion->GetUnitStatData(id, k) : nullptr;
    card->gameObject()->SetName(fmt::format("Slot{}", k));
    if (group) {
      card->ShowDetail(id, group, eUIUnitCardType::Detail);
    } else if (!offered) {
      UnitCardStatData candidate = UnitCardData::NewUnitStatData(k, id);
      card->ShowDetail(id, &candidate, eUIUnitCardType::Recruit);
      offered = true;
    } else {
      card->ShowDetail(id, nullptr, eUIUnitCardType::Empty);
    }
    card->ClickDetailEvent.AddListener([this](UnitCardStatData& g) { OnClickCardDetail(g); });
    card->ClickRecruitEvent.AddListener([this](UnitCardStatData& g) { OnClickRecruit(g); });
    card->ClickLockEvent.AddListener([this] { OnClickLock(); });
    listUnitCardDetail.push_back(card);
  }
}

void PopupLegion::ClearCardDetailUI() {
  ReturnCards(listUnitCardDetail);
}

void PopupLegion::OnClickCardDetail(UnitCardStatData& data) {
  Select(&data);
  ShowHideDetailView(true);
  if (statUI) statUI->Show(data);
  HideAllFocus();
  // An owned group puts the grid cells into their equip state; OnClickRecruit takes them out of it
  // instead.
  EquipAllGrid();
}

void PopupLegion::OnClickRecruit(UnitCardStatData& data) {
  // Set before Select makes its copy. SelectUnitData uses the flag to skip the legion's records,
  // and the statistics panel uses it to choose the recruit price and button.
  data.isRecruit = true;
  Select(&data);
  CancelAllGrid();
  ShowHideDetailView(true);
  HideAllFocus();
  if (statUI) statUI->Show(data);
}

void PopupLegion::OnClickLock() {
  CancelAllGrid();
  HideAllFocus();
  ShowHideDetailView(false);
}

void PopupLegion::OnClickContactMail() {
  DataManager* dm = DataManager::Instance();
  // A uid of 0 is sent when there is no user data.
  CustomerSupport::SendCSMail(dm && dm->UserData() ? dm->UserData()->uid : 0);
}

void PopupLegion::OnClickContactPortal() {
  DataManager* dm = DataManager::Instance();
  const ::UserData* user = dm ? dm->UserData() : nullptr;
  CustomerSupport::SendCSVia(user ? user->uid : 0, user ? user->nickName.str() : std::string());
}

// Moves the grid and the statistics panel together. Showing takes the grid to GRID_OPEN_X and the
// panel to 0; hiding takes the grid back to 0 and the panel to LEGION_DETAIL_WIDTH. Earlier moves
// are killed first, so quick clicks end at the last state asked for.
void PopupLegion::ShowHideDetailView(bool isShow) {
  if (rtGrid) {
    engine::Tweens::Kill(rtGrid);
    engine::Tweens::AnchoredMoveXTo(rtGrid, isShow ? GRID_OPEN_X : 0.0f, DETAIL_TWEEN_TIME)
        .SetEase(engine::Ease::OutCubic);
  }
  if (rtStatInfo) {
    engine::Tweens::Kill(rtStatInfo);
    engine::Tweens::AnchoredMoveXTo(rtStatInfo, isShow ? 0.0f : LEGION_DETAIL_WIDTH,
                                    DETAIL_TWEEN_TIME)
        .SetEase(engine::Ease::OutCubic);
  }
}

void PopupLegion::OnClickBackCardList() {
  Select(nullptr);
  // The slot cards go back before the list is filled. Both kinds come from the same pool type, so
  // the list can use them again.
  ClearCardDetailUI();
  ShowCardUI();
  ShowHideDetailView(false);
  CancelAllGrid();
  if (statUI) statUI->Hide();
}

void PopupLegion::CancelAllGrid() {
  for (UIUnitGrid* cell : listUnitGrid) cell->CancelUI();
}

void PopupLegion::EquipAllGrid() {
  for (UIUnitGrid* cell : listUnitGrid) cell->ShowEquipUI();
}

void PopupLegion::HideAllFocus() {
  for (UIUnitCard* card : listUnitCardDetail) card->ShowHideFocus(false);
}

// Rebuilds the screen from the legion's current records and returns to the card list. All borrowed
// cards are given back and the selection is dropped before anything is drawn again, so nothing
// shown refers to the old state.
void PopupLegion::Refresh() {
  EndCardDrag();
  ClearGridUI();
  ClearCardUI();
  ClearCardDetailUI();
  Select(nullptr);
  UpdateGridUI();
  ShowCardUI();
  ShowHideDetailView(false);
  CancelAllGrid();
  if (statUI) statUI->Hide();
  // Makes OnClickClose show its notice.
  isChange = true;
}

void PopupLegion::UpdateDetail() {
  UpdateCardDetailUI(unitID);
  // The selected copy still has the old star. Looking the group up again gives the panel the
  // raised one, and with it the price of the next star.
  if (UnitCardStatData* group = SelectUnitData()) {
    if (statUI) statUI->Show(*group);
    // The selection frame stays on the group that was raised.
    for (UIUnitCard* card : listUnitCardDetail)
      if (card->type == eUIUnitCardType::Detail && card->Data() == group) card->ShowHideFocus(true);
  }
}

void PopupLegion::UpdateDetailRecruit() {
  CancelAllGrid();
  UpdateCardDetailUI(unitID);
  ShowHideDetailView(false);
  // The selected copy still carries the recruit flag, so SelectUnitData would go on returning the
  // candidate and not the group now in the legion.
  Select(nullptr);
  if (statUI) statUI->Hide();
}

void PopupLegion::BeginCardDrag(UIUnitCard* card, engine::Vector2 screen) {
  dragged_ = card;
  if (imageDrag) {
    imageDrag->SetSprite(card->imageProfile ? card->imageProfile->sprite() : nullptr);
    imageDrag->gameObject()->SetActive(true);
    imageDrag->transform()->SetAsLastSibling();
  }
  // Places the image at the pointer at once, so it does not stay where the previous drag left it.
  DragCard(screen);
}

void PopupLegion::DragCard(engine::Vector2 screen) {
  if (!dragged_ || !imageDrag) return;
  auto* rt = imageDrag->rectTransform();
  auto* parent = engine::RectTransform::Of(rt->parent());
  engine::Vector2 local;
  // The pointer is in screen coordinates and the image is placed relative to its parent, so the
  // point is converted first. If that fails, the image stays where it is.
  if (parent && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, screen,
                                                                                 nullptr, local))
    rt->SetAnchoredPosition(local);
}

// Also called by Init, Clear and Refresh, when there may be no drag; it then just leaves the image
// hidden.
void PopupLegion::EndCardDrag() {
  dragged_ = nullptr;
  if (imageDrag) imageDrag->gameObject()->SetActive(false);
}
