#include "game/battle/simulation_manager.h"

#include "game/battle/battle_controller.h"
#include "game/battle/unit_base.h"

void SimulationManager::Build() {
  if (!battleController) return;
  battleController->SetAllyTeam(listAllyGroupData);
  battleController->SetEnemyTeam(listEnemyGroupData);
  battleController->allyMaxHp = 0.0f;
  battleController->enemyMaxHp = 0.0f;
  for (UnitBase* u : battleController->listAlly) battleController->allyMaxHp += u->Data()->maxHp;
  for (UnitBase* u : battleController->listEnemy) battleController->enemyMaxHp += u->Data()->maxHp;
  battleController->StartGame();
}
