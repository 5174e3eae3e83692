#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine
class UnitGroup;

// A small card that raises the level of one ally group of the running battle for coins.
class LegionCard : public engine::Behaviour {
 public:
  static constexpr float LEVEL_POP_SCALE = 0.7f;
  static constexpr float LEVEL_POP_TIME = 0.5f;

  int index = 0;  // the ally group's index
  engine::Text* textCost = nullptr;
  engine::Text* textLevel = nullptr;
  engine::RectTransform* rtLevel = nullptr;

  void UpdateCard();
  void OnClickUpgrade();
  // level × 100 + (level mod 10) × 50.
  static int64_t Cost(int level);

 protected:
  void Start() override;

 private:
  engine::Coroutine WaitForBattle();
  UnitGroup* FindGroup() const;
};
