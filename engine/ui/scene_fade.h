#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"
#include "engine/math/color.h"

namespace engine {

class Image;

// The interface package's scene transition: a full-screen cover of one colour fades in over
// `duration` seconds of real time, the named scene loads behind it, and the cover fades out
// over the same time and goes away. The cover catches pointer hits while it shows, so nothing
// is clicked half-way. A second request during the cover-up changes the scene it loads.
class SceneFade : public Behaviour {
 public:
  static constexpr int SORTING_ORDER = 32000;  // over every screen and popup

  static SceneFade* Fade(std::string sceneName, Color color, float duration);
  // The fade under way, or null.
  static SceneFade* Current();

  const std::string& sceneName() const { return sceneName_; }
  // Whether the scene has been asked for (the cover is fully up).
  bool loadRequested() const { return loadRequested_; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Coroutine Run();
  std::string sceneName_;
  float duration_ = 0.2f;
  Image* cover_ = nullptr;
  Color color_;
  bool loadRequested_ = false;
};

}  // namespace engine
