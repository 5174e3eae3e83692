#pragma once

#include "engine/core/resources.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The templates of the popups, dialogs and the notice toast.
namespace content {

inline constexpr int kPopupCanvasOrder = 100;  // the managed popups and the notice
inline constexpr int kMessagePopOrder = 300;   // message dialogs, above every managed popup
inline constexpr int kLoadingPopOrder = 400;   // the loading cover
inline constexpr int kNoticeOrder = 500;       // the notice toast, above everything

engine::Template PopupCommonTemplate();
engine::Template MessagePopTemplate();
engine::Template LoadingPopTemplate();
engine::Template PopupShopTemplate();
engine::Template PopupRewardTemplate();
engine::Template PopupTimeRewardTemplate();
// One reward of the reward list, kept in the interface pool.
engine::Template RewardItemTemplate();
// The notice toast with its AlertNotice, under `parent`.
engine::GameObject* BuildAlertNotice(engine::Transform* parent);

}  // namespace content
