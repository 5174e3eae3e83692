#include "content/battle/battle_hud.h"

#include <string>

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

struct Anchor {
  Vector2 min;
  Vector2 max;
};
constexpr Anchor kCenter{{0.5f, 0.5f}, {0.5f, 0.5f}};
constexpr Anchor kTopLeft{{0.0f, 1.0f}, {0.0f, 1.0f}};
constexpr Anchor kTopRight{{1.0f, 1.0f}, {1.0f, 1.0f}};
constexpr Anchor kTop{{0.5f, 1.0f}, {0.5f, 1.0f}};
constexpr Anchor kBottom{{0.5f, 0.0f}, {0.5f, 0.0f}};
constexpr Anchor kStretch{{0.0f, 0.0f}, {1.0f, 1.0f}};

RectTransform* Rect(const char* name, engine::Transform* parent, Anchor a, Vector2 pos,
                    Vector2 size, Vector2 pivot = {0.5f, 0.5f}) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchors(a.min, a.max);
  rt->SetPivot(pivot);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

engine::Image* Panel(const char* name, engine::Transform* parent, Anchor a, Vector2 pos,
                     Vector2 size, Color fill, Color outline = Color::clear(), int radius = 18) {
  RectTransform* rt = Rect(name, parent, a, pos, size);
  auto* img = rt->gameObject()->AddComponent<engine::Image>();
  img->SetSprite(
      engine::ProceduralArt::RoundedPanel(radius, Color::white(), outline, outline.a > 0 ? 4 : 0));
  img->SetType(engine::Image::Type::Sliced);
  img->SetColor(fill);
  img->SetRaycastTarget(false);
  return img;
}

engine::Image* Icon(const char* name, engine::Transform* parent, Vector2 pos, Vector2 size,
                    std::shared_ptr<engine::Sprite> sprite) {
  RectTransform* rt = Rect(name, parent, kCenter, pos, size);
  auto* img = rt->gameObject()->AddComponent<engine::Image>();
  img->SetSprite(std::move(sprite));
  img->SetPreserveAspect(true);
  img->SetRaycastTarget(false);
  return img;
}

engine::Text* Label(const char* name, engine::Transform* parent, Anchor a, Vector2 pos,
                    Vector2 size, const std::string& text, int fontSize, Color color,
                    engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool bold = true) {
  RectTransform* rt = Rect(name, parent, a, pos, size);
  auto* t = rt->gameObject()->AddComponent<engine::Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetColor(color);
  t->SetAlignment(align);
  t->SetFontStyle(bold ? engine::FontStyle::Bold : engine::FontStyle::Normal);
  t->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  t->SetRaycastTarget(false);
  return t;
}

// A gauge: a dark track with a filled bar of the team colour.
engine::Image* Gauge(const char* name, engine::Transform* parent, Vector2 pos, Color fill,
                     bool fromRight, GameObject** container) {
  engine::Image* track = Panel(name, parent, kTop, pos, {620.0f, 34.0f},
                               Color(0.08f, 0.1f, 0.14f, 0.8f), Color(1, 1, 1, 0.85f), 16);
  RectTransform* barRt = Rect("Fill", track->transform(), kStretch, {0, 0}, {-10.0f, -10.0f});
  auto* bar = barRt->gameObject()->AddComponent<engine::Image>();
  bar->SetSprite(
      engine::ProceduralArt::GradientPanel(12, Color::white(), Color(0.75f, 0.75f, 0.75f)));
  bar->SetColor(fill);
  bar->SetType(engine::Image::Type::Filled);
  bar->SetFillMethod(engine::Image::FillMethod::Horizontal);
  bar->SetFillOrigin(fromRight ? static_cast<int>(engine::Image::OriginHorizontal::Right)
                               : static_cast<int>(engine::Image::OriginHorizontal::Left));
  bar->SetRaycastTarget(false);
  *container = track->gameObject();
  return bar;
}

engine::CanvasGroup* Banner(const char* name, engine::Transform* parent, const char* text,
                            Color fill, Color textColor) {
  RectTransform* rt = Rect(name, parent, kCenter, {0.0f, 120.0f}, {900.0f, 220.0f});
  auto* group = rt->gameObject()->AddComponent<engine::CanvasGroup>();
  group->SetBlocksRaycasts(false);
  group->SetAlpha(0.0f);
  Panel("Ribbon", rt, kStretch, {0, 0}, {0, 0}, fill, Color(1, 1, 1, 0.9f), 40);
  Label("Shade", rt, kStretch, {5.0f, -6.0f}, {0, 0}, text, 130, Color(0, 0, 0, 0.45f));
  Label("Title", rt, kStretch, {0, 0}, {0, 0}, text, 130, textColor);
  rt->SetLocalScale(engine::Vector3::zero());
  return group;
}

}  // namespace

engine::Template IGUnitCardTemplate() {
  return {
      "IGUnitCard", [] {
        engine::ConstructionScope scope;
        GameObject* root = GameObject::Create("IGUnitCard");
        auto* rt = root->AddComponent<RectTransform>();
        rt->SetSizeDelta({IG_CARD_WIDTH, IG_CARD_HEIGHT});
        root->AddComponent<PoolObject>();
        auto* card = root->AddComponent<IGUnitCard>();
        engine::Transform* r = root->transform();
        engine::Image* frame =
            Panel("Frame", r, kStretch, {0, 0}, {0, 0}, Color::white(), Color::clear(), 20);
        frame->SetSprite(engine::ProceduralArt::GradientPanel(
            20, Color::FromHex(0x3A4C82), Color::FromHex(0x1B2546), Color::FromHex(0xE9C46A), 4));
        frame->SetColor(Color::white());
        Panel("Well", r, kCenter, {0.0f, 22.0f}, {134.0f, 118.0f},
              Color(0.05f, 0.07f, 0.14f, 0.55f), Color::clear(), 14);
        card->imageUnit = Icon("Unit", r, {0.0f, 24.0f}, {124.0f, 112.0f}, nullptr);
        // Ten small stars along the top edge; the grade shows that many.
        for (int i = 0; i < 10; ++i) {
          float x = -58.5f + 13.0f * static_cast<float>(i);
          card->listStar.push_back(
              Icon("Star", r, {x, 84.0f}, {15.0f, 15.0f}, engine::ProceduralArt::Star(32))
                  ->gameObject());
        }
        Label("LevelShade", r, kCenter, {2.0f, -40.0f}, {140.0f, 34.0f}, "LV. 1", 28,
              Color(0, 0, 0, 0.6f));
        card->textLevel = Label("Level", r, kCenter, {0.0f, -38.0f}, {140.0f, 34.0f}, "LV. 1", 28,
                                Color::white());
        // The price area holds the level-up control, so the control goes away with it.
        engine::Image* cost = Panel("Cost", r, kCenter, {0.0f, -76.0f}, {138.0f, 40.0f},
                                    Color::white(), Color::clear(), 20);
        cost->SetSprite(engine::ProceduralArt::GradientPanel(
            20, Color::FromHex(0x5FC46A), Color::FromHex(0x2E8B45), Color(1, 1, 1, 0.7f), 3));
        cost->SetRaycastTarget(true);
        card->goCost = cost->gameObject();
        Icon("Coin", cost->transform(), {-46.0f, 0.0f}, {34.0f, 34.0f},
             engine::ProceduralArt::Coin(64));
        card->textCost = Label("Price", cost->transform(), kStretch, {16.0f, 0.0f}, {-40.0f, 0.0f},
                               "0", 28, IGUnitCard::AFFORDABLE);
        auto* button = cost->gameObject()->AddComponent<UEButton>();
        button->SetTargetGraphic(cost);
        button->SetReactionType(UEReactionType::Jelly);
        button->onClick().AddListener([c = engine::Ref<IGUnitCard>(card)] {
          if (c) c->OnClickLevelUp();
        });
        return root;
      }};
}

GameUI* BuildBattleHud(engine::Camera* camera) {
  engine::ConstructionScope scope;
  GameObject* root = GameObject::Create("GameUI");
  root->AddComponent<RectTransform>();
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  canvas->SetPlaneDistance(10.0f);
  auto* ui = root->AddComponent<GameUI>();
  engine::Transform* r = root->transform();

  // The effect layer first, so banners and the bar draw over the numbers.
  ui->rtEffectParent = Rect("EffectPanel", r, kStretch, {0, 0}, {0, 0});

  // Top bar: coins and jewels.
  GameObject* topGo = GameObject::Create("TopMenu", r);
  auto* topRt = topGo->AddComponent<RectTransform>();
  topRt->SetAnchors({0, 0}, {1, 1});
  topRt->SetSizeDelta({0, 0});
  auto* top = topGo->AddComponent<TopMenu>();
  engine::Image* coinPanel = Panel("CoinPanel", topRt, kTopLeft, {230.0f, -60.0f}, {360.0f, 76.0f},
                                   Color(0.1f, 0.12f, 0.18f, 0.78f), Color(1, 1, 1, 0.35f), 38);
  engine::Image* coinImage = Icon("CoinIcon", coinPanel->transform(), {-135.0f, 0.0f},
                                  {84.0f, 84.0f}, engine::ProceduralArt::Coin(128));
  top->trCoinIconUI = coinImage->transform();
  top->coinIcon = coinImage->gameObject()->AddComponent<CoinIcon>();
  top->textCoin = Label("CoinText", coinPanel->transform(), kStretch, {40.0f, 0.0f}, {-90.0f, 0.0f},
                        "0", 46, Color::FromHex(0xFFE27A), engine::TextAnchor::MiddleLeft);
  engine::Image* jewelPanel =
      Panel("JewelPanel", topRt, kTopLeft, {620.0f, -60.0f}, {320.0f, 76.0f},
            Color(0.1f, 0.12f, 0.18f, 0.78f), Color(1, 1, 1, 0.35f), 38);
  Icon("JewelIcon", jewelPanel->transform(), {-115.0f, 0.0f}, {76.0f, 76.0f},
       engine::ProceduralArt::Jewel(128));
  top->textJewel =
      Label("JewelText", jewelPanel->transform(), kStretch, {40.0f, 0.0f}, {-90.0f, 0.0f}, "0", 46,
            Color::FromHex(0x9FE8FF), engine::TextAnchor::MiddleLeft);
  engine::Image* speed = Panel("SpeedIcon", topRt, kTopRight, {-90.0f, -60.0f}, {130.0f, 76.0f},
                               Color(0.85f, 0.55f, 0.15f, 0.9f), Color(1, 1, 1, 0.6f), 38);
  top->goSpeedIcon = speed->gameObject();
  speed->gameObject()->SetActive(false);
  Label("SpeedLabel", speed->transform(), kStretch, {0, 0}, {0, 0}, ">>", 44, Color::white());
  ui->topMenu = top;

  // Wave reward bar and the speed button's label.
  engine::Image* reward = Panel("WaveReward", r, kTopRight, {-470.0f, -60.0f}, {480.0f, 76.0f},
                                Color(0.1f, 0.12f, 0.18f, 0.78f), Color(1, 1, 1, 0.35f), 38);
  RectTransform* sliderRt =
      Rect("Slider", reward->transform(), kCenter, {-50.0f, 0.0f}, {300.0f, 26.0f});
  auto* slider = sliderRt->gameObject()->AddComponent<engine::Slider>();
  slider->SetInteractable(false);
  engine::Image* sliderTrack = sliderRt->gameObject()->AddComponent<engine::Image>();
  sliderTrack->SetSprite(engine::ProceduralArt::RoundedPanel(12, Color::white()));
  sliderTrack->SetType(engine::Image::Type::Sliced);
  sliderTrack->SetColor(Color(0, 0, 0, 0.55f));
  sliderTrack->SetRaycastTarget(false);
  RectTransform* area = Rect("FillArea", sliderRt, kStretch, {0, 0}, {-6.0f, -6.0f});
  RectTransform* fill = Rect("Fill", area, kStretch, {0, 0}, {0, 0});
  auto* fillImage = fill->gameObject()->AddComponent<engine::Image>();
  fillImage->SetSprite(engine::ProceduralArt::RoundedPanel(10, Color::white()));
  fillImage->SetType(engine::Image::Type::Sliced);
  fillImage->SetColor(Color::FromHex(0xFFC83D));
  fillImage->SetRaycastTarget(false);
  slider->SetFillRect(fill);
  ui->sliderWaveReward = slider;
  ui->textWaveRewardTarget = Label("Target", reward->transform(), kCenter, {165.0f, 0.0f},
                                   {150.0f, 60.0f}, "D+10", 38, Color::white());
  ui->textFastPlay =
      Label("FastPlay", r, kTopRight, {-90.0f, -150.0f}, {130.0f, 60.0f}, "X1", 40, Color::white());

  // Day banner and gauges.
  GameObject* readyGo = GameObject::Create("ReadyUI", r);
  auto* readyRt = readyGo->AddComponent<RectTransform>();
  readyRt->SetAnchors({0, 0}, {1, 1});
  readyRt->SetSizeDelta({0, 0});
  auto* ready = readyGo->AddComponent<ReadyUI>();
  RectTransform* dayRt = Rect("Day", readyRt, kCenter, {0.0f, 220.0f}, {700.0f, 150.0f});
  ready->cgDay = dayRt->gameObject()->AddComponent<engine::CanvasGroup>();
  ready->cgDay->SetBlocksRaycasts(false);
  ready->cgDay->SetAlpha(0.0f);
  Panel("Plate", dayRt, kStretch, {0, 0}, {0, 0}, Color(0.12f, 0.1f, 0.2f, 0.75f),
        Color(1.0f, 0.85f, 0.4f, 0.9f), 40);
  Label("Shade", dayRt, kStretch, {4.0f, -5.0f}, {0, 0}, "1 DAY", 96, Color(0, 0, 0, 0.5f));
  ready->textDay =
      Label("Text", dayRt, kStretch, {0, 0}, {0, 0}, "1 DAY", 96, Color::FromHex(0xFFE27A));
  engine::Image* line =
      Panel("Line", readyRt, kCenter, {0.0f, 132.0f}, {760.0f, 8.0f}, Color::FromHex(0xFFE27A));
  ready->rtLine = dynamic_cast<RectTransform*>(line->transform());
  ready->imageAllyGauge = Gauge("AllyGauge", readyRt, {-340.0f, -150.0f}, Color::FromHex(0x4A8CF0),
                                false, &ready->goAllyGauge);
  ready->imageEnemyGauge = Gauge("EnemyGauge", readyRt, {340.0f, -150.0f}, Color::FromHex(0xE8503F),
                                 true, &ready->goEnemyGauge);
  ui->readyUI = ready;

  // The in-battle card row along the bottom.
  ui->trIGCard = Rect("IGCardRow", r, kBottom, {0.0f, 110.0f}, {1400.0f, 190.0f});

  // Results.
  ui->cgResultVictory =
      Banner("Victory", r, "VICTORY", Color(0.85f, 0.6f, 0.12f, 0.92f), Color::FromHex(0xFFF6D8));
  ui->cgResultDefeat =
      Banner("Defeat", r, "DEFEAT", Color(0.3f, 0.3f, 0.38f, 0.92f), Color::FromHex(0xE6E6EE));
  return ui;
}
