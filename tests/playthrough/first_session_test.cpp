// The first session of a new player as the game program plays it from
// tests/playthrough/first_session.script: ten waves, a level-up from the card row, a chest from
// the shop, a group recruited and placed on the legion screen, the next wave fought with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/json/json.h"
#include "engine/render/texture.h"
#include "game/data/records/unit_card_data.h"
#include "game/data/spec/balance_validator.h"
#include "tests/support/exported_records.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"

namespace {

using velmora::test::ExportedRecords;
using velmora::test::Quote;
using velmora::test::ReadFile;

TEST(FirstSessionTest, TheScriptedSessionLevelsRecruitsAndPlacesAGroup) {
  velmora::test::TempDir temp;
  auto path = [&](const std::string& name) { return (temp.path() / name).string(); };
  std::string script = FIRST_SESSION_SCRIPT;
  ASSERT_TRUE(std::filesystem::exists(script)) << script;
  // The script's pictures land in the folder it runs in.
  velmora::test::ProgramRun run = velmora::test::RunProgram(
      "cd " + Quote(temp.str()) + " && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + VELMORA_BIN +
          " --headless --seed 1 --data-dir " + Quote(path("player")) + " --script " +
          Quote(script) + " --export " + Quote(path("export.json")),
      temp.path());
  // A step that finds nothing to click stops the script (exit 3; -1 for a crash). The cards
  // the chests bring follow from the seed and the battle before them: when the battle's draws
  // change, the unit the script recruits may need to change with them (see the script's head).
  ASSERT_EQ(run.exit, 0) << run.err;

  ExportedRecords records;
  ASSERT_TRUE(engine::json::FromJson(ReadFile(path("export.json")), records).ok())
      << ReadFile(path("export.json"));
  BalanceReport balance = BalanceValidator::ValidateFile(velmora::test::DefaultBalancePath());
  ASSERT_TRUE(balance.ok());
  const std::vector<InitUnitMetaData>& start = balance.data.InitUnit;
  auto startingLevel = [&](int type, int index) {
    for (const InitUnitMetaData& row : start)
      if (row.unit_id == type && row.index == index) return row.level;
    return 1;  // a group recruited in the session starts at level 1
  };
  int startingPlaced = 0;
  for (const InitUnitMetaData& row : start) startingPlaced += row.use == 1;

  int groups = 0, placed = 0, raised = 0;
  for (const UnitCardTypeData& t : records.unit_card.listOwnUnit)
    for (const UnitCardStatData& g : t.list) {
      ++groups;
      placed += g.isUse;
      raised += g.level > startingLevel(t.type, g.index);
    }
  EXPECT_GE(records.user.wave, 11) << "ten waves were cleared";
  EXPECT_GE(raised, 1) << "a group above its starting level";
  EXPECT_GT(groups, static_cast<int>(start.size())) << "more groups than the starting legion";
  EXPECT_GT(placed, startingPlaced) << "more of them placed";
  EXPECT_LT(records.user.jewel, balance.data.Common.front().init_jewel) << "a chest was bought";

  // The next wave was drawn with the new group in the card row.
  auto battle = engine::Texture::LoadPng(path("first_session_battle.png"));
  ASSERT_NE(battle, nullptr);
  EXPECT_EQ(battle->width(), 1280);
}

}  // namespace
