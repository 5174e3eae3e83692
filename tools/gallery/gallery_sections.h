#pragma once

#include <functional>
#include <vector>

namespace engine {
class RectTransform;
}  // namespace engine

// The gallery's sections. Each builds its pieces into a section body while the scene is under
// construction and adds to `starters` what must run once everything has woken (lists filled,
// pagers counted).
namespace gallery {

using Starters = std::vector<std::function<void()>>;

void BuildButtons(engine::RectTransform* body, Starters& starters);
void BuildTabsAndSwitch(engine::RectTransform* body, Starters& starters);
void BuildPager(engine::RectTransform* body, Starters& starters);
void BuildRecycledList(engine::RectTransform* body, Starters& starters);
void BuildGroupedList(engine::RectTransform* body, Starters& starters);
void BuildTweens(engine::RectTransform* body, Starters& starters);
void BuildLanguages(engine::RectTransform* body, Starters& starters);

}  // namespace gallery
