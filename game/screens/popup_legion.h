#pragma once

#include <optional>
#include <vector>

#include "engine/math/vector.h"
#include "game/data/records/unit_card_data.h"
#include "game/screens/popup_base.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine
class LegionStatUI;
class UIUnitCard;
class UIUnitGrid;

// The legion screen: every unit as a card, a unit's groups, recruiting and star-ups, and the
// nine-cell deployment grid. Every change acts on the player's legion at once; the battle takes
// the deployment at the next wave, which the screen says when it closes after a change.
class PopupLegion : public PopupBase {
 public:
  static constexpr float LEGION_DETAIL_WIDTH = 780.0f;
  static constexpr float GRID_OPEN_X = -390.0f;
  static constexpr float DETAIL_TWEEN_TIME = 0.3f;
  static constexpr const char* CHANGED_NOTICE = "변경된 군단은 다음 웨이브에 적용됩니다.";

  engine::Text* textUID = nullptr;
  engine::Transform* trCardAnchor = nullptr;
  engine::Transform* trCardDetailAnchor = nullptr;
  engine::RectTransform* rtGrid = nullptr;
  engine::RectTransform* rtStatInfo = nullptr;
  engine::GameObject* goPanelUnit = nullptr;
  engine::GameObject* goPanelUnitDetail = nullptr;
  engine::Text* textDetailTitle = nullptr;  // the opened unit's name over its groups (optional)
  engine::Image* imageDrag = nullptr;       // the picture that follows a dragged card (optional)
  std::vector<UIUnitGrid*> listUnitGrid;    // cell i holds grid position i + 1
  LegionStatUI* statUI = nullptr;
  int unitID = 0;
  bool isChange = false;
  std::vector<UIUnitCard*> listUnitCard;
  std::vector<UIUnitCard*> listUnitCardDetail;

  void Show() override;
  void HideComplete() override;
  void OnClickClose() override;

  // The selected group (an owned one, or the recruit candidate), or null.
  UnitCardStatData* SelectUnitData();
  void Refresh();
  void UpdateDetail();
  void UpdateDetailRecruit();

  void OnClickBackCardList();
  void OnClickCard(int unitID);
  void OnClickCardDetail(UnitCardStatData& data);
  void OnClickRecruit(UnitCardStatData& data);
  void OnClickLock();
  // Customer support for the player's account: a prepared mail, or the support portal.
  void OnClickContactMail();
  void OnClickContactPortal();

  // Dragging a group card onto a grid cell places it there.
  void BeginCardDrag(UIUnitCard* card, engine::Vector2 screen);
  void DragCard(engine::Vector2 screen);
  void EndCardDrag();
  // The card being dragged, or null.
  UIUnitCard* DraggedCard() const { return dragged_; }

 private:
  void Init();
  void Clear();
  void UpdateGridUI();
  void ClearGridUI();
  void ShowCardUI();
  void UpdateCardUI();
  void ClearCardUI();
  void UpdateCardDetailUI(int unitID);
  void ClearCardDetailUI();
  void ShowHideDetailView(bool isShow);
  void CancelAllGrid();
  void EquipAllGrid();
  void HideAllFocus();
  void Select(const UnitCardStatData* group);
  UnitCardData* Legion() const;

  // The selection: an owned group by unit and index, or the recruit candidate.
  std::optional<UnitCardStatData> selected_;
  UIUnitCard* dragged_ = nullptr;
};
