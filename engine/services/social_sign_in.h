#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

// The platform's social sign-in service. The stand-in behind it signs in the account the
// settings name: "social_user_id" (default: "P" and the first 16 digits of the device
// identifier) and "social_user_name" (default "Player"); the setting "social_sign_in" = false
// makes every authentication fail (a player without an account). Tests install their own.
class SocialSignIn {
 public:
  virtual ~SocialSignIn() = default;

  virtual void ConfigureDefaults() {}
  virtual void SetDebugLog(bool on) { (void)on; }
  virtual void Activate() {}
  virtual bool IsAuthenticated() const = 0;
  // Signs in; `done` learns whether it worked (possibly later, on the main thread).
  virtual void Authenticate(std::function<void(bool)> done) = 0;
  virtual std::string UserId() const = 0;
  virtual std::string UserName() const = 0;
  virtual void SignOut() = 0;

  static SocialSignIn& Current();
  // Replaces the service (null: back to the stand-in).
  static void Set(std::shared_ptr<SocialSignIn> service);
};

}  // namespace engine
