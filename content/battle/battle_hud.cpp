/*
 * Builds the interface drawn over the battle and hands its live parts to GameUI, TopMenu, ReadyUI
 * and IGUnitCard through their fields. The helpers in the unnamed namespace each make one kind of
 * element, and BuildBattleHud hangs them under a single canvas. Later siblings draw over earlier
 * ones, so the order of the calls is part of the layout. IGUnitCardTemplate stands apart: it
 * returns a named factory that builds one complete card tree per call, for a pool to run. Parts
 * that appear only at times, such as banners and badges, are built here in their hidden state and
 * left for the owning component to show.
 */
#include "content/battle/battle_hud.h"

#include <string>

#include "content/battle/unit_portrait.h"
#include "content/screens/screen_layout.h"
#include "engine/core/construction_scope.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/procedural_art.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/battle/ig_unit_card.h"
#include "game/battle/pool_object.h"
#include "game/screens/coin_icon.h"
#include "game/screens/game_ui.h"
#include "game/screens/ready_ui.h"
#include "game/screens/top_menu.h"
#include "game/ui_toolkit/ue_button.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using namespace screens;

// Both pairs name the same corner, and positions are measured from it, so a button moves into the
// screen with a positive x on the left and a negative x on the right.
constexpr Anchor kBottomLeft{{0.0f, 0.0f}, {0.0f, 0.0f}};
constexpr Anchor kBottomRight{{1.0f, 0.0f}, {1.0f, 0.0f}};
// Below full alpha, so the battlefield still shows through the bars.
constexpr Color kBarFill = Color(0.1f, 0.12f, 0.18f, 0.78f);
constexpr Color kBarEdge = Color(1, 1, 1, 0.35f);

// A flat rounded plate tinted by `fill`.
engine::Image* Plate(const std::string& name, engine::Transform* parent, Anchor a, Vector2 pos,
                     Vector2 size, Color fill, Color edge = Color::clear(), int radius = 18) {
  // The panel is drawn white so that the fill tint gives its colour. The border is 4 wide only
  // when the edge has some alpha; the default clear edge gives a width of 0 and no border at all.
  return Picture(
      name, parent, a, pos, size,
      engine::ProceduralArt::RoundedPanel(radius, Color::white(), edge, edge.a > 0 ? 4 : 0), fill);
}

// Text with a dark copy a little below it, readable over grass and sand alike.
engine::Text* ShadedLabel(const std::string& name, engine::Transform* parent, Anchor a, Vector2 pos,
                          Vector2 size, const std::string& text, int fontSize, Color color) {
  // The shade has to be made before the label, because siblings draw in order and it must lie
  // underneath. It sits 3 to the right and 4 down, at half alpha.
  Label(name + "Shade", parent, a, {pos.x + 3.0f, pos.y - 4.0f}, size, text,
        {fontSize, Color(0, 0, 0, 0.5f)});
  // Only the front text is returned; the shade stays behind as a sibling named after it.
  return Label(name, parent, a, pos, size, text, {fontSize, color});
}

// A gauge: a dark track with a filled bar of the team colour.
engine::Image* Gauge(const char* name, engine::Transform* parent, Vector2 pos, Color fill,
                     bool fromRight, GameObject** container) {
  // The gauge hangs from the top edge of its parent. The track is the container handed back to the
  // caller, so hiding it hides the bar inside it too.
  engine::Image* track = Plate(name, parent, kTop, pos, {620.0f, 34.0f},
                               Color(0.08f, 0.1f, 0.14f, 0.8f), Color(1, 1, 1, 0.85f), 16);
  // A stretched child takes the parent's size plus this negative delta: 620 by 34 becomes 610 by
  // 24, which leaves a rim of 5 of the track on each side.
  engine::Image* bar = Picture(
      "Fill", track->transform(), kStretch, {0, 0}, {-10.0f, -10.0f},
      engine::ProceduralArt::GradientPanel(12, Color::white(), Color(0.75f, 0.75f, 0.75f)), fill);
  // A filled image is cut off at its fill amount instead of being resized, so the gauge can drop
  // without squeezing its rounded picture.
  bar->SetType(engine::Image::Type::Filled);
  bar->SetFillMethod(engine::Image::FillMethod::Horizontal);
  // The origin is passed as a plain int taken from the horizontal enum, so it has to match the
  // fill method set just above; another method would need another enum here. The origin is the
  // side that stays filled longest as the amount falls.
  bar->SetFillOrigin(fromRight ? static_cast<int>(engine::Image::OriginHorizontal::Right)
                               : static_cast<int>(engine::Image::OriginHorizontal::Left));
  *container = track->gameObject();
  return bar;
}

// Makes a result ribbon with its title, hidden at first. The returned group controls the alpha of
// the whole banner, and its object carries the scale.
engine::CanvasGroup* Banner(const char* name, engine::Transform* parent, const char* text,
                            Color fill, Color textColor) {
  RectTransform* rt = Node(name, parent, kCenter, {0.0f, 120.0f}, {900.0f, 220.0f});
  auto* group = rt->gameObject()->AddComponent<engine::CanvasGroup>();
  // The banner lies across the middle of the screen even while it can't be seen, so it must not
  // catch taps meant for what is below it.
  group->SetBlocksRaycasts(false);
  group->SetAlpha(0.0f);
  Plate("Ribbon", rt, kStretch, {0, 0}, {0, 0}, fill, Color(1, 1, 1, 0.9f), 40);
  ShadedLabel("Title", rt, kStretch, {0, 0}, {0, 0}, text, 130, textColor);
  // Hidden a second way: with zero scale, raising the alpha alone shows nothing. Whatever presents
  // the banner has to bring up both.
  rt->SetLocalScale(engine::Vector3::zero());
  return group;
}

// The red badge with an exclamation mark at a button's corner.
GameObject* Badge(engine::Transform* button) {
  // The badge is a child of the button, so it moves and hides together with it.
  engine::Image* badge =
      Picture("Noti", button, kTopRight, {-16.0f, -16.0f}, {52.0f, 52.0f},
              engine::ProceduralArt::Circle(64, Color::FromHex(0xE8503F), Color::white(), 4));
  Label("Mark", badge->transform(), kStretch, {0, 1.0f}, {0, 0}, "!", {34, palette::kText});
  // Starts switched off; the caller keeps the returned object and activates it when there is
  // something to report.
  badge->gameObject()->SetActive(false);
  return badge->gameObject();
}

// A big round-cornered button at a bottom corner: an icon over its caption.
UEButton* CornerButton(const char* name, engine::Transform* parent, Anchor a, Vector2 pos,
                       std::shared_ptr<engine::Sprite> icon, const char* caption) {
  UEButton* b =
      Button(name, parent, a, pos, {190.0f, 190.0f}, "", {palette::kNavyTop, palette::kNavyBottom});
  // The icon is raised by 22 from the middle to leave room for the caption along the bottom edge,
  // which is added after it and so draws over it where the two meet.
  Picture("Icon", b->transform(), kCenter, {0, 22.0f}, {132.0f, 132.0f}, std::move(icon));
  ShadedLabel("Caption", b->transform(), kBottom, {0, 30.0f}, {180.0f, 50.0f}, caption, 40,
              palette::kGoldText);
  return b;
}

}  // namespace

// Each run of the factory builds an independent card and wires the IGUnitCard fields to that
// card's own children. The card size matters to the row in BuildBattleHud: nine cards of 150 take
// 1350 of its 1400 width, so a wider card or more slots would not fit side by side.
engine::Template IGUnitCardTemplate() {
  return {"IGUnitCard", [] {
            engine::ConstructionScope scope;
            GameObject* root = GameObject::Create("IGUnitCard");
            auto* rt = root->AddComponent<RectTransform>();
            rt->SetSizeDelta({IG_CARD_WIDTH, IG_CARD_HEIGHT});
            root->AddComponent<PoolObject>();
            auto* card = root->AddComponent<IGUnitCard>();
            engine::Transform* r = root->transform();
            Panel("Frame", r, kStretch, {0, 0}, {0, 0}, Color::FromHex(0x3A4C82),
                  Color::FromHex(0x1B2546), Color::FromHex(0xE9C46A), 20, 4);
            Plate("Well", r, kCenter, {0.0f, 22.0f}, {134.0f, 118.0f},
                  Color(0.05f, 0.07f, 0.14f, 0.55f), Color::clear(), 14);
            // There is no sprite yet, since a pool builds cards before it is known which unit they
            // will show.
            card->imageUnit = Picture("Unit", r, kCenter, {0.0f, 24.0f}, {124.0f, 112.0f}, nullptr);
            // Ten small stars along the top edge; the grade shows that many.
            for (int i = 0; i < 10; ++i) {
              // The step of 13 centres the row on the card: star 0 is at -58.5 and star 9 at -58.5
              // + 117 = 58.5. Stars are 15 wide, so neighbours overlap by 2 and the row spans 132
              // of the 150. The list runs from left to right.
              float x = -58.5f + 13.0f * static_cast<float>(i);
              card->listStar.push_back(Picture("Star", r, kCenter, {x, 84.0f}, {15.0f, 15.0f},
                                               engine::ProceduralArt::Star(32))
                                           ->gameObject());
            }
            card->textLevel = ShadedLabel("Level", r, kCenter, {0.0f, -38.0f}, {140.0f, 34.0f},
                                          "LV. 1", 28, Color::white());
            // The price area holds the level-up control, so the control goes away with it.
            engine::Image* cost =
                Panel("Cost", r, kCenter, {0.0f, -76.0f}, {138.0f, 40.0f}, Color::FromHex(0x5FC46A),
                      Color::FromHex(0x2E8B45), Color(1, 1, 1, 0.7f), 20, 3);
            // The price panel is what receives the tap, and it is also the graphic the button
            // below reacts with.
            cost->SetRaycastTarget(true);
            card->goCost = cost->gameObject();
            Picture("Coin", cost->transform(), kCenter, {-46.0f, 0.0f}, {34.0f, 34.0f},
                    engine::ProceduralArt::Coin(64));
            // The text area is the panel's 138 less 40, so 98 wide, and it is shifted 16 to the
            // right to make room for the coin on the left.
            card->textCost = Label("Price", cost->transform(), kStretch, {16.0f, 0.0f},
                                   {-40.0f, 0.0f}, "0", {28, IGUnitCard::AFFORDABLE});
            auto* button = cost->gameObject()->AddComponent<UEButton>();
            button->SetTargetGraphic(cost);
            button->SetReactionType(UEReactionType::Jelly);
            // The raw card pointer is enough because the button sits inside that card's own tree,
            // so the two are destroyed together.
            button->onClick().AddListener([card] { card->OnClickLevelUp(); });
            return root;
          }};
}

// The camera must already exist, because the canvas is tied to it. The objects belong to the
// scene; the returned component is the caller's way in to all the wired parts.
GameUI* BuildBattleHud(engine::Camera* camera) {
  engine::ConstructionScope scope;
  GameObject* root = GameObject::Create("GameUI");
  root->AddComponent<RectTransform>();
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  // The plane lies 10 in front of the camera. BuildBattlefield puts that camera at z -10, so the
  // interface falls on z 0, the plane of the field. Changing one distance without the other pulls
  // the two apart.
  canvas->SetPlaneDistance(10.0f);
  auto* ui = root->AddComponent<GameUI>();
  engine::Transform* r = root->transform();

  // The effect layer first, so banners and the bar draw over the numbers.
  ui->rtEffectParent = Node("EffectPanel", r, kStretch, {0, 0}, {0, 0});

  // Top bar: coins and jewels.
  RectTransform* topRt = Node("TopMenu", r, kStretch, {0, 0}, {0, 0});
  auto* top = topRt->gameObject()->AddComponent<TopMenu>();
  engine::Image* coinPanel = Plate("CoinPanel", topRt, kTopLeft, {230.0f, -60.0f}, {360.0f, 76.0f},
                                   kBarFill, kBarEdge, 38);
  engine::Image* coinImage = Picture("CoinIcon", coinPanel->transform(), kCenter, {-135.0f, 0.0f},
                                     {84.0f, 84.0f}, engine::ProceduralArt::Coin(128));
  // The same coin picture is given out twice, as the transform to locate it and as the object that
  // carries the CoinIcon component.
  top->trCoinIconUI = coinImage->transform();
  top->coinIcon = coinImage->gameObject()->AddComponent<CoinIcon>();
  // The text is 360 - 90 = 270 wide and moved 40 to the right, clear of the icon. Left alignment
  // keeps the first digit in place while the amount grows.
  top->textCoin = Label("CoinText", coinPanel->transform(), kStretch, {40.0f, 0.0f}, {-90.0f, 0.0f},
                        "0", {46, Color::FromHex(0xFFE27A), engine::TextAnchor::MiddleLeft});
  engine::Image* jewelPanel = Plate("JewelPanel", topRt, kTopLeft, {620.0f, -60.0f},
                                    {320.0f, 76.0f}, kBarFill, kBarEdge, 38);
  Picture("JewelIcon", jewelPanel->transform(), kCenter, {-115.0f, 0.0f}, {76.0f, 76.0f},
          engine::ProceduralArt::Jewel(128));
  top->textJewel =
      Label("JewelText", jewelPanel->transform(), kStretch, {40.0f, 0.0f}, {-90.0f, 0.0f}, "0",
            {46, Color::FromHex(0x9FE8FF), engine::TextAnchor::MiddleLeft});
  engine::Image* speed = Plate("SpeedIcon", topRt, kTopRight, {-110.0f, -150.0f}, {130.0f, 60.0f},
                               Color(0.85f, 0.55f, 0.15f, 0.9f), Color(1, 1, 1, 0.6f), 30);
  top->goSpeedIcon = speed->gameObject();
  // Off at the start; TopMenu holds the object and can switch it on.
  speed->gameObject()->SetActive(false);
  Label("SpeedLabel", speed->transform(), kStretch, {0, 0}, {0, 0}, ">>", {40, Color::white()});
  ui->topMenu = top;

  // Wave reward bar and the speed button.
  engine::Image* reward =
      Plate("WaveReward", r, kTopRight, {-470.0f, -60.0f}, {480.0f, 76.0f}, kBarFill, kBarEdge, 38);
  RectTransform* sliderRt =
      Node("Slider", reward->transform(), kCenter, {-30.0f, 0.0f}, {260.0f, 26.0f});
  auto* slider = sliderRt->gameObject()->AddComponent<engine::Slider>();
  // The slider only displays progress, so a drag must not change its value.
  slider->SetInteractable(false);
  Picture("Track", sliderRt, kStretch, {0, 0}, {0, 0},
          engine::ProceduralArt::RoundedPanel(12, Color::white()), Color(0, 0, 0, 0.55f));
  // The area is 6 smaller than the slider each way, which leaves a rim of 3 of the dark track
  // around the fill. It comes after the track so that the fill draws over it.
  RectTransform* area = Node("FillArea", sliderRt, kStretch, {0, 0}, {-6.0f, -6.0f});
  engine::Image* fill =
      Picture("Fill", area, kStretch, {0, 0}, {0, 0},
              engine::ProceduralArt::RoundedPanel(10, Color::white()), Color::FromHex(0xFFC83D));
  // The slider shows its value by resizing this rect inside the fill area, so the fill has to
  // exist before it can be attached.
  slider->SetFillRect(RectTransform::Of(fill->transform()));
  ui->sliderWaveReward = slider;
  Picture("Chest", reward->transform(), kCenter, {-200.0f, 4.0f}, {66.0f, 66.0f},
          engine::ProceduralArt::Chest(96));
  ui->textWaveRewardTarget = Label("Target", reward->transform(), kCenter, {165.0f, 0.0f},
                                   {150.0f, 60.0f}, "D+10", {38, Color::white()});
  // The last argument passes the address of textFastPlay, which gives GameUI a handle on the
  // caption, "X1" at first.
  UEButton* fast = Button("FastPlay", r, kTopRight, {-110.0f, -60.0f}, {150.0f, 76.0f}, "X1",
                          {Color::FromHex(0xFFB347), Color::FromHex(0xD9731F), 44, palette::kText},
                          &ui->textFastPlay);
  // The listener captures the GameUI on the canvas root, an ancestor of this button, so the
  // pointer stays good while the button exists.
  fast->onClick().AddListener([ui] { ui->OnClickFastPlay(); });

  // Day banner and gauges.
  RectTransform* readyRt = Node("ReadyUI", r, kStretch, {0, 0}, {0, 0});
  auto* ready = readyRt->gameObject()->AddComponent<ReadyUI>();
  RectTransform* dayRt = Node("Day", readyRt, kCenter, {0.0f, 220.0f}, {700.0f, 150.0f});
  // The group fades plate and text as one. It starts at alpha 0 and lets taps through, since it
  // covers the middle of the field.
  ready->cgDay = dayRt->gameObject()->AddComponent<engine::CanvasGroup>();
  ready->cgDay->SetBlocksRaycasts(false);
  ready->cgDay->SetAlpha(0.0f);
  Plate("Plate", dayRt, kStretch, {0, 0}, {0, 0}, Color(0.12f, 0.1f, 0.2f, 0.75f),
        Color(1.0f, 0.85f, 0.4f, 0.9f), 40);
  ready->textDay =
      ShadedLabel("Text", dayRt, kStretch, {0, 0}, {0, 0}, "1 DAY", 96, Color::FromHex(0xFFE27A));
  // The day plate is centred at 220 and 150 high, so it ends at 145. The line covers 128 to 136,
  // just below it, and at 760 it is wider than the plate's 700.
  engine::Image* line =
      Plate("Line", readyRt, kCenter, {0.0f, 132.0f}, {760.0f, 8.0f}, Color::FromHex(0xFFE27A));
  ready->rtLine = RectTransform::Of(line->transform());
  // The two gauges mirror each other about the middle: with centres at -340 and 340 and a width of
  // 620, they cover -650 to -30 and 30 to 650, a gap of 60. The ally bar fills from the left and
  // the enemy bar from the right, so both shrink towards the outer edges.
  ready->imageAllyGauge = Gauge("AllyGauge", readyRt, {-340.0f, -150.0f}, Color::FromHex(0x4A8CF0),
                                false, &ready->goAllyGauge);
  ready->imageEnemyGauge = Gauge("EnemyGauge", readyRt, {340.0f, -150.0f}, Color::FromHex(0xE8503F),
                                 true, &ready->goEnemyGauge);
  ui->readyUI = ready;

  // The in-battle card row along the bottom, between the legion and the shop buttons.
  ui->trIGCard = Node("IGCardRow", r, kBottom, {0.0f, 110.0f}, {1400.0f, 190.0f});
  UEButton* legion = CornerButton("LegionButton", r, kBottomLeft, {120.0f, 120.0f},
                                  UnitPortrait(eUnitType::Knight), "군단");
  legion->onClick().AddListener([ui] { ui->OnClickLegionUI(); });
  ui->goLegionNoti = Badge(legion->transform());
  UEButton* shop = CornerButton("ShopButton", r, kBottomRight, {-120.0f, 120.0f},
                                engine::ProceduralArt::Chest(160), "상점");
  shop->onClick().AddListener([ui] { ui->OnClickAdTest(); });
  ui->goShopNoti = Badge(shop->transform());

  // Results.
  ui->cgResultVictory =
      Banner("Victory", r, "VICTORY", Color(0.85f, 0.6f, 0.12f, 0.92f), Color::FromHex(0xFFF6D8));
  // Both banners take the same central place, so they are meant to be shown one at a time. Being
  // the last children of the canvas, they draw over everything built before them.
  ui->cgResultDefeat =
      Banner("Defeat", r, "DEFEAT", Color(0.3f, 0.3f, 0.38f, 0.92f), Color::FromHex(0xE6E6EE));
  return ui;
}
