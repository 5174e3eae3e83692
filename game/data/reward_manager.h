#pragma once

#include <optional>
#include <vector>

#include "game/app/game_object_singleton.h"
#include "game/data/data_manager.h"
#include "game/data/records/entry_data.h"
#include "game/data/records/reward_data.h"
#include "game/data/spec/spec_enums.h"

struct PackageMetaData;

// Turns typed reward entries into currency changes and composes package rewards. There is no
// card table, so every card-drawing operation yields nothing.
class RewardManager : public GameObjectSingleton<RewardManager> {
 public:
  // Applies each entry in list order: coins, jewels, crowns and trophies; every other type is
  // skipped. Crowns and trophies take the lower 32 bits of the count. Does not save.
  void SaveRewards(const std::vector<RewardData>& rewards,
                   CurrencyLocation location = CurrencyLocation::NONE);

  static bool IsCardReward(RewardType type);  // CARD … CARD_4
  static bool IsCrownChest(int chestId);      // CROWN_1 … CROWN_5

  // The package's jewels, then its coins, then its grade-4 cards (each only when present).
  static std::vector<RewardData> GetPackageReward(const PackageMetaData& row);

  // Granting through these grants nothing and answers an empty list.
  std::vector<RewardData> GetRewards(const std::vector<RewardData>& rewards,
                                     CurrencyLocation location = CurrencyLocation::NONE);
  std::vector<RewardData> GetReward(const RewardData& reward,
                                    CurrencyLocation location = CurrencyLocation::NONE);
  void GetMailReward(const RewardData& reward, CurrencyLocation location = CurrencyLocation::NONE);
  // Taking a quest's reward marks the quest rewarded; nothing is granted.
  void GetRewards(QuestData& quest, int count);

  // Card drawing: nothing to draw from.
  std::vector<CardData> GetRandomCards(int count, int grade);
  std::vector<CardData> PickCards(int grade, int count);
  std::vector<RewardData> OpenChest(int chestId);
  std::optional<CardData> PickGradeCard(int grade);
  std::optional<CardData> GetRandomCard(int grade);
  int GetDistribution(int grade, int count) const;

  // A grade drawn uniformly from normalCandinates; NONE while it is empty.
  RewardType PickRandomGrade() const;

  std::vector<RewardType> normalCandinates;
};
