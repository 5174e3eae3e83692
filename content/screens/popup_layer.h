#pragma once

namespace engine {
class Transform;
}
class ObjectPoolManager;
class PopupManager;

namespace content {

// Registers the self-contained popups under their resource paths: the message dialog
// ("Prefabs/UI/Popups/MessagePop") and the loading cover ("Prefabs/UI/Popups/LoadingPop").
// Safe to call more than once.
void RegisterPopupResources();

// Registers the template of every managed popup type that has one. Each popup of a later
// screen adds its line here.
void RegisterPopupTemplates(PopupManager& manager);

// The screens' items kept in the interface pools (the reward list's items), for the pool
// manager's set-up before its pools are made. Pools grow past their size when needed.
inline constexpr int REWARD_ITEM_POOL_SIZE = 10;
void ConfigureScreenPools(ObjectPoolManager& pools, float sizeScale = 1.0f);

// Paints every picture the popups use, so that no popup paints while it opens (painting the
// shop's pictures takes longer than a frame). BuildPopupLayer calls it; the pictures stay
// cached for the run.
void PaintScreenArt();

// Builds the popup layer under `parent` (the start-up root, so it lives as long as the
// managers): an overlay canvas above every screen carrying the PopupManager with its templates,
// the anchor popups are made under, and the notice toast above them. Answers the manager.
PopupManager* BuildPopupLayer(engine::Transform* parent = nullptr);

}  // namespace content
