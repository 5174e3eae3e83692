/*
 * Passes a behaviour's requests on to the world, which handles enabling and idling, and to the
 * coroutine scheduler, which owns the running routines.
 */
#include "engine/core/behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

Behaviour::~Behaviour() {
  // The scheduler holds this behaviour as owner, so its routines must end before it goes.
  if (coroutineCount_ > 0) CoroutineScheduler::Get().StopAll(this);
}

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // The flag is kept even without a game object; only the world's part is skipped.
  if (!IsAlive() || !gameObject()) return;
  if (value)
    World::Get().EnableBehaviour(this);
  else
    World::Get().DisableBehaviour(this);
}

CoroutineHandle Behaviour::StartCoroutine(Coroutine routine) {
  // A disabled behaviour on an active object passes, as `enabled` is not tested.
  if (!gameObject() || !gameObject()->activeInHierarchy() || IsDestroying()) {
    Log::Error("Coroutine couldn't be started because the game object '{}' is inactive",
               gameObject() ? gameObject()->name() : std::string("?"));
    return CoroutineScheduler::Get().Start(nullptr, Coroutine{});
  }
  return CoroutineScheduler::Get().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(const CoroutineHandle& handle) {
  CoroutineScheduler::Get().Stop(handle);
}

void Behaviour::SetUpdateIdle(bool idle) {
  if (idle != updateIdle_) World::Get().SetUpdateIdle(this, idle);
}

void Behaviour::StopAllCoroutines() { CoroutineScheduler::Get().StopAll(this); }

}  // namespace engine
