/*
 * Clicks the two contact buttons on the legion screen and compares the links they open with those
 * built for the player's number and name. An observer collects the opened links in click order,
 * and a settings override supplies the portal's address.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/settings.h"
#include "engine/services/platform_actions.h"
#include "game/app/customer_support.h"
#include "game/app/string_const.h"
#include "engine/ui/text.h"
#include "game/data/data_manager.h"
#include "game/screens/game_ui.h"
#include "game/screens/popup_legion.h"
#include "game/screens/popup_manager.h"
#include "tests/content/battle/game_scene_fixture.h"

namespace {

// The contact buttons beside the account number on the legion screen.
class LegionContactTest : public velmora::test::GameSceneTest {
 protected:
  // The observer refers to a vector local to the test body, so it must not stay installed. The
  // overrides go before the reload, so that the string constants are read again without them.
  void TearDown() override {
    engine::PlatformActions::SetOpenUrlObserver(nullptr);
    engine::Settings::ClearOverrides();
    StringConst::Reload();
    GameSceneTest::TearDown();
  }
};

TEST_F(LegionContactTest, TheButtonsBesideTheUidOpenTheMailAndThePortalForThisPlayer) {
  engine::Settings::Override("cs_portal_url", "https://portal.velmora.test");
  StringConst::Reload();
  std::vector<std::string> opened;
  engine::PlatformActions::SetOpenUrlObserver([&](const std::string& url) { opened.push_back(url); });
  Begin();
  // The name holds a space and an ampersand on purpose: an unescaped ampersand would end the
  // userName value in the query.
  data->UserData()->nickName = "Mira & Co";
  ClickOn(Part(ui, "LegionButton"));
  Settle();
  auto* legion = PopupManager::GetPopup<PopupLegion>();
  ASSERT_NE(legion, nullptr);
  const int uid = data->UserData()->uid;
  EXPECT_EQ(legion->textUID->text(), "UID : " + std::to_string(uid));

  ClickOn(Part(legion, "Window/ContactMail"));
  Settle();
  ClickOn(Part(legion, "Window/ContactPortal"));
  Settle();
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], CustomerSupport::MailLink(uid));
  EXPECT_EQ(opened[1], CustomerSupport::PortalAddress(uid, "Mira & Co"));
  EXPECT_NE(opened[1].find("userName=Mira%20%26%20Co"), std::string::npos);
}

}  // namespace
