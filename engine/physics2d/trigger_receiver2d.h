#pragma once

namespace engine {

class Collider2D;

// Implemented by behaviours that want to hear about trigger contacts of the colliders on their
// own game object:
//   class Wall : public Behaviour, public ITriggerReceiver2D {
//     void OnTriggerEnter2D(Collider2D* other) override { ... }
//   };
// `other` is the collider on the other object. Enter comes in the first fixed step in which the
// two shapes overlap, Stay in every later step while they still do, Exit in the first step in
// which they no longer do; and at once when either collider is disabled or its object
// deactivated (Physics2D says how destruction ends contacts). Only enabled behaviours of active
// objects are called.
class ITriggerReceiver2D {
 public:
  virtual ~ITriggerReceiver2D() = default;
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
};

}  // namespace engine
