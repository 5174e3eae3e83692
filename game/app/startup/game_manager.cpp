/*
 * Answers version statuses and the duplicated-device event with a one-button dialog whose action
 * quits, opens the store page or restarts the game. The start-up calls HandleVersionData directly,
 * while the other events arrive through listeners held from attach to detach. Each dialog goes
 * through ShowMessage, which keeps the text so that the start-up can take it over as its own stop
 * message.
 */
#include "game/app/startup/game_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/services/platform_actions.h"
#include "game/app/preference.h"
#include "game/app/startup/dont_destroy_object.h"
#include "game/app/string_const.h"
#include "game/data/data_manager.h"
#include "game/data/language_manager.h"
#include "game/online/client/network_manager.h"
#include "game/screens/loading_pop.h"
#include "game/screens/message_pop.h"

namespace {
std::string Text(std::string (LanguageManager::*getter)() const) {
  LanguageManager* lang = LanguageManager::Instance();
  return lang ? (lang->*getter)() : std::string();
}
void Quit() {
  engine::PlatformActions::Quit();
}
}  // namespace

// The callbacks capture this, so their ids are kept for OnDetached: a listener left registered
// would call into a manager that is gone.
void GameManager::OnAttached() {
  duplicatedListener_ =
      DataManager::DuplicatedDevice.AddListener([this] { ShowDuplicatedDevice(); });
  refreshListener_ = NetworkManager::RefreshUIRequested.AddListener([this] { RefreshUI(); });
  offlineListener_ =
      NetworkManager::InternetNotReachable.AddListener([this] { HandleInternetNotReachable(); });
}

void GameManager::OnDetached() {
  DataManager::DuplicatedDevice.RemoveListener(duplicatedListener_);
  NetworkManager::RefreshUIRequested.RemoveListener(refreshListener_);
  NetworkManager::InternetNotReachable.RemoveListener(offlineListener_);
}

void GameManager::ShowMessage(const std::string& text, std::function<void()> action) {
  lastMessage_ = text;
  MessagePop::ShowPop(text, Text(&LanguageManager::GetConfirmText), std::move(action));
}

bool GameManager::HandleVersionData(int status, int specVersion) {
  switch (status) {
    case 1:
      ShowMessage(Text(&LanguageManager::GetNeedUpdateText),
                  [] { engine::PlatformActions::OpenURL(StringConst::MARKET_URL()); });
      return true;
    case 3:
      ShowMessage(Text(&LanguageManager::GetServerCheckText), Quit);
      return true;
    case 5:
      LoadingPop::HidePopup();
      ShowMessage(Text(&LanguageManager::GetAccountLockedText), Quit);
      return true;
    case 6:
      LoadingPop::HidePopup();
      ShowMessage(Text(&LanguageManager::GetNeedDownloadFromStoreText), Quit);
      return true;
    default:
      break;
  }
  // Statuses without a case of their own end up here. With nothing stored the version in use reads
  // as 0, so any other number counts as new.
  if (specVersion == Preference::LoadPreference(Pref::SPEC_VERSION, 0)) return false;
  // Saved while the managers still exist, since the button's restart destroys the root that
  // carries them.
  if (DataManager* data = DataManager::Instance()) data->SaveData(DataType::All);
  // Remembered before the restart, or the restarted game would announce it again for ever.
  Preference::SavePreference(Pref::SPEC_VERSION, specVersion);
  ShowMessage(Text(&LanguageManager::GetNeedNewVersionText), [] { RestartGame(); });
  return true;
}

void GameManager::HandleInternetNotReachable() {
  DataManager* data = DataManager::Instance();
  bool loaded = data && data->IsDataLoaded();
  // With loaded data or a language manager present the game carries on as it is; only when both
  // are lacking does the first scene load again.
  if (!loaded && !LanguageManager::Instance()) engine::SceneManager::LoadScene(0);
}

void GameManager::LogPackOpen(const std::string& cid, const std::string& loc,
                              std::vector<RewardData> rewards) {
  // Without a network manager the entry is dropped, not kept for later.
  if (NetworkManager* net = NetworkManager::Instance())
    net->OpenPackLog(OpenPackLog{cid, loc, std::move(rewards)});
}

void GameManager::ShowDuplicatedDevice() {
  LoadingPop::HidePopup();
  ShowMessage(Text(&LanguageManager::GetDuplicatedDeviceText), [] { RestartGame(); });
}

void GameManager::RestartGame() {
  // At the end of this frame: the message whose button asked for it is still on screen.
  if (DontDestroyObject* root = DontDestroyObject::Instance()) engine::Destroy(root->gameObject());
  // The root is kept across scene loads, so loading alone would not remove it, and a new root
  // would destroy itself in AttachSingleton while the old one is registered.
  engine::SceneManager::LoadScene(0);
}
