// The reward list with its items, and the time reward.
#include "content/screens/bubble_popup.h"
#include "content/screens/button_row.h"
#include "content/screens/popup_templates.h"
#include "content/screens/screen_art.h"
#include "content/screens/screen_layout.h"
#include "engine/core/game_object.h"
#include "engine/render/procedural_art.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/popup_reward.h"
#include "game/screens/popup_time_reward.h"
#include "game/screens/reward_item.h"
#include "game/ui_toolkit/ue_button.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using namespace screens;

// The plate and amount serve every kind of reward. Jewel, coin and card back share one spot and
// are all active as built, so the item has to switch off those that do not apply.
GameObject* BuildRewardItem() {
  GameObject* go = GameObject::Create("RewardItem");
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetSizeDelta({210.0f, 260.0f});
  auto* item = go->AddComponent<RewardItem>();
  Panel("Plate", rt, kStretch, {0, 0}, {0, 0}, Color::FromHex(0x455A98), Color::FromHex(0x1E2850),
        Color(1.0f, 0.83f, 0.42f, 0.85f), 26, 4);
  item->goJewel =
      Picture("Jewel", rt, kCenter, {0, 30.0f}, {150.0f, 150.0f}, engine::ProceduralArt::Jewel(256))
          ->gameObject();
  item->goCoin =
      Picture("Coin", rt, kCenter, {0, 30.0f}, {150.0f, 150.0f}, engine::ProceduralArt::Coin(256))
          ->gameObject();
  item->goUnit =
      Picture("Unit", rt, kCenter, {0, 30.0f}, {136.0f, 170.0f}, art::CardBack())->gameObject();
  // A sibling of the card back, not its child: hiding goUnit does not hide the portrait. It has no
  // sprite until one is assigned.
  item->imageUnit = Picture("Portrait", rt, kCenter, {0, 30.0f}, {150.0f, 150.0f}, nullptr);
  item->textAmount =
      Label("Amount", rt, kBottom, {0, 34.0f}, {200.0f, 56.0f}, "", {46, palette::kGoldText});
  return go;
}

// The reward list itself starts empty; items are expected under the "Rewards" node, which the
// popup receives as trRewardAnchor.
GameObject* BuildPopupReward() {
  RectTransform* root = FullScreenRoot("PopupReward");
  GameObject* go = root->gameObject();
  auto* popup = AddBubblePopup<PopupReward>(root);

  Window w = MakeWindow(root, {1400.0f, 880.0f}, PopupReward::TITLE);
  popup->rtContent = w.rect;
  popup->textTitle = w.title;
  // Created before the item anchor so that the rays lie behind the rewards.
  Picture("Rays", w.rect, kCenter, {0, 40.0f}, {900.0f, 900.0f}, art::Rays(512),
          Color(1, 1, 1, 0.55f));
  RectTransform* anchor = Node("Rewards", w.rect, kCenter, {0, 40.0f}, {1300.0f, 560.0f});
  // Five items take 5 x 210 + 4 x 26 = 1154 of the 1300 width, and two rows 2 x 260 + 24 = 544 of
  // the 560 height. Ten rewards therefore fit; an eleventh starts a third row that reaches beyond
  // the anchor.
  auto* row = anchor->gameObject()->AddComponent<ButtonRow>();
  row->spacing = 26.0f;
  row->columns = 5;
  row->rowSpacing = 24.0f;
  popup->trRewardAnchor = anchor;
  UEButton* ok = Button("Confirm", w.rect, kBottom, {0, 90.0f}, {380.0f, 118.0f}, "확인");
  // Confirming and closing call the same method, so there is no separate way to decline the
  // rewards.
  ok->onClick().AddListener([popup] { popup->OnClickClose(); });
  UEButton* close = CloseButton(w.rect, {-26.0f, -26.0f});
  close->onClick().AddListener([popup] { popup->OnClickClose(); });
  return go;
}

// One amount of the time reward: its currency's picture on a plate and the amount under it.
engine::Text* AmountTile(const char* name, engine::Transform* parent, Vector2 pos,
                         std::shared_ptr<engine::Sprite> icon, Color amountColor) {
  // The amount starts empty and is the one part given back to the caller; the name, glow and icon
  // are fixed once built.
  engine::Image* tile = Panel(name, parent, kCenter, pos, {360.0f, 330.0f}, palette::kWell,
                              palette::kWell, Color(1, 1, 1, 0.15f), 30, 3);
  Picture("Glow", tile->transform(), kCenter, {0, 45.0f}, {300.0f, 300.0f}, art::Rays(256),
          Color(1, 1, 1, 0.7f));
  // The sprite pointer was taken by value and is used just here, so it is moved on instead of
  // copied.
  Picture("Icon", tile->transform(), kCenter, {0, 45.0f}, {190.0f, 190.0f}, std::move(icon));
  return Label("Amount", tile->transform(), kBottom, {0, 52.0f}, {340.0f, 70.0f}, "",
               {58, amountColor});
}

GameObject* BuildPopupTimeReward() {
  RectTransform* root = FullScreenRoot("PopupTimeReward");
  GameObject* go = root->gameObject();
  auto* popup = AddBubblePopup<PopupTimeReward>(root);

  // Shares its title constant with the reward list, so changing that text changes both windows.
  Window w = MakeWindow(root, {1160.0f, 760.0f}, PopupReward::TITLE);
  popup->rtContent = w.rect;
  Picture("Clock", w.rect, kTopLeft, {110.0f, -20.0f}, {150.0f, 150.0f}, art::Clock(256));
  // Tiles 360 wide at -210 and 210 leave 60 between them, the same gap as between the two buttons
  // below.
  popup->textJewel =
      AmountTile("Jewels", w.rect, {-210.0f, 60.0f}, art::JewelPile(), palette::kJewelText);
  popup->textCoin =
      AmountTile("Coins", w.rect, {210.0f, 60.0f}, art::CoinPile(3), palette::kGoldText);

  // The buttons are placed by hand, without a ButtonRow, so hiding one would leave the other off
  // centre.
  UEButton* take = Button("Confirm", w.rect, kBottom, {-220.0f, 100.0f}, {380.0f, 120.0f}, "받기");
  take->onClick().AddListener([popup] { popup->OnClickConfirm(); });
  // Its own caption is empty because the picture and the label below make up the face. As children
  // of the button they move and hide with it.
  UEButton* ads =
      Button("Ads", w.rect, kBottom, {220.0f, 100.0f}, {380.0f, 120.0f}, "", kPurpleButton);
  Picture("Video", ads->transform(), kCenter, {-110.0f, 2.0f}, {84.0f, 84.0f}, art::VideoIcon());
  Label("Triple", ads->transform(), kCenter, {40.0f, 0}, {240.0f, 100.0f}, "3배 받기",
        {48, palette::kText});
  // Goes to a method of its own, so the popup can tell this choice from the plain confirmation.
  ads->onClick().AddListener([popup] { popup->OnClickAds(); });
  return go;
}

}  // namespace

// The three templates hold builder addresses only, so asking for one costs no painting; that
// happens when it is instantiated.
engine::Template PopupRewardTemplate() {
  return {"PopupReward", &BuildPopupReward};
}
engine::Template PopupTimeRewardTemplate() {
  return {"PopupTimeReward", &BuildPopupTimeReward};
}
engine::Template RewardItemTemplate() {
  return {"RewardItem", &BuildRewardItem};
}

}  // namespace content
