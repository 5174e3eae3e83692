#include "engine/physics2d/broad_phase_grid.h"

#include <cmath>
#include <limits>

namespace engine {

namespace {
// Sorts `order` by keys[order[k]] (then by the value itself), insertion sorting from the order
// it has: about linear when it is nearly sorted already, a full sort when it turns out far from.
void SortByKeys(std::vector<int>& order, const std::vector<float>& keys) {
  auto before = [&keys](int a, int b) { return keys[a] < keys[b] || (keys[a] == keys[b] && a < b); };
  const size_t m = order.size();
  size_t moves = 0;
  for (size_t k = 1; k < m && moves <= 8 * m; ++k) {
    const int v = order[k];
    size_t j = k;
    for (; j > 0 && before(v, order[j - 1]); --j) order[j] = order[j - 1];
    order[j] = v;
    moves += k - j;
  }
  if (moves > 8 * m) std::sort(order.begin(), order.end(), before);
}

// The columns of the boxes boxOf(order[k]) in that order, and the reach of each (the largest
// max.x up to it).
template <class BoxOf>
void FillSorted(const std::vector<int>& order, BoxOf&& boxOf, BoxColumns& sorted, std::vector<float>& reach) {
  const size_t m = order.size();
  sorted.Resize(m);
  reach.resize(m);
  float most = -std::numeric_limits<float>::infinity();
  for (size_t k = 0; k < m; ++k) {
    const Bounds2D& b = boxOf(order[k]);
    sorted.Set(k, b);
    most = std::max(most, b.max.x);
    reach[k] = most;
  }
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
    slots_.clear();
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

  // A counting sort of (cell, box) entries.
  const size_t placed = placed_.size();
  cellMin_.resize(placed);
  cellMax_.resize(placed);
  cellStart_.assign(static_cast<size_t>(cellCount()) + 1, 0);
  for (size_t k = 0; k < placed; ++k) {
    const Bounds2D& b = boxes[placed_[k]];
    const Cell lo = CellOf(b.min), hi = CellOf(b.max);
    cellMin_[k] = lo;
    cellMax_[k] = hi;
    for (int y = lo.y; y <= hi.y; ++y)
      for (int x = lo.x; x <= hi.x; ++x) ++cellStart_[y * nx_ + x + 1];
  }
  for (int k = 0; k < cellCount(); ++k) cellStart_[k + 1] += cellStart_[k];
  slots_.resize(static_cast<size_t>(cellStart_.back()));
  fill_.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t k = 0; k < placed; ++k) {  // ascending, so every cell lists its boxes in index order
    const int i = placed_[k];
    const Cell lo = cellMin_[k], hi = cellMax_[k];
    const Slot slot{boxes[i], i, lo.x, lo.y};
    for (int y = lo.y; y <= hi.y; ++y)
      for (int x = lo.x; x <= hi.x; ++x) slots_[fill_[y * nx_ + x]++] = slot;
  }
}

void BroadPhaseGrid::Query(const Bounds2D& box, std::vector<int>& out) const {
  out.clear();
  if (!boxes_ || !Usable(box)) return;
  if (cellCount() > 0) {
    const Cell lo = CellOf(box.min);
    const Cell hi = CellOf(box.max);
    for (int y = lo.y; y <= hi.y; ++y) {
      for (int x = lo.x; x <= hi.x; ++x) {
        const int cell = y * nx_ + x;
        const Slot* end = slots_.data() + cellStart_[cell + 1];
        for (const Slot* s = slots_.data() + cellStart_[cell]; s != end; ++s) {
          // Report each box from one cell only: the first one it shares with the query.
          if (x != std::max(s->minX, lo.x) || y != std::max(s->minY, lo.y)) continue;
          if (s->box.Overlaps(box)) out.push_back(s->index);
        }
      }
    }
  }
  const std::vector<Bounds2D>& boxes = *boxes_;
  for (int i : oversized_)
    if (boxes[i].Overlaps(box)) out.push_back(i);
  // Mostly few, and partly in order already (each cell's run is ascending).
  if (out.size() > 32) {
    std::sort(out.begin(), out.end());
    return;
  }
  for (size_t k = 1; k < out.size(); ++k) {
    const int v = out[k];
    size_t j = k;
    for (; j > 0 && out[j - 1] > v; --j) out[j] = out[j - 1];
    out[j] = v;
  }
}

void SortedColumns::Build(const std::vector<Bounds2D>& boxes, const std::vector<int>& ids) {
  const size_t m = ids.size();
  if (order_.size() != m) {
    order_.resize(m);
    for (size_t k = 0; k < m; ++k) order_[k] = static_cast<int>(k);
  }
  keys_.resize(m);
  for (size_t k = 0; k < m; ++k) keys_[k] = boxes[ids[k]].min.x;
  SortByKeys(order_, keys_);
  FillSorted(order_, [&](int k) -> const Bounds2D& { return boxes[ids[k]]; }, sorted_, reach_);
}

void SweepList::Build(const std::vector<Bounds2D>& boxes) {
  boxes_ = &boxes;
  const size_t n = boxes.size();
  // kind_[i]: 0 left out (unusable), 1 usable and not placed yet, 2 placed.
  kind_.resize(n);
  float widthSum = 0.0f;
  size_t usable = 0;
  for (size_t i = 0; i < n; ++i) {
    const Bounds2D& b = boxes[i];
    const bool ok = BroadPhaseGrid::Usable(b);
    kind_[i] = ok ? 1 : 0;
    if (ok) {
      widthSum += b.max.x - b.min.x;
      ++usable;
    }
  }
  // Boxes more than four times as wide as the average would stretch every query's reach; they
  // are kept aside. Which boxes go aside changes the work only, never an answer (an infinite
  // width makes the bar infinite, and then none does).
  const float wideFrom = usable ? 4.0f * widthSum / static_cast<float>(usable) : 0.0f;
  wideIndex_.clear();
  wide_.Clear();
  keys_.resize(n);
  auto place = [&](int i) {
    kind_[i] = 2;
    const Bounds2D& b = boxes[i];
    keys_[i] = b.min.x;
    if (b.max.x - b.min.x <= wideFrom) return true;
    wideIndex_.push_back(i);
    wide_.Add(b);
    return false;
  };
  // The last order, where it still names usable boxes (each once), then the boxes it lacks:
  // boxes that moved a little are almost in order, and insertion sorting them is about linear.
  size_t kept = 0;
  for (int i : order_)
    if (static_cast<size_t>(i) < n && kind_[i] == 1 && place(i)) order_[kept++] = i;
  order_.resize(kept);
  for (size_t i = 0; i < n; ++i)
    if (kind_[i] == 1 && place(static_cast<int>(i))) order_.push_back(static_cast<int>(i));
  SortByKeys(order_, keys_);
  FillSorted(order_, [&](int i) -> const Bounds2D& { return boxes[i]; }, sorted_, reach_);
}

void SweepList::Query(const Bounds2D& box, std::vector<int>& out) const {
  out.clear();
  if (!boxes_ || !BroadPhaseGrid::Usable(box)) return;
  sorted_.ForEachOverlapAlongX(reach_, box, [&](size_t k) { out.push_back(order_[k]); });
  wide_.ForEachOverlap(box, [&](size_t k) { out.push_back(wideIndex_[k]); });
  if (out.size() > 32) {
    std::sort(out.begin(), out.end());
    return;
  }
  for (size_t k = 1; k < out.size(); ++k) {
    const int v = out[k];
    size_t j = k;
    for (; j > 0 && out[j - 1] > v; --j) out[j] = out[j - 1];
    out[j] = v;
  }
}

}  // namespace engine
