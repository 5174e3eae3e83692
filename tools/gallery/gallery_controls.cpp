// The buttons, the tabs and switch, and the snap scroller of the gallery.
#include <fmt/format.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/render/procedural_art.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "game/tween/stween_alpha.h"
#include "game/ui_toolkit/ue_button.h"
#include "game/ui_toolkit/ue_center_on_child.h"
#include "game/ui_toolkit/ue_continuative_button.h"
#include "game/ui_toolkit/ue_indicator.h"
#include "game/ui_toolkit/ue_indicator_item.h"
#include "game/ui_toolkit/ue_switch_button.h"
#include "game/ui_toolkit/ue_tab_button.h"
#include "tools/gallery/gallery_layout.h"
#include "tools/gallery/gallery_sections.h"

namespace gallery {

namespace {

using engine::Ref;
using engine::Text;
using engine::TextAnchor;

// A raised face with a caption; the button squashes about its middle.
template <class B>
B* MakeButton(engine::Transform* parent, Box box, const std::string& caption, engine::Color color,
              int size = 28) {
  // B must be a component that offers SetTargetGraphic. The component belongs to the face's game
  // object, so the returned pointer is for wiring up listeners, not for deleting.
  engine::Image* face = RaisedPanel(caption, parent, box, color, 18);
  PivotAtCentre(face->rectTransform());
  // The caption is a child of the face and fills it from the local origin, so it moves and scales
  // with the face when the button reacts.
  Label("Caption", face->transform(), {0, 0, box.w, box.h}, caption,
        {.size = size, .align = TextAnchor::MiddleCenter, .style = engine::FontStyle::Bold});
  auto* button = face->gameObject()->AddComponent<B>();
  button->SetTargetGraphic(face);
  return button;
}

void Caption(engine::Transform* parent, Box box, const std::string& text) {
  Label("Note", parent, box, text,
        {.size = 19, .color = palette::kDim, .align = TextAnchor::MiddleCenter});
}

}  // namespace

void BuildButtons(engine::RectTransform* body, Starters&) {
  engine::Transform* t = body->transform();
  struct Kind {
    const char* caption;
    const char* note;
    UEReactionType reaction;
    engine::Color color;
  };
  const std::array<Kind, 3> kinds = {{
      {"Jelly", "squash and wobble", UEReactionType::Jelly, palette::kOrange},
      {"Punch", "swell and spring", UEReactionType::Punch, palette::kBlue},
      {"Plain", "no reaction", UEReactionType::None, palette::kGrey},
  }};
  // The label is held through a Ref because the click listeners outlive this function; they test
  // it first and do nothing once it has gone.
  Ref<Text> clicks =
      Label("Clicks", t, {0, 136, 552, 34}, "Clicks: 0",
            {.size = 26, .color = palette::kAccent, .align = TextAnchor::MiddleCenter});
  // All three listeners share this one counter, so the label shows the clicks of the three buttons
  // together. A local int would be gone by the time of the first click.
  auto count = std::make_shared<int>(0);
  for (size_t i = 0; i < kinds.size(); ++i) {
    // A button is 168 wide with a gap of 24, so the buttons start at 0, 192 and 384 and the last
    // one ends at 552, the full width of the section.
    const float x = 192.0f * static_cast<float>(i);
    auto* b = MakeButton<UEButton>(t, {x, 8, 168, 84}, kinds[i].caption, kinds[i].color);
    b->SetReactionType(kinds[i].reaction);
    b->onClick().AddListener([clicks, count] {
      if (clicks) clicks->SetText(fmt::format("Clicks: {}", ++*count));
    });
    // The note is 6 wider than its button on either side, which keeps it centred beneath.
    Caption(t, {x - 6, 98, 180, 28}, kinds[i].note);
  }

  Panel("Rule", t, {0, 186, 552, 2}, palette::kCardEdge, engine::Color::clear(), 1)
      ->SetRaycastTarget(false);
  auto* hold = MakeButton<UEContinuativeButton>(t, {0, 206, 240, 90}, "Hold +1", palette::kGreen);
  Ref<Text> total = Label("Total", t, {264, 206, 288, 52}, "Total: 0",
                          {.size = 36, .style = engine::FontStyle::Bold});
  Label("Pace", t, {264, 258, 288, 30}, "repeats faster while held",
        {.size = 19, .color = palette::kDim});
  auto held = std::make_shared<int>(0);
  // Holding the button raises onClick again and again, and every call adds one, so the total shows
  // the number of repeats and not the number of presses.
  hold->onClick().AddListener([total, held] {
    if (total) total->SetText(fmt::format("Total: {}", ++*held));
  });
}

void BuildTabsAndSwitch(engine::RectTransform* body, Starters&) {
  engine::Transform* t = body->transform();
  // kTabs and kPages are matched by index, so a new tab needs a text at the same place. Both are
  // static, which lets the listener below read kPages without capturing it after this function has
  // returned.
  static constexpr std::array<const char*, 3> kTabs = {"Units", "Cards", "Shop"};
  static constexpr std::array<const char*, 3> kPages = {"Ten unit types, nine deployment slots",
                                                        "Unit cards raise a group's stars",
                                                        "Coin offers, chests and free jewels"};

  // The listeners share this list while it is still being filled. Each one holds the list itself
  // and not a copy, so by the time a tab is pressed it sees all three tabs, including those added
  // after its own listener.
  auto tabs = std::make_shared<std::vector<Ref<UETabButton>>>();
  engine::Image* page = Panel("Page", t, {0, 82, 552, 112}, palette::kWell, palette::kCardEdge);
  page->SetRaycastTarget(false);
  Ref<Text> pageText = Label("Text", page->transform(), {24, 0, 504, 112}, kPages[0],
                             {.size = 26, .align = TextAnchor::MiddleCenter});
  for (size_t i = 0; i < kTabs.size(); ++i) {
    // A tab is 176 wide with a gap of 12: they start at 0, 188 and 376, and the last ends at 552.
    engine::RectTransform* root = Node(kTabs[i], t, {188.0f * static_cast<float>(i), 0, 176, 64});
    auto* tab = root->gameObject()->AddComponent<UETabButton>();
    // The index comes back as the argument of onTab and picks the text from kPages, so it must
    // stay within that array.
    tab->SetIndex(static_cast<int>(i));
    // The two faces lie on the same spot with the same caption; the tab is given both and presents
    // one or the other according to its selection.
    engine::Image* on = RaisedPanel("On", root->transform(), {0, 0, 176, 64}, palette::kAccent, 14);
    Label("Caption", on->transform(), {0, 0, 176, 64}, kTabs[i],
          {.size = 26,
           .color = palette::kBackBottom,
           .align = TextAnchor::MiddleCenter,
           .style = engine::FontStyle::Bold});
    engine::Image* off =
        Panel("Off", root->transform(), {0, 0, 176, 64}, palette::kWell, palette::kCardEdge);
    Label("Caption", off->transform(), {0, 0, 176, 64}, kTabs[i],
          {.size = 26, .color = palette::kDim, .align = TextAnchor::MiddleCenter});
    tab->enabledObj = on->gameObject();
    tab->disabledObj = off->gameObject();
    // The faces are assigned before this first call so that the starting state can be shown on
    // them. The first tab is selected, in line with the page text, which starts as kPages[0].
    tab->SetSelected(i == 0);
    // The owner of the row decides which tab is selected.
    tab->onTab.AddListener([tabs, pageText](int index) {
      // Comparing every tab with the pressed index selects one and clears the rest in a single
      // pass, so no record of the previous tab is needed.
      for (auto& other : *tabs)
        if (other) other->SetSelected(other->Index() == index);
      if (pageText) pageText->SetText(kPages[static_cast<size_t>(index)]);
    });
    tabs->push_back(tab);
  }

  Ref<Text> state = Label("Sound", t, {0, 224, 360, 64}, "Sound effects: on", {.size = 26});
  engine::RectTransform* root = Node("Switch", t, {392, 224, 160, 64});
  auto* sw = root->gameObject()->AddComponent<UESwitchButton>();
  engine::Image* on =
      Panel("On", root->transform(), {0, 0, 160, 64}, palette::kGreen, engine::Color::clear(), 32);
  // The knob is 52 wide and sits 8 from the right edge (100 + 52 + 8 = 160). The other face has it
  // 8 from the left, so swapping the faces looks like the knob moving across.
  Picture("Knob", on->transform(), {100, 6, 52, 52},
          engine::ProceduralArt::Circle(52, palette::kText));
  Label("State", on->transform(), {18, 0, 80, 64}, "ON",
        {.size = 22, .style = engine::FontStyle::Bold});
  engine::Image* off =
      Panel("Off", root->transform(), {0, 0, 160, 64}, palette::kGrey, engine::Color::clear(), 32);
  Picture("Knob", off->transform(), {8, 6, 52, 52},
          engine::ProceduralArt::Circle(52, palette::kDim));
  Label("State", off->transform(), {70, 0, 76, 64}, "OFF",
        {.size = 22,
         .color = palette::kBackBottom,
         .align = TextAnchor::MiddleRight,
         .style = engine::FontStyle::Bold});
  sw->enabledObj = on->gameObject();
  sw->disabledObj = off->gameObject();
  // The switch is set before its listener is added, so the listener has no part in the starting
  // state; the label's initial text says "on" by hand and must be changed together with this
  // value.
  sw->SetOnOff(true);
  sw->onSwitch.AddListener([state](bool isOn) {
    if (state) state->SetText(isOn ? "Sound effects: on" : "Sound effects: off");
  });
}

void BuildPager(engine::RectTransform* body, Starters& starters) {
  engine::Transform* t = body->transform();
  struct PageLook {
    const char* title;
    std::shared_ptr<engine::Sprite> icon;
    engine::Color color;
  };
  const std::array<PageLook, 5> pages = {{
      {"Coins", engine::ProceduralArt::Coin(128), engine::Color::FromHex(0x3C6FD1)},
      {"Jewels", engine::ProceduralArt::Jewel(128), engine::Color::FromHex(0x7A4BC8)},
      {"Stars", engine::ProceduralArt::Star(128), engine::Color::FromHex(0x2E9D78)},
      {"Chests", engine::ProceduralArt::Chest(128), engine::Color::FromHex(0xB8663A)},
      {"Crowns", engine::ProceduralArt::Crown(128), engine::Color::FromHex(0xB2405A)},
  }};
  constexpr float kPageWidth = 552.0f;
  constexpr float kPageHeight = 226.0f;

  engine::Image* viewImage = Panel("Pager", t, {0, 0, kPageWidth, kPageHeight}, palette::kWell);
  engine::GameObject* view = viewImage->gameObject();
  // The pages lie side by side in a row wider than the view, five times 552 or 2760, and the mask
  // hides all that falls outside the view.
  view->AddComponent<engine::RectMask2D>();
  auto* scroll = view->AddComponent<engine::ScrollRect>();
  scroll->SetVertical(false);
  engine::RectTransform* content =
      Node("Pages", view->transform(), {0, 0, kPageWidth * pages.size(), kPageHeight});
  scroll->SetContent(content);
  for (size_t i = 0; i < pages.size(); ++i) {
    // Each card is inset by 16 on both sides of its 552-wide page: the second starts at 568 and is
    // 520 wide. Its centre is still the centre of the page, so a page snapped to the middle shows
    // the whole card.
    engine::Image* card = RaisedPanel(pages[i].title, content->transform(),
                                      {kPageWidth * i + 16, 14, kPageWidth - 32, kPageHeight - 28},
                                      pages[i].color, 20);
    // Cards and icons do not take the pointer, so a drag that starts on them reaches the panel
    // behind, which carries the scroll rect.
    card->SetRaycastTarget(false);
    engine::Transform* c = card->transform();
    Picture("Icon", c, {34, 35, 128, 128}, pages[i].icon)->SetRaycastTarget(false);
    Label("Title", c, {196, 46, 300, 60}, pages[i].title,
          {.size = 44, .style = engine::FontStyle::Bold});
    Label("Page", c, {196, 108, 300, 40}, fmt::format("Page {} of {}", i + 1, pages.size()),
          {.size = 24, .color = engine::Color(1, 1, 1, 0.75f)});
  }

  auto* snap = view->AddComponent<UECenterOnChild>();
  // Snapping works on the children of this container, so anything added to it besides the cards
  // would count as a page.
  snap->itemContainer = content->transform();
  snap->speed = 3.5f;
  snap->curve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);

  engine::RectTransform* dots = Node("Dots", t, {176, 254, 200, 40});
  auto* indicator = dots->gameObject()->AddComponent<UEIndicator>();
  // The template is a name and a function that builds one dot, so the indicator can make as many
  // as it needs. A dot is created without a parent and is left for the indicator to place in its
  // row.
  indicator->itemTemplate = {"Dot", [] {
                               engine::RectTransform* dot = Node("Dot", nullptr, {0, 0, 24, 24});
                               Picture("Unlit", dot->transform(), {0, 0, 24, 24},
                                       engine::ProceduralArt::Circle(24, palette::kGrey))
                                   ->SetRaycastTarget(false);
                               // The lit disc covers the unlit one exactly, so fading its alpha is
                               // enough to turn the dot on or off.
                               engine::Image* lit =
                                   Picture("Lit", dot->transform(), {0, 0, 24, 24},
                                           engine::ProceduralArt::Circle(24, palette::kAccent));
                               lit->SetRaycastTarget(false);
                               auto* fade = lit->gameObject()->AddComponent<STweenAlpha>();
                               fade->duration = 0.25f;
                               // A single pass makes the fade stop at its end value instead of
                               // pulsing.
                               fade->loopCount = 1;
                               dot->gameObject()->AddComponent<UEIndicatorItem>()->onImage = fade;
                               return dot->gameObject();
                             }};
  // The link must exist before the starter below calls Init and then reads the indicator's items.
  snap->indicator = indicator;

  // The arrow listeners keep a Ref and test it, so a press after the pager is destroyed has no
  // effect.
  Ref<UECenterOnChild> pager = snap;
  MakeButton<UEButton>(t, {0, 246, 72, 56}, "<", palette::kBlue, 30)
      ->onClick()
      .AddListener([pager] {
        if (pager) pager->MovePrevious();
      });
  MakeButton<UEButton>(t, {480, 246, 72, 56}, ">", palette::kBlue, 30)
      ->onClick()
      .AddListener([pager] {
        if (pager) pager->MoveNext();
      });
  // The search covers everything under body, so any UEButton added above this loop also gets the
  // punch reaction.
  for (UEButton* b : body->GetComponentsInChildren<UEButton>())
    b->SetReactionType(UEReactionType::Punch);

  // This work is queued and not done here, and the order inside matters: Init comes first, since
  // the dots are counted and positioned from the items present after it. If either component has
  // gone by then, nothing happens.
  starters.push_back([pager, indicator = Ref<UEIndicator>(indicator)] {
    if (!pager || !indicator) return;
    pager->Init();
    // The dots are laid out in a row, centred under the pages.
    const auto& items = indicator->Items();
    const float n = static_cast<float>(items.size());
    // Dots are 24 wide with gaps of 12. Five of them take 24 * 5 + 12 * 4 = 168 of the 200-wide
    // row, leaving 16 on each side, so they start at 16, 52, 88, 124 and 160. The offset of 8
    // downwards is half of what a 24-high dot leaves free in the 40-high row. With no items the
    // loop does not run and the negative width is never used.
    const float width = 24.0f * n + 12.0f * (n - 1.0f);
    for (size_t i = 0; i < items.size(); ++i)
      if (auto* rect = dynamic_cast<engine::RectTransform*>(items[i]->transform()))
        rect->SetAnchoredPosition({(200.0f - width) / 2.0f + 36.0f * i, -8.0f});
  });
}

}  // namespace gallery
