/*
 * Shows granted rewards as pooled items under one anchor. ShowRewards opens the popup through the
 * manager and then fills it; SetData swaps the old items for new ones, and closing gives them back
 * to the pool. An optional timer closes the popup and is cancelled by each hide.
 */
#include "game/screens/popup_reward.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/battle/object_pool_manager.h"
#include "game/screens/popup_manager.h"
#include "game/screens/reward_item.h"
#include "game/screens/sound_manager.h"

PopupReward* PopupReward::ShowRewards(const std::vector<RewardGameData>& list) {
  // Showing comes first because it creates the instance that GetPopup looks for. The result is
  // null when there is no manager or template.
  PopupManager::Show(ePopupType::Reward);
  PopupReward* popup = PopupManager::GetPopup<PopupReward>();
  if (popup) popup->SetData(list);
  return popup;
}

void PopupReward::SetData(const std::vector<RewardGameData>& list) {
  // Items from an earlier list go back first, so filling an open popup twice does not mix two
  // grants.
  ReturnItems();
  listRewardData = list;
  ObjectPoolManager* pools = ObjectPoolManager::Instance();
  if (!pools && !list.empty())
    engine::Log::Warning("PopupReward: no pool to take reward items from");
  for (const RewardGameData& reward : listRewardData) {
    if (!pools) break;
    engine::GameObject* go =
        pools->GetUIFromPool(UIPoolObjectType::UI_REWARD_ITEM, trRewardAnchor, -1.0f);
    if (!go) continue;
    if (auto* item = go->GetComponent<RewardItem>()) item->Show(reward);
    listRewardItem.push_back(go);
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SoundFX::sfx_get_reward);
  SetTitle(TITLE);
}

void PopupReward::SetTitle(const std::string& title) {
  if (textTitle) textTitle->SetText(title);
}

void PopupReward::SetDuration(float seconds) {
  CancelAutoHide();
  duration = seconds;
  // The reference turns empty if the popup is destroyed before the time is up, and the callback
  // then does nothing.
  engine::Ref<PopupReward> self = this;
  runHide = Run::After(seconds, [self] {
    if (self) self->Hide();
  });
}

void PopupReward::CancelAutoHide() {
  if (runHide) runHide->Abort();
  runHide = nullptr;
}

void PopupReward::Hide() {
  CancelAutoHide();
  // Closing by itself, the list leaves the stack at once, as it does through the manager.
  PopupManager::RemoveStackEntryOf(this);
  PopupBase::Hide();
}

void PopupReward::HideComplete() {
  ReturnItems();
}

void PopupReward::ReturnItems() {
  ObjectPoolManager* pools = ObjectPoolManager::Instance();
  for (const engine::Ref<engine::GameObject>& go : listRewardItem)
    if (pools && go) pools->ReturnObjectToPool(go.get());
  // The list is emptied even without a pool, so no item can be returned twice.
  listRewardItem.clear();
}
