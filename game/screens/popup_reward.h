#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/app/run.h"
#include "game/data/records/reward_data.h"
#include "game/screens/popup_base.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine

// The list of rewards just granted, one item per reward; every grant of the game ends by
// showing it. Open it with PopupManager::Show(ePopupType::Reward), then fill it through
// PopupManager::GetPopup<PopupReward>()->SetData(list).
class PopupReward : public PopupBase {
 public:
  static constexpr const char* TITLE = "보상";

  engine::Text* textTitle = nullptr;
  engine::Transform* trRewardAnchor = nullptr;
  float duration = 0.0f;
  RunRef runHide;
  std::vector<RewardGameData> listRewardData;
  std::vector<engine::Ref<engine::GameObject>> listRewardItem;  // borrowed from the interface pool

  // Opens the list and fills it: what the main screen does with every grant.
  static PopupReward* ShowRewards(const std::vector<RewardGameData>& list);

  // Replaces the items with one per reward, plays the reward sound and sets the title.
  void SetData(const std::vector<RewardGameData>& list);
  void SetTitle(const std::string& title);
  // Closes the popup by itself after that many seconds (a new call or any hide cancels it).
  void SetDuration(float seconds);
  void Hide() override;
  void HideComplete() override;

 private:
  void CancelAutoHide();
  void ReturnItems();
};
