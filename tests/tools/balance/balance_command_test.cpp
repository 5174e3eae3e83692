/*
 * Runs the balance validator on shipped, faulty, malformed and absent files, checking exit status
 * and message for each.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/fixtures.h"
#include "tools/balance/balance_command.h"

TEST(BalanceCommandTest, ExitStatusSaysCleanProblemsOrUnreadable) {
  velmora::test::TempDir dir;
  auto write = [&](const char* name, const char* text) {
    std::string p = (dir.path() / name).string();
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is validated.
    std::ofstream(p) << text;
    return p;
  };
  struct Case {
    std::string path;
    int status;
    const char* mentions;
  };
  // The garbage text has four spaces before the stray brace on its third line, hence column 5.
  const Case cases[] = {
      {velmora::test::DefaultBalancePath(), 0, "ok: no problems"},
      {write("broken.json", R"({"Common":[]})"), 1, "Common has no row"},
      {write("garbage.json", "{\n  \"Unit\": [\n    }\n"), 2, "line 3, column 5"},
      {(dir.path() / "missing.json").string(), 2, "cannot open"},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunBalanceValidate(c.path, out, err), c.status) << c.path;
    // Messages may appear in either stream, but the UnitStat line must be in out.
    std::string all = out.str() + err.str();
    EXPECT_NE(all.find(c.mentions), std::string::npos) << all;
    if (c.status == 0) {
      EXPECT_NE(out.str().find("UnitStat: "), std::string::npos) << all;
    }
  }
}
