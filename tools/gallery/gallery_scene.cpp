/*
 * Lays out the gallery on one canvas: a background, two headings, six section cards in a grid of
 * three by two, and a band of languages below. Each section builder receives its body rectangle
 * and a shared list of starters. All objects are made inside one construction scope; when it
 * closes they wake, and only then do the starters run, in the order the sections were built.
 */
#include "tools/gallery/gallery_scene.h"

#include <array>

#include "engine/core/construction_scope.h"
#include "engine/core/game_object.h"
#include "engine/render/procedural_art.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui_toolkit/ue_scene_ui.h"
#include "tools/gallery/gallery_layout.h"
#include "tools/gallery/gallery_sections.h"

namespace gallery {

namespace {
// The grid fills the reference width exactly: three cards of 600 and four margins of 30 make 1920.
// Downwards, the rows span 100 to 520 and 540 to 960, and the language band starts at 980.
constexpr float kMargin = 30.0f;
constexpr float kCardWidth = 600.0f;
constexpr float kCardHeight = 420.0f;
constexpr float kRow1 = 100.0f;
constexpr float kRow2 = 540.0f;

// Columns 0, 1 and 2 start at 30, 660 and 1290.
constexpr float Column(int i) {
  return kMargin + static_cast<float>(i) * (kCardWidth + kMargin);
}
constexpr Box Card(int column, float top) {
  return {Column(column), top, kCardWidth, kCardHeight};
}
}  // namespace

engine::GameObject* BuildGallery() {
  Starters starters;
  // Declared outside the scope's block because it is returned after the scope has closed.
  engine::GameObject* root = nullptr;
  {
    // Everything wakes together once the whole layout stands.
    engine::ConstructionScope scope;
    root = engine::GameObject::Create("Gallery");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::Canvas>();
    root->AddComponent<UESceneUI>();
    engine::Transform* t = root->transform();

    auto* back = Fill("Background", t)->gameObject()->AddComponent<engine::Image>();
    back->SetSprite(
        engine::ProceduralArt::GradientPanel(4, palette::kBackTop, palette::kBackBottom));
    // Set by hand because Fill makes a bare rectangle; Picture, which picks the type from the
    // sprite's border, is not involved.
    back->SetType(engine::Image::Type::Sliced);
    back->SetRaycastTarget(false);

    Label("Title", t, {48, 18, 900, 64}, "Velmora interface gallery",
          {.size = 46, .style = engine::FontStyle::Bold});
    Label("Subtitle", t, {960, 28, 912, 44},
          "Every toolkit piece, live: press, hold, drag and scroll",
          {.size = 22, .color = palette::kDim, .align = engine::TextAnchor::MiddleRight});

    BuildButtons(Section(t, Card(0, kRow1), "Buttons",
                         "Jelly and punch reactions on real time; a repeating button"),
                 starters);
    BuildTabsAndSwitch(
        Section(t, Card(1, kRow1), "Tabs and switch", "Tabs report their index; the owner selects"),
        starters);
    BuildPager(
        Section(t, Card(2, kRow1), "Snap scroller", "Drag the pages: they snap, the dots follow"),
        starters);
    BuildRecycledList(
        Section(t, Card(0, kRow2), "Recycled list", "A thousand rows on a handful of item objects"),
        starters);
    BuildGroupedList(Section(t, Card(1, kRow2), "Grouped list",
                             "Headers and two cells per row; groups padded to whole rows"),
                     starters);
    BuildTweens(
        Section(t, Card(2, kRow2), "Tween components", "Ready-made tweens, looping on real time"),
        starters);
    BuildLanguages(Node("Languages", t, {kMargin, 980, 1920 - 2 * kMargin, 76}), starters);
  }
  // Must stay outside the block above: the starters fill lists whose components have to be awake
  // first. They run once and are dropped with this local vector.
  for (const auto& start : starters) start();
  return root;
}

}  // namespace gallery
