// A fixed number of frames of the crowded field, for instruction counts that compare run to run
// (the benchmark's own loop runs as many frames as fit its time):
//   valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*' bench/battle_frames 600 9
// Arguments: frames, groups per side, main screen (1/0), frames played first without counting.
// The field's cost changes as the fight goes on (the crowd spreads), so compare runs at the same
// number of frames played first.
#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"
#include "tools/sim/crowded_field.h"

namespace {
__attribute__((noinline)) void MeasuredFrame(CrowdedField& field) { field.Step(); }
}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 600;
  CrowdedField::Options o;
  o.groupsPerSide = argc > 2 ? std::atoi(argv[2]) : 9;
  o.hud = argc > 3 ? std::atoi(argv[3]) != 0 : true;
  const int warmUp = argc > 4 ? std::atoi(argv[4]) : 0;
  engine::Log::SetConsoleEnabled(false);
  CrowdedField field(o);
  for (int i = 0; i < warmUp; ++i) field.Step();
  for (int i = 0; i < frames; ++i) MeasuredFrame(field);
  std::printf("%d frames, %d units, unit hash %016llx\n", frames, field.unitCount(),
              static_cast<unsigned long long>(field.UnitStateHash()));
  return 0;
}
