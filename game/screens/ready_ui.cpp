/*
 * Plays the day banner as a timed coroutine and fills the two team gauges. ShowDay restarts the
 * sequence, which resets the banner, line and gauges, opens them, holds, then parks the banner and
 * shows the gauges. The isReady flag turns true as the parking begins, so whoever polls it can go
 * on before the gauges appear.
 */
#include "game/screens/ready_ui.h"

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/tweening/tweens.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/data/data_manager.h"

namespace {
// A maximum of 0 or less gives an empty gauge rather than a division by zero; 30 of 120 fills it
// to 0.25.
void Fill(engine::Image* gauge, float current, float max) {
  if (gauge) gauge->SetFillAmount(max > 0.0f ? current / max : 0.0f);
}
}  // namespace

void ReadyUI::ShowDay() {
  gameObject()->SetActive(true);
  // An earlier sequence still waiting would otherwise set isReady and show the gauges in the
  // middle of the new one.
  StopAllCoroutines();
  StartCoroutine(DaySequence());
}

void ReadyUI::ShowGauges(bool show) {
  if (goAllyGauge) goAllyGauge->SetActive(show);
  if (goEnemyGauge) goEnemyGauge->SetActive(show);
}

engine::Coroutine ReadyUI::DaySequence() {
  isReady = false;
  DataManager* dm = DataManager::Instance();
  if (textDay) textDay->SetText(fmt::format("{} DAY", dm ? dm->Wave() : 1));
  engine::Transform* banner = cgDay ? cgDay->transform() : nullptr;
  if (cgDay) {
    // Tweens run apart from the coroutine, so leftovers from an interrupted sequence are killed
    // before the start values are set.
    engine::Tweens::Kill(cgDay->gameObject());
    cgDay->SetAlpha(0.0f);
    banner->SetLocalScale(engine::Vector3::zero());
  }
  Fill(imageAllyGauge, 1.0f, 1.0f);
  Fill(imageEnemyGauge, 1.0f, 1.0f);
  ShowGauges(false);
  if (rtLine) {
    engine::Tweens::Kill(rtLine);
    engine::Vector3 s = rtLine->localScale();
    rtLine->SetLocalScale({s.x, 0.0f, s.z});
    engine::Tweens::ScaleYTo(rtLine, 1.0f, LINE_ANI_DURATION).SetEase(engine::Ease::OutBack);
  }
  if (cgDay) {
    // The previous sequence left the banner parked at 295, so it is put back to 220 before it
    // swells.
    if (auto* rt = dynamic_cast<engine::RectTransform*>(banner)) rt->SetAnchoredPosition({0.0f, DAY_SHOWN_Y});
    engine::Tweens::ScaleTo(banner, 1.0f, DAY_ANI_DURATION).SetEase(engine::Ease::OutBack);
    engine::Tweens::FadeTo(cgDay, 1.0f, DAY_ANI_DURATION).SetEase(engine::Ease::OutBack);
  }
  // The two waits add up to 0.6 + 2.0 = 2.6 s before the banner is parked.
  co_await engine::WaitForSeconds{LINE_ANI_DURATION};
  co_await engine::WaitForSeconds{DAY_HOLD};
  if (rtLine) engine::Tweens::ScaleYTo(rtLine, 0.0f, LINE_ANI_DURATION).SetEase(engine::Ease::InBack);
  if (cgDay) {
    // The banner is not hidden: it shrinks to half size and rises from 220 to 295, staying above
    // the gauges' turn to appear.
    engine::Tweens::ScaleTo(banner, DAY_PARKED_SCALE, DAY_ANI_DURATION).SetEase(engine::Ease::InBack);
    if (auto* rt = dynamic_cast<engine::RectTransform*>(banner))
      engine::Tweens::AnchoredMoveYTo(rt, DAY_PARKED_Y, DAY_ANI_DURATION).SetEase(engine::Ease::InBack);
  }
  isReady = true;
  // The gauges wait out the parking move, so they show about 2.9 s after the start.
  co_await engine::WaitForSeconds{DAY_ANI_DURATION};
  ShowGauges(true);
}

void ReadyUI::ShowAllyGague(float current, float max) { Fill(imageAllyGauge, current, max); }
void ReadyUI::ShowEnemyGague(float current, float max) { Fill(imageEnemyGauge, current, max); }
