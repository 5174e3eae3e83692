/*
 * Builds a full-screen advertisement from painted sprites and text, then runs its countdown.
 * Create assembles the object tree from back to front and keeps pointers to the dial, the number
 * and the hint, which ShowRemaining rewrites as time passes. Update takes real time off until
 * nothing is left, then calls onEarned if the view is rewarded. Closing is a separate path that
 * only calls onClose; the view does not hide or destroy itself. Both callbacks are still empty
 * when Create returns, so the caller sets them afterwards.
 */
#include "engine/services/house_ad_view.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "engine/core/construction_scope.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/procedural_art.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

namespace {

// Above every canvas of the game.
constexpr int kSortingOrder = 10000;

// Both anchors are the same point, so the rectangle does not stretch with its parent: `size` is
// its full size and `pos` its offset from that point.
RectTransform* Place(const char* name, Transform* parent, Vector2 anchor, Vector2 pos,
                     Vector2 size) {
  GameObject* go = GameObject::Create(name, parent);
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetAnchors(anchor, anchor);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

// Pointer hits are turned off, so a decoration never takes a press meant for what lies behind it;
// a picture that must react turns them on again.
Image* Picture(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
               std::shared_ptr<Sprite> sprite, Color color = Color::white()) {
  auto* img = Place(name, parent, anchor, pos, size)->gameObject()->AddComponent<Image>();
  img->SetSprite(std::move(sprite));
  img->SetColor(color);
  img->SetPreserveAspect(true);
  img->SetRaycastTarget(false);
  return img;
}

// The sliced type keeps the rounded corners in shape when the small panel sprite is stretched to
// the plate's size.
Image* Plate(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
             Color top, Color bottom, int radius) {
  auto* img = Place(name, parent, anchor, pos, size)->gameObject()->AddComponent<Image>();
  img->SetSprite(ProceduralArt::GradientPanel(radius, top, bottom, Color(1, 1, 1, 0.6f), 4));
  img->SetType(Image::Type::Sliced);
  img->SetRaycastTarget(false);
  return img;
}

// Text too long for its box runs past the sides instead of wrapping, so a long line stays on one
// row.
Text* Words(const char* name, Transform* parent, Vector2 anchor, Vector2 pos, Vector2 size,
            const std::string& text, int fontSize, Color color) {
  auto* t = Place(name, parent, anchor, pos, size)->gameObject()->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(fontSize);
  t->SetColor(color);
  t->SetFontStyle(FontStyle::Bold);
  t->SetAlignment(TextAnchor::MiddleCenter);
  t->SetHorizontalOverflow(HorizontalWrapMode::Overflow);
  t->SetRaycastTarget(false);
  return t;
}

// Anchors are fractions of the parent with y pointing up, so offsets from a top corner are
// negative: the badge at {110, -70} lies right of and below the top left corner.
constexpr Vector2 kMiddle{0.5f, 0.5f};
constexpr Vector2 kTopLeft{0.0f, 1.0f};
constexpr Vector2 kTopRight{1.0f, 1.0f};
constexpr Vector2 kBottomMiddle{0.5f, 0.0f};

}  // namespace

HouseAdView* HouseAdView::Create(float seconds, bool rewarded) {
  ConstructionScope scope;
  GameObject* root = GameObject::Create("HouseAdvertisement");
  root->AddComponent<RectTransform>();
  root->AddComponent<Canvas>()->SetSortingOrder(kSortingOrder);
  auto* view = root->AddComponent<HouseAdView>();
  // A negative or NaN length becomes 0, and the first Update then ends the countdown at once.
  view->seconds_ = view->remaining_ = seconds > 0.0f ? seconds : 0.0f;
  view->rewarded_ = rewarded;
  Transform* r = root->transform();

  // The poster: a night-blue backdrop with a glow, the game's name, its treasures and a call.
  auto* back = Place("Backdrop", r, kMiddle, {0, 0}, {0, 0});
  // Place gives a single anchor point; spreading the anchors to opposite corners with a zero size
  // makes the backdrop fill the canvas at any resolution.
  back->SetAnchors({0, 0}, {1, 1});
  auto* backImage = back->gameObject()->AddComponent<Image>();
  backImage->SetSprite(
      ProceduralArt::GradientPanel(1, Color::FromHex(0x3B2A7A), Color::FromHex(0x0B1026)));
  backImage->SetType(Image::Type::Sliced);  // takes every pointer hit under the advertisement
  Picture("Glow", r, kMiddle, {0, 40.0f}, {1500.0f, 1500.0f},
          ProceduralArt::Circle(256, Color::FromHex(0x7A5CFF, 0.22f)));
  Picture("Glow2", r, kMiddle, {0, 40.0f}, {900.0f, 900.0f},
          ProceduralArt::Circle(256, Color::FromHex(0xFFD36A, 0.12f)));
  // The title's shadow: the same words 6 to the right and 8 lower (272 against 280), created first
  // so that the title covers them.
  Words("TitleShade", r, kMiddle, {6.0f, 272.0f}, {1600.0f, 200.0f}, "VELMORA", 190,
        Color(0, 0, 0, 0.45f));
  Words("Title", r, kMiddle, {0, 280.0f}, {1600.0f, 200.0f}, "VELMORA", 190,
        Color::FromHex(0xFFD867));
  Words("Tagline", r, kMiddle, {0, 140.0f}, {1600.0f, 80.0f},
        "군단을 모아 끝없는 웨이브를 막아내세요!", 56, Color::FromHex(0xF4F6FB));
  Picture("Chest", r, kMiddle, {0, -70.0f}, {320.0f, 320.0f}, ProceduralArt::Chest(256));
  Picture("JewelLeft", r, kMiddle, {-300.0f, -110.0f}, {190.0f, 190.0f}, ProceduralArt::Jewel(256));
  Picture("CoinRight", r, kMiddle, {300.0f, -110.0f}, {190.0f, 190.0f}, ProceduralArt::Coin(256));
  Picture("StarLeft", r, kMiddle, {-520.0f, 10.0f}, {110.0f, 110.0f}, ProceduralArt::Star(128));
  Picture("StarRight", r, kMiddle, {520.0f, 10.0f}, {110.0f, 110.0f}, ProceduralArt::Star(128));
  Image* call = Plate("PlayNow", r, kMiddle, {0, -330.0f}, {560.0f, 130.0f},
                      Color::FromHex(0xFFD867), Color::FromHex(0xE0922A), 40);
  Words("PlayNowText", call->transform(), kMiddle, {0, 0}, {520.0f, 120.0f}, "지금 플레이", 60,
        Color::FromHex(0x4A2A0C));

  // The service's own marks: the badge, the countdown and the close button.
  Image* badge = Plate("AdBadge", r, kTopLeft, {110.0f, -70.0f}, {140.0f, 64.0f},
                       Color::FromHex(0xFFD867), Color::FromHex(0xE0922A), 20);
  Words("AdBadgeText", badge->transform(), kMiddle, {0, 0}, {140.0f, 64.0f}, "AD", 40,
        Color::FromHex(0x4A2A0C));
  // A dark disc of 120 behind the ring of 108, which keeps the ring and the number readable over
  // the poster.
  Picture("DialBack", r, kTopRight, {-250.0f, -90.0f}, {120.0f, 120.0f},
          ProceduralArt::Circle(128, Color(0, 0, 0, 0.55f), Color(1, 1, 1, 0.5f), 4));
  view->dial = Picture("Dial", r, kTopRight, {-250.0f, -90.0f}, {108.0f, 108.0f},
                       ProceduralArt::Circle(128, Color::clear(), Color::FromHex(0xFFD867), 10));
  // A radial fill from the top lets one fill amount between 0 and 1 draw the part of the ring that
  // is left.
  view->dial->SetType(Image::Type::Filled);
  view->dial->SetFillMethod(Image::FillMethod::Radial360);
  view->dial->SetFillOrigin(static_cast<int>(Image::Origin360::Top));
  view->countdown =
      Words("Countdown", r, kTopRight, {-250.0f, -90.0f}, {120.0f, 120.0f}, "", 52, Color::white());
  Image* close =
      Picture("Close", r, kTopRight, {-100.0f, -90.0f}, {120.0f, 120.0f},
              ProceduralArt::Circle(128, Color(0, 0, 0, 0.55f), Color(1, 1, 1, 0.8f), 5));
  // Picture turned hits off; without this line the button would get no presses. The "X" on top
  // leaves them off, so a press on the letter reaches the disc.
  close->SetRaycastTarget(true);
  Words("CloseMark", close->transform(), kMiddle, {0, 2.0f}, {120.0f, 120.0f}, "X", 58,
        Color::white());
  auto* closeButton = close->gameObject()->AddComponent<Button>();
  closeButton->SetTargetGraphic(close);
  closeButton->onClick().AddListener([view] { view->OnClickClose(); });
  view->hint = Words("Hint", r, kBottomMiddle, {0, 70.0f}, {1600.0f, 70.0f}, "", 44,
                     Color::FromHex(0xB7C1DE));
  // Fills in the texts and the ring at full length, before any Update has run.
  view->ShowRemaining();
  return view;
}

void HouseAdView::ShowRemaining() {
  // Rounding up shows 5 with 4.2 seconds left and gives 0 only when no time remains, so the hint
  // cannot announce the reward early.
  int whole = static_cast<int>(std::ceil(remaining_));
  if (countdown) countdown->SetText(whole > 0 ? fmt::format("{}", whole) : "0");
  // With 2 of 5 seconds left the ring is filled to 0.4; the test avoids dividing by a zero length.
  if (dial) dial->SetFillAmount(seconds_ > 0.0f ? remaining_ / seconds_ : 0.0f);
  if (!hint) return;
  if (!rewarded_)
    hint->SetText("");
  else if (whole > 0)
    hint->SetText(fmt::format("{}초 후 보상을 받을 수 있습니다", whole));
  else
    hint->SetText("보상 획득! 닫기를 눌러 돌아가세요");
}

void HouseAdView::Update() {
  // Once closed, time stops counting, so an advertisement closed early earns nothing. Once earned,
  // the texts already show their final state.
  if (closed_ || earned_) return;
  remaining_ -= Time::unscaledDeltaTime();
  if (remaining_ <= 0.0f) {
    remaining_ = 0.0f;
    // Set before the callback, so the reward is given at most once. ShowRemaining still runs after
    // onEarned, so that callback must leave the view alive.
    earned_ = true;
    if (rewarded_ && onEarned) onEarned();
  }
  ShowRemaining();
}

void HouseAdView::OnClickClose() {
  if (closed_) return;
  // Set before the callback, so a second press, or a call back into this method from onClose, does
  // nothing.
  closed_ = true;
  if (onClose) onClose();
}

}  // namespace engine
