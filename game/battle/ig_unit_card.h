#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/math/color.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
struct CommonMetaData;
struct UnitCardStatData;

// One level-up card in the row under the battle: a placed group's portrait, stars, level and the
// coin price of its next level. A tap buys the level for good: it is the level of the player's
// own group record, which the next readying saves and every later wave builds.
class IGUnitCard : public engine::Behaviour {
 public:
  static constexpr const char* MAX_LEVEL_TEXT = "MAX LEVEL";
  static inline const engine::Color AFFORDABLE = engine::Color::white();
  static inline const engine::Color TOO_DEAR = engine::Color::FromHex(0xFF5A4E);

  engine::Text* textLevel = nullptr;
  engine::Text* textCost = nullptr;
  engine::Image* imageUnit = nullptr;
  engine::GameObject* goCost = nullptr;  // holds the level-up control; hidden at the top level
  std::vector<engine::GameObject*> listStar;
  const CommonMetaData* commonMetaData = nullptr;

  // Binds the card to a group of the player's legion and draws it.
  void Show(const UnitCardStatData& record);
  void RefreshUI();
  int64_t GetLevelUpCost() const;
  // Recolours the price: white while affordable, red while not (other colours are left alone).
  void CheckLevelUp();
  void LevelUp();
  void OnClickLevelUp();
  void Clear() {}

  // The bound group in the player's legion, or null. The card remembers the group by unit type
  // and group index and finds it again each time, so a legion that grows meanwhile (a chest
  // bringing a new unit type, a recruit) never leaves it pointing at a moved record.
  UnitCardStatData* data() const;

 protected:
  void Update() override;

 private:
  int type_ = 0;
  int index_ = 0;
  bool bound_ = false;
};
