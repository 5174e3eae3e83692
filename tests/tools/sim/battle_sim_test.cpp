#include "tools/sim/battle_sim.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/fixtures.h"

namespace {

TEST(BattleSimTest, TheSameSeedGivesTheSameReport) {
  std::string spec = velmora::test::DefaultBalancePath();
  auto run = [&](uint32_t seed) {
    std::ostringstream out, err;
    EXPECT_EQ(RunSim(3, seed, spec, out, err), 0) << err.str();
    return out.str();
  };
  std::string a = run(7);
  EXPECT_EQ(a, run(7));
  EXPECT_NE(a.find("3 waves on seed 7"), std::string::npos) << a;
  std::ostringstream out, err;
  EXPECT_EQ(RunSim(1, 1, "/no/such/balance.json", out, err), 2);
  EXPECT_NE(err.str().find("cannot open"), std::string::npos);
}

}  // namespace
