/*
 * Hands both configured teams to the battle controller before summing hit points and starting the
 * fight.
 */
#include "game/battle/simulation_manager.h"

#include "game/battle/battle_controller.h"

void SimulationManager::Build() {
  if (!battleController) return;
  battleController->SetAllyTeam(listAllyGroupData);
  battleController->SetEnemyTeam(listEnemyGroupData);
  battleController->SumMaxHp();
  battleController->StartGame();
}
