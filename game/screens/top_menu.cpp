/*
 * Shows the jewel and coin totals and changes them through DataManager, which holds the real
 * values. The labels are first filled once its data has loaded. Each change is written to
 * DataManager first and the label is then read back from it, so the order of those two steps
 * matters.
 */
#include "game/screens/top_menu.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"
#include "game/app/game_util.h"
#include "game/data/data_manager.h"
#include "game/screens/alert_notice.h"
#include "game/screens/coin_icon.h"
#include "game/screens/game_ui.h"

void TopMenu::Start() {
  StartCoroutine(WaitForData());
}

engine::Coroutine TopMenu::WaitForData() {
  // The manager may not exist yet when the bar starts, so the wait tests for it before asking
  // whether its data is loaded.
  co_await engine::WaitUntil{
      [] { return DataManager::Instance() && DataManager::Instance()->IsDataLoaded(); }};
  SetJewelText();
  SetCoinText(true);
}

void TopMenu::SetCoinText(bool shortForm) {
  DataManager* dm = DataManager::Instance();
  if (!textCoin || !dm) return;
  // Both forms come from the same stored total, so the short form loses digits on the label only.
  textCoin->SetText(shortForm ? GameUtil::GetConvertUnit(dm->Coin())
                              : GameUtil::GetThousandCommaText(dm->Coin()));
}

void TopMenu::SetJewelText() {
  DataManager* dm = DataManager::Instance();
  if (textJewel && dm) textJewel->SetText(GameUtil::GetThousandCommaText(dm->Jewel()));
}

void TopMenu::AddCoin(int64_t coin) {
  if (DataManager* dm = DataManager::Instance()) dm->AddCoin(coin, CurrencyLocation::NONE);
  // A gain shows the full number, so even a small pick-up visibly changes the label; the short
  // form could hide it.
  SetCoinText(false);
  if (coinIcon) coinIcon->Bump();
}

void TopMenu::UseCoin(int64_t coin) {
  if (DataManager* dm = DataManager::Instance()) dm->UseCoin(coin, CurrencyLocation::NONE);
  SetCoinText(true);
}

void TopMenu::AddJewel(int jewel) {
  if (DataManager* dm = DataManager::Instance()) dm->AddJewel(jewel, CurrencyLocation::NONE);
  SetJewelText();
}

void TopMenu::UseJewel(int64_t jewel) {
  if (DataManager* dm = DataManager::Instance()) dm->UseJewel(jewel, CurrencyLocation::NONE);
  SetJewelText();
}

void TopMenu::Refresh() {
  SetJewelText();
  SetCoinText(false);
}

void TopMenu::SetSpeed() {
  // From 1 it goes to 1.5 and from 1.5 back to 1; any scale of 1 or less, 0 included, becomes 1.5.
  engine::Time::SetTimeScale(engine::Time::timeScale() > 1.0f ? 1.0f : 1.5f);
  // Reads the scale just set, so the icon matches the new speed.
  if (goSpeedIcon) goSpeedIcon->SetActive(engine::Time::timeScale() > 1.0f);
}

void TopMenu::OnClickTestAdd() {
  DataManager* dm = DataManager::Instance();
  if (dm && dm->UnitCard()) dm->UnitCard()->AddUnitCard(static_cast<int>(eUnitType::Archor), 1);
  GameUI::UpdateLegionNot();
  AlertNotice::Show(TEST_ADD_NOTICE);
}
