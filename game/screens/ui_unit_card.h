#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/event_interfaces.h"
#include "engine/ui/ui_event.h"
#include "game/data/records/unit_card_data.h"

namespace engine {
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

// The looks of a unit card on the legion screen.
enum class eUIUnitCardType : int32_t {
  Default = 0,  // an owned unit in the unit list
  Detail = 1,   // an existing group of the opened unit
  Lock = 2,     // a unit the player does not own
  Recruit = 3,  // the next group slot, which can be recruited
  Empty = 4,    // a further group slot, not yet recruitable
};

// One card of the legion screen: a unit in the unit list, or one group slot of the opened unit.
// A card of an existing group can also be dragged onto a cell of the deployment grid.
class UIUnitCard : public engine::Behaviour,
                   public engine::IBeginDragHandler,
                   public engine::IDragHandler,
                   public engine::IEndDragHandler {
 public:
  static constexpr int MAX_STAR = 10;
  static constexpr int BADGE_GROUP_LIMIT =
      4;  // a type with this many groups shows no star-up badge
  static constexpr int RECRUIT_GROUP_LIMIT = 3;

  engine::UIEvent<int> ClickCardEvent;
  engine::UIEvent<UnitCardStatData&> ClickDetailEvent;
  engine::UIEvent<UnitCardStatData&> ClickRecruitEvent;
  engine::UIEvent<> ClickLockEvent;

  engine::Text* textCardCount = nullptr;
  engine::Text* textName = nullptr;  // the unit's name, on unit-list cards only (optional)
  engine::Image* imageProfile = nullptr;
  engine::Image* imageProfileLock = nullptr;
  engine::GameObject* goDefault = nullptr;
  engine::GameObject* goLock = nullptr;
  engine::GameObject* goRecruit = nullptr;
  engine::GameObject* goEmpty = nullptr;
  engine::GameObject* goStarInfo = nullptr;
  engine::GameObject* goCardSlider = nullptr;
  engine::GameObject* goFocus = nullptr;
  engine::GameObject* goNoti = nullptr;
  engine::Slider* sliderCardMax = nullptr;
  engine::Slider* sliderCardProgress = nullptr;
  std::vector<engine::GameObject*> listStar;
  int unitID = 0;
  eUIUnitCardType type = eUIUnitCardType::Default;

  // Shows a unit (no group) or a group slot in one of the five looks. A Detail card remembers
  // its group by unit and index and finds it in the legion each time; a Recruit card keeps the
  // not-yet-recruited record itself.
  void Show(int unitID, const UnitCardStatData* data, eUIUnitCardType type);
  void ShowDetail(int unitID, const UnitCardStatData* data, eUIUnitCardType type) {
    Show(unitID, data, type);
  }
  void ShowHideFocus(bool isShow);
  void UpdateState();
  void UpdateStar();
  void UpdateCardCount();
  bool CanShowNoti() const;
  void OnClickCard();
  // The group or the recruit candidate, or null.
  UnitCardStatData* Data();

  // The badge rule for one owned unit type: a group can gain a star, or a new group can be
  // recruited. The main screen's legion badge applies it to every owned type.
  static bool CanShowNoti(const UnitCardTypeData& owned);
  // Cards needed for the next step of a group on this card: the star being reached.
  int NeedCardCount() const;

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

 private:
  bool hasData_ = false;
  UnitCardStatData data_;  // Detail: the group's identity; Recruit: the candidate itself
  bool dragging_ = false;
};
