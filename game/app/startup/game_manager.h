#pragma once

#include <string>
#include <vector>

#include "game/app/game_object_singleton.h"
#include "game/data/records/reward_data.h"

// The game manager's small services: the answer to the server's version statuses, the
// no-connection handling, the pack-opening log and the restart. It also tells the player when
// the account is in use on another device.
class GameManager : public GameObjectSingleton<GameManager> {
 public:
  // Answers a version status with the message dialog (and its one button):
  //   1 update required: the store page       3 maintenance: quit
  //   5 account locked: quit                  6 not from the store: quit
  //   any other: nothing when the balance version is the one in use; otherwise everything is
  //   saved and the message's button restarts the game (the version is remembered first, so
  //   the restart does not announce it again).
  // Answers whether a message was shown.
  bool HandleVersionData(int status, int specVersion);
  // The application came back without a connection: restarts only when nothing is loaded yet.
  void HandleInternetNotReachable();
  void RefreshUI() {}
  void ShowRewardUI(const std::vector<RewardGameData>&) {}
  void ShowHideLoadingUI(bool) {}
  void LogPackOpen(const std::string& cid, const std::string& loc, std::vector<RewardData> rewards);

  // The restart: the start-up root and its managers go, and the first scene loads again, which
  // runs the splash and the start-up once more.
  static void RestartGame();

  // The text of the last message this manager showed.
  const std::string& lastMessage() const { return lastMessage_; }

 protected:
  void OnAttached() override;
  void OnDetached() override;

 private:
  void ShowMessage(const std::string& text, std::function<void()> action);
  void ShowDuplicatedDevice();
  std::string lastMessage_;
  int duplicatedListener_ = 0;
  int refreshListener_ = 0;
  int offlineListener_ = 0;
};
