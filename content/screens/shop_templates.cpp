// The shop: the chests on the upper shelf, the jewels and coins on the lower one.
#include "content/screens/bubble_popup.h"
#include "content/screens/popup_templates.h"
#include "content/screens/screen_art.h"
#include "content/screens/screen_layout.h"
#include "engine/core/game_object.h"
#include "engine/render/procedural_art.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/popup_shop.h"
#include "game/ui_toolkit/ue_button.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using namespace screens;

// Chest cards stand 480 apart, so this width leaves gaps of 40. The outer edges reach 480 + 220 =
// 700, inside the shelf's half width of 790.
constexpr Vector2 kChestCard{440.0f, 380.0f};
// Four of these stand 390 apart, which leaves gaps of 20 and outer edges at 585 + 185 = 770. A new
// width needs new positions in BuildPopupShop.
constexpr Vector2 kOfferCard{370.0f, 380.0f};
constexpr Color kSuperChestBody = Color::FromHex(0x7A3FC8);
constexpr Color kFreeChestBody = Color::FromHex(0x2E7D8C);

// An offer's card: a light panel with a glow behind its picture and the amount under it.
RectTransform* Card(const char* name, engine::Transform* parent, Vector2 pos, Vector2 size,
                    std::shared_ptr<engine::Sprite> art, Vector2 artSize, engine::Text** amount) {
  engine::Image* card = Panel(name, parent, kCenter, pos, size, Color::FromHex(0x455A98),
                              Color::FromHex(0x27345E), Color(1.0f, 0.83f, 0.42f, 0.85f), 30, 4);
  RectTransform* rt = RectTransform::Of(card->transform());
  Picture("Glow", rt, kCenter, {0, 80.0f}, {280.0f, 280.0f}, art::Rays(256), Color(1, 1, 1, 0.8f));
  Picture("Art", rt, kCenter, {0, 85.0f}, artSize, std::move(art));
  // The free chest passes null and gets no amount label.
  if (amount)
    *amount = Label("Amount", rt, kCenter, {0, -52.0f}, {size.x - 40.0f, 60.0f}, "",
                    {48, palette::kGoldText});
  return rt;
}

// The gold button that buys with jewels: a jewel and the price.
UEButton* PriceButton(RectTransform* card, engine::Text** price) {
  // sizeDelta is the card's real size only because Card anchors it at a point. A 440 wide card
  // gives a 380 wide button, a 370 wide one 310.
  Vector2 size{card->sizeDelta().x - 60.0f, 92.0f};
  UEButton* b = Button("Buy", card, kBottom, {0, 62.0f}, size, "", kGoldButton);
  // Placed from the left end: on a 380 wide button x is -190 + 62 = -128, so the jewel stays 62
  // from the edge at either width.
  Picture("Jewel", b->transform(), kCenter, {-size.x * 0.5f + 62.0f, 2.0f}, {70.0f, 70.0f},
          engine::ProceduralArt::Jewel(128));
  *price = Label("Price", b->transform(), kCenter, {32.0f, 0}, {size.x - 120.0f, 90.0f}, "",
                 {50, palette::kInk});
  return b;
}

// The green button that plays an advertisement.
UEButton* FreeButton(RectTransform* card) {
  Vector2 size{card->sizeDelta().x - 60.0f, 92.0f};
  UEButton* b = Button("Watch", card, kBottom, {0, 62.0f}, size, "", kGreenButton);
  // The icon spans -110 to -30 and the text box -50 to 110, so the pair is centred on the button.
  Picture("Video", b->transform(), kCenter, {-70.0f, 2.0f}, {80.0f, 80.0f}, art::VideoIcon());
  Label("Free", b->transform(), kCenter, {30.0f, 0}, {160.0f, 90.0f}, "무료", {50, palette::kText});
  return b;
}

// The cover over a free offer while it is locked: dimmed, with a clock and the time left.
GameObject* Cover(RectTransform* card, engine::Text** time) {
  engine::Image* cover =
      Panel("Cooldown", card, kStretch, {0, 0}, {0, 0}, Color(0.03f, 0.04f, 0.09f, 0.88f),
            Color(0.03f, 0.04f, 0.09f, 0.92f), Color::clear(), 30);
  cover->SetRaycastTarget(true);  // the offer under it cannot be pressed
  // The time label takes its width from the card, because the stretched cover's own sizeDelta is
  // zero.
  Picture("Clock", cover->transform(), kCenter, {0, 40.0f}, {120.0f, 120.0f}, art::Clock());
  *time = Label("Time", cover->transform(), kCenter, {0, -70.0f}, {card->sizeDelta().x, 70.0f},
                "00:00:00", {52, palette::kText});
  cover->gameObject()->SetActive(false);
  return cover->gameObject();
}

// Builds the node tree and fills in the popup's fields on the way. The popup component comes
// first, because the labels are written into its fields and the listeners capture its plain
// pointer, which does not keep it alive.
GameObject* BuildPopupShop() {
  RectTransform* root = FullScreenRoot("PopupShop");
  GameObject* go = root->gameObject();
  auto* shop = AddBubblePopup<PopupShop>(root);

  Window w = MakeWindow(root, {1700.0f, 900.0f}, "상점");
  shop->rtContent = w.rect;
  // Lowered to leave room for the ribbon: the window's top is at 450 - 25 = 425 and the ribbon
  // rises 74 more, to 499 of the 540 above the centre.
  w.rect->SetAnchoredPosition({0, -25.0f});
  UEButton* close = CloseButton(w.rect, {-30.0f, -30.0f});
  close->onClick().AddListener([shop] { shop->OnClickClose(); });
  Panel("UpperShelf", w.rect, kCenter, {0, 175.0f}, {1580.0f, 400.0f}, palette::kWell,
        palette::kWell, Color::clear(), 30);
  Panel("LowerShelf", w.rect, kCenter, {0, -230.0f}, {1580.0f, 400.0f}, palette::kWell,
        palette::kWell, Color::clear(), 30);

  RectTransform* freeChest =
      Card("FreeChest", w.rect, {-480.0f, 175.0f}, kChestCard,
           engine::ProceduralArt::Chest(256, kFreeChestBody), {230.0f, 230.0f}, nullptr);
  FreeButton(freeChest)->onClick().AddListener([shop] { shop->OnClickAdChest(); });
  // Made after the button, so that it comes later among the card's children and lies over it. The
  // free jewels keep the same order.
  shop->goAdsChestTimeDimmed = Cover(freeChest, &shop->textAdsChestTime);

  RectTransform* chest =
      Card("Chest", w.rect, {0, 175.0f}, kChestCard, engine::ProceduralArt::Chest(256),
           {230.0f, 230.0f}, &shop->textChestCardAmount);
  PriceButton(chest, &shop->textChestPrice)->onClick().AddListener([shop] {
    shop->OnClickChest();
  });

  RectTransform* super = Card("SuperChest", w.rect, {480.0f, 175.0f}, kChestCard,
                              engine::ProceduralArt::Chest(256, kSuperChestBody), {260.0f, 260.0f},
                              &shop->textSuperChestCardAmount);
  PriceButton(super, &shop->textSuperChestPrice)->onClick().AddListener([shop] {
    shop->OnClickSuperChest();
  });

  RectTransform* jewels = Card("FreeJewels", w.rect, {-585.0f, -230.0f}, kOfferCard,
                               art::JewelPile(), {220.0f, 220.0f}, &shop->textAdsJewelAmount);
  FreeButton(jewels)->onClick().AddListener([shop] { shop->OnClickAdJewel(); });
  shop->goAdsJewelTimeDimmed = Cover(jewels, &shop->textAdsJewelTime);

  // Addresses of the popup's fields, in the same order as the names and coin levels, so that the
  // loop can fill them by index.
  engine::Text** coinAmounts[] = {&shop->textCoin1Amount, &shop->textCoin2Amount,
                                  &shop->textCoin3Amount};
  engine::Text** coinPrices[] = {&shop->textCoin1Price, &shop->textCoin2Price,
                                 &shop->textCoin3Price};
  const char* names[] = {"Coin1", "Coin2", "Coin3"};
  for (int i = 0; i < 3; ++i) {
    // x comes to -195, 195 and 585, continuing the row from the free jewels at -585.
    RectTransform* coin = Card(names[i], w.rect, {-195.0f + 390.0f * i, -230.0f}, kOfferCard,
                               art::CoinPile(i + 1), {230.0f, 230.0f}, coinAmounts[i]);
    // Captured by value because the listener runs after the loop has ended, when a reference to i
    // would dangle. Types run from 1 to 3, like the pile levels.
    const int type = i + 1;
    PriceButton(coin, coinPrices[i])->onClick().AddListener([shop, type] {
      shop->OnClickCoin(type);
    });
  }
  return go;
}

}  // namespace

// Pairs the popup's name with its builder; nothing is built until that function is called.
engine::Template PopupShopTemplate() {
  return {"PopupShop", &BuildPopupShop};
}

}  // namespace content
