#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/resources.h"
#include "game/ui_toolkit/ue_list_container_base.h"

namespace engine {
class ScrollRect;
}  // namespace engine

// A vertical list of groups, each a header followed by its cells, recycled like
// UEListContainer. Every group is stored as a whole number of rows: a group of 5 cells with 2
// per row takes 6 slots, and the owner is asked to fill the spare slot too (and hides it).
// Sizes and templates are set by the list's template; the data comes with InitListData.
class UEListContainerWithHeader : public UEListContainerBase {
 public:
  // Fill cell `comp` with entry `index` of group `group`.
  using OnUpdateItem = std::function<void(int group, int index, UEListComponent* comp)>;
  // Fill header `comp` of group `group`.
  using OnUpdateGroup = std::function<void(int group, UEListComponent* comp)>;

  // groups: the number of cells of each group.
  void InitListData(const std::vector<int>& groups, OnUpdateItem onUpdateItemDelegate,
                    OnUpdateGroup onUpdateGroupDelegate);
  // Asks the owner to fill every bound cell again.
  void RefreshAll();
  void InitData(bool keepPostion);
  void UpdateItemPosition() override;

  // The group of overall slot `itemIndex` (0 when it lies past every group).
  int GetGroupIndex(int itemIndex) const;
  // Slot `dataIndex` counted from the start of group `groupIndex`.
  int GetGroupItemIndex(int groupIndex, int dataIndex) const;

  // The number of slots of all groups, each raised to whole rows.
  int Count() const;
  const std::vector<int>& GroupCounts() const { return groupCounts; }
  const std::vector<float>& GroupsPosList() const { return groupsPosList; }
  const std::vector<engine::Ref<UEListComponent>>& Groups() const { return groups; }

  engine::ScrollRect* ParentScrollRect() const { return scrollView(); }
  float GroupWidth() const { return groupWidth; }
  float GroupHeight() const { return groupHeight; }

  // Layout, set by the list's template.
  float cellwidth = 0.0f;
  float cellheight = 0.0f;
  float groupWidth = 0.0f;
  float groupHeight = 0.0f;
  float bottomMargin = 0.0f;
  int countPerLine = 1;
  engine::Template itemTemplate;
  engine::Template headerTemplate;

 private:
  std::vector<int> groupCounts;
  std::vector<float> groupsPosList;
  std::vector<engine::Ref<UEListComponent>> groups;
  OnUpdateItem onUpdateItem;
  OnUpdateGroup onUpdateGroup;
};
