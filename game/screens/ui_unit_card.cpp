/*
 * Paints one card of the legion screen in one of five looks and turns clicks and drags into events
 * or calls on the legion popup. Show stores the unit, the look and a copy of the record, and
 * UpdateState then repaints from them. Data is the route to the group for stars, prices and click
 * events: it looks the group up in the legion and falls back on the stored copy, so a write
 * through its result reaches the legion only when the lookup succeeds. Drags live in the popup;
 * the card remembers only whether it began one.
 */
#include "game/screens/ui_unit_card.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/app/res_manager.h"
#include "game/data/data_manager.h"
#include "game/data/spec_data_manager.h"
#include "game/screens/popup_legion.h"
#include "game/screens/popup_manager.h"
#include "game/screens/sound_manager.h"

namespace {

UnitCardData* Legion() {
  DataManager* dm = DataManager::Instance();
  return dm ? dm->UnitCard() : nullptr;
}

// Without the spec tables the answer is -1, which callers read as "no price". A 0 would not do,
// because the badge rule would take it for a step that costs nothing.
int NeedCards(int unit, int star) {
  SpecDataManager* spec = SpecDataManager::Instance();
  return spec ? spec->GetUnitNeedCardCount(unit, star) : -1;
}

void SetActive(engine::GameObject* go, bool active) {
  if (go) go->SetActive(active);
}

}  // namespace

void UIUnitCard::Show(int id, const UnitCardStatData* data, eUIUnitCardType look) {
  unitID = id;
  type = look;
  hasData_ = data != nullptr;
  // The record is copied, so the caller's pointer is not kept. The copy's type is then set from
  // id, because readers such as UIUnitGrid::Show take the unit from the record itself.
  data_ = data ? *data : UnitCardStatData{};
  data_.type = id;
  ShowHideFocus(false);
  UpdateState();
}

UnitCardStatData* UIUnitCard::Data() {
  if (!hasData_) return nullptr;
  // The result points into this card, so the next Show overwrites what it refers to.
  if (type == eUIUnitCardType::Recruit || data_.isRecruit) return &data_;
  UnitCardData* legion = Legion();
  UnitCardStatData* group = legion ? legion->GetUnitStatData(unitID, data_.index) : nullptr;
  if (group) group->type = unitID;
  // A slot whose group is not in the legion shows the record it was given.
  return group ? group : &data_;
}

void UIUnitCard::ShowHideFocus(bool isShow) {
  SetActive(goFocus, isShow);
}

void UIUnitCard::UpdateState() {
  ResManager* res = ResManager::Instance();
  auto portrait = res ? res->GetUnitProfile(static_cast<eUnitType>(unitID)) : nullptr;
  for (engine::Image* image : {imageProfile, imageProfileLock}) {
    if (!image) continue;
    image->SetSprite(portrait);
    if (portrait) image->SetNativeSize();
  }
  SetActive(goDefault, type == eUIUnitCardType::Default || type == eUIUnitCardType::Detail);
  SetActive(goLock, type == eUIUnitCardType::Lock);
  SetActive(goRecruit, type == eUIUnitCardType::Recruit);
  SetActive(goEmpty, type == eUIUnitCardType::Empty);
  SetActive(goStarInfo, type == eUIUnitCardType::Detail);
  SetActive(goCardSlider, type == eUIUnitCardType::Detail || type == eUIUnitCardType::Recruit);
  // CanShowNoti is false for every look but Default, so this also clears a badge left from an
  // earlier look.
  SetActive(goNoti, CanShowNoti());
  if (textName) {
    bool listed = type == eUIUnitCardType::Default;
    SetActive(textName->gameObject(), listed);
    SpecDataManager* spec = SpecDataManager::Instance();
    const UnitMetaData* row = spec && listed ? spec->GetUnitMetaData(unitID) : nullptr;
    // Looks without a name get an empty text, so a reused card does not keep the last unit's name.
    textName->SetText(row ? std::string(row->name) : std::string());
  }
  if (!hasData_) return;
  UpdateStar();
  UpdateCardCount();
}

void UIUnitCard::UpdateStar() {
  UnitCardStatData* group = Data();
  int star = group ? group->star : 0;
  // Star n lights the first n objects: with star 3, indices 0 to 2 are on and the rest are off.
  for (size_t i = 0; i < listStar.size(); ++i)
    if (listStar[i]) listStar[i]->SetActive(star >= static_cast<int>(i) + 1);
}

int UIUnitCard::NeedCardCount() const {
  UnitCardStatData* group = const_cast<UIUnitCard*>(this)->Data();
  if (!group) return -1;
  // A recruit candidate already carries the star it will start with, so that star is priced. An
  // existing group at star 2 asks for the price of star 3. The const_cast is needed because Data
  // hands out a writable record.
  return NeedCards(unitID, type == eUIUnitCardType::Recruit ? group->star : group->star + 1);
}

void UIUnitCard::UpdateCardCount() {
  UnitCardData* legion = Legion();
  int c = legion ? legion->GetUnitCardCount(unitID) : 0;
  int need = NeedCardCount();
  // Without a further star the tables give no count; the bars then stay hidden.
  float ratio = need > 0 ? std::min(1.0f, static_cast<float>(c) / static_cast<float>(need)) : 0.0f;
  for (engine::Slider* s : {sliderCardMax, sliderCardProgress})
    if (s) s->SetValue(ratio);
  // At most one bar shows. With 30 of 40 cards the ratio is 0.75 and the progress bar is on; from
  // 40 cards the ratio is held at 1 and the max bar replaces it.
  if (sliderCardMax) SetActive(sliderCardMax->gameObject(), need > 0 && ratio >= 1.0f);
  if (sliderCardProgress) SetActive(sliderCardProgress->gameObject(), need > 0 && ratio < 1.0f);
  if (textCardCount)
    textCardCount->SetText(need >= 0 ? fmt::format("{}/{}", c, need) : fmt::format("{}", c));
}

bool UIUnitCard::CanShowNoti(const UnitCardTypeData& t) {
  int groups = static_cast<int>(t.list.size());
  for (const UnitCardStatData& g : t.list) {
    // With four groups every entry is skipped, leaving only the recruit test below, which then
    // fails on its group limit.
    if (g.star == MAX_STAR || groups == BADGE_GROUP_LIMIT) continue;
    int need = NeedCards(t.type, g.star + 1);
    // A star the tables do not price cannot be reached.
    if (need >= 0 && t.cardCount >= need) return true;
  }
  int recruit = NeedCards(t.type, 1);
  // Up to three groups leave room for one more. An empty list also reaches this test, so a type
  // without groups can still show the badge.
  return recruit >= 0 && t.cardCount >= recruit && groups <= RECRUIT_GROUP_LIMIT;
}

bool UIUnitCard::CanShowNoti() const {
  if (type != eUIUnitCardType::Default) return false;
  UnitCardData* legion = Legion();
  const UnitCardTypeData* t = legion ? legion->GetUnitType(unitID) : nullptr;
  return t && CanShowNoti(*t);
}

void UIUnitCard::OnClickCard() {
  switch (type) {
    case eUIUnitCardType::Default:
      ClickCardEvent.Invoke(unitID);
      break;
    case eUIUnitCardType::Detail:
    case eUIUnitCardType::Recruit: {
      // The handler may rebuild the list this card belongs to; the card stays a pool object.
      if (UnitCardStatData* group = Data()) {
        if (type == eUIUnitCardType::Detail)
          ClickDetailEvent.Invoke(*group);
        else
          ClickRecruitEvent.Invoke(*group);
      }
      // Focus is set after the event, since a handler that calls Show on this card clears it.
      ShowHideFocus(true);
      break;
    }
    case eUIUnitCardType::Lock:
    case eUIUnitCardType::Empty:
      ClickLockEvent.Invoke();
      break;
  }
  if (SoundManager* s = SoundManager::Instance()) s->PlaySFX(SoundFX::sfx_click);
}

void UIUnitCard::OnBeginDrag(engine::PointerEventData& e) {
  PopupLegion* popup = PopupManager::GetPopup<PopupLegion>();
  // Only an existing group can be dragged. The flag makes later drag events do nothing when the
  // drag was refused here.
  dragging_ = type == eUIUnitCardType::Detail && popup;
  if (dragging_) popup->BeginCardDrag(this, e.position);
}

void UIUnitCard::OnDrag(engine::PointerEventData& e) {
  if (!dragging_) return;
  if (PopupLegion* popup = PopupManager::GetPopup<PopupLegion>()) popup->DragCard(e.position);
}

void UIUnitCard::OnEndDrag(engine::PointerEventData&) {
  if (!dragging_) return;
  dragging_ = false;
  // A drop on a grid cell calls EndCardDrag itself. Comparing the dragged card with this one
  // avoids ending a drag that is over or belongs to another card.
  if (PopupLegion* popup = PopupManager::GetPopup<PopupLegion>())
    if (popup->DraggedCard() == this) popup->EndCardDrag();
}
