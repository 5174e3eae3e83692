#pragma once

#include "engine/core/behaviour.h"
#include "game/data/records/reward_data.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// One reward in the reward list: the jewel, coin or unit icon (with the unit's portrait) and
// the amount. Borrowed from the interface pool.
class RewardItem : public engine::Behaviour {
 public:
  engine::Text* textAmount = nullptr;
  engine::Image* imageUnit = nullptr;
  engine::GameObject* goJewel = nullptr;
  engine::GameObject* goCoin = nullptr;
  engine::GameObject* goUnit = nullptr;
  RewardGameData data;

  // Remembers the reward and builds the item.
  void Show(const RewardGameData& reward);
  void Init();
};
