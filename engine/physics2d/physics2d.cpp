#include "engine/physics2d/physics2d.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics2d/broad_phase_grid.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/trigger_receiver2d.h"

namespace engine {

namespace {
constexpr float kDefaultCellSize = 1.0f;

enum class Callback { Enter, Stay, Exit };

// Whether the behaviours of this object may be called: alive, active, and neither it nor a
// parent on its way out. The parents matter while a deactivation walks down a tree.
bool IsLive(const GameObject* go) {
  for (const GameObject* g = go; g;) {
    if (!g->IsAlive() || g->IsDestroying() || !g->activeInHierarchy()) return false;
    const Transform* p = g->transform()->parent();
    g = p ? p->gameObject() : nullptr;
  }
  return true;
}

bool HasReceiver(const GameObject* go) {
  for (const auto& c : go->components())
    if (dynamic_cast<const ITriggerReceiver2D*>(c.get())) return true;
  return false;
}

// Calls every enabled receiver of `self`'s object. Reads the component list afresh at each
// step: a callback may add components or switch the object off.
void Deliver(Collider2D* self, Collider2D* other, Callback kind) {
  GameObject* go = self->gameObject();
  if (!go || !IsLive(go)) return;
  const auto& comps = go->components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    auto* r = dynamic_cast<ITriggerReceiver2D*>(c);
    if (!r) continue;
    auto* b = dynamic_cast<Behaviour*>(c);
    if (!b || !b->isActiveAndEnabled() || b->IsDestroying()) continue;
    switch (kind) {
      case Callback::Enter: r->OnTriggerEnter2D(other); break;
      case Callback::Stay: r->OnTriggerStay2D(other); break;
      case Callback::Exit: r->OnTriggerExit2D(other); break;
    }
    if (!IsLive(go)) return;
  }
}
}  // namespace

// The colliders taking part, kept in creation order, and the contacts of the last step.
struct PhysicsWorld2D {
  struct Entry {
    Collider2D* collider = nullptr;
    uint64_t key = 0;
    Shape2D shape;
    bool live = false;      // simulated as of the last sync
    bool receives = false;  // its object has a trigger receiver (as of the last sync)
  };
  struct Contact {
    uint64_t ka = 0;
    uint64_t kb = 0;
    Collider2D* a = nullptr;
    Collider2D* b = nullptr;
    bool operator<(const Contact& o) const { return ka != o.ka ? ka < o.ka : kb < o.kb; }
  };
  struct Event {
    Callback kind;
    Contact contact;
  };

  std::vector<Entry> entries;
  std::vector<Bounds2D> boxes;  // parallel to entries: the shapes' bounds, empty when not live
  BroadPhaseGrid grid;
  bool gridValid = false;
  std::vector<Contact> contacts;
  std::vector<int> scratch;
  bool stepping = false;
  bool hookInstalled = false;

  bool autoSync = true;
  float cellSize = kDefaultCellSize;
  BroadPhase2D broadPhase = BroadPhase2D::Grid;
  std::array<uint32_t, LayerMask::kLayerCount> ignore{};  // per layer: bits of ignored layers

  static PhysicsWorld2D& Get() {
    static PhysicsWorld2D* w = new PhysicsWorld2D();  // lives for the process, like the world
    return *w;
  }

  size_t IndexOf(uint64_t key) const {
    auto it = std::lower_bound(entries.begin(), entries.end(), key,
                               [](const Entry& e, uint64_t k) { return e.key < k; });
    return static_cast<size_t>(it - entries.begin());
  }

  bool IsCurrent(uint64_t ka, uint64_t kb) const {
    Contact probe{ka, kb, nullptr, nullptr};
    return std::binary_search(contacts.begin(), contacts.end(), probe);
  }

  bool Ignores(int la, int lb) const {
    if (la < 0 || la >= LayerMask::kLayerCount || lb < 0 || lb >= LayerMask::kLayerCount)
      return false;
    return (ignore[la] >> lb) & 1u;
  }

  void SyncEntry(size_t i) {
    Entry& e = entries[i];
    e.live = e.collider->IsSimulated();
    if (e.live) {
      e.shape = e.collider->WorldShape();
      e.receives = HasReceiver(e.collider->gameObject());
    }
    boxes[i] = e.live && e.shape.valid ? e.shape.bounds : Bounds2D{};
  }

  void SyncAll() {
    boxes.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) SyncEntry(i);
    gridValid = false;
  }

  void EnsureGrid() {
    if (gridValid) return;
    grid.Build(boxes, cellSize);
    gridValid = true;
  }

  void Register(Collider2D* c) {
    if (c->registered_) return;
    if (!hookInstalled) {
      hookInstalled = true;
      Application::AddHook(FramePhase::FixedStep, [] { Physics2D::Step(); });
    }
    c->registered_ = true;
    const uint64_t key = c->GetInstanceID();
    const size_t at = IndexOf(key);
    entries.insert(entries.begin() + static_cast<long>(at), Entry{c, key, {}, false, false});
    boxes.insert(boxes.begin() + static_cast<long>(at), Bounds2D{});
    SyncEntry(at);
    gridValid = false;
  }

  void Unregister(Collider2D* c, bool sendExits) {
    if (!c->registered_) return;
    c->registered_ = false;
    const size_t at = IndexOf(c->GetInstanceID());
    if (at < entries.size() && entries[at].collider == c) {
      entries.erase(entries.begin() + static_cast<long>(at));
      boxes.erase(boxes.begin() + static_cast<long>(at));
    }
    gridValid = false;
    // Take the contacts out first, so that callbacks which switch off more colliders see a
    // consistent list and nothing is reported twice.
    std::vector<Contact> gone;
    std::erase_if(contacts, [&](const Contact& k) {
      if (k.a != c && k.b != c) return false;
      gone.push_back(k);
      return true;
    });
    if (!sendExits) return;
    for (const Contact& k : gone) {
      Deliver(k.a, k.b, Callback::Exit);
      Deliver(k.b, k.a, Callback::Exit);
    }
  }

  bool FormsContact(const Entry& a, const Entry& b) const {
    if (!a.live || !b.live) return false;
    const Collider2D* ca = a.collider;
    const Collider2D* cb = b.collider;
    if (!ca->isTrigger() && !cb->isTrigger()) return false;
    if (ca->gameObject() == cb->gameObject()) return false;
    if (Ignores(ca->layer(), cb->layer())) return false;
    return Overlap(a.shape, b.shape);
  }

  void FindContacts(std::vector<Contact>& out) {
    out.clear();
    auto consider = [&](int i, int j) {
      const Entry& a = entries[i];
      const Entry& b = entries[j];
      if (FormsContact(a, b)) out.push_back(Contact{a.key, b.key, a.collider, b.collider});
    };
    if (broadPhase == BroadPhase2D::Grid) {
      EnsureGrid();
      grid.ForEachPair(consider);
      std::sort(out.begin(), out.end());
    } else {
      const int n = static_cast<int>(entries.size());
      for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) consider(i, j);
    }
  }

  bool Receives(uint64_t key) const {
    const size_t at = IndexOf(key);
    return at < entries.size() && entries[at].key == key && entries[at].receives;
  }

  void Step() {
    if (stepping) {
      Log::Error("Physics2D::Step called from a trigger callback; ignored");
      return;
    }
    stepping = true;
    SyncAll();
    std::vector<Contact> found;
    FindContacts(found);

    // Merge the sorted old and new contact lists into exits, enters and stays.
    std::vector<Event> events;
    std::vector<Event> enters;
    std::vector<Event> stays;
    size_t i = 0;
    size_t j = 0;
    while (i < contacts.size() || j < found.size()) {
      if (j == found.size() || (i < contacts.size() && contacts[i] < found[j])) {
        events.push_back({Callback::Exit, contacts[i++]});
      } else if (i == contacts.size() || found[j] < contacts[i]) {
        enters.push_back({Callback::Enter, found[j++]});
      } else {
        stays.push_back({Callback::Stay, found[j]});
        ++i;
        ++j;
      }
    }
    contacts = std::move(found);
    auto heard = [this](const Event& e) {
      return Receives(e.contact.ka) || Receives(e.contact.kb);
    };
    for (const Event& e : enters)
      if (heard(e)) events.push_back(e);
    for (const Event& e : stays)
      if (heard(e)) events.push_back(e);

    // Callbacks may enable, disable or destroy colliders: the events are fixed by now, and
    // each Enter and Stay is checked against the live contact list before it goes out.
    for (const Event& e : events) {
      const Contact& k = e.contact;
      if (e.kind == Callback::Exit) {
        Deliver(k.a, k.b, Callback::Exit);
        Deliver(k.b, k.a, Callback::Exit);
        continue;
      }
      if (!IsCurrent(k.ka, k.kb)) continue;
      Deliver(k.a, k.b, e.kind);
      if (!IsCurrent(k.ka, k.kb)) continue;
      Deliver(k.b, k.a, e.kind);
    }
    stepping = false;
  }

  std::vector<Collider2D*> Query(const Shape2D& shape, int layerMask) {
    std::vector<Collider2D*> out;
    if (!shape.valid) return out;
    auto test = [&](const Entry& e) {
      if (e.live && LayerMask::Contains(layerMask, e.collider->layer()) &&
          Overlap(shape, e.shape))
        out.push_back(e.collider);
    };
    if (autoSync) SyncAll();
    if (autoSync || broadPhase == BroadPhase2D::BruteForce) {
      // After a full sync a scan costs no more than building a grid would.
      for (const Entry& e : entries) test(e);
      return out;
    }
    EnsureGrid();
    grid.Query(shape.bounds, scratch);
    for (int idx : scratch) test(entries[idx]);
    return out;
  }
};

// ---------------------------------------------------------------- Physics2D

std::vector<Collider2D*> Physics2D::OverlapCapsuleAll(Vector2 point, Vector2 size,
                                                      CapsuleDirection2D direction, float angle,
                                                      int layerMask) {
  return OverlapShapeAll(Shape2D::Capsule(point, size, direction, Shape2D::AxisFromAngle(angle)),
                         layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
  return OverlapShapeAll(Shape2D::Circle(point, radius), layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                  int layerMask) {
  return OverlapShapeAll(Shape2D::Box(point, size, Shape2D::AxisFromAngle(angle)), layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapShapeAll(const Shape2D& shape, int layerMask) {
  return PhysicsWorld2D::Get().Query(shape, layerMask);
}

void Physics2D::Step() { PhysicsWorld2D::Get().Step(); }
void Physics2D::SyncTransforms() { PhysicsWorld2D::Get().SyncAll(); }

bool Physics2D::autoSyncTransforms() { return PhysicsWorld2D::Get().autoSync; }
void Physics2D::SetAutoSyncTransforms(bool on) { PhysicsWorld2D::Get().autoSync = on; }

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  auto& w = PhysicsWorld2D::Get();
  if (layerA < 0 || layerA >= LayerMask::kLayerCount || layerB < 0 ||
      layerB >= LayerMask::kLayerCount) {
    Log::Error("Physics layer out of range: {} / {}", layerA, layerB);
    return;
  }
  const uint32_t bitA = 1u << layerA;
  const uint32_t bitB = 1u << layerB;
  if (ignore) {
    w.ignore[layerA] |= bitB;
    w.ignore[layerB] |= bitA;
  } else {
    w.ignore[layerA] &= ~bitB;
    w.ignore[layerB] &= ~bitA;
  }
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
  return PhysicsWorld2D::Get().Ignores(layerA, layerB);
}

float Physics2D::gridCellSize() { return PhysicsWorld2D::Get().cellSize; }

void Physics2D::SetGridCellSize(float size) {
  auto& w = PhysicsWorld2D::Get();
  if (!(size > 0.0f) || !std::isfinite(size)) {
    Log::Error("Physics grid cell size must be positive: {}", size);
    return;
  }
  w.cellSize = size;
  w.gridValid = false;
}

BroadPhase2D Physics2D::broadPhase() { return PhysicsWorld2D::Get().broadPhase; }
void Physics2D::SetBroadPhase(BroadPhase2D mode) { PhysicsWorld2D::Get().broadPhase = mode; }

void Physics2D::ResetSettings() {
  auto& w = PhysicsWorld2D::Get();
  w.autoSync = true;
  w.cellSize = kDefaultCellSize;
  w.broadPhase = BroadPhase2D::Grid;
  w.ignore.fill(0);
  w.gridValid = false;
}

int Physics2D::colliderCount() {
  return static_cast<int>(PhysicsWorld2D::Get().entries.size());
}
int Physics2D::contactCount() { return static_cast<int>(PhysicsWorld2D::Get().contacts.size()); }

bool Physics2D::IsTouching(const Collider2D* a, const Collider2D* b) {
  if (!a || !b || a == b) return false;
  uint64_t ka = a->GetInstanceID();
  uint64_t kb = b->GetInstanceID();
  if (ka > kb) std::swap(ka, kb);
  return PhysicsWorld2D::Get().IsCurrent(ka, kb);
}

void Physics2D::Register(Collider2D* c) { PhysicsWorld2D::Get().Register(c); }
void Physics2D::Unregister(Collider2D* c, bool sendExits) {
  PhysicsWorld2D::Get().Unregister(c, sendExits);
}

}  // namespace engine
