#pragma once

#include <string_view>
#include <vector>

#include "engine/math/vector.h"
#include "engine/physics2d/layer_mask.h"
#include "engine/physics2d/shape2d.h"

namespace engine {

class Collider2D;

// How the trigger step and the queries find candidates. Grid is the normal choice: colliders
// sorted along x, kept per layer and per query filter (a uniform grid over all of them when
// layer numbers are out of range, or for queries while layers changed since the last sync); the
// all-pairs test exists to check it against and to measure it by.
enum class BroadPhase2D { Grid, BruteForce };

// The 2D physics of the world: overlap queries and trigger contacts. There are no rigid bodies;
// the game moves its objects itself and the colliders follow their transforms.
//
// Trigger step (Step), run by the frame loop after every fixed step's FixedUpdate:
//   1. every collider takes its shape from its transform;
//   2. pairs of colliders on different game objects, at least one of them a trigger, on layers
//      that are not told to ignore each other, whose shapes overlap, are the step's contacts;
//   3. callbacks to the ITriggerReceiver2D behaviours of both objects: first Exit for contacts
//      that ended, then Enter for new ones, then Stay for lasting ones; within each kind in the
//      order of the pair (the earlier-created collider first, then the later one), and for each
//      pair first to the earlier collider's object, then to the later one's.
// A contact that a callback ends (by disabling, deactivating or destroying a collider) gets no
// further Enter or Stay in that step.
//
// A collider that is disabled, whose object (or a parent) is deactivated or destroyed at once
// leaves its contacts right away: Exit goes out during that call, to every side whose
// behaviours are still active (the other object, and the collider's own object when only the
// collider was disabled). A collider marked for destruction by Destroy is left out of queries
// and steps from that moment, so its contacts end at the next step (or, when no step comes
// first, as the frame ends and the object goes).
class Physics2D {
 public:
  static constexpr int kAllLayers = LayerMask::kEverything;

  // Colliders (triggers too) on a layer of `layerMask` whose shapes overlap the query shape,
  // in creation order. `angle` turns the query shape counter-clockwise, in degrees.
  static std::vector<Collider2D*> OverlapCapsuleAll(Vector2 point, Vector2 size,
                                                    CapsuleDirection2D direction, float angle,
                                                    int layerMask = kAllLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                   int layerMask = kAllLayers);
  static std::vector<Collider2D*> OverlapBoxAll(Vector2 point, Vector2 size, float angle,
                                                int layerMask = kAllLayers);
  static std::vector<Collider2D*> OverlapShapeAll(const Shape2D& shape,
                                                  int layerMask = kAllLayers);
  // The same queries into `results` (emptied first), for code that queries every frame and
  // keeps one list for it.
  static void OverlapCapsuleAll(Vector2 point, Vector2 size, CapsuleDirection2D direction,
                                float angle, int layerMask, std::vector<Collider2D*>& results);
  static void OverlapShapeAll(const Shape2D& shape, int layerMask,
                              std::vector<Collider2D*>& results);
  // Only the colliders whose game object has `tag`. The tag is compared before the shapes, so
  // colliders of other tags cost nothing more.
  static void OverlapShapeAll(const Shape2D& shape, int layerMask, std::string_view tag,
                              std::vector<Collider2D*>& results);

  // The trigger step described above. The frame loop calls it; tests and tools may too.
  static void Step();
  // Takes every collider's shape from its transform now.
  static void SyncTransforms();

  // With automatic syncing (the default) every query first brings all colliders to their
  // transforms, so it sees objects moved a moment ago. Without it, queries see the colliders
  // where the last step or SyncTransforms left them (colliders enabled since then included),
  // which is cheaper when a frame runs many queries.
  static bool autoSyncTransforms();
  static void SetAutoSyncTransforms(bool on);
  // With syncing at frame start (off by default), every frame brings all colliders to their
  // transforms once, in the input phase, so that queries made without automatic syncing see
  // the field as the frame began.
  static bool syncTransformsAtFrameStart();
  static void SetSyncTransformsAtFrameStart(bool on);
  // Layers whose colliders never form trigger contacts with each other (queries unaffected).
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Side of the broad-phase grid's cells in world units (about the size of a typical collider).
  static float gridCellSize();
  static void SetGridCellSize(float size);
  static BroadPhase2D broadPhase();
  static void SetBroadPhase(BroadPhase2D mode);
  // Every setting above back to its default.
  static void ResetSettings();

  // Colliders taking part now, and trigger contacts as of the last step.
  static int colliderCount();
  static int contactCount();
  // Whether the two colliders are in trigger contact (as of the last step).
  static bool IsTouching(const Collider2D* a, const Collider2D* b);

 private:
  friend class Collider2D;
  static void Register(Collider2D* c);
  static void Unregister(Collider2D* c, bool sendExits);
};

}  // namespace engine
