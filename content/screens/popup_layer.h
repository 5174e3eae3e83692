#pragma once

namespace engine {
class Transform;
}
class PopupManager;

namespace content {

// Registers the self-contained popups under their resource paths: the message dialog
// ("Prefabs/UI/Popups/MessagePop") and the loading cover ("Prefabs/UI/Popups/LoadingPop").
// Safe to call more than once.
void RegisterPopupResources();

// Registers the template of every managed popup type that has one.
void RegisterPopupTemplates(PopupManager& manager);

// Builds the popup layer under `parent` (the start-up root, so it lives as long as the
// managers): an overlay canvas above every screen carrying the PopupManager with its templates,
// the anchor popups are made under, and the notice toast above them. Answers the manager.
PopupManager* BuildPopupLayer(engine::Transform* parent = nullptr);

}  // namespace content
