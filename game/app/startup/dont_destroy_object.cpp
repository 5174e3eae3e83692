/*
 * Runs the start-up as one coroutine on the root object that outlives scene changes. Every server
 * step has the same shape: clear the step's result and failed_, send the request, then wait until
 * the reply callback has filled one of the two. The version, sign-in and lobby steps loop through
 * AskToTryAgain until they have a result, while a required update, a version status the game
 * manager answers or an unusable balance document ends the coroutine through Stop. The order
 * matters, since the balance download needs the version number from the first reply.
 */
#include "game/app/startup/dont_destroy_object.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/services/platform_actions.h"
#include "game/app/game_util.h"
#include "game/app/preference.h"
#include "game/app/startup/game_manager.h"
#include "game/app/string_const.h"
#include "game/battle/object_pool_manager.h"
#include "game/data/data_manager.h"
#include "game/data/language_manager.h"
#include "game/data/spec/balance_validator.h"
#include "game/data/spec_data_manager.h"
#include "game/online/client/network_manager.h"
#include "game/screens/loading_pop.h"
#include "game/screens/message_pop.h"
#include "game/screens/popup_common.h"
#include "game/screens/popup_manager.h"

namespace {
// Takes a pointer to the getter so that the null check sits in one place: without a language
// manager the text is empty.
std::string Text(std::string (LanguageManager::*getter)() const) {
  LanguageManager* lang = LanguageManager::Instance();
  return lang ? (lang->*getter)() : std::string();
}
}  // namespace

void DontDestroyObject::AttachSingleton() {
  if (Instance() != nullptr) {
    engine::DestroyImmediate(gameObject());
    // Nothing may run after the destroy, since this object belonged to the game object that has
    // just gone.
    return;
  }
  GameObjectSingleton<DontDestroyObject>::AttachSingleton();
}

void DontDestroyObject::Start() {
  if (started_) return;
  // Set before the coroutine starts, so a second call of Start cannot run the sequence alongside
  // the first.
  started_ = true;
  StartCoroutine(StartUp());
}

// Only records the state and the text: the caller brings up any dialog itself and has to leave
// StartUp with its own co_return.
void DontDestroyObject::Stop(const std::string& message) {
  state_ = StartUpState::Stopped;
  message_ = message;
}

engine::Coroutine DontDestroyObject::AskToTryAgain() {
  LoadingPop::HidePopup();
  state_ = StartUpState::WaitingForRetry;
  message_ = Text(&LanguageManager::GetTryAgainText);
  // Cleared before the dialog opens, as the press from an earlier round would otherwise end the
  // wait at once.
  retry_ = false;
  // The button's callback can outlive this object, so it holds a Ref and tests it before writing.
  engine::Ref<DontDestroyObject> self(this);
  if (!MessagePop::ShowPop(message_, Text(&LanguageManager::GetConfirmText), [self] {
        if (self) self->retry_ = true;
      }))
    engine::Log::Error("The start-up cannot show its try-again message");
  DontDestroyObject* me = this;  // plain pointer: see RESTfulApi on co_await temporaries
  co_await engine::WaitUntil{[me] { return me->retry_; }};
  state_ = StartUpState::Running;
  message_.clear();
  LoadingPop::ShowPopup();
}

engine::Coroutine DontDestroyObject::StartUp() {
  // 1. The managers live for the whole run.
  engine::DontDestroyOnLoad(gameObject());
  // 2. The pools.
  co_await engine::WaitUntil{[] {
    // Both tests run again at each poll, so the pool manager may also appear after this wait has
    // begun.
    ObjectPoolManager* pools = ObjectPoolManager::Instance();
    return pools && pools->IsPoolReady();
  }};
  NetworkManager* net = NetworkManager::Instance();
  DontDestroyObject* me = this;
  engine::Ref<DontDestroyObject> self(this);
  if (!net) {
    engine::Log::Error("The start-up root has no game-server client");
    // No dialog is shown on this path: the Stopped state and the log entry are all that tells of
    // it.
    Stop("");
    co_return;
  }
  LoadingPop::ShowPopup();

  // 3. The version.
  for (;;) {
    // Both are reset on each pass, because the wait below ends as soon as either is set and a
    // leftover failure would end it before the new reply.
    versionInfo.reset();
    failed_ = false;
    // The network state is not looked at: a reply without a version record is what counts as a
    // failure.
    net->CheckVersion(nullptr, [self](NetworkState, std::optional<VersionInfo> v) {
      if (!self) return;
      if (v)
        self->versionInfo = v;
      else
        self->failed_ = true;
    });
    co_await engine::WaitUntil{[me] { return me->versionInfo || me->failed_; }};
    if (versionInfo) break;
    co_await AskToTryAgain();
  }
  const int status = versionInfo->status;
  const int specVersion = versionInfo->spec_version;

  // 4. A newer app is required: the update notice is the only way on.
  if (status == 1) {
    LoadingPop::HidePopup();
    Stop(UPDATE_TEXT);
    PopupManager::Show(ePopupType::Common);
    if (PopupCommon* popup = PopupManager::GetPopup<PopupCommon>()) {
      popup->SetData(UPDATE_TITLE, UPDATE_TEXT, UPDATE_BUTTON, "", [] {
        engine::PlatformActions::OpenURL(StringConst::MARKET_URL());
        engine::PlatformActions::Quit();
      });
    }
    co_return;
  }
  // Maintenance, a locked account, a copy not from the store or an unknown status: the game
  // manager answers them; the start-up goes on only when it had nothing to say.
  if (status != 0) {
    GameManager* gm = GameManager::Instance();
    // Example for a status without a message of its own, such as 2: with 7 remembered and 8
    // announced, the restart message is shown and the start-up stops here. After the restart both
    // are 8, the answer is false and the steps below go on.
    if (gm && gm->HandleVersionData(status, specVersion)) {
      LoadingPop::HidePopup();
      Stop(gm->lastMessage());
      co_return;
    }
  }

  // 5, 6. The balance document of that version.
  SpecDataManager* spec = SpecDataManager::Instance();
  spec->SetSpecVersion(specVersion);
  specText.clear();
  failed_ = false;
  net->GetSpecData(specVersion, [self](NetworkState s, engine::NullableString text) {
    if (!self) return;
    // A NORMAL reply with an empty text must count as a failure too, or neither condition of the
    // wait below would come true.
    if (s == NetworkState::NORMAL && !text.empty())
      self->specText = text.str();
    else
      self->failed_ = true;
  });
  co_await engine::WaitUntil{[me] { return !me->specText.empty() || me->failed_; }};
  BalanceReport report;
  // Validated only when there is a text; after a failed download the report keeps its initial
  // state and failed_ alone decides.
  if (!failed_) report = BalanceValidator::ValidateText(specText);
  if (failed_ || !report.ok()) {
    if (failed_)
      engine::Log::Error("The balance document of version {} could not be downloaded", specVersion);
    else
      engine::Log::Error("The balance document of version {} cannot be used: {}", specVersion,
                         report.ToText());
    LoadingPop::HidePopup();
    Stop(SPEC_UNREADABLE_TEXT);
    MessagePop::ShowPop(SPEC_UNREADABLE_TEXT, Text(&LanguageManager::GetConfirmText),
                        [] { engine::PlatformActions::Quit(); });
    co_return;
  }
  // Moves the parsed data out of the report, so the report is not to be read after this.
  spec->SetServerSpecData(std::move(report.data));
  // The version now in use, so the game manager can tell a newer one when it is announced.
  Preference::SavePreference(Pref::SPEC_VERSION, specVersion);

  // 7. Sign in as a guest.
  for (;;) {
    authLoginInfo.reset();
    failed_ = false;
    net->AuthLogin("", "guest", [self](NetworkState, std::optional<AuthLoginInfo> info) {
      if (!self) return;
      if (info)
        self->authLoginInfo = info;
      else
        self->failed_ = true;
    });
    co_await engine::WaitUntil{[me] { return me->authLoginInfo || me->failed_; }};
    if (authLoginInfo) break;
    co_await AskToTryAgain();
  }

  // 8. The player's saved records.
  for (;;) {
    lobbyInfo.reset();
    failed_ = false;
    net->LobbyInfo([self](NetworkState, std::optional<LobbyInfo> info) {
      if (!self) return;
      if (info)
        self->lobbyInfo = std::move(info);
      else
        self->failed_ = true;
    });
    co_await engine::WaitUntil{[me] { return me->lobbyInfo || me->failed_; }};
    if (lobbyInfo) break;
    co_await AskToTryAgain();
  }

  // 9, 10.
  if (DataManager* data = DataManager::Instance()) data->SetServerData(*lobbyInfo);
  LoadingPop::HidePopup();
  state_ = StartUpState::Done;
  GameUtil::MoveScene(eSceneType::GameScene);
}
