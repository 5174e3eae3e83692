#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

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
        const int i = entries_[a];
        for (int b = a + 1; b < end; ++b) {
          const int j = entries_[b];
          // A pair that shares several cells is reported by the first cell of the common area.
          if (cx != std::max(cellMin_[i].x, cellMin_[j].x) ||
              cy != std::max(cellMin_[i].y, cellMin_[j].y))
            continue;
          if ((*boxes_)[i].Overlaps((*boxes_)[j])) f(i, j);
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
  std::vector<int> cellStart_;  // cellCount + 1 offsets into entries_
  std::vector<int> entries_;    // box indices, ascending within each cell
  std::vector<Cell> cellMin_;   // per box: its first cell
  std::vector<Cell> cellMax_;   // per box: its last cell
  std::vector<int> placed_;     // boxes kept in cells
  std::vector<int> oversized_;  // boxes tested against everything
};

}  // namespace engine
