/*
 * Tests named countdown timers: their ticks, completion, stored end times, and what quitting or
 * pausing does to them. The fixture adds the manager, listens to its two events and records what
 * they send, while the tests advance time by running frames. A timer reads as Progress while it
 * counts and as Complete otherwise, even when its name was never used. End times in the preference
 * store are resumed only through InitType.
 */
#include "game/online/client/local_time_check_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/storage/preference_store.h"
#include "tests/support/fixtures.h"

namespace {

class LocalTimeCheckTest : public velmora::test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // Reset before and after each test, so stored end times do not pass from one test to another.
    engine::PreferenceStore::ResetDefault();
    engine::GameObject::Create("DontDestroyObject")->AddComponent<LocalTimeCheckManager>();
    tick = LocalTimeCheckManager::OnTimeTick.AddListener(
        [this](const std::string& name, int left) { ticks.emplace_back(name, left); });
    done = LocalTimeCheckManager::OnLocalTimeComplete.AddListener(
        [this](const std::string& name) { completed.push_back(name); });
  }
  void TearDown() override {
    // The events are static and the listeners capture this fixture, so leaving them attached would
    // let a later event call into a destroyed object.
    LocalTimeCheckManager::OnTimeTick.RemoveListener(tick);
    LocalTimeCheckManager::OnLocalTimeComplete.RemoveListener(done);
    WorldTest::TearDown();
    engine::PreferenceStore::ResetDefault();
  }
  // A second is 60 frames; the extra frame makes sure that the step due at the end has run.
  void Seconds(int n) { Frames(60 * n + 1); }

  int tick = 0, done = 0;
  std::vector<std::pair<std::string, int>> ticks;
  std::vector<std::string> completed;
};

TEST_F(LocalTimeCheckTest, CountdownsTickEachSecondAndCompleteAfterTheLastStep) {
  struct Case {
    float seconds;
    std::vector<int> ticks;
  };
  // Each step takes off one second and reports the rest in whole seconds, not below zero. From 2.5
  // the remainders 1.5, 0.5 and -0.5 are reported as 1, 0 and 0, so both timers need three steps.
  for (const Case& c : {Case{3.0f, {2, 1, 0}}, Case{2.5f, {1, 0, 0}}}) {
    SCOPED_TRACE(c.seconds);
    ticks.clear();
    completed.clear();
    LocalTimeCheckManager::AddTimer("chest", c.seconds);
    EXPECT_EQ(LocalTimeCheckManager::GetTimeState("chest"), TimeCheckState::Progress);
    Frames(2 * 60 + 30);
    EXPECT_TRUE(completed.empty()) << "two steps and a half";
    // Makes 190 frames in all, past the third step at 180.
    Frames(40);
    std::vector<int> left;
    for (auto& [name, s] : ticks) left.push_back(s);
    EXPECT_EQ(left, c.ticks);
    EXPECT_EQ(completed, std::vector<std::string>{"chest"});
    EXPECT_EQ(LocalTimeCheckManager::GetTimeState("chest"), TimeCheckState::Complete);
    EXPECT_EQ(LocalTimeCheckManager::GetSecond("chest"), 0.0);
  }
}

TEST_F(LocalTimeCheckTest, StatesOfUnknownRestartedAndClearedTimers) {
  EXPECT_EQ(LocalTimeCheckManager::GetTimeState("never"), TimeCheckState::Complete);
  EXPECT_EQ(LocalTimeCheckManager::GetSecond("never"), 0.0);
  LocalTimeCheckManager::AddTimer("ad", 10.0f);
  Seconds(1);
  LocalTimeCheckManager::AddTimer("ad", 2.0f);  // replaces the first countdown
  EXPECT_EQ(LocalTimeCheckManager::Instance()->dicTask.size(), 1u);
  // Long enough for the 2-second timer but not for the 10-second one, so the single completion
  // shows that the new duration took over.
  Seconds(3);
  EXPECT_EQ(completed.size(), 1u);
  LocalTimeCheckManager::AddTimer("x", 5.0f);
  // Completing by hand changes the state but does not raise the completion event: the count below
  // is still the one from "ad".
  LocalTimeCheckManager::TimeComplete("x");
  EXPECT_EQ(LocalTimeCheckManager::GetTimeState("x"), TimeCheckState::Complete);
  // A null name is accepted and does not disturb the timers.
  LocalTimeCheckManager::TimeComplete(nullptr);
  LocalTimeCheckManager::TimeNothing("x");
  EXPECT_EQ(LocalTimeCheckManager::GetTimeState("x"), TimeCheckState::Complete);
  Seconds(6);
  EXPECT_EQ(completed.size(), 1u) << "a completed timer stopped counting";
}

TEST_F(LocalTimeCheckTest, AStoredEndTimeResumesAndIsDeletedWhenTheTimerIsLeft) {
  auto& store = engine::PreferenceStore::Default();
  store.SetFloat("reward", static_cast<float>(clock().UtcNowMillis() + 600'000));  // ten minutes on
  store.SetFloat("past", static_cast<float>(clock().UtcNowMillis() - 600'000));
  store.Save();
  LocalTimeCheckManager::InitType("reward");
  LocalTimeCheckManager::InitType("past");
  // No end time is stored under this name; the call has to cope with the missing key.
  LocalTimeCheckManager::InitType("absent");
  EXPECT_EQ(LocalTimeCheckManager::GetTimeState("reward"), TimeCheckState::Progress);
  // A 32-bit float holds present-day Unix milliseconds to about two minutes.
  EXPECT_NEAR(LocalTimeCheckManager::GetSecond("reward"), 600.0, 150.0);
  EXPECT_EQ(LocalTimeCheckManager::GetTimeState("past"), TimeCheckState::Complete);
  LocalTimeCheckManager::SaveAndExit("reward");
  EXPECT_FALSE(store.HasKey("reward"));
  EXPECT_EQ(LocalTimeCheckManager::GetTimeState("reward"), TimeCheckState::Complete);

  LocalTimeCheckManager::AddTimer("a", 30.0f);
  // Stored by hand after the timer starts, so that quitting has a key to delete.
  store.SetFloat("a", 1.0f);
  engine::Application::NotifyQuitting();
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_TRUE(LocalTimeCheckManager::Instance()->dicTask.empty());
}

TEST_F(LocalTimeCheckTest, GoingToTheBackgroundDropsEveryTimerWithoutStoringIt) {
  LocalTimeCheckManager::AddTimer("a", 30.0f);
  LocalTimeCheckManager::AddTimer("b", 30.0f);
  engine::Application::SetPaused(true);
  // A dropped timer reads as Complete, the same as a finished one, so the state alone does not
  // show that it ran out.
  EXPECT_EQ(LocalTimeCheckManager::GetTimeState("a"), TimeCheckState::Complete);
  EXPECT_TRUE(LocalTimeCheckManager::Instance()->dicTask.empty());
  EXPECT_FALSE(engine::PreferenceStore::Default().HasKey("a"));
  // Runs past the 30-second end to show that no completion event arrives late for a dropped timer.
  Seconds(31);
  EXPECT_TRUE(completed.empty());
}

}  // namespace
