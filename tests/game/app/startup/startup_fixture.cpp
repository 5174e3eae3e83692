/*
 * Implements the scripted game API and the fixture that the start-up tests share. The recording
 * server passes each request to Answer(), which shortens the path to a name, looks for a planned
 * failure under it and otherwise gives a fixed success. Tests change that script while the server
 * may be answering, so it is guarded by mutex_. The fixture clears process-wide state before and
 * after a test, and its helpers load a scene, pump until the battle runs and find the open
 * dialogs.
 */
#include "tests/game/app/startup/startup_fixture.h"

#include "content/audio/sounds.h"
#include "content/scenes/scenes.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/settings.h"
#include "engine/net/http_client.h"
#include "engine/services/device_info.h"
#include "engine/services/platform_actions.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/text.h"
#include "game/app/string_const.h"
#include "game/battle/battle_controller.h"
#include "game/battle/in_game_manager.h"
#include "game/online/client/network_manager.h"
#include "game/screens/message_pop.h"
#include "game/screens/popup_common.h"

namespace velmora::test {

FakeGameApi::FakeGameApi() : specText_(ReadFile(DefaultBalancePath())) {
  server_.SetHandler([this](const RecordedRequest& r) { return Answer(r); });
}

void FakeGameApi::Fail(const std::string& path, CannedReply reply, int times) {
  std::lock_guard lock(mutex_);
  // A new plan for the same path replaces the old one together with its remaining count.
  failures_[path] = Failure{std::move(reply), times};
}

void FakeGameApi::SetStatus(int status, int specVersion) {
  std::lock_guard lock(mutex_);
  status_ = status;
  specVersion_ = specVersion;
}

void FakeGameApi::SetSpecText(std::string text) {
  std::lock_guard lock(mutex_);
  specText_ = std::move(text);
}

namespace {
// Makes "auth/login" out of "/tallowmere/auth/login", and "spec" out of any path under /cdn/,
// whatever version the file name carries. Other paths stay whole.
std::string PathOf(const RecordedRequest& r) {
  const std::string base = "/tallowmere/";
  if (r.path.starts_with("/cdn/")) return "spec";
  return r.path.starts_with(base) ? r.path.substr(base.size()) : r.path;
}
}  // namespace

std::vector<std::string> FakeGameApi::Paths() {
  std::vector<std::string> out;
  for (const auto& r : server_.Requests()) out.push_back(PathOf(r));
  return out;
}

int FakeGameApi::Count(const std::string& path) {
  int n = 0;
  for (const auto& p : Paths()) n += p == path;
  return n;
}

CannedReply FakeGameApi::Answer(const RecordedRequest& r) {
  std::string path = PathOf(r);
  std::lock_guard lock(mutex_);
  auto f = failures_.find(path);
  if (f != failures_.end()) {
    // The reply is copied first because erase destroys the entry. With left at 2, the first
    // request lowers it to 1 and the second to 0, which removes the plan, so the third gets the
    // normal answer. A plan that starts at 0 skips the countdown and stays.
    CannedReply reply = f->second.reply;
    if (f->second.left > 0 && --f->second.left == 0) failures_.erase(f);
    return reply;
  }
  if (path == "version")
    return {200, "{\"code\":200,\"data\":{\"status\":" + std::to_string(status_) +
                     ",\"spec_version\":" + std::to_string(specVersion_) + ",\"app_version\":0}}"};
  if (path == "spec") return {200, specText_};
  if (path == "auth/login") return {200, R"({"code":200,"data":{"isNew":1,"uid":5,"token":"t5"}})"};
  // Null data is the answer for a player with nothing stored, so start-up treats the account as
  // new.
  if (path == "users/lobby") return {200, R"({"code":200,"data":{"UserData":null}})"};
  if (path == "time") return {200, R"({"code":200,"data":{"serverTime":1767225600}})"};
  // Saves end up here too: they succeed without any data in the reply.
  return {200, R"({"code":200})"};
}

void StartUpTest::SetUp() {
  WorldTest::SetUp();
  engine::PreferenceStore::ResetDefault();
  engine::DeviceInfo::ResetForTests();
  engine::Settings::Override("http_timeout_ms", "5000");
  content::RegisterGameScenes();
  static const int sounds = content::RegisterSounds();  // once: the registry outlives worlds
  (void)sounds;
  engine::PlatformActions::SetOpenUrlObserver(
      [this](const std::string& url) { opened.push_back(url); });
}

void StartUpTest::TearDown() {
  // Calls are cancelled first, so no reply reaches a world that is being taken down. The observer
  // captures this fixture and must be dropped before it is gone. Reload() has to follow
  // ClearOverrides(), or the test's addresses would stay in StringConst.
  engine::HttpClient::CancelAll();
  engine::PlatformActions::SetOpenUrlObserver(nullptr);
  engine::Settings::ClearOverrides();
  StringConst::Reload();
  NetworkManager::ResetClock();
  WorldTest::TearDown();
  engine::PreferenceStore::ResetDefault();
  engine::DeviceInfo::ResetForTests();
}

void StartUpTest::PointAt(const std::string& origin) {
  engine::Settings::Override("server_dev", origin + "/tallowmere/");
  engine::Settings::Override("cdn_dev", origin + "/cdn/spec-{0}.json");
  StringConst::Reload();
}

void StartUpTest::LoadMain() {
  engine::SceneManager::LoadScene(content::kMainScene);
  // A load is only pending until the next frame, which carries it out.
  Frames(1);
}

void StartUpTest::LoadSplash() {
  engine::SceneManager::LoadScene(0);
  Frames(1);
}

bool StartUpTest::UntilGameScene(double seconds) {
  return PumpUntil(
      [this] {
        BattleController* b = InGameManager::Battle();
        // The scene can be active before its battle has begun, so the controller must also have
        // left None.
        return ActiveScene() == content::kGameScene && b && b->State() != eBattleState::None;
      },
      seconds);
}

std::string StartUpTest::ActiveScene() const {
  return engine::SceneManager::GetActiveScene().name();
}

MessagePop* StartUpTest::ShownMessage() {
  MessagePop* shown = nullptr;
  for (engine::GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects()) {
    auto* m = go->activeInHierarchy() ? go->GetComponent<MessagePop>() : nullptr;
    // The walk goes on after a match, so the last showing dialog among the roots wins.
    if (m && m->Showing()) shown = m;
  }
  return shown;
}

std::string StartUpTest::MessageText() {
  MessagePop* m = ShownMessage();
  // An empty text can also mean that no dialog is showing.
  return m && m->messageText ? m->messageText->text() : std::string();
}

PopupCommon* StartUpTest::ShownCommon() {
  engine::GameObject* go = engine::GameObject::Find("PopupCommon");
  return go ? go->GetComponent<PopupCommon>() : nullptr;
}

}  // namespace velmora::test
