#pragma once

#include <string>
#include <vector>

#include "tools/sim/sim_lab.h"

// The runs of one balance document, under the name the chart's legend gives it.
struct SimChartSeries {
  std::string label;
  std::vector<SimRunResult> runs;
};

// Draws the runs with the engine's painter and text into a 1920 × 1080 PNG: the wave reached
// against game time (one thin line per seed, the median bold, one colour per document), the
// coins earned and spent at each wave, and the win rate of each wave band. False, with the
// reason in `error`, when the picture cannot be written.
bool DrawSimChart(const std::vector<SimChartSeries>& series, int band, const std::string& title,
                  const std::string& png, std::string& error);
