#pragma once

#include <optional>
#include <string>

#include "engine/core/coroutine.h"
#include "game/app/game_object_singleton.h"
#include "game/online/response_records.h"

// The start-up root that carries the long-lived managers. A second root (from re-entering the
// scene that holds it) destroys its whole game object at once, so managers never double.
//
// When it starts it runs the start-up sequence: it keeps the root across scene changes, waits
// for the pools, checks the version with the game server, downloads and installs the balance
// document, signs in as a guest, hands the lobby's records to the data store and opens the game
// scene. A call that fails shows the try-again message and repeats that step once the player
// confirms; a balance document that is missing or cannot be read stops the start-up with a
// message whose button quits.
class DontDestroyObject : public GameObjectSingleton<DontDestroyObject> {
 public:
  enum class StartUpState {
    Running,          // working through the steps
    WaitingForRetry,  // a call failed; the try-again message is up
    Stopped,  // a message ends the start-up (update required, maintenance, bad document …)
    Done,     // the game scene was asked for
  };

  // The step results, each empty until its call has answered.
  std::optional<VersionInfo> versionInfo;
  std::string specText;
  std::optional<AuthLoginInfo> authLoginInfo;
  std::optional<LobbyInfo> lobbyInfo;

  StartUpState startUpState() const { return state_; }
  // The text of the message shown when the start-up stopped or waits for a retry.
  const std::string& startUpMessage() const { return message_; }

  // Shown when the balance document cannot be had or read.
  static constexpr const char* SPEC_UNREADABLE_TEXT =
      "게임 데이터를 불러올 수 없습니다. 잠시 후 다시 실행해 주세요.";
  // Step 4's update notice.
  static constexpr const char* UPDATE_TITLE = "알림";
  static constexpr const char* UPDATE_TEXT = "업데이트가 있습니다.";
  static constexpr const char* UPDATE_BUTTON = "업데이트";

 protected:
  void AttachSingleton() override;
  void Start() override;

 private:
  engine::Coroutine StartUp();
  engine::Coroutine AskToTryAgain();
  void Stop(const std::string& message);
  bool Failed() const { return failed_; }

  StartUpState state_ = StartUpState::Running;
  std::string message_;
  bool failed_ = false;  // the call of the current step failed
  bool retry_ = false;   // the player asked to try again
  bool started_ = false;
};
