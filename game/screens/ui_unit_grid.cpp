/*
 * Shows the group standing in one deployment cell and changes which group stands there. Show notes
 * the group's unit and index and borrows its figures from the pool; Clear gives them back. The
 * record is looked up in the legion at each use, so no pointer to it is kept. Placing and removing
 * write isUse and posIdx on that record and then ask the popup to refresh, as the cell does not
 * redraw itself. A dropped card ends in the same EquipUnit call as the place button.
 */
#include "game/screens/ui_unit_grid.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/object_pool_manager.h"
#include "game/data/data_manager.h"
#include "game/data/spec_data_manager.h"
#include "game/screens/alert_notice.h"
#include "game/screens/popup_legion.h"
#include "game/screens/popup_manager.h"
#include "game/screens/sound_manager.h"
#include "game/screens/ui_unit_card.h"

namespace {

using engine::Vector2;
constexpr float X = UIUnitGrid::UNIT_GAP_X;
constexpr float Y = UIUnitGrid::UNIT_GAP_Y;

// Where the figures of a group of 1 to 5 stand in a cell, in the order they are taken.
const std::vector<Vector2>& FigureOffsets(int count) {
  static const std::vector<Vector2> kOffsets[6] = {
      {},
      {{0, 0}},
      {{X, Y}, {-X, -Y}},
      {{X, Y}, {0, 0}, {-X, -Y}},
      {{X, Y}, {X, -Y}, {-X, Y}, {-X, -Y}},
      {{X, Y}, {X, -Y}, {0, 0}, {-X, Y}, {-X, -Y}},
  };
  // A count outside 1 to 5 gets the empty list, so the caller sets no positions.
  return count >= 1 && count <= 5 ? kOffsets[count] : kOffsets[0];
}

void PlayClick() {
  if (SoundManager* s = SoundManager::Instance()) s->PlaySFX(SoundFX::sfx_click);
}

void SetActive(engine::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

}  // namespace

UnitCardStatData* UIUnitGrid::data() const {
  if (!hasGroup_) return nullptr;
  DataManager* dm = DataManager::Instance();
  UnitCardData* legion = dm ? dm->UnitCard() : nullptr;
  UnitCardStatData* group = legion ? legion->GetUnitStatData(unitType_, index_) : nullptr;
  if (group) group->type = unitType_;
  return group;
}

void UIUnitGrid::Show(const UnitCardStatData* group, int pos) {
  // The old figures go back before the new group is noted, because Clear also wipes the unit and
  // index. posIdx is set even for an empty cell, since EquipUnit writes it into the group placed
  // there.
  Clear();
  posIdx = pos;
  if (!group) return;
  hasGroup_ = true;
  unitType_ = group->type;
  index_ = group->index;
  SpecDataManager* spec = SpecDataManager::Instance();
  metaData = spec ? spec->GetUnitStatMetaData(group->type, group->star) : nullptr;
  if (metaData) UpdateUnitGroup(group->type, metaData->unit_count);
}

void UIUnitGrid::UpdateUnitGroup(int unitId, int count) {
  ObjectPoolManager* pools = ObjectPoolManager::Instance();
  if (!pools) return;
  const std::vector<Vector2>& offsets = FigureOffsets(count);
  for (int i = 0; i < count; ++i) {
    engine::GameObject* figure =
        pools->GetUIFromPool(static_cast<UIPoolObjectType>(unitId), trUnitAnchor, -1.0f);
    if (!figure) continue;
    listRtUIUnit.push_back(figure);
    // Offsets go by i, not by the number of figures obtained, so a figure the pool could not
    // supply leaves its own place open. Beyond five, figures are borrowed but not positioned.
    if (i < static_cast<int>(offsets.size()))
      if (auto* rt = engine::RectTransform::Of(figure->transform()))
        rt->SetAnchoredPosition(offsets[static_cast<size_t>(i)]);
  }
}

void UIUnitGrid::Clear() {
  if (ObjectPoolManager* pools = ObjectPoolManager::Instance())
    for (engine::GameObject* figure : listRtUIUnit) pools->ReturnObjectToPool(figure);
  listRtUIUnit.clear();
  hasGroup_ = false;
  unitType_ = index_ = 0;
  metaData = nullptr;
}

void UIUnitGrid::CancelUI() {
  if (cgUnitGroup) cgUnitGroup->SetAlpha(1.0f);
  SetActive(goEquipButton, false);
  SetActive(goDisarmButton, false);
}

void UIUnitGrid::ShowDisarmUI() {
  SetActive(goDisarmButton, true);
  SetActive(goEquipButton, false);
  if (cgUnitGroup) cgUnitGroup->SetAlpha(PLACING_ALPHA);
}

void UIUnitGrid::ShowEquipUI() {
  PopupLegion* popup = PopupManager::GetPopup<PopupLegion>();
  if (!popup) return;
  UnitCardStatData* selected = popup->SelectUnitData();
  UnitCardStatData* here = data();
  // This compares addresses, so it holds only when the selection is the legion's own record. With
  // nothing selected the place button is shown.
  bool mine = selected && here && selected == here;
  SetActive(goDisarmButton, mine);
  SetActive(goEquipButton, !mine);
  if (cgUnitGroup) cgUnitGroup->SetAlpha(PLACING_ALPHA);
}

void UIUnitGrid::EquipUnit() {
  PopupLegion* popup = PopupManager::GetPopup<PopupLegion>();
  if (!popup) return;
  UnitCardStatData* selected = popup->SelectUnitData();
  if (selected && !selected->isRecruit) {
    // The group standing here is taken out of use first, unless it is the selected one. A record
    // has a single posIdx, so placing a group from cell 2 on cell 5 also takes it off cell 2.
    if (UnitCardStatData* here = data(); here && here != selected) here->isUse = false;
    selected->isUse = true;
    selected->posIdx = posIdx;
  }
  popup->Refresh();
}

void UIUnitGrid::DisarmUnit() {
  PopupLegion* popup = PopupManager::GetPopup<PopupLegion>();
  if (!popup) return;
  DataManager* dm = DataManager::Instance();
  UnitCardData* legion = dm ? dm->UnitCard() : nullptr;
  // The last group in use is not removed; the player gets a notice instead.
  if (legion && legion->GetUseUnit().size() == 1) {
    AlertNotice::Show(LAST_GROUP_NOTICE);
  } else if (UnitCardStatData* here = data()) {
    here->isUse = false;
  }
  popup->Refresh();
}

void UIUnitGrid::OnClickGrid() {
  // An empty cell offers nothing to remove, so the click only makes its sound.
  if (!IsEmpty() && PopupManager::GetPopup<PopupLegion>()) ShowDisarmUI();
  PlayClick();
}

void UIUnitGrid::OnClickEquip() {
  EquipUnit();
  PlayClick();
}

void UIUnitGrid::OnClickDisarm() {
  DisarmUnit();
  PlayClick();
}

void UIUnitGrid::OnDrop(engine::PointerEventData&) {
  PopupLegion* popup = PopupManager::GetPopup<PopupLegion>();
  UIUnitCard* card = popup ? popup->DraggedCard() : nullptr;
  if (!card) return;
  // The group is read before the drag ends, so nothing after EndCardDrag depends on the card.
  UnitCardStatData* group = card->Data();
  popup->EndCardDrag();
  if (!group) return;
  // EquipUnit places whatever the popup reports as selected, so the popup is told of the dropped
  // group first.
  popup->OnClickCardDetail(*group);
  EquipUnit();
  PlayClick();
}
