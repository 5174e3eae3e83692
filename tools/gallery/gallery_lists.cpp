// The gallery's recycling lists: a plain one of a thousand rows and a grouped one.
#include <fmt/format.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/render/procedural_art.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/app/game_util.h"
#include "game/ui_toolkit/ue_list_container.h"
#include "game/ui_toolkit/ue_list_container_with_header.h"
#include "game/ui_toolkit/ue_sample_list_item.h"
#include "tools/gallery/gallery_layout.h"
#include "tools/gallery/gallery_sections.h"

namespace gallery {

namespace {

using engine::Ref;
using engine::TextAnchor;

// What a list cell's template wires up for its owner to fill.
class GalleryCell : public engine::Behaviour {
 public:
  // Each template sets just the references it uses: a row has background and value, a group cell
  // has value and body, a header has value alone. A fill callback may touch only those its own
  // template sets.
  Ref<engine::Image> background;
  Ref<engine::Text> value;
  Ref<engine::GameObject> body;  // hidden for the padding slots of a group
};

// The width of a section body: a 600-wide card less 24 on each side.
constexpr float kRowWidth = 552.0f;
constexpr float kRowHeight = 48.0f;

// A scroll view of `box` that scrolls downwards, and its content rectangle.
engine::RectTransform* VerticalView(engine::Transform* parent, Box box,
                                    engine::ScrollRect*& scroll) {
  // The well carries both the mask that clips the rows and the scroll view. Unlike most decoration
  // here it keeps its raycast target, so a drag that starts between items still has something to
  // hit.
  engine::Image* well = Panel("List", parent, box, palette::kWell, palette::kCardEdge);
  well->gameObject()->AddComponent<engine::RectMask2D>();
  scroll = well->gameObject()->AddComponent<engine::ScrollRect>();
  scroll->SetHorizontal(false);
  engine::RectTransform* content = Node("Content", well->transform(), {0, 0, box.w, box.h});
  scroll->SetContent(content);
  return content;
}

// A template factory: it is handed to the list as a function and not called here. The row
// therefore has no parent yet and its texts are empty until the fill callback writes them.
engine::GameObject* BuildRow() {
  engine::RectTransform* row = Node("Row", nullptr, {0, 0, kRowWidth, kRowHeight});
  auto* cell = row->gameObject()->AddComponent<GalleryCell>();
  auto* back = row->gameObject()->AddComponent<engine::Image>();
  // A white sprite shows the tint unchanged, so the callback can stripe the rows with SetColor
  // alone.
  back->SetSprite(engine::ProceduralArt::White());
  row->gameObject()->AddComponent<UESampleListItem>();  // its name goes to the first label
  engine::Transform* t = row->transform();
  // Keep this label ahead of Amount. The cell holds no reference to it; its text arrives through
  // UESampleListItem, which takes the first label it finds.
  Label("Name", t, {22, 0, 300, kRowHeight}, "", {.size = 22});
  Picture("Coin", t, {392, 10, 28, 28}, engine::ProceduralArt::Coin(28))->SetRaycastTarget(false);
  cell->value = Label("Amount", t, {426, 0, 104, kRowHeight}, "",
                      {.size = 22, .color = palette::kAccent, .align = TextAnchor::MiddleRight});
  cell->background = back;
  return row->gameObject();
}

// The root is the full 276 x 58 slot and the visible panel is inset by 6 and 5, which leaves gaps
// of 12 across and 10 down between neighbours. Star and name hang under the panel, so switching
// the body off empties the slot while the root keeps its place.
engine::GameObject* BuildGroupCell() {
  engine::RectTransform* root = Node("Cell", nullptr, {0, 0, 276, 58});
  auto* cell = root->gameObject()->AddComponent<GalleryCell>();
  engine::Image* body =
      Panel("Body", root->transform(), {6, 5, 264, 48}, palette::kCard, palette::kCardEdge, 10);
  Picture("Star", body->transform(), {12, 10, 28, 28}, engine::ProceduralArt::Star(28))
      ->SetRaycastTarget(false);
  cell->value = Label("Name", body->transform(), {50, 0, 204, 48}, "", {.size = 21});
  cell->body = body->gameObject();
  return root->gameObject();
}

// The 34-high band starts 6 down in a 44-high root, leaving 4 free before the group's first cells.
engine::GameObject* BuildGroupHeader() {
  engine::RectTransform* root = Node("Header", nullptr, {0, 0, kRowWidth, 44});
  auto* cell = root->gameObject()->AddComponent<GalleryCell>();
  engine::Image* band = Panel("Band", root->transform(), {0, 6, kRowWidth, 34},
                              engine::Color::FromHex(0x33406E), engine::Color::clear(), 8);
  band->SetRaycastTarget(false);
  cell->value = Label("Title", band->transform(), {16, 0, 520, 34}, "",
                      {.size = 21, .color = palette::kAccent, .style = engine::FontStyle::Bold});
  return root->gameObject();
}

}  // namespace

// Works in two stages: the view, list component and note are laid out now, while the rows are
// filled by a starter that runs after everything has woken.
void BuildRecycledList(engine::RectTransform* body, Starters& starters) {
  constexpr int kRows = 1000;
  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = VerticalView(body->transform(), {0, 0, kRowWidth, 252}, scroll);
  auto* list = content->gameObject()->AddComponent<UEListContainer>();
  Ref<engine::Text> note =
      Label("Note", body->transform(), {0, 262, kRowWidth, 36}, "",
            {.size = 20, .color = palette::kDim, .align = TextAnchor::MiddleCenter});

  // The closure outlives this call, so it holds Refs and tests them before use instead of keeping
  // raw pointers.
  starters.push_back([list = Ref<UEListContainer>(list), scroll = Ref<engine::ScrollRect>(scroll),
                      note] {
    if (!list) return;
    // Item objects are reused for other rows as the list scrolls, so the callback has to set
    // everything that differs between rows: name, stripe and amount. Anything it skipped would
    // still show the previous row's value.
    list->InitListData(
        {"Row", BuildRow}, kRows, 1, 0.0f, scroll, [](int index, UEListComponent* comp) {
          comp->GetComponent<UESampleListItem>()->SetItemName(fmt::format("Row {:04}", index + 1));
          auto* cell = comp->GetComponent<GalleryCell>();
          cell->background->SetColor(index % 2 == 0 ? palette::kCard : palette::kWell);
          // Gives uneven but repeatable amounts. Index 9 is the tenth row: 137 * 10 * (9 % 7 + 1)
          // = 137 * 10 * 3 = 4110. The largest, at index 993, is 953246.
          const int64_t amount = 137LL * (index + 1) * (index % 7 + 1);
          cell->value->SetText(GameUtil::GetThousandCommaText(amount));
        });
    // Written after InitListData, so that ItemCount reflects the items the list has made for its
    // thousand rows.
    if (note)
      note->SetText(fmt::format("{} rows drawn by {} item objects",
                                GameUtil::GetThousandCommaText(kRows), list->ItemCount()));
  });
}

void BuildGroupedList(engine::RectTransform* body, Starters& starters) {
  struct Group {
    const char* title;
    std::vector<const char*> members;
  };
  // Static because the starter and both fill callbacks read it after this function has returned;
  // none of them captures it.
  static const std::array<Group, 4> kGroups = {{
      {"Front line", {"Guard", "Knight", "Spear", "Orc Warrior", "Skeleton"}},
      {"Ranged", {"Archer", "Dark Hunter", "Assassin"}},
      {"Riders", {"Wolf Rider", "Orc Champion"}},
      {"Reserve", {"Guard", "Spear", "Archer", "Knight", "Assassin", "Wolf Rider"}},
  }};
  engine::ScrollRect* scroll = nullptr;
  engine::RectTransform* content = VerticalView(body->transform(), {0, 0, kRowWidth, 300}, scroll);
  auto* list = content->gameObject()->AddComponent<UEListContainerWithHeader>();
  // These sizes repeat those in BuildGroupCell and BuildGroupHeader and must change with them. Two
  // cells of 276 fill the 552 width exactly, which is why countPerLine is 2.
  list->cellwidth = 276;
  list->cellheight = 58;
  list->groupWidth = kRowWidth;
  list->groupHeight = 44;
  list->countPerLine = 2;
  list->bottomMargin = 8;
  list->itemTemplate = {"Cell", BuildGroupCell};
  list->headerTemplate = {"Header", BuildGroupHeader};

  starters.push_back([list = Ref<UEListContainerWithHeader>(list)] {
    if (!list) return;
    std::vector<int> counts;
    // The list gets only the group sizes, here 5, 3, 2 and 6; the names stay in kGroups and are
    // looked up by group and index in the callbacks.
    for (const Group& g : kGroups) counts.push_back(static_cast<int>(g.members.size()));
    list->InitListData(
        counts,
        [](int group, int index, UEListComponent* comp) {
          auto* cell = comp->GetComponent<GalleryCell>();
          const auto& members = kGroups[static_cast<size_t>(group)].members;
          // The slots that only pad a group to whole rows stay empty.
          const bool real = index < static_cast<int>(members.size());
          // Set both ways on every call, since a reused cell may have been hidden before. Front
          // line has 5 members and takes 3 lines of 2: indexes 0 to 4 show a name, and index 5 is
          // hidden and must not be used to read members.
          cell->body->SetActive(real);
          if (real) cell->value->SetText(members[static_cast<size_t>(index)]);
        },
        [](int group, UEListComponent* comp) {
          const Group& g = kGroups[static_cast<size_t>(group)];
          comp->GetComponent<GalleryCell>()->value->SetText(
              fmt::format("{}  ·  {} units", g.title, g.members.size()));
        });
  });
}

}  // namespace gallery
