/*
 * Restarts the bump on each call: the scale jumps to 1.25 and eases back to 1 in 0.15 real
 * seconds, so coins landing in quick succession do not stack.
 */
#include "game/screens/coin_icon.h"

#include "engine/core/game_object.h"
#include "engine/tweening/tweens.h"

void CoinIcon::Bump() {
  bump_.Kill();
  transform()->SetLocalScale({BUMP_SCALE, BUMP_SCALE, 1.0f});
  bump_ = engine::Tweens::ScaleTo(transform(), 1.0f, BUMP_TIME).SetEase(engine::Ease::OutQuad).SetIgnoreTimeScale();
}
