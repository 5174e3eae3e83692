#pragma once

#include <functional>
#include <string>

#include "engine/json/nullable_string.h"
#include "game/app/game_object_singleton.h"
#include "game/app/run.h"

// Signs the player in to the platform's social sign-in service and reports the player's
// social id and name. The game signs in to its own server as a guest; this is kept for later.
class GameSocialManager : public GameObjectSingleton<GameSocialManager> {
 public:
  // id, name and platform; all three unset when the sign-in failed or timed out.
  using OnComplete = std::function<void(const engine::NullableString& id,
                                        const engine::NullableString& name,
                                        const engine::NullableString& platform)>;

  // Where the game runs, for the sign-in: the editor (reports editorSocialId), the platform
  // whose sign-in service is wired (the desktop's stand-in here), or one without it
  // (an iPhone-class device: only the time-out answers).
  enum class Host { Editor, SignInPlatform, NoSignIn };

  static constexpr float TIME_OUT_SEC = 60.0f;
  static constexpr const char* PLATFORM = "google";

  std::string editorSocialId;  // the id reported in the editor
  RunRef timeOut;              // the pending time-out of the latest sign-in
  Host host = DefaultHost();

  // Signs in and calls onComplete once: with the id, the name and PLATFORM, or with three
  // unset values on failure or when TIME_OUT_SEC seconds of real time pass first (an answer
  // that comes after the time-out is then only logged).
  void LoginToSocial(OnComplete onComplete);
  void LogOut();

  static Host DefaultHost();

 protected:
  void Start() override;
};
