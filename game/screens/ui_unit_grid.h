#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/ui/event_interfaces.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Transform;
}  // namespace engine
struct UnitCardStatData;
struct UnitStatMetaData;

// One cell of the legion screen's deployment grid: the figures of the group placed there and
// the place and remove buttons of the placing mode. A group card dropped on it is placed here.
class UIUnitGrid : public engine::Behaviour, public engine::IDropHandler {
 public:
  static constexpr float UNIT_GAP_X = 35.0f;
  static constexpr float UNIT_GAP_Y = 19.0f;
  static constexpr float PLACING_ALPHA = 0.5f;
  static constexpr const char* LAST_GROUP_NOTICE = "1군단 이상은 배치해야 합니다.";

  engine::CanvasGroup* cgUnitGroup = nullptr;
  engine::GameObject* goEquipButton = nullptr;
  engine::GameObject* goDisarmButton = nullptr;
  engine::Transform* trUnitAnchor = nullptr;
  int posIdx = 0;
  const UnitStatMetaData* metaData = nullptr;
  std::vector<engine::GameObject*> listRtUIUnit;  // borrowed from the interface pool

  // The group placed here (found in the legion by unit and index), or null.
  UnitCardStatData* data() const;
  bool IsEmpty() const { return data() == nullptr; }

  void Show(const UnitCardStatData* data, int posIdx);
  void Clear();
  void CancelUI();
  void ShowDisarmUI();
  void ShowEquipUI();
  void UpdateUnitGroup(int unitId, int count);
  void EquipUnit();
  void DisarmUnit();
  void OnClickGrid();
  void OnClickEquip();
  void OnClickDisarm();

  void OnDrop(engine::PointerEventData& eventData) override;

 private:
  bool hasGroup_ = false;
  int unitType_ = 0;
  int index_ = 0;
};
