#pragma once

#include <functional>
#include <vector>

#include "game/online/request_records.h"

// What the player data store asks of the game-server client: the signed-in account, save
// entries stamped with it, and sending a save. The client implements it and registers itself
// while it is the instance; without one a save has nowhere to go.
class PlayerDataClient {
 public:
  static PlayerDataClient* Current() { return current_; }

  virtual int UID() const = 0;
  // (NORMAL, code) answered; (ERROR, HTTP status or 0) failed; (DUPLICATED, 0) the same save as
  // the last one sent, so nothing was sent.
  virtual void SaveDataAll(std::vector<SaveEntry> dataList,
                           std::function<void(NetworkState, int)> onResult) = 0;

  SaveUserRequest GetUserRequest(UserData data) const { return {UID(), std::move(data)}; }
  SaveUnitCardRequest GetUnitCardRequest(UnitCardData data) const {
    return {UID(), std::move(data)};
  }
  SaveCardRequest GetCardRequest(std::vector<CardData> data) const {
    return {UID(), std::move(data)};
  }
  SaveTimeRequest GetTimeRequest(TimeData data) const { return {UID(), std::move(data)}; }
  SaveQuestRequest GetQuestRequest(std::vector<QuestData> data) const {
    return {UID(), std::move(data)};
  }
  SaveUpgradeRequest GetUpgradeRequest(std::vector<UpgradeData> data) const {
    return {UID(), std::move(data)};
  }

 protected:
  PlayerDataClient() = default;
  PlayerDataClient(const PlayerDataClient&) = delete;
  PlayerDataClient& operator=(const PlayerDataClient&) = delete;
  ~PlayerDataClient() { UnregisterClient(); }

  void RegisterClient() { current_ = this; }
  void UnregisterClient() {
    if (current_ == this) current_ = nullptr;
  }

 private:
  static inline PlayerDataClient* current_ = nullptr;
};
