/*
 * Prepares what popups need before the first one opens: painted pictures, registered templates and
 * a canvas to live on. BuildPopupLayer paints first, then creates the manager and gives it the
 * managed templates. The message dialog and the loading cover take another way, through
 * RegisterPopupResources, which has to be called separately.
 */
#include "content/screens/popup_layer.h"

#include <algorithm>
#include <cmath>

#include "content/screens/legion_templates.h"
#include "content/screens/popup_templates.h"
#include "content/screens/screen_layout.h"
#include "engine/core/construction_scope.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/battle/object_pool_manager.h"
#include "game/screens/loading_pop.h"
#include "game/screens/message_pop.h"
#include "game/screens/popup_manager.h"

namespace content {

void RegisterPopupResources() {
  engine::Resources::Register(MessagePop::PATH, MessagePopTemplate());
  engine::Resources::Register(LoadingPop::PATH, LoadingPopTemplate());
}

void RegisterPopupTemplates(PopupManager& manager) {
  manager.RegisterTemplate(ePopupType::Common, PopupCommonTemplate());
  manager.RegisterTemplate(ePopupType::Legion, PopupLegionTemplate());
  manager.RegisterTemplate(ePopupType::Shop, PopupShopTemplate());
  manager.RegisterTemplate(ePopupType::Reward, PopupRewardTemplate());
  manager.RegisterTemplate(ePopupType::TimeReward, PopupTimeRewardTemplate());
}

void ConfigureScreenPools(ObjectPoolManager& pools, float sizeScale) {
  // Rounds to the nearest whole number and keeps at least one item: a scale of 1.25 gives 12.5 and
  // so 13, a scale of 0.04 gives 0 and so 1.
  int size = std::max(1, static_cast<int>(std::lround(REWARD_ITEM_POOL_SIZE * sizeScale)));
  // Appends without looking for an existing entry, so a second call would list the pool twice.
  pools.uiPoolInfo.push_back({UIPoolObjectType::UI_REWARD_ITEM, RewardItemTemplate(), size, false});
}

void PaintScreenArt() {
  // Building each template under an inactive holder paints its pictures; nothing in it wakes,
  // so destroying it at once leaves no trace.
  engine::GameObject* holder = engine::GameObject::Create("PaintScreenArt");
  // Has to come before the loop: under an active holder the popups would wake as they are built.
  holder->SetActive(false);
  for (const engine::Template& t :
       {PopupCommonTemplate(), MessagePopTemplate(), LoadingPopTemplate(), PopupLegionTemplate(),
        PopupShopTemplate(), PopupRewardTemplate(), PopupTimeRewardTemplate(),
        RewardItemTemplate()})
    engine::Instantiate(t, holder->transform());
  engine::DestroyImmediate(holder);
}

PopupManager* BuildPopupLayer(engine::Transform* parent) {
  PaintScreenArt();
  // Opened after the painting, so it covers just the layer that stays.
  engine::ConstructionScope scope;
  engine::GameObject* go = engine::GameObject::Create("PopupCanvas", parent);
  go->AddComponent<engine::RectTransform>();
  go->AddComponent<engine::Canvas>()->SetSortingOrder(kPopupCanvasOrder);
  auto* manager = go->AddComponent<PopupManager>();
  manager->trAnchor =
      screens::Node("PopupAnchor", go->transform(), screens::kStretch, {0, 0}, {0, 0});
  RegisterPopupTemplates(*manager);
  // Hangs beside the popup anchor, not under it, so clearing the anchor's children leaves the
  // notice alone.
  BuildAlertNotice(go->transform());
  return manager;
}

}  // namespace content
