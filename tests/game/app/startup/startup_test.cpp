/*
 * Drives the start-up against a scripted server and checks the order of its calls, the dialogs it
 * shows and where it ends. The fixture starts the fake and points the game at it; a test then
 * scripts statuses or failures before loading the scene, since loading begins the sequence. From
 * there it pumps frames until the root is done, stopped or waiting for a retry, presses the
 * dialog's button and looks at the scene, the preferences and the recorded requests. One fake
 * serves all cases of a looping test, so its script and request log carry over unless they are
 * replaced or cleared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/scenes.h"
#include "engine/core/application.h"
#include "engine/core/construction_scope.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/scene_fade.h"
#include "engine/ui/text.h"
#include "game/app/preference.h"
#include "game/app/startup/dont_destroy_object.h"
#include "game/app/startup/game_manager.h"
#include "game/app/startup/game_scene_manager.h"
#include "game/app/string_const.h"
#include "game/data/data_manager.h"
#include "game/data/language_manager.h"
#include "game/online/client/network_manager.h"
#include "game/online/services/ad_mediation_manager.h"
#include "game/online/services/local_notification_manager.h"
#include "game/screens/loading_pop.h"
#include "game/screens/message_pop.h"
#include "game/screens/popup_common.h"
#include "tests/game/app/startup/startup_fixture.h"

namespace {

using velmora::test::CannedReply;
using velmora::test::FakeGameApi;
using State = DontDestroyObject::StartUpState;

class FakeServerStartUp : public velmora::test::StartUpTest {
 protected:
  void SetUp() override {
    StartUpTest::SetUp();
    api = std::make_unique<FakeGameApi>();
    PointAt(api->origin());
  }
  void TearDown() override {
    // Cancels the calls in flight while the fake that answers them still exists.
    StartUpTest::TearDown();
    api.reset();
  }
  State StartUpState() const {
    DontDestroyObject* root = DontDestroyObject::Instance();
    // No root counts as still running, so the waits below carry on while a scene is being built or
    // restarted.
    return root ? root->startUpState() : State::Running;
  }
  bool UntilStopped() {
    return PumpUntil([this] { return StartUpState() == State::Stopped; });
  }
  std::vector<std::string> PathsWithoutClock() {
    std::vector<std::string> out;
    for (auto& p : api->Paths())
      if (p != "time") out.push_back(p);
    return out;
  }
  std::unique_ptr<FakeGameApi> api;
};

TEST_F(FakeServerStartUp, StepsRunInOrderAndANewPlayerIsSavedAsTheGameSceneOpens) {
  LoadMain();
  ASSERT_TRUE(UntilGameScene());
  // The battle can be running before the save has arrived, so the request is awaited separately.
  ASSERT_TRUE(PumpUntil([this] { return api->Count("users/data/save") > 0; }));
  auto paths = PathsWithoutClock();
  // Must be an ASSERT: the range below reads five entries and would run past the end of a shorter
  // list.
  ASSERT_GE(paths.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(paths.begin(), paths.begin() + 5),
            (std::vector<std::string>{"version", "spec", "auth/login", "users/lobby",
                                      "users/data/save"}));
  DataManager* data = DataManager::Instance();
  ASSERT_TRUE(data && data->IsDataLoaded());
  EXPECT_EQ(data->Wave(), 1);
  // The 5 is the uid in the fake's sign-in reply, and the stored version 1 checked below is the
  // fake's default.
  EXPECT_EQ(data->UserData()->uid, 5);
  EXPECT_EQ(DontDestroyObject::Instance()->startUpState(), State::Done);
  EXPECT_EQ(DontDestroyObject::Instance()->gameObject()->scene(),
            &engine::SceneManager::GetPersistentScene());
  EXPECT_EQ(Preference::LoadPreference(Pref::SPEC_VERSION, 0), 1);
  EXPECT_EQ(LoadingPop::instance.get(), nullptr) << "the loading cover is gone";
}

TEST_F(FakeServerStartUp, TheStartUpRootCarriesTheServicesTheScreensCall) {
  LoadMain();
  ASSERT_TRUE(UntilGameScene());
  // The shop's free offers play through the advertising manager: without it on the root they
  // silently do nothing.
  AdMediationManager* ads = AdMediationManager::Instance();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->gameObject(), DontDestroyObject::Instance()->gameObject());
  EXPECT_TRUE(PumpUntil([ads] { return ads->IsRwdAdLoaded(); })) << "the first video is loaded";
  EXPECT_NE(LocalNotificationManager::Instance(), nullptr);
  EXPECT_NE(NetworkManager::Instance(), nullptr);
}

TEST_F(FakeServerStartUp, TheSplashPlaysAboutASecondAndAHalfThenFadesToTheStartUpScene) {
  LoadSplash();
  EXPECT_EQ(ActiveScene(), content::kSplashScene);
  EXPECT_NE(engine::GameObject::Find("SplashCanvas"), nullptr);
  // The counts fit 60 frames a second: 85 frames are about 1.42 s, and 8 more make 1.55 s, so the
  // two checks lie on either side of the 1.5 s mark.
  Frames(85);
  EXPECT_EQ(engine::SceneFade::Current(), nullptr) << "still playing at 1.4 s";
  Frames(8);
  ASSERT_NE(engine::SceneFade::Current(), nullptr) << "the fade begins at 1.5 s";
  // CurrentScene names the target as soon as the fade begins, while the active scene stays the
  // splash until the cover is complete.
  EXPECT_EQ(GameSceneManager::CurrentScene, Scene::Main);
  Frames(10);
  EXPECT_EQ(ActiveScene(), content::kSplashScene) << "covered over 0.2 s first";
  Frames(4);
  EXPECT_EQ(ActiveScene(), content::kMainScene);
  Frames(14);
  EXPECT_EQ(engine::SceneFade::Current(), nullptr) << "and uncovered over 0.2 s";
  EXPECT_TRUE(UntilGameScene());
}

TEST_F(FakeServerStartUp, EveryVersionStatusShowsItsMessageAndDoesItsAction) {
  struct Case {
    int status;
    int storedSpec;
    std::string (LanguageManager::*text)() const;  // null: the update notice or nothing
    bool quits, opensStore, restarts, goesOn;
  };
  // The server reports balance version 2 in each case. Under status 4 a stored 1 is out of date
  // and leads to the message and a restart, while a stored 2 matches and start-up goes on.
  const Case cases[] = {
      {1, 0, nullptr, true, true, false, false},
      {3, 0, &LanguageManager::GetServerCheckText, true, false, false, false},
      {5, 0, &LanguageManager::GetAccountLockedText, true, false, false, false},
      {6, 0, &LanguageManager::GetNeedDownloadFromStoreText, true, false, false, false},
      {4, 1, &LanguageManager::GetNeedNewVersionText, false, false, true, false},  // a newer spec
      {4, 2, nullptr, false, false, false, true},  // the balance in use: nothing to say
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    engine::Application::Reset();
    opened.clear();
    // Stored before LoadMain, because start-up compares it with the version the server reports.
    Preference::SavePreference(Pref::SPEC_VERSION, c.storedSpec);
    api->SetStatus(c.status, 2);
    LoadMain();
    // This case never reaches Stopped, so it has to leave the loop before the wait below.
    if (c.goesOn) {
      EXPECT_TRUE(UntilGameScene());
      EXPECT_EQ(ShownMessage(), nullptr);
      continue;
    }
    ASSERT_TRUE(UntilStopped());
    Frames(30);  // the dialog's entrance
    EXPECT_EQ(LoadingPop::instance.get(), nullptr);
    // The request log is not cleared between cases, so this counts every download of the test so
    // far. It holds only because of the row order: the restarting case downloads after this check,
    // and the one that goes on comes last and skips it. A new row that stops must go before those
    // two.
    EXPECT_EQ(api->Count("spec"), 0) << "nothing downloaded";
    if (c.status == 1) {
      PopupCommon* common = ShownCommon();
      ASSERT_NE(common, nullptr);
      EXPECT_EQ(common->textTitle->text(), DontDestroyObject::UPDATE_TITLE);
      EXPECT_EQ(common->textMsg->text(), DontDestroyObject::UPDATE_TEXT);
      EXPECT_EQ(common->textConfirm->text(), DontDestroyObject::UPDATE_BUTTON);
      EXPECT_FALSE(common->goCancel->activeSelf());
      common->OnClickConfirm();
    } else {
      ASSERT_NE(ShownMessage(), nullptr);
      // Calls the getter through a member pointer. It is null only for status 1 and for the case
      // that goes on, and neither gets here.
      EXPECT_EQ(MessageText(), (LanguageManager::Instance()->*c.text)());
      EXPECT_EQ(ShownMessage()->button1Text->text(), LanguageManager::Instance()->GetConfirmText());
      ShownMessage()->OnClickButton1();
    }
    Frames(2);
    EXPECT_EQ(engine::Application::IsQuitRequested(), c.quits);
    EXPECT_EQ(!opened.empty() && opened[0] == StringConst::MARKET_URL(), c.opensStore);
    if (c.restarts) {
      EXPECT_EQ(ActiveScene(), content::kSplashScene) << "restarted from the splash";
      // The stored version went from 1 to 2, so the restarted game is in the position of the
      // table's last row.
      EXPECT_EQ(Preference::LoadPreference(Pref::SPEC_VERSION, 0), 2);
      // The restarted game does not announce the same version again.
      EXPECT_TRUE(UntilGameScene());
      EXPECT_EQ(ShownMessage(), nullptr);
    }
  }
}

TEST_F(FakeServerStartUp, AFailedCallShowsTryAgainAndRepeatsItsStep) {
  api->Fail("version", {500, "down"}, 2);
  // The status is 200, but the body does not parse, and that has to count as a failed call just
  // like the 500 above.
  api->Fail("users/lobby", {200, R"({"code":200,"data":{"UserData":)"}, 1);  // cut off
  LoadMain();
  int retries = 0;
  // Both conditions are needed: the state alone does not prove that there is a dialog to press.
  auto asking = [this] { return StartUpState() == State::WaitingForRetry && ShownMessage(); };
  auto inGame = [this] { return StartUpState() == State::Done; };
  // The limit ends the test if a step keeps failing instead of looping for good.
  while (retries < 5) {
    ASSERT_TRUE(PumpUntil([&] { return asking() || inGame(); }));
    if (inGame()) break;
    EXPECT_EQ(MessageText(), LanguageManager::Instance()->GetTryAgainText());
    EXPECT_EQ(LoadingPop::instance.get(), nullptr);
    ShownMessage()->OnClickButton1();
    ++retries;
    // Waits until the state has moved on; otherwise the next pass could find the same wait again
    // and count one failure twice.
    ASSERT_TRUE(PumpUntil([this] { return StartUpState() != State::WaitingForRetry; }));
  }
  // Two failed version calls and one broken lobby reply make three. Each retry repeats only its
  // own step: version is asked 2 + 1 times, the lobby 1 + 1 times, and the sign-in between them
  // just once.
  EXPECT_EQ(retries, 3);
  EXPECT_EQ(api->Count("version"), 3);
  EXPECT_EQ(api->Count("users/lobby"), 2);
  EXPECT_EQ(api->Count("auth/login"), 1);
  EXPECT_TRUE(UntilGameScene());
}

TEST_F(FakeServerStartUp, ABalanceDocumentThatCannotBeHadOrReadStopsWithAMessage) {
  struct Case {
    const char* what;
    CannedReply reply;
  };
  // A refused download, an empty body, text that is cut off and valid JSON with empty tables must
  // all end in the same message.
  const Case cases[] = {
      {"missing", {404, "Not Found"}},
      {"empty", {200, ""}},
      {"not JSON", {200, R"({"Unit":[{"unit_id":)"}},
      {"no tables", {200, R"({"Unit":[],"Common":[]})"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::Application::Reset();
    // Clearing the log makes the sign-in count below belong to this case alone. The planned reply
    // needs no clearing, as the next Fail replaces it.
    api->server().Clear();
    api->Fail("spec", c.reply);
    LoadMain();
    ASSERT_TRUE(UntilStopped());
    Frames(30);
    EXPECT_EQ(DontDestroyObject::Instance()->startUpMessage(),
              DontDestroyObject::SPEC_UNREADABLE_TEXT);
    EXPECT_EQ(MessageText(), DontDestroyObject::SPEC_UNREADABLE_TEXT);
    EXPECT_EQ(api->Count("auth/login"), 0);
    EXPECT_TRUE(log().ContainsError("balance document"));
    ShownMessage()->OnClickButton1();
    Frames(2);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    // Confirming quits and does not restart: the splash would be active otherwise.
    EXPECT_EQ(ActiveScene(), content::kMainScene);
  }
}

TEST_F(FakeServerStartUp, ASecondStartUpRootIsDestroyedAtOnceAndTheFirstGoesOn) {
  LoadMain();
  DontDestroyObject* first = DontDestroyObject::Instance();
  ASSERT_NE(first, nullptr);
  // Lets the first root get under way before the scene is loaded a second time.
  Frames(2);
  engine::SceneManager::LoadScene(content::kMainScene);  // re-entering the scene that holds it
  Frames(1);
  EXPECT_EQ(DontDestroyObject::Instance(), first);
  EXPECT_TRUE(UntilGameScene());
  // A single version request shows that the second root never began the steps and that the first
  // did not start over.
  EXPECT_EQ(api->Count("version"), 1);
  // The text after << is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(log().Errors().empty()) << log().Errors().front();
}

TEST_F(FakeServerStartUp, WithoutLoadedDataOrTextsTheNoConnectionHandlerRestarts) {
  // The keeper is built by hand and no start-up runs, so there is neither loaded data nor a
  // language manager when the handler is first called.
  engine::GameObject* keeper = engine::GameObject::Create("DontDestroyObject");
  engine::DontDestroyOnLoad(keeper);
  auto* gm = keeper->AddComponent<GameManager>();
  NetworkManager::InternetNotReachable.Invoke();
  EXPECT_TRUE(engine::SceneManager::IsLoadPending());
  // Carries out the pending load. The manager must come through it, which is why the keeper was
  // made persistent.
  Frames(1);
  ASSERT_EQ(GameManager::Instance(), gm);
  // This is the one thing that changes between the two calls, so it alone accounts for the
  // different outcome.
  keeper->AddComponent<LanguageManager>();
  NetworkManager::InternetNotReachable.Invoke();
  EXPECT_FALSE(engine::SceneManager::IsLoadPending()) << "a language manager exists: nothing";
}

}  // namespace
