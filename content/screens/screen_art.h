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
// Stacks of gold coins, bigger for a bigger offer (level 1 to 3).
std::shared_ptr<engine::Sprite> CoinPile(int level, int size = 256);
// A heap of three jewels.
std::shared_ptr<engine::Sprite> JewelPile(int size = 256);
// A play mark on a rounded screen: "watch an advertisement".
std::shared_ptr<engine::Sprite> VideoIcon(int size = 96);
// A clock face: "locked for a while".
std::shared_ptr<engine::Sprite> Clock(int size = 128);
// The back of a unit card: a blue card with a gold edge and a star.
std::shared_ptr<engine::Sprite> CardBack(int width = 160, int height = 200);

}  // namespace screens::art
