/*
 * Passes currency rewards on to DataManager and composes a package's reward list from its row.
 * GetPackageReward only builds the list; balances change once the list goes through SaveRewards.
 * The other granting and drawing calls ignore their amounts and return fixed or empty results.
 */
#include "game/data/reward_manager.h"

#include <cstdint>

#include "game/app/ostrel_utils.h"
#include "game/data/spec/meta_data.h"

namespace {
// Keeps the low 32 bits and reads them as signed: 4294967297 becomes 1, and 2147483648 becomes
// -2147483648.
int Lower32(int64_t count) {
  return static_cast<int32_t>(static_cast<uint64_t>(count));
}
}  // namespace

void RewardManager::SaveRewards(const std::vector<RewardData>& rewards, CurrencyLocation location) {
  DataManager* data = DataManager::Instance();
  if (!data) {
    // With no DataManager the entries are dropped, so it is logged; an empty list loses nothing
    // and stays silent.
    if (!rewards.empty()) engine::Log::Error("RewardManager.SaveRewards: no DataManager");
    return;
  }
  for (const RewardData& r : rewards) {
    switch (r.reward_type) {
      case RewardType::COIN:
        data->AddCoin(r.count, location);
        break;
      case RewardType::JEWEL:
        data->AddJewel(r.count, location);
        break;
      case RewardType::CROWN:
        data->AddCrown(Lower32(r.count));
        break;
      case RewardType::TROPHY:
        data->ChangeTrophy(Lower32(r.count));
        break;
      // A package's CARD_4 entry ends up here and changes no balance.
      default:
        break;
    }
  }
}

bool RewardManager::IsCardReward(RewardType type) {
  int v = static_cast<int>(type);
  // Relies on the card values being consecutive in the enum; a new value put between CARD and
  // CARD_4 would count as a card.
  return v >= static_cast<int>(RewardType::CARD) && v <= static_cast<int>(RewardType::CARD_4);
}

bool RewardManager::IsCrownChest(int chestId) {
  return chestId >= static_cast<int>(ChestID::CROWN_1) &&
         chestId <= static_cast<int>(ChestID::CROWN_5);
}

std::vector<RewardData> RewardManager::GetPackageReward(const PackageMetaData& row) {
  std::vector<RewardData> out;
  if (row.jewel > 0) out.emplace_back(RewardType::JEWEL, 0, row.jewel, false);
  if (row.coin > 0) out.emplace_back(RewardType::COIN, 0, row.coin, false);
  // card_4_key decides whether the entry is added and becomes its key; card_4 supplies the count.
  if (row.card_4_key > 0) out.emplace_back(RewardType::CARD_4, row.card_4_key, row.card_4, false);
  return out;
}

std::vector<RewardData> RewardManager::GetRewards(const std::vector<RewardData>&,
                                                  CurrencyLocation) {
  return {};
}

std::vector<RewardData> RewardManager::GetReward(const RewardData& reward,
                                                 CurrencyLocation location) {
  return GetRewards({reward}, location);
}

void RewardManager::GetMailReward(const RewardData&, CurrencyLocation) {}

void RewardManager::GetRewards(QuestData& quest, int) {
  quest.rewarded = true;
}

std::vector<CardData> RewardManager::GetRandomCards(int, int) {
  return {};
}
std::vector<CardData> RewardManager::PickCards(int, int) {
  return {};
}
std::vector<RewardData> RewardManager::OpenChest(int) {
  return {};
}
std::optional<CardData> RewardManager::PickGradeCard(int) {
  return std::nullopt;
}
std::optional<CardData> RewardManager::GetRandomCard(int) {
  return std::nullopt;
}
int RewardManager::GetDistribution(int, int) const {
  return 1;
}

RewardType RewardManager::PickRandomGrade() const {
  return Ostrel::Utils::RandomPick(normalCandinates).value_or(RewardType::NONE);
}
