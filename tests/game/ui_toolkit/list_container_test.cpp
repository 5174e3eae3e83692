#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "game/ui_toolkit/ue_list_container.h"
#include "game/ui_toolkit/ue_list_container_with_header.h"
#include "game/ui_toolkit/ue_sample_list_item.h"
#include "tests/game/ui_toolkit/ui_test_support.h"

namespace {

using engine::Vector2;

engine::Template CellTemplate(Vector2 size) {
  return {"Cell", [size] {
            auto* go = engine::GameObject::Create("Cell");
            go->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
            return go;
          }};
}

class ListTest : public UiTest {
 protected:
  // A scroll view of `viewSize` whose content carries the list component L.
  template <class L>
  L* MakeList(Vector2 viewSize, bool vertical = true) {
    engine::RectTransform* view = MakePanel("ScrollView", viewSize);
    scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
    scroll->SetVertical(vertical);
    scroll->SetHorizontal(!vertical);
    scroll->SetInertia(false);
    content = MakeRect("Content", viewSize, {}, view);
    scroll->SetContent(content);
    return content->gameObject()->AddComponent<L>();
  }
  // Bound items by their slot: slot → data index, for the active ones.
  template <class L>
  static std::map<int, int> Shown(const L* list) {
    std::map<int, int> out;
    const auto& items = list->Items();
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i] && items[i]->gameObject()->activeSelf())
        out[static_cast<int>(i)] = items[i]->Index();
    return out;
  }
  void ScrollTo(Vector2 anchored) {
    // A scroll view takes its first look at the content as a baseline without reporting it, so
    // a list built before any frame has run is looked at once before it is moved.
    Frames(1);
    content->SetAnchoredPosition(anchored);
    Frames(1);  // the scroll view reports the move; the list follows
  }
  static Vector2 PositionOf(const UEListComponent* item) {
    return const_cast<UEListComponent*>(item)->RectTransform()->anchoredPosition();
  }

  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = nullptr;
  std::vector<std::pair<int, int>> updates;  // (index, slot) per callback
};

TEST_F(ListTest, GridPoolBindsTheRowsInView) {
  auto* list = MakeList<UEListContainer>({300, 450});
  list->InitListData(CellTemplate({100, 100}), 100, 3, 20.0f, scroll,
                     [&](int index, UEListComponent*) {
                       updates.push_back({index, 0});
                     });
  EXPECT_FLOAT_EQ(list->CellWidth(), 100.0f);
  EXPECT_FLOAT_EQ(list->CelllHeight(), 100.0f);
  EXPECT_FLOAT_EQ(content->rect().height, 34 * 100.0f + 20.0f);  // 34 rows and the margin
  EXPECT_EQ(list->ItemCount(), 18);                              // 3 × (ceil(4.5) + 1)
  EXPECT_FLOAT_EQ(list->ScrollLimitCount(), 15.0f);
  EXPECT_TRUE(scroll->vertical());
  EXPECT_EQ(updates.size(), 18u);
  std::map<int, int> shown = Shown(list);
  ASSERT_EQ(shown.size(), 18u);
  for (int slot = 0; slot < 18; ++slot) EXPECT_EQ(shown[slot], slot);
  // Cells run left to right, rows downwards from the content's top-left corner.
  EXPECT_EQ(PositionOf(list->Items()[4].get()), (Vector2{100.0f, -100.0f}));

  ScrollTo({0, 250});  // two and a half rows down: the first row in view is row 2
  shown = Shown(list);
  EXPECT_EQ(shown[0], 6);
  EXPECT_EQ(shown[17], 23);
  EXPECT_EQ(PositionOf(list->Items()[0].get()), (Vector2{0.0f, -200.0f}));
  EXPECT_EQ(PositionOf(list->Items()[5].get()), (Vector2{200.0f, -300.0f}));

  // Near the end the slots past the data hide.
  ScrollTo({0, 34 * 100.0f + 20.0f - 450.0f});
  shown = Shown(list);
  EXPECT_EQ(shown.begin()->second, 87);  // first row 29
  EXPECT_EQ(shown.rbegin()->second, 99);
  EXPECT_EQ(shown.size(), 13u);
}

TEST_F(ListTest, OnlySlotsWhoseEntryChangedAreFilled) {
  auto* list = MakeList<UEListContainer>({300, 450});
  list->InitListData(CellTemplate({100, 100}), 100, 3, 0.0f, scroll,
                     [&](int index, UEListComponent*) {
                       updates.push_back({index, 0});
                     });
  updates.clear();
  ScrollTo({0, 99});  // less than a row: nothing changes
  EXPECT_TRUE(updates.empty());
  ScrollTo({0, 100});  // exactly one row: every slot moves on by one row
  EXPECT_EQ(updates.size(), 18u);
  EXPECT_EQ(updates.front().first, 3);
  updates.clear();
  list->RefreshAll();  // every bound item again
  EXPECT_EQ(updates.size(), 18u);
}

TEST_F(ListTest, ShortListFillsTheViewAndDoesNotScroll) {
  auto* list = MakeList<UEListContainer>({300, 450});
  list->InitListData(CellTemplate({100, 100}), 5, 3, 30.0f, scroll,
                     [&](int index, UEListComponent*) {
                       updates.push_back({index, 0});
                     });
  EXPECT_FLOAT_EQ(content->rect().height, 450.0f + 30.0f);
  EXPECT_FALSE(scroll->vertical());
  EXPECT_EQ(Shown(list).size(), 5u);
  // A rebuild with more entries keeps the list vertical and lets it scroll again.
  list->RefreshAll(40);
  EXPECT_TRUE(scroll->vertical());
  EXPECT_EQ(Shown(list).size(), 18u);
  EXPECT_FLOAT_EQ(content->rect().height, 14 * 100.0f + 30.0f);
}

TEST_F(ListTest, RebuildKeepsTheScrollPositionUnlessInitialised) {
  auto* list = MakeList<UEListContainer>({300, 450});
  auto fill = [&](int index, UEListComponent*) { updates.push_back({index, 0}); };
  list->InitListData(CellTemplate({100, 100}), 100, 3, 0.0f, scroll, fill);
  ScrollTo({0, 500});
  list->RefreshAll(90);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 500.0f);
  EXPECT_EQ(Shown(list).at(0), 15);
  EXPECT_EQ(list->Count(), 90);
  Frames(1);  // the old pool is gone at the end of the frame
  EXPECT_EQ(content->childCount(), 18);
  list->InitListData(CellTemplate({100, 100}), 100, 3, 0.0f, scroll, fill);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
}

TEST_F(ListTest, FitModeTakesAsManyCellsPerRowAsTheViewIsWide) {
  auto* list = MakeList<UEListContainer>({350, 450});
  list->InitListData(CellTemplate({100, 100}), 10, 0, 0.0f, scroll, [](int, UEListComponent*) {});
  EXPECT_EQ(list->CountPerLine(), 3);
  EXPECT_FLOAT_EQ(content->rect().width, 300.0f);
  EXPECT_EQ(Shown(list).at(3), 3);
  EXPECT_EQ(PositionOf(list->Items()[3].get()), (Vector2{0.0f, -100.0f}));
}

TEST_F(ListTest, HorizontalListRunsAcross) {
  auto* list = MakeList<UEListContainer>({450, 200}, /*vertical=*/false);
  list->InitListData(CellTemplate({100, 100}), 20, 2, 0.0f, scroll, [](int, UEListComponent*) {});
  EXPECT_FLOAT_EQ(content->rect().width, 10 * 100.0f);
  EXPECT_EQ(list->ItemCount(), 12);  // 2 × (ceil(4.5) + 1)
  EXPECT_EQ(PositionOf(list->Items()[3].get()), (Vector2{100.0f, -100.0f}));
  ScrollTo({-250, 0});
  EXPECT_EQ(Shown(list).at(0), 4);  // first column 2
  EXPECT_EQ(PositionOf(list->Items()[0].get()), (Vector2{200.0f, 0.0f}));
}

// The direction is the view's when the list is set up, not when it woke: a list added to a view
// that is turned to run across afterwards lists across and leaves vertical scrolling off. A list
// that switched vertical scrolling off itself (it is shorter than its view) stays vertical when
// it is set up again.
TEST_F(ListTest, DirectionIsTheViewsWhenTheListIsSetUp) {
  auto nothing = [](int, UEListComponent*) {};
  auto* across = MakeList<UEListContainer>({450, 200});  // wakes under a vertical view
  scroll->SetVertical(false);
  scroll->SetHorizontal(true);
  across->InitListData(CellTemplate({100, 100}), 20, 2, 0.0f, scroll, nothing);
  EXPECT_FLOAT_EQ(content->rect().width, 10 * 100.0f);
  EXPECT_EQ(across->ItemCount(), 12);  // 2 × (ceil(4.5) + 1)
  EXPECT_FALSE(scroll->vertical());
  across->RefreshAll(30);
  EXPECT_FLOAT_EQ(content->rect().width, 15 * 100.0f);
  EXPECT_FALSE(scroll->vertical());

  auto* down = MakeList<UEListContainer>({300, 450});
  scroll->SetHorizontal(true);  // both ways: a vertical list
  for (int setUp = 0; setUp < 2; ++setUp) {
    down->InitListData(CellTemplate({100, 100}), 3, 3, 0.0f, scroll, nothing);
    EXPECT_EQ(down->ItemCount(), 18) << "set up " << setUp + 1 << " times";  // 3 × (ceil(4.5) + 1)
    EXPECT_FALSE(scroll->vertical()) << "one row does not scroll";
  }
}

TEST_F(ListTest, CenterItemBringsARowToTheMiddle) {
  auto* list = MakeList<UEListContainer>({300, 450});
  list->InitListData(CellTemplate({100, 100}), 300, 3, 0.0f, scroll, [](int, UEListComponent*) {});
  struct Case {
    int row;
    float y;
  };
  // Row 50's middle (5050) at the view's middle (225 down), clamped at both ends.
  for (Case c : {Case{50, 4825.0f}, Case{0, 0.0f}, Case{1, 0.0f}, Case{99, 9550.0f}}) {
    SCOPED_TRACE(c.row);
    list->CenterItem(c.row);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, c.y);
  }
  list->CenterItem(50);
  EXPECT_EQ(Shown(list).at(0), 48 * 3);
}

TEST_F(ListTest, MoveToTopRisesAStepPerFrame) {
  auto* list = MakeList<UEListContainer>({300, 450});
  list->InitListData(CellTemplate({100, 100}), 300, 3, 0.0f, scroll, [](int, UEListComponent*) {});
  scroll->SetVerticalNormalizedPosition(0.5f);
  Frames(1);
  list->MoveToTop();  // the first step at once, then one per frame: ten steps of 0.05
  Frames(8);
  EXPECT_LT(scroll->verticalNormalizedPosition(), 1.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0.0f);
  EXPECT_EQ(Shown(list).at(0), 0);

  // A list that cannot scroll ends the routine at once instead of running on.
  list->RefreshAll(3);
  list->MoveToTop();
  Frames(2);
  EXPECT_EQ(list->RunningCoroutineCount(), 0);
}

TEST_F(ListTest, ClearedOrDestroyedItemsAreSkipped) {
  auto* list = MakeList<UEListContainer>({300, 450});
  list->InitListData(CellTemplate({100, 100}), 100, 3, 0.0f, scroll,
                     [&](int index, UEListComponent*) {
                       updates.push_back({index, 0});
                     });
  engine::Destroy(list->Items()[0]->gameObject());
  Frames(1);
  updates.clear();
  ScrollTo({0, 100});
  EXPECT_EQ(updates.size(), 17u);

  list->ClearList();
  EXPECT_EQ(content->childCount(), 0);
  EXPECT_EQ(content->localPosition(), engine::Vector3::zero());
  updates.clear();
  ScrollTo({0, 300});
  list->RefreshAll();
  EXPECT_TRUE(updates.empty());
}

TEST_F(ListTest, AlphaGoesToTheOpacityGroup) {
  MakeList<UEListContainer>({300, 450})->SetAlpha(0.5f);  // no group: nothing to apply it to
  engine::RectTransform* other = MakeRect("OtherContent", {300, 450}, {}, scroll->transform());
  auto* group = other->gameObject()->AddComponent<engine::CanvasGroup>();
  auto* list = other->gameObject()->AddComponent<UEListContainer>();  // finds it on waking
  list->SetAlpha(0.25f);
  EXPECT_FLOAT_EQ(group->alpha(), 0.25f);
}

TEST_F(ListTest, ATemplateWithoutSizeBuildsNothing) {
  auto* list = MakeList<UEListContainer>({300, 450});
  list->InitListData(CellTemplate({0, 0}), 10, 1, 0.0f, scroll, [](int, UEListComponent*) {});
  EXPECT_TRUE(log().ContainsError("list items need a size"));
  EXPECT_EQ(list->ItemCount(), 0);
  ScrollTo({0, 100});
}

TEST_F(ListTest, SampleItemShowsItsName) {
  engine::Template sample{"Sample", [] {
                            auto* go = engine::GameObject::Create("Sample");
                            go->AddComponent<engine::RectTransform>()->SetSizeDelta({300, 60});
                            go->AddComponent<UESampleListItem>();
                            auto* label = engine::GameObject::Create("Label", go->transform());
                            label->AddComponent<engine::RectTransform>();
                            label->AddComponent<engine::Text>();
                            return go;
                          }};
  auto* list = MakeList<UEListContainer>({300, 450});
  list->InitListData(sample, 1000, 1, 0.0f, scroll, [](int index, UEListComponent* comp) {
    comp->GetComponent<UESampleListItem>()->SetItemName("Row " + std::to_string(index));
  });
  ScrollTo({0, 60 * 500});
  const UEListComponent* first = list->Items()[0].get();
  EXPECT_EQ(first->GetComponent<UESampleListItem>()->ItemName(), "Row 500");
  EXPECT_EQ(first->GetComponentInChildren<engine::Text>()->text(), "Row 500");
  EXPECT_EQ(content->childCount(), 9);  // 1000 rows, 9 objects
}

// --- grouped list

class GroupedListTest : public ListTest {
 protected:
  UEListContainerWithHeader* MakeGrouped(int perLine) {
    auto* list = MakeList<UEListContainerWithHeader>({200, 300});
    list->cellwidth = 100;
    list->cellheight = 100;
    list->groupWidth = 200;
    list->groupHeight = 40;
    list->countPerLine = perLine;
    list->itemTemplate = CellTemplate({1, 1});  // the list sizes its cells itself
    list->headerTemplate = CellTemplate({1, 1});
    return list;
  }
  std::vector<std::pair<int, int>> headers;            // (group, slot-less) per header callback
  std::vector<std::tuple<int, int, int>> cellUpdates;  // (group, index in group, slot index)
};

TEST_F(GroupedListTest, GroupsAreRaisedToWholeRows) {
  auto* list = MakeGrouped(2);
  list->InitListData(
      {5, 3},
      [&](int g, int i, UEListComponent* c) {
        cellUpdates.push_back({g, i, c->Index()});
      },
      [&](int g, UEListComponent*) {
        headers.push_back({g, 0});
      });
  EXPECT_EQ(list->GroupCounts(), (std::vector<int>{6, 4}));
  EXPECT_EQ(list->Count(), 10);
  EXPECT_EQ(list->GetGroupIndex(6), 1);
  EXPECT_EQ(list->GetGroupItemIndex(1, 6), 0);
  EXPECT_EQ(list->GetGroupIndex(5), 0);
  EXPECT_EQ(list->GetGroupIndex(99), 0);  // past every group
  EXPECT_EQ(list->GetGroupItemIndex(0, 4), 4);
  EXPECT_EQ(headers.size(), 2u);
  // Header 1 sits below header 0 and the three rows of group 0.
  EXPECT_EQ(list->GroupsPosList(), (std::vector<float>{0.0f, 340.0f}));
  EXPECT_FLOAT_EQ(content->rect().height, 5 * 100.0f + 2 * 40.0f);

  // The view (300 high) holds 4 rows of pool: group 0's six slots and group 1's first two.
  std::vector<std::tuple<int, int, int>> expected = {{0, 0, 0}, {0, 1, 1}, {0, 2, 2}, {0, 3, 3},
                                                     {0, 4, 4}, {0, 5, 5}, {1, 0, 6}, {1, 1, 7}};
  EXPECT_EQ(cellUpdates, expected);
  // Cells sit under their group's header.
  EXPECT_EQ(PositionOf(list->Items()[6].get()), (Vector2{0.0f, -(80.0f + 300.0f)}));

  // Scrolled to the end, the pool shows group 0's last row and group 1's two rows, filler slot
  // included: group 1 is filled with its entries 0 … 3.
  cellUpdates.clear();
  ScrollTo({0, 280});
  std::vector<int> group1;
  for (auto [g, i, k] : cellUpdates)
    if (g == 1) group1.push_back(i);
  std::sort(group1.begin(), group1.end());
  EXPECT_EQ(group1, (std::vector<int>{0, 1, 2, 3}));

  // A refresh tells the owner each cell's entry within its group, as the binding did.
  cellUpdates.clear();
  list->RefreshAll();
  for (auto [g, i, k] : cellUpdates) EXPECT_EQ(i, list->GetGroupItemIndex(g, k));
  EXPECT_FALSE(cellUpdates.empty());
}

TEST_F(GroupedListTest, ScrollingPastHeadersShiftsTheRows) {
  auto* list = MakeGrouped(1);
  list->InitListData(
      {3, 3, 3},
      [&](int g, int i, UEListComponent* c) {
        cellUpdates.push_back({g, i, c->Index()});
      },
      nullptr);
  // Headers at 0, 340 and 680, rows of 100 between them: the first row in view is the one
  // under the top edge, counting only the headers already passed.
  struct Case {
    float offset;
    int firstIndex;
  };
  for (Case c : {Case{30, 0}, Case{140, 1}, Case{360, 3}, Case{400, 3}, Case{500, 4}}) {
    SCOPED_TRACE(c.offset);
    ScrollTo({0, c.offset});
    EXPECT_EQ(Shown(list).at(0), c.firstIndex);
  }
}

// Both lists, sent to the top by a click: one step of 0.05 in the click's own frame, then one
// per frame, so from the middle the top shows in the tenth frame counting the click's.
TEST_F(GroupedListTest, MoveToTopFromAClickStepsOncePerFrame) {
  for (int grouped = 0; grouped < 2; ++grouped) {
    SCOPED_TRACE(grouped ? "grouped list" : "plain list");
    UEListContainerBase* list = nullptr;
    if (grouped) {
      UEListContainerWithHeader* g = MakeGrouped(1);
      g->InitListData({30, 30}, nullptr, nullptr);
      list = g;
    } else {
      auto* plain = MakeList<UEListContainer>({300, 450});
      plain->InitListData(CellTemplate({100, 100}), 300, 3, 0.0f, scroll,
                          [](int, UEListComponent*) {});
      list = plain;
    }
    scroll->SetVerticalNormalizedPosition(0.5f);
    Frames(1);
    engine::RectTransform* top = MakePanel("Top", {100, 50}, {700.0f, grouped ? 300.0f : -300.0f});
    top->gameObject()->AddComponent<engine::Button>()->onClick().AddListener(
        [list] { list->MoveToTop(); });
    Click(ScreenPoint(top));
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.55f, 1e-5f);
    Frames(8);
    EXPECT_LT(scroll->verticalNormalizedPosition(), 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  }
}

}  // namespace
