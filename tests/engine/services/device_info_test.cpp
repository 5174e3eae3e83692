/*
 * Checks the device identifier, the platform facts, and the requests and events of the
 * application's lifecycle. The identifier belongs to the data folder, so the tests switch folders
 * and reset DeviceInfo to imitate other devices and later runs. A test that moves the data folder
 * puts it back before its temporary folder goes away.
 */
#include "engine/services/device_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/settings.h"
#include "engine/services/platform_actions.h"
#include "tests/support/fixtures.h"

namespace {

namespace fs = std::filesystem;

class DeviceInfoTest : public velmora::test::WorldTest {
 protected:
  void TearDown() override {
    engine::DeviceInfo::ResetForTests();
    WorldTest::TearDown();
  }
};

TEST_F(DeviceInfoTest, TheIdentifierIsMadeOncePerDataFolderAndKeptThere) {
  std::string first = engine::DeviceInfo::DeviceUniqueIdentifier();
  EXPECT_EQ(first.size(), 32u);
  // Finding nothing outside this set means lowercase hexadecimal throughout; 32 such digits carry
  // 128 bits.
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  fs::path file = dataDir() / "device_id";
  ASSERT_TRUE(fs::exists(file));
  // The mask keeps the group and other bits, so 0600 leaves none and passes, while 0644 would
  // leave 044 and fail.
  EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none)
      << "it signs a guest in";

  engine::DeviceInfo::ResetForTests();  // a new run of the program on the same folder
  EXPECT_EQ(engine::DeviceInfo::DeviceUniqueIdentifier(), first);

  velmora::test::TempDir other;
  engine::Settings::SetDataDir(other.str());
  // There is no reset after the folder changes, so an identifier remembered from the first folder
  // must not be returned for the second.
  std::string second = engine::DeviceInfo::DeviceUniqueIdentifier();
  EXPECT_NE(second, first) << "another folder is another device";
  engine::Settings::SetDataDir(dataDir().string());
  EXPECT_EQ(engine::DeviceInfo::DeviceUniqueIdentifier(), first);
}

TEST_F(DeviceInfoTest, AnIdentifierCopiedIntoAFolderIsThatDevice) {
  velmora::test::TempDir other;
  {
    // The inner scope closes the stream, so the text is on disk before it is read. The surrounding
    // blanks and the newline are trimmed, and the text need not be 32 hexadecimal digits.
    std::ofstream out(other.path() / "device_id");
    out << "  restored-from-a-backup \n";
  }
  engine::Settings::SetDataDir(other.str());
  EXPECT_EQ(engine::DeviceInfo::DeviceUniqueIdentifier(), "restored-from-a-backup");
  engine::Settings::SetDataDir(dataDir().string());
}

TEST_F(DeviceInfoTest, FactsAreNeverEmpty) {
  EXPECT_FALSE(engine::DeviceInfo::AppVersion().empty());
  EXPECT_EQ(engine::DeviceInfo::Platform(), "linux");
  EXPECT_FALSE(engine::DeviceInfo::DeviceModel().empty());
  EXPECT_FALSE(engine::DeviceInfo::OperatingSystem().empty());
  // An override takes precedence over the version reported before it.
  engine::Settings::Override("app_version", "2.3.4");
  EXPECT_EQ(engine::DeviceInfo::AppVersion(), "2.3.4");
  engine::Settings::ClearOverrides();
}

TEST_F(DeviceInfoTest, WithoutAWindowAnAddressGoesToTheLogAndQuitEndsTheLoop) {
  std::string seen;
  engine::PlatformActions::SetOpenUrlObserver([&](const std::string& u) { seen = u; });
  EXPECT_FALSE(engine::PlatformActions::OpenURL("market://details?id=x"));
  // The observer refers to a local string, so it is detached before the test ends.
  engine::PlatformActions::SetOpenUrlObserver(nullptr);
  EXPECT_EQ(seen, "market://details?id=x");
  bool logged = false;
  for (const auto& line : log().Lines(engine::LogLevel::Info))
    logged = logged || line.find("market://details?id=x") != std::string::npos;
  EXPECT_TRUE(logged);
  engine::PlatformActions::Quit();
  EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(DeviceInfoTest, LifecycleListenersHearEachChangeOnce) {
  std::vector<engine::Application::LifecycleEvent> heard;
  int id = engine::Application::AddLifecycleListener([&](auto e) { heard.push_back(e); });
  engine::Application::SetPaused(true);
  engine::Application::SetPaused(true);  // minimised and unfocused: one report
  engine::Application::SetPaused(false);
  engine::Application::NotifyQuitting();
  // Removed before the last pause, which would otherwise appear as a fourth event.
  engine::Application::RemoveLifecycleListener(id);
  engine::Application::SetPaused(true);
  using E = engine::Application::LifecycleEvent;
  EXPECT_EQ(heard, (std::vector<E>{E::Pause, E::Resume, E::Quit}));
}

}  // namespace
