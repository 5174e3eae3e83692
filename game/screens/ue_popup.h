#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "engine/math/vector.h"
#include "game/tween/simple_tweener_ex.h"
#include "game/tween/tween_lerp.h"

namespace engine {
class Camera;
class CanvasGroup;
class Transform;
}  // namespace engine
class UEPopupBackground;

// The base of the self-contained popups (the message dialog and the loading cover). Each is
// made from its template when needed, animates itself with the game's tweens on real time,
// optionally over a darkened background, and destroys itself when its hide animation ends. The
// popup manager does not know them.
class UEPopup : public engine::Behaviour {
 public:
  using DelOnCompleteHide = std::function<void()>;

  static constexpr float DEFAULT_TWEEN_DURATION = 0.2f;
  // The popup most recently made through GetInstantiateComponent.
  static inline engine::Ref<UEPopup> instance;
  // Popups enabled now.
  static inline int popupCount = 0;

  UEPopupBackground* darkBackground = nullptr;
  engine::Transform* popBody = nullptr;  // swells and fades
  std::vector<engine::Camera*> cameras;
  bool canBackgroundClose = true;

  SimpleTweenerEx bodyScaleTweener;
  SimpleTweenerEx alphaTweener;
  TweenLerp<engine::Vector3> bodyScaleTweenValue;
  TweenLerp<float> alphaTweenValue;
  engine::Vector3 bodyScaleBeginValue = engine::Vector3::zero();
  engine::Vector3 bodyScaleEndValue = engine::Vector3::one();
  DelOnCompleteHide onCompleteHide;
  engine::CanvasGroup* bodyCanvasGroup = nullptr;

  UEPopup();
  ~UEPopup() override;

  // Builds the template registered at `path` and answers its T (also kept in `instance`); null,
  // with nothing built, when no template is registered there.
  template <class T>
  static T* GetInstantiateComponent(std::string_view path);
  template <class T>
  static T* GetInstantiateComponent(const engine::Template& popupTemplate);

  virtual void Show(float tweenDuration, bool usingScaleAnim);
  virtual void Hide(float tweenDuration, bool usingScaleAnim);
  virtual bool Closeable() const { return false; }
  virtual void OnClickClose();
  virtual void OnCompleteShow(const EasingCompleteParms& onCompleteParms);
  virtual void OnCompleteHide(const EasingCompleteParms& onCompleteParms);
  void SetOnCompleteHide(DelOnCompleteHide callback) { onCompleteHide = std::move(callback); }
  void OnClickDarkBackground();

  // Hides every self-contained popup there is.
  static void HideAll();
  // Destroys every self-contained popup at once, without animation (restarts).
  static void HideAllForReset();

  // The deepest drawing depth among the popup's cameras, from -100.
  float GetCameraDepthMax() const;
  void SetCameraDepth(float startDepth);

  bool Showing() const { return showing; }
  bool CompleteShow() const { return completeShow; }
  bool CompleteHide() const { return completeHide; }
  static bool HasPopup() { return popupCount > 0; }

 protected:
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  bool showing = false;
  bool completeShow = false;
  bool completeHide = false;
  bool initialized = false;

 private:
  static engine::GameObject* Build(std::string_view path);
  // Whether this is the newest popup still showing: the back key goes to it alone.
  bool IsTopShowing() const;
  static std::vector<UEPopup*>& Live();

  bool counted_ = false;
  // The frame whose back key a popup has taken already.
  static inline int backKeyFrame_ = -1;
};

template <class T>
T* UEPopup::GetInstantiateComponent(std::string_view path) {
  engine::GameObject* go = Build(path);
  if (!go) return nullptr;
  T* popup = go->template GetComponent<T>();
  if (popup) instance = popup;
  return popup;
}

template <class T>
T* UEPopup::GetInstantiateComponent(const engine::Template& popupTemplate) {
  engine::GameObject* go = engine::Instantiate(popupTemplate);
  if (!go) return nullptr;
  T* popup = go->template GetComponent<T>();
  if (popup) instance = popup;
  return popup;
}
