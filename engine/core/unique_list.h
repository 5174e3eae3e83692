#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Takes x out of a list that holds it at most once (a parent's children, a scene's roots),
// keeping the order of the rest. The search runs from both ends at once: what is taken out is
// mostly what was added last or what has waited longest, and either is found at once. Answers
// whether x was there.
template <class T>
bool EraseUnique(std::vector<T>& list, const T& x) {
  size_t lo = 0;
  size_t hi = list.size();
  while (lo < hi) {
    if (list[lo] == x) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(lo));
      return true;
    }
    --hi;
    if (list[hi] == x) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(hi));
      return true;
    }
    ++lo;
  }
  return false;
}

}  // namespace engine
