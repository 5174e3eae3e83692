#pragma once

#include <functional>

#include "engine/core/behaviour.h"

namespace engine {

class Image;
class Text;

// The advertising service's full-screen house advertisement: a painted poster for the game, a
// countdown and a close button, above everything else. When the countdown runs out the reward
// is earned (once); the close button closes the advertisement at any moment. Runs on real time.
class HouseAdView : public Behaviour {
 public:
  // A view on a canvas of its own at the root of the scene.
  static HouseAdView* Create(float seconds, bool rewarded);

  std::function<void()> onEarned;
  std::function<void()> onClose;
  Text* countdown = nullptr;
  Text* hint = nullptr;
  Image* dial = nullptr;  // the countdown's ring, emptying as time runs

  float Remaining() const { return remaining_; }
  void OnClickClose();

 protected:
  void Update() override;

 private:
  void ShowRemaining();

  float seconds_ = 5.0f;
  float remaining_ = 5.0f;
  bool rewarded_ = true;
  bool earned_ = false;
  bool closed_ = false;
};

}  // namespace engine
