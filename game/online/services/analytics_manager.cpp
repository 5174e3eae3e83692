/*
 * Turns typed calls from the game into named analytics events and reports activations of the
 * application. The public log methods translate their enum arguments to text and pass them to one
 * shared helper, which puts the player's uid in front. Activation takes a separate path: it is
 * reported when the singleton attaches and again on each resume, through a lifecycle listener held
 * from Awake to OnDestroy.
 */
#include "game/online/services/analytics_manager.h"

#include <string>

#include "engine/core/application.h"
#include "engine/json/value.h"
#include "engine/services/analytics.h"

namespace {
const char* CurrencyTypeName(CurrencyType type) {
  switch (type) {
    case CurrencyType::COIN: return "COIN";
    case CurrencyType::JEWEL: return "JEWEL";
  }
  // A value without a case is logged as empty text; the event is still sent.
  return "";
}

const char* CurrencyLocationName(CurrencyLocation location) {
  switch (location) {
    case CurrencyLocation::NONE: return "NONE";
    case CurrencyLocation::REWARD_QUEST: return "REWARD_QUEST";
  }
  return "";
}

// The event's parameters: USER_ID first, then the event's own.
void LogEvent(const char* name, engine::json::Value::Object parameters) {
  // The uid stays 0 while there is no data manager or no user data, so early events go out under
  // USER_ID 0.
  int uid = 0;
  if (DataManager* data = DataManager::Instance(); data && data->UserData()) uid = data->UserData()->uid;
  parameters.insert(parameters.begin(), {"USER_ID", engine::json::Value(uid)});
  engine::Analytics::LogEvent(name, std::nullopt, engine::json::Value(std::move(parameters)));
}
}  // namespace

const char* EnumName(RewardVideoLocation location) {
  return location == RewardVideoLocation::FREE_COIN ? "FREE_COIN" : "";
}

const char* EnumName(CommonEvent event) { return event == CommonEvent::GACHA ? "GACHA" : ""; }

void AnalyticsManager::Awake() {
  GameObjectSingleton<AnalyticsManager>::Awake();
  // An instance that is not the registered singleton adds no listener, so one resume is not
  // reported twice. Its lifecycleListener_ stays 0, which OnDestroy reads as nothing to remove.
  if (Instance() != this) return;
  lifecycleListener_ = engine::Application::AddLifecycleListener([](auto event) {
    if (event == engine::Application::LifecycleEvent::Resume) ReportActivation();
  });
}

void AnalyticsManager::AttachSingleton() {
  GameObjectSingleton<AnalyticsManager>::AttachSingleton();
  if (Instance() == this) ReportActivation();
}

void AnalyticsManager::OnDestroy() {
  if (lifecycleListener_ != 0) engine::Application::RemoveLifecycleListener(lifecycleListener_);
  lifecycleListener_ = 0;
  GameObjectSingleton<AnalyticsManager>::OnDestroy();
}

void AnalyticsManager::ReportActivation() {
  // ActivateApp needs an initialised service, so the first report is made from the callback of
  // Initialize; later ones go out directly.
  if (engine::Analytics::IsInitialized())
    engine::Analytics::ActivateApp();
  else
    engine::Analytics::Initialize([] { engine::Analytics::ActivateApp(); });
}

void AnalyticsManager::LogAdWatchEvent(RewardVideoLocation type) {
  LogEvent("AD_WATCH", {{"LOCATION", engine::json::Value(EnumName(type))}});
}

void AnalyticsManager::LogCurrencyEvent(CurrencyType type, CurrencyLocation location, int value) {
  LogEvent("CURRENCY", {{"TYPE", engine::json::Value(CurrencyTypeName(type))},
                        {"LOCATION", engine::json::Value(CurrencyLocationName(location))},
                        {"VALUE", engine::json::Value(std::to_string(value))}});
}

void AnalyticsManager::LogCommonEvent(CommonEvent commonEvent) {
  LogEvent("COMMON", {{"EVENT", engine::json::Value(EnumName(commonEvent))}});
}
