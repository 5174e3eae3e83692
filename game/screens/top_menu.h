#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/coroutine.h"

namespace engine {
class GameObject;
class Text;
class Transform;
}  // namespace engine
class CoinIcon;

// The top bar with the two currencies. Every currency change made from the screen goes through
// it so the labels follow: a coin pick-up shows the full number (12,530), a purchase the short
// form (12.5K).
class TopMenu : public engine::Behaviour {
 public:
  static constexpr const char* TEST_ADD_NOTICE = "추가 됐습니다.";

  engine::Text* textJewel = nullptr;
  engine::Text* textCoin = nullptr;
  engine::Transform* trCoinIconUI = nullptr;  // flying coins aim at it
  engine::GameObject* goSpeedIcon = nullptr;  // shown while the game runs faster than normal
  ::CoinIcon* coinIcon = nullptr;             // the icon's bump (optional)

  void AddCoin(int64_t coin);
  void UseCoin(int64_t coin);
  void AddJewel(int jewel);
  void UseJewel(int64_t jewel);
  // Both labels in the full form.
  void Refresh();
  // Toggles the speed: above 1 → 1, else 1.5.
  void SetSpeed();
  // A tester's shortcut: one Archor card, the legion badge refreshed, a notice.
  void OnClickTestAdd();
  engine::Transform* CoinIcon() const { return trCoinIconUI; }

 protected:
  void Start() override;

 private:
  engine::Coroutine WaitForData();
  void SetCoinText(bool shortForm);
  void SetJewelText();
};
