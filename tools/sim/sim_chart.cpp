/*
 * Turns finished simulation runs into a PNG in two layers: lines, bars and panels are painted into
 * a texture, while the text goes onto a canvas as label objects. DrawSimChart first scans the runs
 * for the largest hour, wave, coin value and band count, because the axes must be fixed before
 * anything can be placed. Each Plot then maps values to pixels through its two Axis members, and
 * DrawFrame, Polyline and the bar loop go through that mapping. The painted texture becomes the
 * sprite behind the labels only after the last stroke, and then the whole scene is rendered
 * offscreen.
 */
#include "tools/sim/sim_chart.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/render/game_window.h"
#include "engine/render/painter.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/font.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/app/game_util.h"

namespace {

using engine::Color;
using engine::Vector2;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

constexpr Color kBack = Color::FromHex(0x121A30);
constexpr Color kPanel = Color::FromHex(0x1B2542);
constexpr Color kGrid = Color::FromHex(0x2C3A62);
constexpr Color kAxis = Color::FromHex(0x6B7697);
constexpr Color kText = Color::FromHex(0xF2F4FA);
constexpr Color kDim = Color::FromHex(0x9AA6C8);
// One colour per document: the first blue, the second orange.
constexpr Color kSeries[] = {Color::FromHex(0x5B9BFF), Color::FromHex(0xFF9A3C)};
// Indexed like kSeries, so a document's pale spent line has the hue of its earned line. Callers
// index both with i % 2, so a third document would share the first one's colours.
constexpr Color kSpent[] = {Color::FromHex(0xB8D3FF), Color::FromHex(0xFFD7A8)};

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// A step of 1, 2 or 5 times a power of ten that cuts `range` into about `ticks` parts.
double NiceStep(double range, int ticks) {
  // An empty or negative range, and NaN too since the test is negated, gets step 1 instead of
  // reaching log10.
  if (!(range > 0.0)) return 1.0;
  double raw = range / ticks;
  double mag = std::pow(10.0, std::floor(std::log10(raw)));
  // The candidates are tried in rising order, so the smallest round step that is not below raw
  // wins. Range 47 with 8 ticks gives raw 5.875 and mag 1; 1, 2 and 5 are too small, so the step
  // is 10.
  for (double m : {1.0, 2.0, 5.0, 10.0})
    if (m * mag >= raw) return m * mag;
  return 10.0 * mag;
}

// A value range rounded out to whole steps.
struct Axis {
  // The members can also be set directly, as the win rate panel does with 0, 1 and 0.25, which
  // bypasses the rounding in Of.
  double lo = 0.0, hi = 1.0, step = 1.0;
  static Axis Of(double lo, double hi, int ticks) {
    Axis a;
    a.step = NiceStep(hi - lo, ticks);
    a.lo = std::floor(lo / a.step) * a.step;
    // At least one step separates lo and hi, even for an empty range; Plot::At divides by that
    // difference. Of(0, 47, 8) gives lo 0, hi 50 and step 10.
    a.hi = std::max(a.lo + a.step, std::ceil(hi / a.step) * a.step);
    return a;
  }
};

// A plot area in picture pixels (y downwards) and the values its edges stand for.
struct Plot {
  engine::Rect area;
  Axis x, y;
  // Values outside the axis are not clamped and land outside the area. The y share is subtracted
  // from the bottom edge because picture y grows downwards while values grow upwards: y.lo lands
  // on area.y + area.height.
  Vector2 At(double vx, double vy) const {
    float fx = static_cast<float>((vx - x.lo) / (x.hi - x.lo));
    float fy = static_cast<float>((vy - y.lo) / (y.hi - y.lo));
    return {area.x + fx * area.width, area.y + area.height - fy * area.height};
  }
};

// The labels: texts on the canvas over the painted picture, placed by picture pixels.
class Labels {
 public:
  explicit Labels(engine::Transform* parent) : parent_(parent) {}
  // `ax`, `ay`: which point of the text sits at (x, y): 0 left/top, 0.5 middle, 1 right/bottom.
  void Add(const std::string& text, float x, float y, int size, Color color, float ax = 0.0f, float ay = 0.0f,
           bool bold = false) {
    auto* go = engine::GameObject::Create("Label", parent_);
    auto* rect = go->AddComponent<engine::RectTransform>();
    // Both anchors sit at the parent's top left corner, where UI y points up; that is why the
    // picture's y is negated for the position and ay is flipped for the pivot.
    rect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect->SetPivot({ax, 1.0f - ay});
    // The box is a fixed 720 pixels wide whatever the text, so the pivot alone does not place the
    // words. The alignment below must name the same point as the pivot, or a right-aligned label
    // would start 720 pixels too far left.
    rect->SetSizeDelta({720.0f, static_cast<float>(size) * 1.5f});
    rect->SetAnchoredPosition({x, -y});
    auto* label = go->AddComponent<engine::Text>();
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetFontStyle(bold ? engine::FontStyle::Bold : engine::FontStyle::Normal);
    static constexpr engine::TextAnchor kAlign[3][3] = {
        {engine::TextAnchor::UpperLeft, engine::TextAnchor::UpperCenter, engine::TextAnchor::UpperRight},
        {engine::TextAnchor::MiddleLeft, engine::TextAnchor::MiddleCenter, engine::TextAnchor::MiddleRight},
        {engine::TextAnchor::LowerLeft, engine::TextAnchor::LowerCenter, engine::TextAnchor::LowerRight}};
    // Doubling and rounding turns 0, 0.5 and 1 into the indices 0, 1 and 2, row from ay and column
    // from ax. Values that round outside 0 to 2 would index past the table.
    label->SetAlignment(kAlign[std::lround(ay * 2.0f)][std::lround(ax * 2.0f)]);
    label->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    label->SetRaycastTarget(false);
    label->SetText(text);
  }

 private:
  engine::Transform* parent_;
};

std::string NumberText(double v, double step) {
  // Large values are shortened by the game's own unit format; the step decides about decimals only
  // below 10000.
  if (std::fabs(v) >= 10000.0) return GameUtil::GetConvertUnit(std::llround(v));
  if (step < 1.0) return fmt::format("{:.1f}", v);
  return fmt::format("{}", std::llround(v));
}

// The panel, its grid lines, tick labels and titles.
void DrawFrame(engine::Painter& p, Labels& labels, const Plot& plot, const std::string& title,
               const std::string& xName, const std::string& yName, bool percentY = false) {
  // The margins hold the text around the plot: 90 left for the y tick labels, 60 above for the
  // titles, 30 right, and 70 below for the x tick labels and the axis name.
  engine::Rect outer{plot.area.x - 90.0f, plot.area.y - 60.0f, plot.area.width + 120.0f, plot.area.height + 130.0f};
  p.FillRoundedRect(outer, 16.0f, kPanel);
  // Adding the step repeatedly gathers rounding error, so v may end slightly above hi. The slack
  // of a hundredth of a step keeps the last grid line, and is too small to let in another one.
  for (double v = plot.y.lo; v <= plot.y.hi + plot.y.step * 0.01; v += plot.y.step) {
    Vector2 a = plot.At(plot.x.lo, v), b = plot.At(plot.x.hi, v);
    p.Line(a, b, 1.0f, kGrid);
    labels.Add(percentY ? fmt::format("{}%", std::lround(v * 100.0)) : NumberText(v, plot.y.step), a.x - 12.0f, a.y,
               20, kDim, 1.0f, 0.5f);
  }
  for (double v = plot.x.lo; v <= plot.x.hi + plot.x.step * 0.01; v += plot.x.step) {
    Vector2 a = plot.At(v, plot.y.lo), b = plot.At(v, plot.y.hi);
    p.Line(a, b, 1.0f, kGrid);
    labels.Add(NumberText(v, plot.x.step), a.x, a.y + 10.0f, 20, kDim, 0.5f, 0.0f);
  }
  // The axes come after the grid so that they cover the grid lines at the lower ends.
  p.Line(plot.At(plot.x.lo, plot.y.lo), plot.At(plot.x.hi, plot.y.lo), 2.0f, kAxis);
  p.Line(plot.At(plot.x.lo, plot.y.lo), plot.At(plot.x.lo, plot.y.hi), 2.0f, kAxis);
  labels.Add(title, outer.x + 24.0f, outer.y + 14.0f, 28, kText, 0.0f, 0.0f, true);
  labels.Add(yName, outer.x + outer.width - 24.0f, outer.y + 20.0f, 20, kDim, 1.0f, 0.0f);
  labels.Add(xName, plot.area.x + plot.area.width * 0.5f, plot.area.y + plot.area.height + 40.0f, 20, kDim, 0.5f,
             0.0f);
}

// The points are values in the plot's units, not pixels. Starting at 1 means that no points or a
// single point draw nothing, with no size() - 1 to wrap around on an empty vector.
void Polyline(engine::Painter& p, const Plot& plot, const std::vector<Vector2>& values, float thickness, Color c) {
  for (size_t i = 1; i < values.size(); ++i)
    p.Line(plot.At(values[i - 1].x, values[i - 1].y), plot.At(values[i].x, values[i].y), thickness, c);
}

// The index is the minute, so entry 90 is plotted at 1.5 hours.
std::vector<Vector2> Timeline(const std::vector<int>& waveAtMinute) {
  std::vector<Vector2> out;
  for (size_t m = 0; m < waveAtMinute.size(); ++m)
    out.push_back({static_cast<float>(m) / 60.0f, static_cast<float>(waveAtMinute[m])});
  return out;
}

}  // namespace

bool DrawSimChart(const std::vector<SimChartSeries>& series, int band, const std::string& title,
                  const std::string& png, std::string& error) {
  // What the panels show.
  double hours = 0.0;
  // The minimum of 1 for waves and coins gives both axes a real range even when there are no runs.
  int topWave = 1;
  double topCoins = 1.0;
  size_t bands = 0;
  std::vector<std::vector<SimWaveCoins>> coins;
  std::vector<std::vector<SimBand>> bandStats;
  for (const SimChartSeries& s : series) {
    for (const SimRunResult& r : s.runs) {
      // Entry 0 is minute 0, so 121 entries span 2.0 hours. An empty timeline is handled apart
      // because the unsigned size() - 1 would wrap to a huge number.
      hours = std::max(hours, static_cast<double>(r.waveAtMinute.size() > 0 ? r.waveAtMinute.size() - 1 : 0) / 60.0);
      for (int w : r.waveAtMinute) topWave = std::max(topWave, w);
    }
    coins.push_back(SimCoinsPerWave(s.runs));
    for (const SimWaveCoins& c : coins.back()) topCoins = std::max({topCoins, c.earned, c.spent});
    bandStats.push_back(SimBands(s.runs, band));
    bands = std::max(bands, bandStats.back().size());
  }

  engine::Application::Reset();
  engine::Painter painter(kWidth, kHeight, kBack);
  auto* root = engine::GameObject::Create("SimChart");
  root->AddComponent<engine::RectTransform>();
  root->AddComponent<engine::Canvas>();
  // The picture is created before any label, so it is the root's first child and the labels lie
  // over it. Anchors from corner to corner with a zero size delta stretch it over the whole root.
  auto* backGo = engine::GameObject::Create("Picture", root->transform());
  auto* backRect = backGo->AddComponent<engine::RectTransform>();
  backRect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  backRect->SetSizeDelta({0.0f, 0.0f});
  auto* picture = backGo->AddComponent<engine::Image>();
  picture->SetRaycastTarget(false);
  Labels labels(root->transform());
  labels.Add(title, 48.0f, 22.0f, 34, kText, 0.0f, 0.0f, true);

  // Legend.
  float legendX = kWidth - 60.0f;
  // The legend is laid out from the right edge leftwards, so counting down leaves the first
  // document leftmost. The test i-- > 0 lets the unsigned index stop at 0.
  for (size_t i = series.size(); i-- > 0;) {
    labels.Add(series[i].label, legendX, 40.0f, 24, kText, 1.0f, 0.5f);
    std::shared_ptr<engine::Font> font = engine::Font::Default();
    // The measured width places the colour line, 42 pixels long and ending 14 before the text.
    // Without a font the width is guessed at 12 pixels per byte of the label.
    float w = font ? static_cast<float>(font->MeasureWidth(series[i].label, 24))
                   : 12.0f * static_cast<float>(series[i].label.size());
    painter.Line({legendX - w - 56.0f, 40.0f}, {legendX - w - 14.0f, 40.0f}, 6.0f, kSeries[i % 2]);
    // The line starts w + 56 left of legendX, so a step of w + 100 leaves 44 pixels before the
    // next label.
    legendX -= w + 100.0f;
  }

  // Wave reached against game time.
  Plot waves{{150.0f, 170.0f, 1000.0f, 780.0f}, Axis::Of(0.0, std::max(hours, 0.1), 8), Axis::Of(0.0, topWave, 8)};
  DrawFrame(painter, labels, waves, "Wave reached", "hours of game time", "wave (thin: one seed, bold: median)");
  for (size_t i = 0; i < series.size(); ++i)
    for (const SimRunResult& r : series[i].runs)
      Polyline(painter, waves, Timeline(r.waveAtMinute), 1.5f, WithAlpha(kSeries[i % 2], 0.38f));
  // A separate loop, so that the bold medians of all documents lie over every thin seed line, not
  // just over those of their own document.
  for (size_t i = 0; i < series.size(); ++i) {
    std::vector<double> median = SimMedianTimeline(series[i].runs);
    std::vector<Vector2> line;
    for (size_t m = 0; m < median.size(); ++m)
      line.push_back({static_cast<float>(m) / 60.0f, static_cast<float>(median[m])});
    Polyline(painter, waves, line, 5.0f, kSeries[i % 2]);
  }

  // Coins at each wave.
  Plot money{{1340.0f, 170.0f, 520.0f, 300.0f}, Axis::Of(0.0, topWave, 6), Axis::Of(0.0, topCoins, 4)};
  DrawFrame(painter, labels, money, "Coins per wave", "wave", "per fight: earned (bright), spent (pale)");
  for (size_t i = 0; i < series.size(); ++i) {
    std::vector<Vector2> earned, spent;
    for (const SimWaveCoins& c : coins[i]) {
      earned.push_back({static_cast<float>(c.wave), static_cast<float>(c.earned)});
      spent.push_back({static_cast<float>(c.wave), static_cast<float>(c.spent)});
    }
    // Spent goes first, so the earned line stays visible where the two overlap.
    Polyline(painter, money, spent, 2.0f, kSpent[i % 2]);
    Polyline(painter, money, earned, 3.0f, kSeries[i % 2]);
  }

  // Win rate of each band.
  double bandWaves = static_cast<double>(std::max(1, band));
  Plot wins{{1340.0f, 650.0f, 520.0f, 300.0f},
            Axis::Of(0.0, std::max<double>(1.0, static_cast<double>(bands)) * bandWaves, 6), Axis{0.0, 1.0, 0.25}};
  DrawFrame(painter, labels, wins, "Win rate per wave band", fmt::format("wave (bands of {})", band),
            "wins / fights", true);
  // The pixel width of one band. With 4 bands of 10 waves the axis ends at 40, so a slot is 130
  // pixels of 520; two documents get 52 each, leaving a tenth of the slot, 13 pixels, free at
  // either side.
  float slot = static_cast<float>(bandWaves / (wins.x.hi - wins.x.lo)) * wins.area.width;
  float barWidth = std::max(1.0f, slot * 0.8f / static_cast<float>(std::max<size_t>(1, series.size())));
  for (size_t i = 0; i < series.size(); ++i)
    for (size_t b = 0; b < bandStats[i].size(); ++b) {
      const SimBand& s = bandStats[i][b];
      int fights = s.wins + s.defeats + s.stalls;
      // SimBands also returns bands in which nobody fought. They stay blank, and the division
      // below never sees zero. Stalls count as fights, so they lower the rate.
      if (fights == 0) continue;
      double rate = static_cast<double>(s.wins) / fights;
      Vector2 base = wins.At(static_cast<double>(b) * bandWaves, 0.0);
      Vector2 top = wins.At(static_cast<double>(b) * bandWaves, rate);
      float x = base.x + slot * 0.1f + barWidth * static_cast<float>(i);
      // One pixel is taken off the width to part neighbouring bars, but a bar is never narrower
      // than one pixel. A rate of 0 gives a height of 0.
      painter.FillRect({x, top.y, std::max(1.0f, barWidth - 1.0f), base.y - top.y}, kSeries[i % 2]);
    }

  // Everything must have been painted by now, since the texture is applied once and then shown.
  // Texture and output are both 1920 by 1080, so point filtering keeps the painted pixels sharp.
  std::shared_ptr<engine::Texture> texture = painter.texture();
  texture->SetFilterMode(engine::FilterMode::Point);
  texture->Apply();
  picture->SetSprite(engine::Sprite::Create(texture));
  bool ok = engine::GameWindow::RenderOffscreen(2, png, kWidth, kHeight);
  // Runs whether or not the write succeeded; none of the scene pointers above may be used after
  // it.
  engine::Application::Reset();
  if (!ok) error = "could not write " + png;
  return ok;
}
