#pragma once

#include "game/app/game_object_singleton.h"

class BattleController;

// The game scene's manager. The battle's parts reach the scene's battle controller through it.
class InGameManager : public GameObjectSingleton<InGameManager> {
 public:
  BattleController* battleController = nullptr;

  // The scene's battle controller, or null while there is none.
  static BattleController* Battle() {
    InGameManager* m = Instance();
    return m ? m->battleController : nullptr;
  }
};
