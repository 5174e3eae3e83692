/*
 * Checks that a social sign-in reports back once, whichever way it ends. A fake service holds the
 * manager's callback until a test answers, so an answer can come in time, too late or not at all.
 * The manager runs a sixty-second time-out beside the request: whichever comes first produces the
 * report and silences the other. A report with three nulls means the sign-in failed.
 */
#include "game/online/services/game_social_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/settings.h"
#include "engine/services/social_sign_in.h"
#include "tests/support/fixtures.h"

namespace {
using Host = GameSocialManager::Host;

// A sign-in service that answers when the test says so.
class FakeSignIn : public engine::SocialSignIn {
 public:
  bool authenticated = false;
  int configured = 0, debugOff = 0, activated = 0;
  std::function<void(bool)> pending;

  void ConfigureDefaults() override { ++configured; }
  // Counts just the calls that switch the log off; switching it on would leave the count at 0 and
  // fail the start-up test.
  void SetDebugLog(bool on) override { debugOff += on ? 0 : 1; }
  void Activate() override { ++activated; }
  bool IsAuthenticated() const override { return authenticated; }
  // Keeps the callback without calling it, which is how a test leaves a sign-in open for as long
  // as it likes.
  void Authenticate(std::function<void(bool)> done) override { pending = std::move(done); }
  std::string UserId() const override { return authenticated ? "g-123" : ""; }
  std::string UserName() const override { return authenticated ? "용사" : ""; }
  void SignOut() override { authenticated = false; }

  void Answer(bool ok) {
    // The state is set before the callback runs, because UserId and UserName return empty strings
    // until then. The callback is moved out first, so a sign-in begun inside it could store its
    // own without being overwritten.
    authenticated = ok;
    auto done = std::move(pending);
    done(ok);
  }
};

struct Report {
  engine::NullableString id, name, platform;
};

class GameSocialManagerTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    service = std::make_shared<FakeSignIn>();
    // The fake must be in place before the manager's Start runs in the frame below, or Start would
    // configure another service.
    engine::SocialSignIn::Set(service);
    manager = engine::GameObject::Create("DontDestroyObject")->AddComponent<GameSocialManager>();
    Frames(1);  // Start
  }
  void TearDown() override {
    engine::SocialSignIn::Set(nullptr);
    engine::Settings::ClearOverrides();
    WorldTest::TearDown();
  }
  void Login() {
    manager->LoginToSocial([this](const auto& id, const auto& name, const auto& platform) {
      reports.push_back({id, name, platform});
    });
  }
  // Real seconds pass in 1/60 s frames.
  void Wait(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

  static bool IsNulls(const Report& r) { return r.id.IsNull() && r.name.IsNull() && r.platform.IsNull(); }

  std::shared_ptr<FakeSignIn> service;
  GameSocialManager* manager = nullptr;
  std::vector<Report> reports;
};

TEST_F(GameSocialManagerTest, StartConfiguresTheServiceQuietly) {
  EXPECT_EQ(service->configured, 1);
  EXPECT_EQ(service->debugOff, 1);
  EXPECT_EQ(service->activated, 1);
}

TEST_F(GameSocialManagerTest, ASignedInPlayerIsReportedAtOnce) {
  service->authenticated = true;
  Login();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, "g-123");
  EXPECT_EQ(reports[0].name, "용사");
  EXPECT_EQ(reports[0].platform, "google");
  EXPECT_TRUE(manager->timeOut->abort) << "the time-out is cancelled";
  // Runs past the sixty seconds to show that the cancelled time-out adds no second report.
  Wait(61);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(GameSocialManagerTest, TheServicesAnswerIsReportedOnce) {
  for (bool success : {true, false}) {
    SCOPED_TRACE(success);
    reports.clear();
    // Without this the second round would find the player signed in and report at once, and the
    // service would not be asked.
    service->authenticated = false;
    Login();
    Wait(10);
    EXPECT_TRUE(reports.empty());
    service->Answer(success);
    ASSERT_EQ(reports.size(), 1u);
    if (success)
      EXPECT_EQ(reports[0].id, "g-123");
    else
      EXPECT_TRUE(IsNulls(reports[0]));
    Wait(61);
    EXPECT_EQ(reports.size(), 1u) << "no time-out after the answer";
  }
}

TEST_F(GameSocialManagerTest, NoAnswerWithinSixtySecondsReportsNullsAndALateAnswerIsDropped) {
  Login();
  // 59.9 seconds are 3594 frames and the next 0.2 are 12 more, so the two waits lie on either side
  // of frame 3600.
  Wait(59.9);
  EXPECT_TRUE(reports.empty());
  Wait(0.2);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(IsNulls(reports[0]));
  service->Answer(true);
  EXPECT_EQ(reports.size(), 1u) << "the caller already heard the sign-in failed";
  EXPECT_TRUE(service->IsAuthenticated()) << "the next sign-in finds the player signed in";
  Login();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[1].id, "g-123");
}

TEST_F(GameSocialManagerTest, HostsWithoutTheServiceAnswerByThemselves) {
  // Here the time-out is the sole source of an answer: nothing after 30 seconds, nulls once 61
  // have passed.
  manager->host = Host::NoSignIn;
  Login();
  Wait(30);
  EXPECT_TRUE(reports.empty());
  Wait(31);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_TRUE(IsNulls(reports[0]));
  EXPECT_FALSE(service->pending) << "the service is never asked";

  reports.clear();
  manager->host = Host::Editor;
  manager->editorSocialId = "editor-7";
  Login();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, "editor-7");
  // The editor's name is an empty string and not null, so this report can't be mistaken for a
  // failed sign-in.
  EXPECT_EQ(reports[0].name, "");
  EXPECT_FALSE(reports[0].name.IsNull());
  EXPECT_EQ(reports[0].platform, "google");
  Wait(61);
  EXPECT_EQ(reports.size(), 1u);
}

TEST_F(GameSocialManagerTest, TheStandInSignsInTheAccountOfTheSettings) {
  // Takes the fake away, so that the service built on the settings answers instead.
  engine::SocialSignIn::Set(nullptr);
  engine::Settings::Override("social_user_id", "acct-42");
  engine::Settings::Override("social_user_name", "Mira");
  Login();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, "acct-42");
  EXPECT_EQ(reports[0].name, "Mira");
  manager->LogOut();
  EXPECT_FALSE(engine::SocialSignIn::Current().IsAuthenticated());

  engine::Settings::Override("social_sign_in", "false");
  Login();
  // With sign-in switched off the nulls come at once, with no wait for the time-out.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_TRUE(IsNulls(reports[1]));
}

}  // namespace
