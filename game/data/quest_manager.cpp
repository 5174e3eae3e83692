/*
 * Passes a report on as a quest save; without a DataManager it does nothing.
 */
#include "game/data/quest_manager.h"

#include "game/data/data_manager.h"

void QuestManager::ReportQuest(QuestID, int, bool save, int) {
  if (!save) return;
  if (DataManager* data = DataManager::Instance()) data->SaveData(DataType::Quest);
}
