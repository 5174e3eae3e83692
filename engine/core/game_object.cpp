/*
 * Creates game objects through the world, keeps their active state, adds or swaps components and
 * searches the active hierarchy. Parent and child links run between transforms, so a search steps
 * from object to transform and back to object. Attach and ReplaceTransform both follow a change of
 * the component list with ComponentsChanged, so code that keeps lookups sees a new version.
 */
#include "engine/core/game_object.h"

#include <functional>

#include "engine/core/behaviour.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Components go before the object; children are separate world entries.
  components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  GameObject* go = World::Get().NewObject(std::move(name));
  if (parent) go->transform_->SetParent(parent, false);
  return go;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || !IsAlive()) return;
  activeSelf_ = active;
  Transform* p = transform_->parent();
  bool parentActive = !p || p->gameObject()->activeInHierarchy();
  // An object counts as active only when its own flag and its parent's state agree. Switching on a
  // child of an inactive parent just records activeSelf_, and the world is not told.
  bool now = active && parentActive;
  if (now == activeInHierarchy_) return;
  if (now)
    World::Get().Activate(this);
  else
    World::Get().Deactivate(this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->gameObject_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  ComponentsChanged();
  // Reported last, when the component is already in the list and knows its game object.
  if (auto* b = ComponentCast<Behaviour>(raw)) World::Get().OnAttached(b);
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
  Transform* old = transform_;
  t->gameObject_ = this;
  t->CopyFrom(*old);
  // Take over the old transform's place among its siblings and its children.
  Transform* raw = t.get();
  if (old->parent_) {
    for (auto*& s : old->parent_->children_)
      if (s == old) s = raw;
  }
  raw->parent_ = old->parent_;
  raw->children_ = std::move(old->children_);
  for (Transform* c : raw->children_) c->parent_ = raw;
  old->children_.clear();
  old->parent_ = nullptr;
  transform_ = raw;
  // Slot 0 must hold the old transform: this assignment destroys it, so its links are moved out
  // beforehand and old must not be used afterwards.
  components_[0] = std::move(t);
  ComponentsChanged();
  raw->ParentChanged();
  for (Transform* c : raw->children_) c->ParentChanged();
}

static GameObject* FindIn(GameObject* go, std::string_view name) {
  // An inactive object hides its whole subtree; otherwise the object is tested before its
  // children, depth first.
  if (!go->activeInHierarchy()) return nullptr;
  if (go->name() == name) return go;
  for (Transform* c : go->transform()->children())
    if (GameObject* f = FindIn(c->gameObject(), name)) return f;
  return nullptr;
}

GameObject* GameObject::Find(std::string_view name) {
  for (auto& s : World::Get().scenes())
    for (GameObject* root : s->GetRootGameObjects())
      if (GameObject* f = FindIn(root, name)) return f;
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  std::function<void(GameObject*)> walk = [&](GameObject* g) {
    if (!g->activeInHierarchy()) return;
    if (g->CompareTag(tag)) out.push_back(g);
    for (Transform* c : g->transform()->children()) walk(c->gameObject());
  };
  for (auto& s : World::Get().scenes())
    for (GameObject* root : s->GetRootGameObjects()) walk(root);
  return out;
}

}  // namespace engine
