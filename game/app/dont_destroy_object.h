#pragma once

#include "game/app/game_object_singleton.h"

// The start-up root that carries the long-lived managers. A second root (from re-entering the
// scene that holds it) destroys its whole game object at once, so managers never double.
class DontDestroyObject : public GameObjectSingleton<DontDestroyObject> {
 protected:
  void AttachSingleton() override;
};
