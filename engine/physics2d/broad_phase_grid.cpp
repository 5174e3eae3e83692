#include "engine/physics2d/broad_phase_grid.h"

#include <cmath>

namespace engine {
namespace {
bool Usable(const Bounds2D& b) {
  return !b.IsEmpty() && std::isfinite(b.min.x) && std::isfinite(b.min.y) &&
         std::isfinite(b.max.x) && std::isfinite(b.max.y);
}
}  // namespace

inline BroadPhaseGrid::Cell BroadPhaseGrid::CellOf(Vector2 p) const {
  // In double and clamped before the conversion: far-away points must not overflow an int.
  auto axis = [this](float v, float o, int n) {
    // A product with the reciprocal: any monotonic mapping works, as long as boxes and
    // queries share it. Past the checks c lies in (0, n - 1), where truncating is rounding
    // down.
    double c = (static_cast<double>(v) - o) * inverseCell_;
    if (!(c > 0.0)) return 0;
    if (c >= n - 1) return n - 1;
    return static_cast<int>(c);
  };
  return {axis(p.x, origin_.x, nx_), axis(p.y, origin_.y, ny_)};
}

void BroadPhaseGrid::Build(const std::vector<Bounds2D>& boxes, float cellSize) {
  boxes_ = &boxes;
  const int n = static_cast<int>(boxes.size());
  cellMin_.assign(n, Cell{});
  cellMax_.assign(n, Cell{-1, -1});
  placed_.clear();
  oversized_.clear();
  cell_ = std::isfinite(cellSize) && cellSize > 1e-4f ? cellSize : 1.0f;

  Bounds2D extent;
  for (int i = 0; i < n; ++i) {
    const Bounds2D& b = boxes[i];
    if (!Usable(b)) continue;
    const Vector2 s = b.size();
    if (s.x > cell_ * kMaxCellsPerBox || s.y > cell_ * kMaxCellsPerBox) {
      oversized_.push_back(i);
      continue;
    }
    placed_.push_back(i);
    if (extent.IsEmpty()) {
      extent = b;
    } else {
      extent.min = {std::min(extent.min.x, b.min.x), std::min(extent.min.y, b.min.y)};
      extent.max = {std::max(extent.max.x, b.max.x), std::max(extent.max.y, b.max.y)};
    }
  }
  if (placed_.empty()) {
    nx_ = ny_ = 0;
    cellStart_.assign(1, 0);
    entries_.clear();
    return;
  }

  origin_ = extent.min;
  const double w = static_cast<double>(extent.max.x) - extent.min.x;
  const double h = static_cast<double>(extent.max.y) - extent.min.y;
  double c = cell_;
  for (;;) {
    const double cx = std::floor(w / c) + 1.0;
    const double cy = std::floor(h / c) + 1.0;
    if (cx * cy <= kMaxCells) {
      nx_ = static_cast<int>(cx);
      ny_ = static_cast<int>(cy);
      break;
    }
    c *= std::sqrt(cx * cy / kMaxCells) * 1.01;
  }
  cell_ = static_cast<float>(c);
  inverseCell_ = 1.0 / static_cast<double>(cell_);

  cellStart_.assign(static_cast<size_t>(cellCount()) + 1, 0);
  for (int i : placed_) {
    cellMin_[i] = CellOf(boxes[i].min);
    cellMax_[i] = CellOf(boxes[i].max);
    for (int y = cellMin_[i].y; y <= cellMax_[i].y; ++y)
      for (int x = cellMin_[i].x; x <= cellMax_[i].x; ++x) ++cellStart_[y * nx_ + x + 1];
  }
  for (int k = 0; k < cellCount(); ++k) cellStart_[k + 1] += cellStart_[k];
  entries_.resize(cellStart_.back());
  std::vector<int> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (int i : placed_)  // ascending, so every cell lists its boxes in index order
    for (int y = cellMin_[i].y; y <= cellMax_[i].y; ++y)
      for (int x = cellMin_[i].x; x <= cellMax_[i].x; ++x) entries_[fill[y * nx_ + x]++] = i;
}

void BroadPhaseGrid::Query(const Bounds2D& box, std::vector<int>& out) const {
  out.clear();
  if (!boxes_ || !Usable(box)) return;
  const std::vector<Bounds2D>& boxes = *boxes_;
  if (cellCount() > 0) {
    const Cell lo = CellOf(box.min);
    const Cell hi = CellOf(box.max);
    for (int y = lo.y; y <= hi.y; ++y) {
      for (int x = lo.x; x <= hi.x; ++x) {
        const int cell = y * nx_ + x;
        for (int e = cellStart_[cell]; e < cellStart_[cell + 1]; ++e) {
          const int i = entries_[e];
          // Report each box from one cell only: the first one it shares with the query.
          if (x != std::max(cellMin_[i].x, lo.x) || y != std::max(cellMin_[i].y, lo.y)) continue;
          if (boxes[i].Overlaps(box)) out.push_back(i);
        }
      }
    }
  }
  for (int i : oversized_)
    if (boxes[i].Overlaps(box)) out.push_back(i);
  std::sort(out.begin(), out.end());
}

}  // namespace engine
