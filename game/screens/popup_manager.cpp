/*
 * Maps popup types to live instances and carries show, hide and back-key requests to them. The
 * static calls look up the manager and do without it when there is none. ShowPopup reuses a live
 * instance or has CreatePopup make one, then puts it on top of the stack. An instance can be live
 * without being open: the active list tells what exists, the stack what the back key reaches.
 * Queued types wait in the layer list until ShowLayer takes the head. Popup code runs inside Show
 * and Hide and may call back in here, so entries are copied before those calls.
 */
#include "game/screens/popup_manager.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/screens/popup_base.h"
#include "game/screens/ue_popup.h"

namespace {

// A popup that draws through a canvas of its own is drawn by the main camera, so it lies in the
// same space as the screen it opens over.
void PointAtMainCamera(engine::GameObject* go) {
  if (auto* canvas = go->GetComponent<engine::Canvas>()) {
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(engine::Camera::main());
  }
}

// Places a new instance exactly on its parent, whatever offset, turn or scale its template
// carries.
void ResetLocal(engine::Transform* t) {
  t->SetLocalPosition(engine::Vector3::zero());
  t->SetLocalRotation(engine::Quaternion::identity());
  t->SetLocalScale(engine::Vector3::one());
}

}  // namespace

engine::Transform* PopupManager::Parent() {
  PopupManager* m = Instance();
  return m ? m->trAnchor : nullptr;
}

int PopupManager::LayerCount() {
  PopupManager* m = Instance();
  return m ? static_cast<int>(m->listPopupLayer.size()) : 0;
}

int PopupManager::StackCount() {
  PopupManager* m = Instance();
  if (!m) return 0;
  m->Prune();
  return static_cast<int>(m->listStackPopup.size());
}

void PopupManager::RegisterTemplate(ePopupType type, engine::Template popupTemplate) {
  if (type == ePopupType::None) return;
  // Replacing a template affects later instances only; those already made stay as they are.
  // Keeping one entry per type lets CreatePopup take the first match.
  for (PopupData& d : listPopupData)
    if (d.Type == type) {
      d.popupTemplate = std::move(popupTemplate);
      return;
    }
  PopupData d;
  d.Type = type;
  d.popupTemplate = std::move(popupTemplate);
  listPopupData.push_back(std::move(d));
}

bool PopupManager::HasTemplate(ePopupType type) const {
  return std::any_of(listPopupData.begin(), listPopupData.end(),
                     [type](const PopupData& d) { return d.Type == type && d.popupTemplate; });
}

// --- the static face

void PopupManager::Show(ePopupType type, bool isAddLayer) {
  if (type == ePopupType::None) return;
  if (PopupManager* m = Instance()) {
    if (isAddLayer)
      m->AddFirstLayer(type);
    else
      m->ShowPopup(type, nullptr);
  }
  // Listeners are told of the request itself: the event also fires when the type was merely
  // queued, or when no instance could be made.
  ShowPopupHelpEvent.Invoke(type);
}

void PopupManager::Show(ePopupType type, engine::Transform* parent) {
  if (type == ePopupType::None) return;
  if (PopupManager* m = Instance()) m->ShowPopup(type, parent);
  ShowPopupHelpEvent.Invoke(type);
}

void PopupManager::Hide(ePopupType type) {
  if (type == ePopupType::None) return;
  PopupManager* m = Instance();
  // Unlike the show event, the two hide events need a live instance of the type; one that is
  // already closed still counts as live.
  if (!m || !m->HidePopup(type)) return;
  HidePopupEvent.Invoke(type);
  HidePopupHelpEvent.Invoke(type);
}

void PopupManager::RemoveStack(ePopupType type) {
  if (type == ePopupType::None) return;
  PopupManager* m = Instance();
  if (!m) return;
  auto it = std::find_if(m->listStackPopup.begin(), m->listStackPopup.end(),
                         [type](const PopupData& d) { return d.Type == type; });
  if (it != m->listStackPopup.end()) m->listStackPopup.erase(it);
}

void PopupManager::RemoveStackEntryOf(const PopupBase* popup) {
  PopupManager* m = Instance();
  if (!m || !popup) return;
  std::erase_if(m->listStackPopup, [popup](const PopupData& d) { return d.Popup.get() == popup; });
}

void PopupManager::DestroyPopup(PopupBase* popup) {
  PopupManager* m = Instance();
  if (!m || !popup) return;
  auto it = std::find_if(m->listActivePopup.begin(), m->listActivePopup.end(),
                         [popup](const PopupData& d) { return d.Popup.get() == popup; });
  if (it == m->listActivePopup.end()) return;
  // Both entries go before the object does, so a later lookup cannot return a popup that is being
  // destroyed. Erasing from the stack leaves the iterator into the active list valid.
  RemoveStackEntryOf(popup);
  m->listActivePopup.erase(it);
  engine::Destroy(popup->gameObject());
}

PopupBase* PopupManager::TopPopup() {
  PopupManager* m = Instance();
  if (!m) return nullptr;
  m->Prune();
  return m->listStackPopup.empty() ? nullptr : m->listStackPopup.back().Popup.get();
}

// --- layers

void PopupManager::AddLayer(ePopupType type) {
  PopupManager* m = Instance();
  if (!m) return;
  // The instance is made now but stays inactive until ShowLayer reaches its type. InsertLayer, in
  // contrast, only queues, and the instance is then made on showing if none is live.
  m->listPopupLayer.push_back(type);
  m->CreatePopup(type, false, nullptr);
}

void PopupManager::InsertLayer(ePopupType type) {
  if (PopupManager* m = Instance()) m->listPopupLayer.insert(m->listPopupLayer.begin(), type);
}

bool PopupManager::ShowLayer() {
  PopupManager* m = Instance();
  if (!m) return false;
  if (m->listPopupLayer.empty()) {
    // An empty queue is reported on each call that finds it empty, not just when the last entry
    // leaves.
    CompleteLayer.Invoke();
    return false;
  }
  // The head stays queued while it is shown, so a popup that asks for a layer during that time is
  // queued instead of opening at once. With the queue A, B, if showing A puts C in front, the
  // queue is C, A, B; A is then removed by value and C comes next.
  ePopupType head = m->listPopupLayer.front();
  Show(head);
  // Showing may have changed the queue; the head taken is the one removed.
  auto it = std::find(m->listPopupLayer.begin(), m->listPopupLayer.end(), head);
  if (it != m->listPopupLayer.end()) m->listPopupLayer.erase(it);
  return true;
}

void PopupManager::CheckLayer() {
  ShowLayer();
}

void PopupManager::RemoveLayer(ePopupType type) {
  PopupManager* m = Instance();
  if (!m) return;
  // Takes out the first match only; a type queued twice stays queued once. An instance made for it
  // remains live and hidden.
  auto it = std::find(m->listPopupLayer.begin(), m->listPopupLayer.end(), type);
  if (it != m->listPopupLayer.end()) m->listPopupLayer.erase(it);
}

void PopupManager::RemoveAllLayer() {
  if (PopupManager* m = Instance()) m->listPopupLayer.clear();
}

bool PopupManager::HasLayer(ePopupType type) {
  PopupManager* m = Instance();
  return m && std::find(m->listPopupLayer.begin(), m->listPopupLayer.end(), type) !=
                  m->listPopupLayer.end();
}

void PopupManager::InitLayer() {
  PopupManager* m = Instance();
  if (!m) return;
  // Works on a copy because hiding runs popup code and listeners that may change the queue.
  // Whatever they add is dropped by the clear that follows.
  std::vector<ePopupType> queued = m->listPopupLayer;
  for (ePopupType type : queued) Hide(type);
  m->listPopupLayer.clear();
}

// --- instance operations

PopupData* PopupManager::FindActive(ePopupType type) {
  // Finds hidden instances as well as open ones, the oldest first. The returned pointer is good
  // only until the active list changes, so callers copy the entry before running popup code.
  Prune();
  for (PopupData& d : listActivePopup)
    if (d.Type == type) return &d;
  return nullptr;
}

void PopupManager::Prune() {
  std::erase_if(listActivePopup, [](const PopupData& d) { return !d.Popup; });
  std::erase_if(listStackPopup, [](const PopupData& d) { return !d.Popup; });
}

void PopupManager::ShowPopup(ePopupType type, engine::Transform* parent) {
  PopupData entry;
  if (PopupData* live = FindActive(type)) {
    entry = *live;
    PopupBase* popup = entry.Popup.get();
    if (parent) {
      popup->transform()->SetLocalPosition(engine::Vector3::zero());
      popup->transform()->SetLocalScale(engine::Vector3::one());
    }
    // The main camera may have changed since the instance was made, so the canvas is given the
    // current one on each showing.
    if (popup->gameObject()->GetComponent<engine::Canvas>())
      popup->gameObject()->GetComponent<engine::Canvas>()->SetWorldCamera(engine::Camera::main());
    // The popup shown last is drawn over the others and takes the pointer first, as the top of
    // the stack: a reward list opened from the shop lies over the shop.
    popup->transform()->SetAsLastSibling();
    popup->Show();
  } else {
    entry = CreatePopup(type, true, parent);
    // Without an instance nothing goes on the stack, so the back key never meets an empty entry
    // from here.
    if (!entry.Popup) return;
  }
  AddStackData(entry);
}

bool PopupManager::HidePopup(ePopupType type) {
  PopupData* live = FindActive(type);
  if (!live) return false;
  PopupData entry = *live;
  // The entry leaves the stack before the popup's own code runs, so during Hide the top is already
  // the popup beneath.
  RemoveStackData(entry);
  entry.Popup->Hide();
  return true;
}

PopupData PopupManager::CreatePopup(ePopupType type, bool isShow, engine::Transform* parent) {
  auto tpl = std::find_if(listPopupData.begin(), listPopupData.end(),
                          [type](const PopupData& d) { return d.Type == type; });
  if (tpl == listPopupData.end() || !tpl->popupTemplate) {
    engine::Log::Warning("PopupManager: no template for popup type {}", static_cast<int>(type));
    return {};
  }
  engine::GameObject* go = engine::Instantiate(tpl->popupTemplate, parent ? parent : trAnchor);
  if (!go) return {};
  auto* popup = go->GetComponent<PopupBase>();
  if (!popup) {
    engine::Log::Error("PopupManager: the template of popup type {} has no popup on its root",
                       static_cast<int>(type));
    engine::Destroy(go);
    return {};
  }
  ResetLocal(go->transform());
  // The type, camera and active-list entry are set before Show, so code that runs in Show can
  // already find this popup through GetPopup.
  popup->SetType(type);
  PointAtMainCamera(go);
  PopupData entry;
  entry.Type = type;
  entry.Popup = popup;
  listActivePopup.push_back(entry);
  if (isShow)
    popup->Show();
  else
    go->SetActive(false);
  return entry;
}

void PopupManager::AddFirstLayer(ePopupType type) {
  if (listPopupLayer.empty()) {
    ShowPopup(type, nullptr);
    return;
  }
  // Something is already waiting, so this type goes ahead of it and opens at the next ShowLayer.
  listPopupLayer.insert(listPopupLayer.begin(), type);
  CreatePopup(type, false, nullptr);
}

void PopupManager::AddStackData(const PopupData& data) {
  // Removing the old entry first moves a type shown again to the top: shop, reward becomes reward,
  // shop.
  RemoveStack(data.Type);
  listStackPopup.push_back(data);
}

void PopupManager::RemoveStackData(const PopupData& data) {
  std::erase_if(listStackPopup, [&data](const PopupData& d) { return d.Type == data.Type; });
}

void PopupManager::Update() {
  // The back key goes to the message dialogs first; they answer it themselves.
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) || UEPopup::HasPopup()) return;
  if (PopupBase* top = TopPopup()) top->OnBackKey();
}
