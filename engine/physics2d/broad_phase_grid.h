#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "engine/physics2d/shape2d.h"

namespace engine {

// A uniform grid over a set of boxes, rebuilt from scratch whenever the boxes move (building is
// linear: a counting sort of box-cell entries). Boxes that would cover too many cells, and the
// whole grid when the boxes are spread too far, fall back gracefully: oversized boxes are kept
// aside and tested against everything, and the cell size grows to keep the cell count bounded.
// Empty (invalid) boxes are left out.
class BroadPhaseGrid {
 public:
  // Cells per side of the largest box kept in the grid; larger ones go to the oversized list.
  static constexpr int kMaxCellsPerBox = 16;
  static constexpr int kMaxCells = 1 << 16;

  void Build(const std::vector<Bounds2D>& boxes, float cellSize);

  // Whether a box takes part at all: not empty, and finite. With min <= max on both axes (no
  // NaN then), min above -inf and max below +inf leave every bound finite.
  static bool Usable(const Bounds2D& b) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    return b.min.x <= b.max.x && b.min.y <= b.max.y && b.min.x > -kInf && b.max.x < kInf && b.min.y > -kInf &&
           b.max.y < kInf;
  }

  // Every pair of boxes whose bounds overlap, once, as (i, j) with i < j. The order follows
  // the grid, not the indices: callers that need an order sort.
  template <class F>
  void ForEachPair(F&& f) const {
    for (int cell = 0; cell < cellCount(); ++cell) {
      const int begin = cellStart_[cell];
      const int end = cellStart_[cell + 1];
      const int cx = cell % nx_;
      const int cy = cell / nx_;
      for (int a = begin; a < end; ++a) {
        const Slot& sa = slots_[a];
        for (int b = a + 1; b < end; ++b) {
          const Slot& sb = slots_[b];
          // A pair that shares several cells is reported by the first cell of the common area.
          if (cx != std::max(sa.minX, sb.minX) || cy != std::max(sa.minY, sb.minY)) continue;
          if (sa.box.Overlaps(sb.box)) f(sa.index, sb.index);
        }
      }
    }
    for (size_t a = 0; a < oversized_.size(); ++a) {
      const int i = oversized_[a];
      for (int j : placed_)
        if ((*boxes_)[i].Overlaps((*boxes_)[j])) f(std::min(i, j), std::max(i, j));
      for (size_t b = a + 1; b < oversized_.size(); ++b) {
        const int j = oversized_[b];
        if ((*boxes_)[i].Overlaps((*boxes_)[j])) f(std::min(i, j), std::max(i, j));
      }
    }
  }

  // Indices of the boxes whose bounds overlap `box`, ascending, each once.
  void Query(const Bounds2D& box, std::vector<int>& out) const;

  int cellCount() const { return nx_ * ny_; }
  float cellSize() const { return cell_; }

 private:
  struct Cell {
    int x = 0;
    int y = 0;
  };
  Cell CellOf(Vector2 p) const;

  const std::vector<Bounds2D>* boxes_ = nullptr;
  float cell_ = 1.0f;
  double inverseCell_ = 1.0;
  Vector2 origin_;
  int nx_ = 0;
  int ny_ = 0;
  // A box in one of its cells, with what the walks ask of it at hand.
  struct Slot {
    Bounds2D box;
    int index = 0;
    int minX = 0, minY = 0;  // the box's first cell
  };

  std::vector<int> cellStart_;  // cellCount + 1 offsets into slots_
  std::vector<Slot> slots_;     // by cell; box indices ascending within each cell
  std::vector<int> fill_;       // per cell: the next free slot, while building
  std::vector<Cell> cellMin_;   // per placed box (in placed_ order): its first cell
  std::vector<Cell> cellMax_;   // per placed box: its last cell
  std::vector<int> placed_;     // boxes kept in cells, ascending
  std::vector<int> oversized_;  // boxes tested against everything
};

// Boxes kept coordinate by coordinate, tested against one box several at a time (four with
// SSE2): for a few boxes against many, where building a grid costs more than it saves. Each
// column runs three floats past the last box, so that a test of four may start at any box.
class BoxColumns {
 public:
  void Clear() { Resize(0); }
  void Add(const Bounds2D& b) {
    Resize(n_ + 1);
    Set(n_ - 1, b);
  }
  size_t size() const { return n_; }
  void Resize(size_t n) {
    n_ = n;
    minX_.resize(n + kPad);
    minY_.resize(n + kPad);
    maxX_.resize(n + kPad);
    maxY_.resize(n + kPad);
  }
  void Set(size_t k, const Bounds2D& b) {
    minX_[k] = b.min.x;
    minY_[k] = b.min.y;
    maxX_[k] = b.max.x;
    maxY_[k] = b.max.y;
  }
  float minX(size_t k) const { return minX_[k]; }
  float maxX(size_t k) const { return maxX_[k]; }

  // The same for boxes kept in order of min.x, with reach[k] the largest max.x of boxes 0..k:
  // a box can overlap only if some box up to it reaches b's start (found by a binary search)
  // and it starts at or before b's end (the walk stops at the first four where one does not).
  template <class F>
  void ForEachOverlapAlongX(const std::vector<float>& reach, const Bounds2D& b, F&& f) const {
    size_t k = static_cast<size_t>(std::lower_bound(reach.begin(), reach.end(), b.min.x) - reach.begin());
#if defined(__SSE2__)
    const __m128 bMinX = _mm_set1_ps(b.min.x), bMinY = _mm_set1_ps(b.min.y);
    const __m128 bMaxX = _mm_set1_ps(b.max.x), bMaxY = _mm_set1_ps(b.max.y);
    for (; k < n_; k += 4) {
      const int lanes = n_ - k < 4 ? (1 << (n_ - k)) - 1 : 0xf;
      const __m128 starts = _mm_cmple_ps(_mm_loadu_ps(&minX_[k]), bMaxX);
      __m128 hit = _mm_and_ps(starts, _mm_cmple_ps(bMinX, _mm_loadu_ps(&maxX_[k])));
      hit = _mm_and_ps(hit, _mm_cmple_ps(_mm_loadu_ps(&minY_[k]), bMaxY));
      hit = _mm_and_ps(hit, _mm_cmple_ps(bMinY, _mm_loadu_ps(&maxY_[k])));
      for (int mask = _mm_movemask_ps(hit) & lanes; mask; mask &= mask - 1)
        f(k + static_cast<size_t>(__builtin_ctz(mask)));
      if ((_mm_movemask_ps(starts) & lanes) != lanes) return;  // the rest start later still
    }
#else
    for (; k < n_ && minX_[k] <= b.max.x; ++k)
      if (b.min.x <= maxX_[k] && minY_[k] <= b.max.y && b.min.y <= maxY_[k]) f(k);
#endif
  }

  // f(k) for every kept box k that overlaps `b` (edges included, as Bounds2D::Overlaps), in
  // ascending order.
  template <class F>
  void ForEachOverlap(const Bounds2D& b, F&& f) const {
    ForEachOverlap(b, 0, size(), f);
  }
  // The same among the boxes k in [begin, end).
  template <class F>
  void ForEachOverlap(const Bounds2D& b, size_t begin, size_t end, F&& f) const {
    size_t k = begin;
#if defined(__SSE2__)
    const __m128 bMinX = _mm_set1_ps(b.min.x), bMinY = _mm_set1_ps(b.min.y);
    const __m128 bMaxX = _mm_set1_ps(b.max.x), bMaxY = _mm_set1_ps(b.max.y);
    for (; k < end; k += 4) {
      __m128 hit = _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(&minX_[k]), bMaxX), _mm_cmple_ps(bMinX, _mm_loadu_ps(&maxX_[k])));
      hit = _mm_and_ps(hit, _mm_cmple_ps(_mm_loadu_ps(&minY_[k]), bMaxY));
      hit = _mm_and_ps(hit, _mm_cmple_ps(bMinY, _mm_loadu_ps(&maxY_[k])));
      int mask = _mm_movemask_ps(hit);
      if (end - k < 4) mask &= (1 << (end - k)) - 1;  // the lanes past the end
      for (; mask; mask &= mask - 1) f(k + static_cast<size_t>(__builtin_ctz(mask)));
    }
#else
    for (; k < end; ++k)
      if (minX_[k] <= b.max.x && b.min.x <= maxX_[k] && minY_[k] <= b.max.y && b.min.y <= maxY_[k]) f(k);
#endif
  }

 private:
  static constexpr size_t kPad = 3;
  size_t n_ = 0;
  std::vector<float> minX_, minY_, maxX_, maxY_;
};

// The boxes of a list of indices in order along x, for a few boxes searched against many: the
// candidates of a box are found by two binary searches, then tested four at a time. Built again
// from a list as long as the last one, it insertion sorts the last order (about linear when the
// boxes moved a little; any order of the positions sorts to a right one). The boxes must be
// usable.
class SortedColumns {
 public:
  // The boxes boxes[ids[k]] afresh.
  void Build(const std::vector<Bounds2D>& boxes, const std::vector<int>& ids);

  // f(k) for every k whose box overlaps `b` (edges included), in no set order.
  template <class F>
  void ForEachOverlap(const Bounds2D& b, F&& f) const {
    sorted_.ForEachOverlapAlongX(reach_, b, [&](size_t s) { f(static_cast<size_t>(order_[s])); });
  }

 private:
  std::vector<int> order_;   // indices into ids, by min.x (then index)
  std::vector<float> keys_;  // per index into ids while building: its box's min.x
  BoxColumns sorted_;        // the boxes in that order
  std::vector<float> reach_; // reach_[s]: the largest max.x of sorted boxes 0..s
};

// Boxes sorted along x, as a cheaper alternative to a grid when boxes are about the same size:
// the candidates of a query are the boxes whose x range can reach its own, found by two binary
// searches (the few much wider boxes are kept aside and always tested), then tested four at a
// time. A list built again from boxes that moved a little is re-sorted in about linear time.
class SweepList {
 public:
  // `boxes` stays the caller's; unusable ones are left out.
  void Build(const std::vector<Bounds2D>& boxes);

  // Indices of the boxes whose bounds overlap `box`, ascending, each once.
  void Query(const Bounds2D& box, std::vector<int>& out) const;

  // Every pair of boxes whose bounds overlap, once, as (i, j) with i < j, in no set order.
  template <class F>
  void ForEachPair(F&& f) const {
    const size_t n = sorted_.size();
    for (size_t a = 0; a < n; ++a) {
      const Bounds2D& box = (*boxes_)[order_[a]];
      size_t end = a + 1;
      while (end < n && sorted_.minX(end) <= box.max.x) ++end;
      sorted_.ForEachOverlap(box, a + 1, end, [&](size_t b) { Report(f, order_[a], order_[b]); });
    }
    for (size_t a = 0; a < wideIndex_.size(); ++a) {
      const Bounds2D& box = (*boxes_)[wideIndex_[a]];
      sorted_.ForEachOverlap(box, [&](size_t b) { Report(f, wideIndex_[a], order_[b]); });
      wide_.ForEachOverlap(box, a + 1, wide_.size(), [&](size_t b) { Report(f, wideIndex_[a], wideIndex_[b]); });
    }
  }

 private:
  template <class F>
  static void Report(F& f, int i, int j) {
    f(std::min(i, j), std::max(i, j));
  }

  const std::vector<Bounds2D>* boxes_ = nullptr;
  std::vector<int> order_;   // usable, not wide boxes by min.x (then index)
  BoxColumns sorted_;        // their bounds in that order
  std::vector<float> reach_; // reach_[k]: the largest max.x of sorted boxes 0..k
  std::vector<int> wideIndex_;
  BoxColumns wide_;
  std::vector<uint8_t> kind_;  // per box while building
  std::vector<float> keys_;    // per box while building: min.x of those sorted
};

}  // namespace engine
