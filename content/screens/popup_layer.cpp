#include "content/screens/popup_layer.h"

#include "content/screens/legion_templates.h"
#include "content/screens/popup_templates.h"
#include "content/screens/screen_layout.h"
#include "engine/core/construction_scope.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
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
}

PopupManager* BuildPopupLayer(engine::Transform* parent) {
  engine::ConstructionScope scope;
  engine::GameObject* go = engine::GameObject::Create("PopupCanvas", parent);
  go->AddComponent<engine::RectTransform>();
  go->AddComponent<engine::Canvas>()->SetSortingOrder(kPopupCanvasOrder);
  auto* manager = go->AddComponent<PopupManager>();
  manager->trAnchor =
      screens::Node("PopupAnchor", go->transform(), screens::kStretch, {0, 0}, {0, 0});
  RegisterPopupTemplates(*manager);
  BuildAlertNotice(go->transform());
  return manager;
}

}  // namespace content
