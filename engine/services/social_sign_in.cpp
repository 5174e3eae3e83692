/*
 * Provides a sign-in service that takes its account from the settings, and the process-wide slot
 * through which callers reach it or a replacement.
 */
#include "engine/services/social_sign_in.h"

#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/services/device_info.h"

namespace engine {
namespace {
class SettingsSignIn final : public SocialSignIn {
 public:
  bool IsAuthenticated() const override { return signedIn_; }
  void Authenticate(std::function<void(bool)> done) override {
    // Read at each attempt, so a changed setting counts from the next call. `done` runs before
    // Authenticate returns.
    signedIn_ = Settings::GetBool("social_sign_in", true);
    if (!signedIn_) Log::Info("Social sign-in refused (setting social_sign_in is off)");
    if (done) done(signedIn_);
  }
  std::string UserId() const override {
    if (!signedIn_) return {};
    std::string id = Settings::Get("social_user_id");
    return id.empty() ? "P" + DeviceInfo::DeviceUniqueIdentifier().substr(0, 16) : id;
  }
  std::string UserName() const override {
    return signedIn_ ? Settings::Get("social_user_name", "Player") : std::string();
  }
  void SignOut() override { signedIn_ = false; }

 private:
  bool signedIn_ = false;
};

std::shared_ptr<SocialSignIn>& Slot() {
  static std::shared_ptr<SocialSignIn> s;
  return s;
}
}  // namespace

SocialSignIn& SocialSignIn::Current() {
  auto& s = Slot();
  // Made on first use, and again after Set(null), then signed out. Do not keep the reference
  // across Set, which may destroy the service behind it.
  if (!s) s = std::make_shared<SettingsSignIn>();
  return *s;
}

void SocialSignIn::Set(std::shared_ptr<SocialSignIn> service) { Slot() = std::move(service); }

}  // namespace engine
