/*
 * Runs a sign-in as a race between the service's answer and a real-time timer, with one shared
 * reporting function at the end of both. Start configures and activates the service, and
 * LoginToSocial then picks a path by host. Paths that get an answer report it first and abort the
 * timer afterwards.
 */
#include "game/online/services/game_social_manager.h"

#include <memory>

#include "engine/core/log.h"
#include "engine/services/device_info.h"
#include "engine/services/social_sign_in.h"

GameSocialManager::Host GameSocialManager::DefaultHost() {
  return engine::DeviceInfo::IsIPhone() ? Host::NoSignIn : Host::SignInPlatform;
}

void GameSocialManager::Start() {
  engine::SocialSignIn& service = engine::SocialSignIn::Current();
  service.ConfigureDefaults();
  service.SetDebugLog(false);
  service.Activate();
}

void GameSocialManager::LoginToSocial(OnComplete onComplete) {
  // One report per sign-in: whichever of the answer and the time-out comes first.
  auto reported = std::make_shared<bool>(false);
  // Copies of this lambda share one flag through the shared_ptr, so a report through one copy
  // silences the others.
  auto report = [onComplete, reported](engine::NullableString id, engine::NullableString name,
                                       engine::NullableString platform) {
    if (*reported) {
      engine::Log::Info("GameSocialManager: a sign-in answer came after its time-out");
      return;
    }
    *reported = true;
    if (onComplete) onComplete(id, name, platform);
  };
  // Armed before the host is examined, because the NoSignIn path returns without any other source
  // of an answer.
  RunRef pending = Run::AfterRealtime(TIME_OUT_SEC, [report] { report(nullptr, nullptr, nullptr); });
  timeOut = pending;

  if (host == Host::Editor) {
    report(editorSocialId, "", PLATFORM);
    pending->Abort();
    return;
  }
  if (host == Host::NoSignIn) return;

  engine::SocialSignIn& service = engine::SocialSignIn::Current();
  if (service.IsAuthenticated()) {
    report(service.UserId(), service.UserName(), PLATFORM);
    pending->Abort();
    return;
  }
  // The callback captures its own timer rather than reading timeOut, which a later sign-in may
  // have replaced; an old answer therefore cannot abort the newer timer.
  service.Authenticate([report, pending](bool success) {
    if (success) {
      engine::SocialSignIn& s = engine::SocialSignIn::Current();
      report(s.UserId(), s.UserName(), PLATFORM);
    } else {
      report(nullptr, nullptr, nullptr);
    }
    pending->Abort();
  });
}

void GameSocialManager::LogOut() { engine::SocialSignIn::Current().SignOut(); }
