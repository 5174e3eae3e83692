#include "engine/physics2d/physics2d.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics2d/broad_phase_grid.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/live_chain.h"
#include "engine/physics2d/trigger_receiver2d.h"

namespace engine {

namespace {
constexpr float kDefaultCellSize = 1.0f;

enum class Callback { Enter, Stay, Exit };

void Call(ITriggerReceiver2D* r, Collider2D* other, Callback kind) {
  switch (kind) {
    case Callback::Enter: r->OnTriggerEnter2D(other); break;
    case Callback::Stay: r->OnTriggerStay2D(other); break;
    case Callback::Exit: r->OnTriggerExit2D(other); break;
  }
}

// Bit for bit (a box moved to -0 from +0 counts as moved, as it would for a byte compare).
bool SameBits(const Bounds2D& a, const Bounds2D& b) {
  auto bits = [](float f) { return std::bit_cast<uint32_t>(f); };
  return bits(a.min.x) == bits(b.min.x) && bits(a.min.y) == bits(b.min.y) && bits(a.max.x) == bits(b.max.x) &&
         bits(a.max.y) == bits(b.max.y);
}

// Calls every enabled receiver of `self`'s object, reading the component list afresh at each
// step: a callback may add components or switch the object off. The object's behaviours may be
// called while it and every parent are active, alive and not on their way out.
void DeliverScanning(Collider2D* self, Collider2D* other, Callback kind) {
  GameObject* go = self->gameObject();
  if (!go || !detail::ChainLive(go, true)) return;
  const auto& comps = go->components();
  for (size_t i = 0; i < comps.size(); ++i) {
    Component* c = comps[i].get();
    auto* r = ComponentCast<ITriggerReceiver2D>(c);
    if (!r) continue;
    auto* b = ComponentCast<Behaviour>(c);
    if (!b || !b->isActiveAndEnabled() || b->IsDestroying()) continue;
    Call(r, other, kind);
    if (!detail::ChainLive(go, true)) return;
  }
}
}  // namespace

// The colliders taking part, kept in creation order, and the contacts of the last step.
struct PhysicsWorld2D {
  struct Entry {
    Collider2D* collider = nullptr;
    uint64_t key = 0;
    Shape2D shape;
    bool live = false;  // simulated as of the last sync
    // Copies taken at the last sync, so that pair and query tests stay inside this list. The
    // step syncs right before it looks for contacts; queries check the layer copy against
    // GameObject::layerChanges().
    bool trigger = false;
    int layer = 0;
    const GameObject* object = nullptr;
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

  // The entries one filter lets through (layers, and a tag when given) in a sweep list, made
  // from the boxes of the last sync and kept while none of its members moved and no entry
  // joined or left it: the queries of a frame and its trigger step share it, and colliders
  // coming and going on other layers leave it standing.
  struct Subset {
    int layerMask = 0;
    std::string tag;  // empty: every tag
    bool stale = true;         // a member's box changed (or anything below)
    bool membersStale = true;  // an entry may have joined or left
    uint64_t tagsAt = ~uint64_t{0};  // GameObject::tagChanges() when the members were chosen
    std::vector<int> members;        // entry indices, ascending
    std::vector<Bounds2D> boxes;     // the members' boxes
    SweepList list;

    bool Admits(const Entry& e) const {
      return e.live && LayerMask::Contains(layerMask, e.layer) && (tag.empty() || e.collider->CompareTag(tag));
    }
  };
  static constexpr size_t kMaxSubsets = 8;

  // Where an entry's copies came from: its transform and that transform's world version, for
  // an entry that was live then (else no transform). Kept apart from the entries so that a sync
  // recognises the entries that did not move by this small array and their transforms alone.
  struct Stamp {
    const Transform* transform = nullptr;
    uint64_t version = 0;
  };

  std::vector<Entry> entries;
  std::vector<Bounds2D> boxes;  // parallel to entries: the shapes' bounds, empty when not live
  std::vector<Stamp> stamps;    // parallel to entries
  uint64_t propertiesSynced = ~uint64_t{0};  // Collider2D::propertyChanges() at the last sync
  BroadPhaseGrid grid;
  bool gridValid = false;
  std::vector<std::unique_ptr<Subset>> subsets;
  Subset* lastSubset = nullptr;  // the one asked for last, asked again first
  // The live entries with usable boxes per layer, for the trigger step: made again only when
  // entries came or went, or one changed layer, turned live or not, or its box turned usable
  // or not. byLayerInRange is false when a live entry's layer is out of range (the lists are
  // not whole then).
  std::array<std::vector<int>, LayerMask::kLayerCount> byLayer;
  bool byLayerStale = true;
  bool byLayerInRange = false;
  uint32_t byLayerPresent = 0;                             // layers with a list not empty
  std::array<SortedColumns, LayerMask::kLayerCount> columns;  // their boxes, when asked
  uint32_t columnsCurrent = 0;  // layers whose columns hold the boxes of the last sync
  std::vector<Contact> contacts;
  std::vector<Contact> found;
  std::vector<Event> events;
  std::vector<Event> enters;
  std::vector<Event> stays;
  std::vector<int> scratch;
  std::vector<uint64_t> pairs;
  uint64_t removals = 0;  // how often Unregister has taken contacts out
  uint64_t layersSynced = ~uint64_t{0};  // GameObject::layerChanges() at the last full sync
  // Which entries' objects had the tag last asked for, while no tag changed and no entry came
  // or went: a query that keeps one tag asks it of every candidate.
  std::string taggedFor;
  uint64_t taggedAt = ~uint64_t{0};
  bool taggedValid = false;
  std::vector<uint8_t> tagged;

  const std::vector<uint8_t>& TaggedEntries(std::string_view tag) {
    if (!taggedValid || tagged.size() != entries.size() || taggedAt != GameObject::tagChanges() ||
        taggedFor != tag) {
      taggedFor.assign(tag);
      taggedAt = GameObject::tagChanges();
      tagged.resize(entries.size());
      for (size_t i = 0; i < entries.size(); ++i) tagged[i] = entries[i].collider->CompareTag(tag);
      taggedValid = true;
    }
    return tagged;
  }
  bool stepping = false;
  bool hookInstalled = false;
  bool frameStartHookInstalled = false;

  bool autoSync = true;
  bool syncAtFrameStart = false;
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

  // Lists the object's receivers again only when its components changed since the last time.
  static void RefreshReceivers(Collider2D* c) {
    const GameObject* go = c->gameObject();
    if (go->componentsVersion() == c->seenVersion_) return;
    c->seenVersion_ = go->componentsVersion();
    const auto& comps = go->components();
    bool same = comps.size() == c->seenComponents_.size();
    for (size_t i = 0; same && i < comps.size(); ++i)
      same = comps[i]->GetInstanceID() == c->seenComponents_[i];
    if (same) return;
    c->seenComponents_.clear();
    c->receivers_.clear();
    for (const auto& comp : comps) {
      c->seenComponents_.push_back(comp->GetInstanceID());
      auto* r = ComponentCast<ITriggerReceiver2D>(comp.get());
      auto* b = ComponentCast<Behaviour>(comp.get());
      if (r && b) c->receivers_.emplace_back(b, r);
    }
  }

  // Delivery inside the step, from the receiver lists made when the step began. The pointers
  // stay valid: nothing is freed before the end of the frame. The aliveness test can be left
  // out: whatever was live when the step began and has been destroyed since was marked as on
  // its way out first.
  //
  // While nothing is being switched or destroyed, a collider still registered has its object and
  // every one above it active and none on its way out (as Collider2D::Compute relies on), so the
  // walk up the chain is needed only otherwise.
  static void DeliverListed(const World& world, Collider2D* self, Collider2D* other, Callback kind) {
    if (self->receivers_.empty()) return;
    GameObject* go = self->gameObject();
    auto live = [&] { return (self->registered_ && world.LifecycleSettled()) || detail::ChainLive(go, false); };
    if (!live()) return;
    // The list changes only when a step begins, never from inside a callback.
    const auto& listed = self->receivers_;
    for (size_t i = 0; i < listed.size(); ++i) {
      auto [b, r] = listed[i];
      if (!b->isActiveAndEnabled() || b->IsDestroying()) continue;
      Call(r, other, kind);
      if (!live()) return;
    }
  }

  static uint32_t LayerBit(int layer) {
    return layer >= 0 && layer < LayerMask::kLayerCount ? 1u << layer : 0u;
  }

  // Answers whether the entry's box changed (the grid is built from the boxes alone). Adds the
  // entry's layers (before and after) to `boxLayers` when its box changed, to `memberLayers`
  // when it turned live or not live or changed layer.
  bool SyncEntry(size_t i, uint32_t& boxLayers, uint32_t& memberLayers) {
    Entry& e = entries[i];
    const bool wasLive = e.live;
    const int wasLayer = e.layer;
    e.live = e.collider->SimulatedShape(e.shape);
    e.trigger = e.collider->isTrigger();
    e.object = e.collider->gameObject();
    e.layer = e.object ? e.object->layer() : 0;
    // A live entry's shape is the collider's kept one, composed for this transform and version.
    stamps[i] = e.live ? Stamp{e.object->transform(), e.object->transform()->worldVersion()} : Stamp{};
    const Bounds2D box = e.live && e.shape.valid ? e.shape.bounds : Bounds2D{};
    const bool moved = !SameBits(box, boxes[i]);
    if (moved && BroadPhaseGrid::Usable(box) != BroadPhaseGrid::Usable(boxes[i])) byLayerStale = true;
    boxes[i] = box;
    const uint32_t layers = LayerBit(wasLayer) | LayerBit(e.layer);
    if (moved) boxLayers |= layers;
    if (wasLive != e.live || wasLayer != e.layer) {
      memberLayers |= layers;
      byLayerStale = true;
    }
    return moved;
  }

  // Whether syncing entry i again would change none of its copies. That holds for an entry
  // that was live at its last sync when, since the sync before this one, no collider property
  // or layer changed and nothing is being switched or destroyed (so a registered collider not
  // marked for destruction is live), and its transform is the same with the same world
  // version: versions never come back, so the collider's kept shape is the one copied then.
  bool Unchanged(size_t i) const {
    const Stamp& s = stamps[i];
    const Entry& e = entries[i];
    return s.transform && !e.collider->IsDestroying() && e.object->transform() == s.transform &&
           s.transform->worldVersion() == s.version;
  }

  // A grid built from the same boxes would come out the same: it is kept when none moved.
  // `visit` sees each entry right after it was synced.
  template <class Visit>
  void SyncAll(Visit&& visit) {
    if (boxes.size() != entries.size() || stamps.size() != entries.size()) {
      boxes.resize(entries.size());
      stamps.assign(entries.size(), Stamp{});
      InvalidateGrids();
    }
    const uint64_t layers = GameObject::layerChanges();
    const uint64_t properties = Collider2D::propertyChanges();
    const bool still = layers == layersSynced && properties == propertiesSynced && World::Get().LifecycleSettled();
    bool moved = false;
    uint32_t boxLayers = 0;
    uint32_t memberLayers = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
      if (!still || !Unchanged(i)) moved = SyncEntry(i, boxLayers, memberLayers) || moved;
      visit(entries[i]);
    }
    if (layers != layersSynced) {
      InvalidateGrids();
    } else {
      if (moved) gridValid = false;
      MarkSubsets(boxLayers, memberLayers);
      columnsCurrent &= ~boxLayers;
    }
    layersSynced = layers;
    propertiesSynced = properties;
  }
  void SyncAll() {
    SyncAll([](const Entry&) {});
  }

  void InvalidateGrids() {
    gridValid = false;
    byLayerStale = true;
    MarkSubsets(~0u, ~0u);
  }

  // Subsets on `boxLayers` must be built again, those on `memberLayers` must choose their
  // members again too.
  void MarkSubsets(uint32_t boxLayers, uint32_t memberLayers) {
    for (auto& g : subsets) {
      const auto mask = static_cast<uint32_t>(g->layerMask);
      if (mask & memberLayers) g->stale = g->membersStale = true;
      if (mask & boxLayers) g->stale = true;
    }
  }

  // Entry `at` was just inserted (shift > 0) or is about to be erased (shift < 0): the subsets
  // it belongs to choose their members again, the others renumber theirs.
  void ShiftSubsets(size_t at, int shift) {
    const Entry& e = entries[at];
    const int index = static_cast<int>(at);
    for (auto& g : subsets) {
      if (g->membersStale) continue;
      const auto first = std::lower_bound(g->members.begin(), g->members.end(), index);
      if (shift < 0 ? first != g->members.end() && *first == index : g->Admits(e)) {
        g->stale = g->membersStale = true;
        continue;
      }
      for (auto m = first; m != g->members.end(); ++m) *m += shift;
    }
  }

  void EnsureGrid() {
    if (gridValid) return;
    grid.Build(boxes, cellSize);
    gridValid = true;
  }

  // The entries on a layer of `layerMask` (and with `tag`, unless empty), as of the last sync's
  // layer copies.
  Subset& SubsetFor(int layerMask, std::string_view tag) {
    Subset* g = lastSubset;
    if (!g || g->layerMask != layerMask || g->tag != tag) {
      g = nullptr;
      for (auto& sg : subsets)
        if (sg->layerMask == layerMask && sg->tag == tag) {
          g = sg.get();
          break;
        }
      if (!g) {
        if (subsets.size() >= kMaxSubsets) subsets.erase(subsets.begin());
        subsets.push_back(std::make_unique<Subset>());
        g = subsets.back().get();
        g->layerMask = layerMask;
        g->tag.assign(tag);
      }
      lastSubset = g;
    }
    const bool tagsCurrent = tag.empty() || g->tagsAt == GameObject::tagChanges();
    if (!g->stale && tagsCurrent) return *g;
    if (g->membersStale || !tagsCurrent) {
      const uint8_t* hasTag = tag.empty() ? nullptr : TaggedEntries(tag).data();
      g->members.clear();
      g->boxes.clear();
      for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        if (!e.live || !LayerMask::Contains(layerMask, e.layer) || (hasTag && !hasTag[i])) continue;
        g->members.push_back(static_cast<int>(i));
        g->boxes.push_back(boxes[i]);
      }
      g->tagsAt = GameObject::tagChanges();
      g->membersStale = false;
    } else {
      for (size_t k = 0; k < g->members.size(); ++k) g->boxes[k] = boxes[g->members[k]];
    }
    g->list.Build(g->boxes);
    g->stale = false;
    return *g;
  }

  // The frame loop's hooks: the trigger step once a collider takes part, the frame-start sync
  // once that setting is first switched on (each checks the setting as it runs).
  void InstallStepHook() {
    if (hookInstalled) return;
    hookInstalled = true;
    Application::AddHook(FramePhase::FixedStep, [] { Physics2D::Step(); });
  }
  void InstallFrameStartHook() {
    if (frameStartHookInstalled) return;
    frameStartHookInstalled = true;
    Application::AddHook(FramePhase::Input, [] {
      PhysicsWorld2D& w = Get();
      if (w.syncAtFrameStart) w.SyncAll();
    });
  }

  void Register(Collider2D* c) {
    if (c->registered_) return;
    InstallStepHook();
    c->registered_ = true;
    const uint64_t key = c->GetInstanceID();
    const size_t at = IndexOf(key);
    entries.insert(entries.begin() + static_cast<long>(at), Entry{c, key, {}, false});
    taggedValid = false;
    boxes.insert(boxes.begin() + static_cast<long>(at), Bounds2D{});
    stamps.insert(stamps.begin() + static_cast<long>(at), Stamp{});
    uint32_t unused = 0;
    SyncEntry(at, unused, unused);
    gridValid = false;
    byLayerStale = true;
    ShiftSubsets(at, +1);
  }

  void Unregister(Collider2D* c, bool sendExits) {
    if (!c->registered_) return;
    c->registered_ = false;
    const size_t at = IndexOf(c->GetInstanceID());
    if (at < entries.size() && entries[at].collider == c) {
      ShiftSubsets(at, -1);
      entries.erase(entries.begin() + static_cast<long>(at));
      taggedValid = false;
      boxes.erase(boxes.begin() + static_cast<long>(at));
      stamps.erase(stamps.begin() + static_cast<long>(at));
      gridValid = false;
      byLayerStale = true;
    } else {
      InvalidateGrids();
    }
    // Take the contacts out first, so that callbacks which switch off more colliders see a
    // consistent list and nothing is reported twice.
    std::vector<Contact> gone;
    std::erase_if(contacts, [&](const Contact& k) {
      if (k.a != c && k.b != c) return false;
      gone.push_back(k);
      return true;
    });
    if (gone.empty()) return;
    ++removals;
    if (!sendExits) return;
    for (const Contact& k : gone) {
      DeliverScanning(k.a, k.b, Callback::Exit);
      DeliverScanning(k.b, k.a, Callback::Exit);
    }
  }

  // From the copies of the last sync, which the step made just before. kFoundByBoxes: the pair
  // came from a search of the boxes of that sync (which holds only usable boxes, and reports
  // only boxes that overlap), so both shapes are valid with overlapping bounds.
  template <bool kFoundByBoxes>
  bool FormsContact(const Entry& a, const Entry& b) const {
    if (!a.live || !b.live) return false;
    if (!a.trigger && !b.trigger) return false;
    if (a.object == b.object) return false;
    if (Ignores(a.layer, b.layer)) return false;
    return kFoundByBoxes ? OverlapWithinBounds(a.shape, b.shape) : Overlap(a.shape, b.shape);
  }

  // The step's contacts in pair order. Entries are in key order, so sorting index pairs
  // (packed into one number) sorts the contacts.
  void FindContacts(std::vector<Contact>& out) {
    out.clear();
    pairs.clear();
    auto consider = [&](int i, int j) {
      if (FormsContact<true>(entries[i], entries[j]))
        pairs.push_back(static_cast<uint64_t>(i) << 32 | static_cast<uint32_t>(j));
    };
    if (broadPhase == BroadPhase2D::Grid) {
      if (!FindPairsByLayer(consider)) {
        EnsureGrid();
        grid.ForEachPair(consider);
      }
      std::sort(pairs.begin(), pairs.end());
    } else {
      const int n = static_cast<int>(entries.size());
      for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
          if (FormsContact<false>(entries[i], entries[j]))
            pairs.push_back(static_cast<uint64_t>(i) << 32 | static_cast<uint32_t>(j));
    }
    out.reserve(pairs.size());
    for (uint64_t p : pairs) {
      const Entry& a = entries[p >> 32];
      const Entry& b = entries[p & 0xffffffffu];
      out.push_back(Contact{a.key, b.key, a.collider, b.collider});
    }
  }

  // The boxes of byLayer[layer] in order along x, sorted again once the layer's boxes moved.
  const SortedColumns& LayerColumns(int layer) {
    const uint32_t bit = 1u << layer;
    if (!(columnsCurrent & bit)) {
      columns[layer].Build(boxes, byLayer[layer]);
      columnsCurrent |= bit;
    }
    return columns[layer];
  }

  void RefreshByLayer() {
    if (!byLayerStale) return;
    byLayerStale = false;
    byLayerInRange = false;
    byLayerPresent = 0;
    columnsCurrent = 0;
    for (auto& list : byLayer) list.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
      const Entry& e = entries[i];
      if (!e.live) continue;
      if (e.layer < 0 || e.layer >= LayerMask::kLayerCount) return;
      if (!BroadPhaseGrid::Usable(boxes[i])) continue;
      byLayerPresent |= 1u << e.layer;
      byLayer[e.layer].push_back(static_cast<int>(i));
    }
    byLayerInRange = true;
  }

  // Candidate pairs (boxes overlapping) only between layers that meet: a layer's entries
  // against its own through its sweep list, two layers against each other by the smaller one's
  // boxes through the larger one's boxes sorted along x. Every pair of
  // overlapping boxes on layers that meet is seen once, as the whole grid would see it; the
  // order differs, which the caller's sort removes. False (nothing seen) when an entry's
  // layer is out of range, which the whole grid handles.
  template <class F>
  bool FindPairsByLayer(F&& consider) {
    RefreshByLayer();
    if (!byLayerInRange) return false;
    const uint32_t present = byLayerPresent;
    for (int la = 0; la < LayerMask::kLayerCount; ++la) {
      if (!((present >> la) & 1u)) continue;
      for (int lb = la; lb < LayerMask::kLayerCount; ++lb) {
        if (!((present >> lb) & 1u) || Ignores(la, lb)) continue;
        if (la == lb) {
          Subset& g = SubsetFor(static_cast<int>(1u << la), {});
          g.list.ForEachPair([&](int a, int b) { consider(g.members[a], g.members[b]); });
          continue;
        }
        const bool aSmaller = byLayer[la].size() <= byLayer[lb].size();
        const std::vector<int>& small = aSmaller ? byLayer[la] : byLayer[lb];
        const std::vector<int>& large = aSmaller ? byLayer[lb] : byLayer[la];
        const SortedColumns& columns = LayerColumns(aSmaller ? lb : la);
        for (int i : small)
          columns.ForEachOverlap(boxes[i], [&](size_t k) {
            const int j = large[k];
            consider(std::min(i, j), std::max(i, j));
          });
      }
    }
    return true;
  }

  void Step() {
    if (stepping) {
      Log::Error("Physics2D::Step called from a trigger callback; ignored");
      return;
    }
    stepping = true;
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{stepping};
    SyncAll();
    for (const Entry& e : entries)
      if (e.live) RefreshReceivers(e.collider);
    FindContacts(found);

    // Merge the sorted old and new contact lists into exits, enters and stays. Enter and Stay
    // are only worth an event when one side has a receiver.
    events.clear();
    enters.clear();
    stays.clear();
    auto heard = [](const Contact& k) {
      return !k.a->receivers_.empty() || !k.b->receivers_.empty();
    };
    size_t i = 0;
    size_t j = 0;
    while (i < contacts.size() || j < found.size()) {
      if (j == found.size() || (i < contacts.size() && contacts[i] < found[j])) {
        events.push_back({Callback::Exit, contacts[i++]});
      } else if (i == contacts.size() || found[j] < contacts[i]) {
        if (heard(found[j])) enters.push_back({Callback::Enter, found[j]});
        ++j;
      } else {
        if (heard(found[j])) stays.push_back({Callback::Stay, found[j]});
        ++i;
        ++j;
      }
    }
    contacts.swap(found);
    events.insert(events.end(), enters.begin(), enters.end());
    events.insert(events.end(), stays.begin(), stays.end());

    // Callbacks may enable, disable or destroy colliders. The events are fixed by now; an
    // Enter or Stay goes out only while its contact still stands, which needs looking up only
    // once a callback has taken contacts out.
    const uint64_t removalsAtStart = removals;
    const World& world = World::Get();
    auto stands = [&](const Contact& k) {
      return removals == removalsAtStart || IsCurrent(k.ka, k.kb);
    };
    for (const Event& e : events) {
      const Contact& k = e.contact;
      if (e.kind == Callback::Exit) {
        DeliverScanning(k.a, k.b, Callback::Exit);
        DeliverScanning(k.b, k.a, Callback::Exit);
        continue;
      }
      if (!stands(k)) continue;
      DeliverListed(world, k.a, k.b, e.kind);
      if (!stands(k)) continue;
      DeliverListed(world, k.b, k.a, e.kind);
    }
  }

  void Query(const Shape2D& shape, int layerMask, std::vector<Collider2D*>& out,
             std::string_view tag = {}) {
    out.clear();
    if (!shape.valid) return;
    const bool layersCurrent = GameObject::layerChanges() == layersSynced;
    if (!autoSync && broadPhase == BroadPhase2D::Grid && layersCurrent) {
      // Just the entries the filter lets through, as of the last sync: they are live and on the
      // layers (with the tag) asked for, and entries that are not live have empty boxes, which
      // no sweep list returns. The list returns only boxes that overlap the query's, and a
      // member's box (its shape's bounds, the shape valid) is what the list was made from. What
      // is left to test is the shape.
      const Subset& g = SubsetFor(layerMask, tag);
      g.list.Query(shape.bounds, scratch);
      for (int k : scratch) {
        const Entry& e = entries[g.members[k]];
        if (OverlapWithinBounds(shape, e.shape)) out.push_back(e.collider);
      }
      return;
    }
    const uint8_t* hasTag = tag.empty() ? nullptr : TaggedEntries(tag).data();
    auto test = [&](const Entry& e) {
      if (e.live && LayerMask::Contains(layerMask, layersCurrent ? e.layer : e.collider->layer()) &&
          (!hasTag || hasTag[&e - entries.data()]) && Overlap(shape, e.shape))
        out.push_back(e.collider);
    };
    if (autoSync) {
      // Bring each collider to its transform while scanning: a full sync and a scan in one.
      SyncAll(test);
      return;
    }
    if (broadPhase == BroadPhase2D::BruteForce) {
      for (const Entry& e : entries) test(e);
      return;
    }
    EnsureGrid();
    grid.Query(shape.bounds, scratch);
    for (int idx : scratch) test(entries[idx]);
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
  std::vector<Collider2D*> out;
  PhysicsWorld2D::Get().Query(shape, layerMask, out);
  return out;
}

void Physics2D::OverlapCapsuleAll(Vector2 point, Vector2 size, CapsuleDirection2D direction,
                                  float angle, int layerMask, std::vector<Collider2D*>& results) {
  OverlapShapeAll(Shape2D::Capsule(point, size, direction, Shape2D::AxisFromAngle(angle)), layerMask,
                  results);
}

void Physics2D::OverlapShapeAll(const Shape2D& shape, int layerMask,
                                std::vector<Collider2D*>& results) {
  PhysicsWorld2D::Get().Query(shape, layerMask, results);
}

void Physics2D::OverlapShapeAll(const Shape2D& shape, int layerMask, std::string_view tag,
                                std::vector<Collider2D*>& results) {
  if (tag.empty()) {
    results.clear();  // no object has an empty tag
    return;
  }
  PhysicsWorld2D::Get().Query(shape, layerMask, results, tag);
}

void Physics2D::Step() { PhysicsWorld2D::Get().Step(); }
void Physics2D::SyncTransforms() { PhysicsWorld2D::Get().SyncAll(); }

bool Physics2D::autoSyncTransforms() { return PhysicsWorld2D::Get().autoSync; }
void Physics2D::SetAutoSyncTransforms(bool on) { PhysicsWorld2D::Get().autoSync = on; }

bool Physics2D::syncTransformsAtFrameStart() {
  return PhysicsWorld2D::Get().syncAtFrameStart;
}
void Physics2D::SetSyncTransformsAtFrameStart(bool on) {
  auto& w = PhysicsWorld2D::Get();
  w.syncAtFrameStart = on;
  if (on) w.InstallFrameStartHook();
}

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
  w.InvalidateGrids();
}

BroadPhase2D Physics2D::broadPhase() { return PhysicsWorld2D::Get().broadPhase; }
void Physics2D::SetBroadPhase(BroadPhase2D mode) { PhysicsWorld2D::Get().broadPhase = mode; }

void Physics2D::ResetSettings() {
  auto& w = PhysicsWorld2D::Get();
  w.autoSync = true;
  w.syncAtFrameStart = false;
  w.cellSize = kDefaultCellSize;
  w.broadPhase = BroadPhase2D::Grid;
  w.ignore.fill(0);
  w.InvalidateGrids();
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
