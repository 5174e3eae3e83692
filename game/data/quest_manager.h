#pragma once

#include "game/app/game_object_singleton.h"
#include "game/data/spec/spec_enums.h"

// Takes quest progress reports. No quest list is loaded in this game, so a report changes no
// progress; it only asks for a save of the quest data when told to.
class QuestManager : public GameObjectSingleton<QuestManager> {
 public:
  void ReportQuest(QuestID id, int count = 1, bool save = false, int targetKey = 0);
};
