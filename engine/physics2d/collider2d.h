#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/vector.h"
#include "engine/physics2d/shape2d.h"

namespace engine {

class ITriggerReceiver2D;
class Transform;

// Base of the 2D colliders. A collider takes part in physics while it is enabled and its game
// object is active: it is found by overlap queries (Physics2D) and, when it or the other one
// is a trigger, reports trigger contacts to the behaviours of its object (ITriggerReceiver2D).
// Its shape follows the object's transform: world position (parents included), rotation about
// the view axis and scale. The offset is in the object's local space.
//
// Colliders are ordered by creation (their instance id): query results and callbacks come in
// that order, so the same scene gives the same sequence on every run.
class Collider2D : public Behaviour {
 public:
  ~Collider2D() override;

  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 o) {
    offset_ = o;
    ShapeChanged();
  }
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool t) {
    isTrigger_ = t;
    ++propertyChanges_;
  }
  // The physics layer (the game object's).
  int layer() const;

  // The shape as it stands now in the world, computed from the transforms.
  Shape2D WorldShape() const;
  Bounds2D bounds() const { return WorldShape().bounds; }
  // Whether the collider takes part in physics now (enabled, object active, not being
  // destroyed).
  bool IsSimulated() const;
  // Counts the changes to any collider's trigger flag or shape properties (offset, size, ...):
  // while it stands still, what was taken from a collider whose transform did not move since
  // is still what the collider would give.
  static uint64_t propertyChanges() { return propertyChanges_; }

 protected:
  Collider2D() = default;
  void OnEnable() override;
  void OnDisable() override;

  // The shape for the object's placement: `center` is the offset in the world, `axisX` the
  // object's x axis in the world and `scale` the absolute world scale.
  virtual Shape2D MakeShape(Vector2 center, Vector2 axisX, Vector2 scale) const = 0;
  // The shape is kept between syncs while the transforms above stay put; a subclass calls
  // this when a property that MakeShape reads changes.
  void ShapeChanged() {
    shapeStale_ = true;
    ++propertyChanges_;
  }

 private:
  friend class Physics2D;
  friend struct PhysicsWorld2D;
  template <bool kCheckLive>
  bool Compute(Shape2D* out) const;
  // The shape when simulated, walking the parents once; false (and `out` untouched) when not.
  bool SimulatedShape(Shape2D& out) const;

  Vector2 offset_;
  bool isTrigger_ = false;
  bool registered_ = false;
  // The trigger receivers of the object, listed when its components last changed (known by
  // their instance ids, which unlike addresses are never reused).
  std::vector<uint64_t> seenComponents_;
  uint64_t seenVersion_ = 0;  // the object's componentsVersion() when they were listed
  std::vector<std::pair<Behaviour*, ITriggerReceiver2D*>> receivers_;
  // The shape as last composed, for the transform and world version it was composed from.
  mutable Shape2D shape_;
  mutable const Transform* shapeTransform_ = nullptr;
  mutable uint64_t shapeVersion_ = 0;
  mutable bool shapeStale_ = true;
  static inline uint64_t propertyChanges_ = 0;
};

}  // namespace engine
