#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "game/data/records/unit_card_data.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

// The legion screen's statistics panel for one group or recruit slot: the unit's figure and
// statistics at the group's star, and the star-up or the recruit button with its coin price.
class LegionStatUI : public engine::Behaviour {
 public:
  static constexpr const char* NOT_ENOUGH_CARDS = "카드가 부족합니다.";
  static constexpr const char* NOT_ENOUGH_COINS = "코인이 부족합니다.";

  engine::Text* textTitle = nullptr;
  engine::Text* textGradeCost = nullptr;
  engine::Text* textRecruitCost = nullptr;
  engine::Text* textHp = nullptr;
  engine::Text* textAtk = nullptr;
  engine::Text* textDef = nullptr;
  engine::Text* textMoveSpd = nullptr;
  engine::Text* textLegionCount = nullptr;
  engine::Transform* trUnitAnchor = nullptr;
  engine::GameObject* goGradeButton = nullptr;
  engine::GameObject* goRecruitButton = nullptr;

  int unitID = 0;
  int star = 0;
  int needCardCount = 0;
  int64_t gradeCost = 0;
  int64_t recruitCost = 0;
  engine::GameObject* goUnit = nullptr;  // the preview figure, borrowed from the pool
  UnitCardStatData data;                 // the group shown (a copy; the legion holds the record)

  void Show(const UnitCardStatData& group);
  void Hide();
  void OnClickGrade();
  void OnClickRecruit();

 private:
  void ShowUnit();
  void ShowStat();
  // The refusals shared by both buttons; true when the player can pay.
  bool CanPay(int64_t coins) const;
};
