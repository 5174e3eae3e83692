#pragma once

#include <memory>

namespace engine {
class Sprite;
}

// The screens' own painted pictures, cached by the procedural art store.
namespace screens::art {

// The round red close button with a white cross.
std::shared_ptr<engine::Sprite> CloseButton(int size = 128);
// A gold medallion with an exclamation mark: the message dialog's seal.
std::shared_ptr<engine::Sprite> NoticeEmblem(int size = 160);
// The title ribbon: a gold band with folded, notched ends.
std::shared_ptr<engine::Sprite> Ribbon(int width = 720, int height = 132);
// A ring of twelve dots fading round the circle: the loading spinner.
std::shared_ptr<engine::Sprite> Spinner(int size = 160);
// Soft light rays from the centre, behind a reward.
std::shared_ptr<engine::Sprite> Rays(int size = 512);

}  // namespace screens::art
