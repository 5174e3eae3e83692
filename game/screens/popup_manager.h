#pragma once

#include <vector>

#include "engine/core/resources.h"
#include "engine/ui/ui_event.h"
#include "game/app/game_object_singleton.h"
#include "game/screens/popup_base.h"
#include "game/screens/popup_data.h"
#include "game/screens/popup_type.h"

namespace engine {
class Transform;
}

// Shows and hides the managed popups by type. Each type's popup is made from its registered
// template on its first showing, under the anchor, and kept (inactive) after it closes; the
// common dialog is destroyed instead. The manager keeps the open popups in the order they were
// last shown (the stack), and a queue of types to show one after another as each closes (the
// layers). The back key (Escape) closes the top popup unless a message dialog is open.
class PopupManager : public GameObjectSingleton<PopupManager> {
 public:
  engine::Transform* trAnchor = nullptr;
  std::vector<PopupData> listPopupData;    // the templates, one per type
  std::vector<PopupData> listActivePopup;  // every live instance, in creation order
  std::vector<PopupData> listStackPopup;   // the open popups; the last one is the top
  std::vector<ePopupType> listPopupLayer;  // the queue of types to show; the head is entry 0

  static inline engine::UIEvent<ePopupType> ShowPopupHelpEvent;
  static inline engine::UIEvent<ePopupType> HidePopupEvent;
  static inline engine::UIEvent<ePopupType> HidePopupHelpEvent;
  static inline engine::UIEvent<> CompleteLayer;

  static engine::Transform* Parent();
  static int LayerCount();
  static int StackCount();

  // Registers (or replaces) the template of a type. Scene builders call it while they build
  // the manager.
  void RegisterTemplate(ePopupType type, engine::Template popupTemplate);
  bool HasTemplate(ePopupType type) const;

  static void Show(ePopupType type, bool isAddLayer = false);
  static void Show(ePopupType type, engine::Transform* parent);
  static void Hide(ePopupType type);
  // The first live popup that carries a T, or null.
  template <class T>
  static T* GetPopup();
  static void RemoveStack(ePopupType type);
  // Takes a live popup out of both lists and destroys it; an unknown one is left alone.
  static void DestroyPopup(PopupBase* popup);

  static void AddLayer(ePopupType type);
  static void InsertLayer(ePopupType type);
  static bool ShowLayer();
  static void CheckLayer();
  static void RemoveLayer(ePopupType type);
  static void RemoveAllLayer();
  static bool HasLayer(ePopupType type);
  static void InitLayer();

  // The top open popup, or null.
  static PopupBase* TopPopup();
  // A popup being put away leaves the stack; only its own entry goes, so a second instance of
  // its type that is open stays there.
  static void RemoveStackEntryOf(const PopupBase* popup);

  void ShowPopup(ePopupType type, engine::Transform* parent);
  bool HidePopup(ePopupType type);
  // Makes an instance from the type's template; an empty entry when the type has none.
  PopupData CreatePopup(ePopupType type, bool isShow, engine::Transform* parent);
  void AddFirstLayer(ePopupType type);
  void AddStackData(const PopupData& data);
  void RemoveStackData(const PopupData& data);

 protected:
  void Update() override;

 private:
  PopupData* FindActive(ePopupType type);
  // Drops entries whose popups were destroyed by someone else (a scene going away).
  void Prune();
};

template <class T>
T* PopupManager::GetPopup() {
  PopupManager* m = Instance();
  if (!m) return nullptr;
  for (const PopupData& d : m->listActivePopup) {
    PopupBase* p = d.Popup.get();
    if (!p) continue;
    if (T* t = p->gameObject()->template GetComponent<T>()) return t;
  }
  return nullptr;
}
