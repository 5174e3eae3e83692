// The battle plays exactly as recorded: speed work on the engine and the battle must not change
// a single result. A change that is meant to change the battle (a new rule, other unit
// templates) records the references again: run this program with VELMORA_RECORD_REFERENCE=1
// and commit the files under tests/tools/sim/reference with the change.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tests/support/fixtures.h"
#include "tools/sim/battle_sim.h"
#include "tools/sim/crowded_field.h"

namespace {
namespace fs = std::filesystem;

fs::path ReferenceDir() {
  const char* src = std::getenv("VELMORA_SOURCE_DIR");
  return fs::path(src && *src ? src : ".") / "tests" / "tools" / "sim" / "reference";
}

bool Recording() {
  const char* r = std::getenv("VELMORA_RECORD_REFERENCE");
  return r && *r && std::string(r) != "0";
}

// The reference's text, or writes `actual` as the reference when recording.
std::string Reference(const std::string& name, const std::string& actual) {
  fs::path path = ReferenceDir() / name;
  if (Recording()) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << actual;
  }
  return velmora::test::ReadFile(path);
}

// The first line at which two texts differ, with both lines, for the failure message.
std::string FirstDifference(const std::string& want, const std::string& got) {
  std::istringstream a(want), b(got);
  std::string la, lb;
  for (int line = 1;; ++line) {
    bool ha = static_cast<bool>(std::getline(a, la)), hb = static_cast<bool>(std::getline(b, lb));
    if (!ha && !hb) return "the same";
    if (!ha || !hb || la != lb)
      return "line " + std::to_string(line) + ": recorded \"" + (ha ? la : "<end>") + "\", now \"" +
             (hb ? lb : "<end>") + "\"";
  }
}

TEST(BattleReferenceTest, ThirtyWavesReportAsRecordedOnSeveralSeeds) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    std::ostringstream out, err;
    ASSERT_EQ(RunSim(30, seed, velmora::test::DefaultBalancePath(), out, err), 0) << err.str();
    std::string name = "sim_seed" + std::to_string(seed) + ".txt";
    std::string want = Reference(name, out.str());
    ASSERT_FALSE(want.empty()) << "no reference " << (ReferenceDir() / name);
    EXPECT_EQ(want, out.str()) << "seed " << seed << ", first difference at " << FirstDifference(want, out.str());
  }
}

// Every unit's position, state and hit points, frame by frame, on the most crowded field.
TEST(BattleReferenceTest, TheCrowdedFieldPlaysAsRecordedFrameByFrame) {
  engine::LogCapture quiet;
  std::string frames;
  {
    CrowdedField field(CrowdedField::Options{});
    char line[32];
    for (int i = 0; i < 900; ++i) {
      field.Step();
      std::snprintf(line, sizeof line, "%016llx\n", static_cast<unsigned long long>(field.UnitStateHash()));
      frames += line;
    }
  }
  std::string want = Reference("crowded_field_frames.txt", frames);
  ASSERT_FALSE(want.empty()) << "no reference " << (ReferenceDir() / "crowded_field_frames.txt");
  EXPECT_EQ(want, frames) << "first difference at frame " << FirstDifference(want, frames);
}

}  // namespace
