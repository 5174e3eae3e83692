#pragma once

#include <memory>

namespace engine {
class Sprite;
}

namespace content::scene_art {

// The game's crest: a blue shield with a gold rim, a crossed sword and spear, and a crown.
std::shared_ptr<engine::Sprite> Crest(int size = 420);
// The backdrop of the splash and start-up scenes: a night-blue sky over dark hills.
std::shared_ptr<engine::Sprite> Backdrop(int width = 960, int height = 540);

}  // namespace content::scene_art
