#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/data/player_data_client.h"

// Stands in for the game server in a simulated run: every save is answered at once and the last
// record of each category is kept as the JSON text the save carried.
class SimSaves : public PlayerDataClient {
 public:
  SimSaves() { RegisterClient(); }
  ~SimSaves() { UnregisterClient(); }
  SimSaves(const SimSaves&) = delete;
  SimSaves& operator=(const SimSaves&) = delete;

  int UID() const override { return 1; }
  void SaveDataAll(std::vector<SaveEntry> dataList,
                   std::function<void(NetworkState, int)> onResult) override;

  // The last saved record of a category ("user", "unit_card", "time"); empty when none was saved.
  std::string Last(const std::string& category) const;
  int count() const { return count_; }

 private:
  std::map<std::string, std::string> last_;
  int count_ = 0;
};
