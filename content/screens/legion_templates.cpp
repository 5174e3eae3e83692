/*
 * Builds two separate trees: the army popup and the card that goes into its rows. The builders add
 * the controlling component early, then create the visible parts, store those it has to drive in
 * its fields and connect the clicks to its methods. The popup is put together from nine cells, a
 * statistics panel parked outside the clipped board, and two card rows that start empty. Views
 * that replace one another lie in the same place and are left active here, so choosing between
 * them is up to the components.
 */
#include "content/screens/legion_templates.h"

#include <string>

#include "content/screens/bubble_popup.h"
#include "content/screens/button_row.h"
#include "content/screens/screen_layout.h"
#include "engine/core/construction_scope.h"
#include "engine/core/game_object.h"
#include "engine/render/procedural_art.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/battle/pool_object.h"
#include "game/screens/legion_stat_ui.h"
#include "game/screens/popup_legion.h"
#include "game/screens/ui_unit_card.h"
#include "game/screens/ui_unit_grid.h"
#include "game/ui_toolkit/ue_button.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using namespace screens;

constexpr Color kGrassTop = Color::FromHex(0x7FB55A);
constexpr Color kGrassBottom = Color::FromHex(0x4E8A3C);
constexpr Color kTileTop = Color::FromHex(0xE3CE93);
constexpr Color kTileBottom = Color::FromHex(0xC9AE6E);
constexpr Color kRedTop = Color::FromHex(0xFF7B6B);
constexpr Color kRedBottom = Color::FromHex(0xC8402F);
constexpr ButtonStyle kRedButton{kRedTop, kRedBottom, 34, palette::kText};
constexpr ButtonStyle kSmallGreenButton{palette::kGreenTop, palette::kGreenBottom, 34,
                                        palette::kText};

// Where grid position p (1..9) sits in the grid panel: the front column (1-3) faces the enemy
// on the right as on the battlefield; in each column the middle row first, then top, bottom.
Vector2 CellPosition(int p) {
  // Columns are 250 apart for cells 236 wide, rows 158 apart for cells 148 high, which leaves gaps
  // of 14 and 10. A change to the cell size in BuildCell needs a change here too.
  constexpr float kColumnX[3] = {250.0f, 0.0f, -250.0f};
  constexpr float kRowY[3] = {0.0f, 158.0f, -158.0f};
  // Dividing the zero-based index by 3 gives the column, the remainder gives the row. Position 5
  // becomes 4, so column 1 and row 1: {0, 158}, the top of the middle column. The arrays are not
  // range checked, so p has to stay within 1 to 9.
  int i = p - 1;
  return {kColumnX[i / 3], kRowY[i % 3]};
}

// A slider used purely as a gauge: it is not interactable and has no handle. The fill is a white
// rounded panel tinted with `fill`, so one shape serves every colour.
engine::Slider* Bar(const char* name, engine::Transform* parent, Vector2 pos, Vector2 size,
                    Color fill) {
  RectTransform* rt = Node(name, parent, kCenter, pos, size);
  auto* slider = rt->gameObject()->AddComponent<engine::Slider>();
  slider->SetInteractable(false);
  // The area is 6 smaller than the bar, which keeps a rim of 3 on each side.
  RectTransform* area = Node("FillArea", rt, kStretch, {0, 0}, {-6.0f, -6.0f});
  engine::Image* bar = Picture("Fill", area, kStretch, {0, 0}, {0, 0},
                               engine::ProceduralArt::RoundedPanel(10, Color::white()), fill);
  // The fill has stretched anchors and no size of its own, so its edges follow the anchors the
  // slider gives it.
  slider->SetFillRect(RectTransform::Of(bar->transform()));
  return slider;
}

// A star row of ten small stars centred at `pos`.
std::vector<GameObject*> Stars(engine::Transform* parent, Vector2 pos, float size) {
  std::vector<GameObject*> stars;
  for (int i = 0; i < UIUnitCard::MAX_STAR; ++i) {
    // 4.5 is the middle of the indices 0 to 9, so the row is centred as long as MAX_STAR is 10. At
    // size 15 the step is 14, the stars overlap by 1 and their centres run from -63 to 63. The
    // returned list goes from left to right.
    float x = pos.x + (static_cast<float>(i) - 4.5f) * (size - 1.0f);
    stars.push_back(
        Picture("Star", parent, kCenter, {x, pos.y}, {size, size}, engine::ProceduralArt::Star(32))
            ->gameObject());
  }
  return stars;
}

GameObject* BuildUnitCard() {
  // Lives until the function returns, so it spans the creation of the object, the components added
  // to it and the fields filled in below.
  engine::ConstructionScope scope;
  GameObject* go = GameObject::Create("UIUnitCard");
  auto* rt = go->AddComponent<RectTransform>();
  rt->SetSizeDelta({UNIT_CARD_WIDTH, UNIT_CARD_HEIGHT});
  go->AddComponent<PoolObject>();
  auto* card = go->AddComponent<UIUnitCard>();
  engine::Transform* r = go->transform();

  // The frame takes the pointer for the whole card.
  engine::Image* frame = Panel("Frame", r, kStretch, {0, 0}, {0, 0}, palette::kNavyTop,
                               palette::kNavyBottom, Color(1, 1, 1, 0.35f), 20, 3);
  frame->SetRaycastTarget(true);
  // The button sits on the card's root while the frame, a child, receives the hit and serves as
  // its target graphic.
  auto* button = go->AddComponent<UEButton>();
  button->SetTargetGraphic(frame);
  button->SetReactionType(UEReactionType::Jelly);
  button->onClick().AddListener([card] { card->OnClickCard(); });

  // An owned unit or group: its portrait on a well.
  RectTransform* def = Node("Default", r, kStretch, {0, 0}, {0, 0});
  card->goDefault = def->gameObject();
  Panel("Well", def, kCenter, {0, 14.0f}, {132.0f, 130.0f}, Color(0.55f, 0.72f, 0.95f, 0.35f),
        Color(0.2f, 0.3f, 0.55f, 0.35f), Color::clear(), 16);
  RectTransform* holder = Node("Portrait", def, kCenter, {0, 14.0f}, {0, 0});
  // The scale is on a holder without size, so the picture below can change its own size and still
  // shrink by the same factor. A picture of 256 comes out about 118 wide, inside the 132 wide
  // well.
  holder->SetLocalScale({UNIT_CARD_PORTRAIT_SCALE, UNIT_CARD_PORTRAIT_SCALE, 1.0f});
  card->imageProfile = Picture("Profile", holder, kCenter, {0, 0}, {256.0f, 256.0f}, nullptr);

  // The name belongs to the card's root, not to the default view, so hiding that view leaves it
  // standing. It shares the bottom strip with the lock caption and the card slider, so showing two
  // of them together makes them overlap.
  card->textName =
      Label("Name", r, kBottom, {0, 30.0f}, {140.0f, 40.0f}, "", {28, palette::kGoldText});
  // Wrapping makes the 140 wide box a limit that best fit can work against, shrinking the text
  // from 28 down to 16.
  card->textName->SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
  card->textName->SetResizeTextForBestFit(true);
  card->textName->SetResizeTextMinSize(16);
  card->textName->SetResizeTextMaxSize(28);

  // A unit not owned yet: its shadow behind a lock.
  RectTransform* lock = Node("Lock", r, kStretch, {0, 0}, {0, 0});
  card->goLock = lock->gameObject();
  Panel("Well", lock, kCenter, {0, 14.0f}, {132.0f, 130.0f}, Color(0, 0, 0, 0.45f),
        Color(0, 0, 0, 0.55f), Color::clear(), 16);
  RectTransform* lockHolder = Node("Portrait", lock, kCenter, {0, 14.0f}, {0, 0});
  // Same holder position and scale as in the default view, so the dark shape lines up with the
  // portrait it stands for.
  lockHolder->SetLocalScale({UNIT_CARD_PORTRAIT_SCALE, UNIT_CARD_PORTRAIT_SCALE, 1.0f});
  card->imageProfileLock = Picture("Profile", lockHolder, kCenter, {0, 0}, {256.0f, 256.0f},
                                   nullptr, Color(0.08f, 0.1f, 0.16f, 0.9f));
  Picture("LockIcon", lock, kCenter, {0, 18.0f}, {64.0f, 64.0f}, engine::ProceduralArt::Lock(96));
  Label("Caption", lock, kBottom, {0, 30.0f}, {140.0f, 40.0f}, "미보유", {28, palette::kDimText});

  // The next group slot: recruitable.
  RectTransform* recruit = Node("Recruit", r, kStretch, {0, 0}, {0, 0});
  card->goRecruit = recruit->gameObject();
  Panel("Well", recruit, kCenter, {0, 14.0f}, {132.0f, 130.0f}, Color(1.0f, 0.85f, 0.45f, 0.22f),
        Color(1.0f, 0.7f, 0.25f, 0.22f), palette::kGold, 16, 3);
  Label("Plus", recruit, kCenter, {0, 30.0f}, {120.0f, 90.0f}, "+", {96, palette::kGoldText});
  Label("Caption", recruit, kCenter, {0, -28.0f}, {140.0f, 40.0f}, "모집",
        {32, palette::kGoldText});

  // A later group slot.
  RectTransform* empty = Node("Empty", r, kStretch, {0, 0}, {0, 0});
  card->goEmpty = empty->gameObject();
  Panel("Well", empty, kCenter, {0, 14.0f}, {132.0f, 130.0f}, Color(0, 0, 0, 0.3f),
        Color(0, 0, 0, 0.3f), Color(1, 1, 1, 0.15f), 16, 2);
  Label("Caption", empty, kCenter, {0, 14.0f}, {140.0f, 40.0f}, "빈 슬롯", {28, palette::kDimText});

  // The stars hang on their own node under the root, so they can be switched as a group,
  // independently of the four views.
  RectTransform* stars = Node("Stars", r, kTop, {0, -14.0f}, {140.0f, 16.0f});
  card->goStarInfo = stars->gameObject();
  card->listStar = Stars(stars, {0, 0}, 15.0f);

  // Cards owned against cards needed for the next step.
  RectTransform* slider = Node("CardSlider", r, kBottom, {0, 26.0f}, {136.0f, 34.0f});
  card->goCardSlider = slider->gameObject();
  Picture("Track", slider, kStretch, {0, 0}, {0, 0},
          engine::ProceduralArt::RoundedPanel(14, Color::white()), Color(0, 0, 0, 0.55f));
  // Both bars cover the same rectangle and neither is hidden here. The count is created after them
  // so that it stays readable on top of either.
  card->sliderCardProgress =
      Bar("Progress", slider, {0, 0}, {136.0f, 34.0f}, Color::FromHex(0x4A8CF0));
  card->sliderCardMax = Bar("Max", slider, {0, 0}, {136.0f, 34.0f}, Color::FromHex(0x43C35E));
  card->textCardCount =
      Label("Count", slider, kStretch, {0, 1.0f}, {0, 0}, "0/0", {24, palette::kText});

  // Extends 7 beyond the card on each side, 164 by 220 in all, with a clear middle so the card
  // shows through. Unit cards stand 14 apart, so the frames of two neighbours just touch.
  engine::Image* focus =
      Picture("Focus", r, kStretch, {0, 0}, {14.0f, 14.0f},
              engine::ProceduralArt::RoundedPanel(24, Color::clear(), palette::kGold, 6));
  card->goFocus = focus->gameObject();
  engine::Image* noti =
      Picture("Noti", r, kTopRight, {-8.0f, -8.0f}, {40.0f, 40.0f},
              engine::ProceduralArt::Circle(64, Color::FromHex(0xE8503F), Color::white(), 4));
  // The mark is a child of the badge, so switching goNoti takes both.
  Label("Mark", noti->transform(), kStretch, {0, 1.0f}, {0, 0}, "!", {28, palette::kText});
  card->goNoti = noti->gameObject();
  return go;
}

// `pos` sets the place, the object's name and the printed number, but is not stored in the
// UIUnitGrid here.
UIUnitGrid* BuildCell(engine::Transform* grid, int pos) {
  RectTransform* rt =
      Node("Cell" + std::to_string(pos), grid, kCenter, CellPosition(pos), {236.0f, 148.0f});
  auto* cell = rt->gameObject()->AddComponent<UIUnitGrid>();
  engine::Image* tile = Panel("Tile", rt, kStretch, {0, 0}, {0, 0}, kTileTop, kTileBottom,
                              Color(1, 1, 1, 0.55f), 20, 3);
  tile->SetRaycastTarget(true);
  auto* button = rt->gameObject()->AddComponent<UEButton>();
  button->SetTargetGraphic(tile);
  button->onClick().AddListener([cell] { cell->OnClickGrid(); });
  Label("Number", rt, kTopLeft, {22.0f, -18.0f}, {40.0f, 30.0f}, std::to_string(pos),
        {24, palette::kInk});
  RectTransform* units = Node("Units", rt, kStretch, {0, 0}, {0, 0});
  cell->cgUnitGroup = units->gameObject()->AddComponent<engine::CanvasGroup>();
  // The figures lie over the tile; if they blocked the pointer, a tap on a unit would not reach
  // the cell's button.
  cell->cgUnitGroup->SetBlocksRaycasts(false);
  cell->trUnitAnchor = Node("UnitAnchor", units, kCenter, {0, 16.0f}, {0, 0});
  // The buttons sit low in the cell so the figures stay in sight.
  UEButton* equip =
      Button("Equip", rt, kBottom, {0, 30.0f}, {130.0f, 52.0f}, "배치", kSmallGreenButton);
  equip->onClick().AddListener([cell] { cell->OnClickEquip(); });
  cell->goEquipButton = equip->gameObject();
  // Same place and size as the equip button, so the two are alternatives: with both active this
  // one, created later, covers the other.
  UEButton* disarm = Button("Disarm", rt, kBottom, {0, 30.0f}, {130.0f, 52.0f}, "해제", kRedButton);
  disarm->onClick().AddListener([cell] { cell->OnClickDisarm(); });
  cell->goDisarmButton = disarm->gameObject();
  return cell;
}

// Answers the value label alone, since the caption never changes. The callers step y by 52, the
// height of a row, so the five rows from 130 down to -78 adjoin without gaps.
engine::Text* StatRow(engine::Transform* parent, float y, const char* caption) {
  Label(std::string("Caption"), parent, kCenter, {120.0f, y}, {220.0f, 52.0f}, caption,
        {36, palette::kDimText, engine::TextAnchor::MiddleLeft});
  return Label(std::string("Value"), parent, kCenter, {280.0f, y}, {160.0f, 52.0f}, "0",
               {40, palette::kText, engine::TextAnchor::MiddleRight});
}

// A wide button with a caption, a coin and a price.
UEButton* PriceButton(const char* name, engine::Transform* parent, Vector2 pos, const char* caption,
                      ButtonStyle style, engine::Text** price) {
  // The button's own caption stays empty because the face is made of three parts. Title, coin and
  // price span -167 to -17, -12 to 40 and 44 to 164, within the button's half width of 180.
  UEButton* b = Button(name, parent, kCenter, pos, {360.0f, 104.0f}, "", style);
  engine::Transform* face = b->transform();
  Label("Title", face, kCenter, {-92.0f, 0}, {150.0f, 80.0f}, caption, {44, style.textColor});
  Picture("Coin", face, kCenter, {14.0f, 0}, {52.0f, 52.0f}, engine::ProceduralArt::Coin(96));
  *price = Label("Price", face, kCenter, {104.0f, 0}, {120.0f, 80.0f}, "0",
                 {38, style.textColor, engine::TextAnchor::MiddleLeft});
  // The price label went out through `price`, which is written without a check and so must point
  // to a real field.
  return b;
}

LegionStatUI* BuildStatPanel(RectTransform* panel) {
  auto* stat = panel->gameObject()->AddComponent<LegionStatUI>();
  Panel("Back", panel, kStretch, {0, 0}, {-12.0f, 0}, Color::FromHex(0x2B3A66),
        Color::FromHex(0x18213F), Color(1.0f, 0.83f, 0.42f, 0.7f), 30, 4);
  stat->textTitle =
      Label("Title", panel, kTop, {0, -46.0f}, {700.0f, 70.0f}, "", {52, palette::kGoldText});
  Panel("Stage", panel, kCenter, {-200.0f, -10.0f}, {300.0f, 320.0f}, kGrassTop, kGrassBottom,
        Color(1, 1, 1, 0.4f), 26, 3);
  RectTransform* anchor = Node("UnitAnchor", panel, kCenter, {-200.0f, -20.0f}, {0, 0});
  // The holder enlarges whatever is placed under it 2.8 times, so the figure itself can keep its
  // normal scale.
  anchor->SetLocalScale({2.8f, 2.8f, 1.0f});
  stat->trUnitAnchor = anchor;
  stat->textHp = StatRow(panel, 130.0f, "체력");
  stat->textAtk = StatRow(panel, 78.0f, "공격력");
  stat->textDef = StatRow(panel, 26.0f, "방어력");
  stat->textMoveSpd = StatRow(panel, -26.0f, "이동 속도");
  stat->textLegionCount = StatRow(panel, -78.0f, "유닛 수");
  // Grade and recruit share one position and are both active when built. Each has its own cost
  // label, so writing one price does not touch the other.
  UEButton* grade =
      PriceButton("Grade", panel, {200.0f, -178.0f}, "승급", kGoldButton, &stat->textGradeCost);
  grade->onClick().AddListener([stat] { stat->OnClickGrade(); });
  stat->goGradeButton = grade->gameObject();
  UEButton* recruit = PriceButton("Recruit", panel, {200.0f, -178.0f}, "모집", kGreenButton,
                                  &stat->textRecruitCost);
  recruit->onClick().AddListener([stat] { stat->OnClickRecruit(); });
  stat->goRecruitButton = recruit->gameObject();
  return stat;
}

GameObject* BuildPopupLegion() {
  RectTransform* root = FullScreenRoot("PopupLegion");
  GameObject* go = root->gameObject();
  auto* popup = AddBubblePopup<PopupLegion>(root);

  // The title is fixed here, so unlike the common dialog this popup is given no title field to
  // fill.
  Window w = MakeWindow(root, {1800.0f, 990.0f}, "군단");
  // The window nearly fills the screen's height: lowered so its title ribbon stays on screen.
  w.rect->SetAnchoredPosition({0, -36.0f});
  popup->rtContent = w.rect;
  UEButton* close = CloseButton(w.rect, {-24.0f, -24.0f});
  close->onClick().AddListener([popup] { popup->OnClickClose(); });
  popup->textUID = Label("UID", w.rect, kTopLeft, {200.0f, -50.0f}, {320.0f, 44.0f}, "UID : 0",
                         {30, palette::kDimText, engine::TextAnchor::MiddleLeft, false});
  // Customer support beside the account number the player quotes to it (a nine-digit number
  // ends before the first button).
  constexpr ButtonStyle kContact{palette::kGreyTop, palette::kGreyBottom, 28, palette::kText};
  UEButton* mail = Button("ContactMail", w.rect, kTopLeft, {380.0f, -50.0f}, {160.0f, 54.0f},
                          "메일 문의", kContact);
  mail->onClick().AddListener([popup] { popup->OnClickContactMail(); });
  // The contact buttons cover 300 to 460 and 475 to 635 from the window's left edge, so 15 lie
  // between them.
  UEButton* portal = Button("ContactPortal", w.rect, kTopLeft, {555.0f, -50.0f}, {160.0f, 54.0f},
                            "고객센터", kContact);
  portal->onClick().AddListener([popup] { popup->OnClickContactPortal(); });

  // The board: the grid, and the statistics panel sliding in from the right.
  RectTransform* board = Node("Board", w.rect, kTop, {0, -350.0f}, {1700.0f, 520.0f});
  // Clips the board's children to its rectangle. Without it the parked statistics panel would be
  // visible to the right of the board.
  board->gameObject()->AddComponent<engine::RectMask2D>();
  RectTransform* grid = Node("Grid", board, kCenter, {0, 0}, {780.0f, 516.0f});
  popup->rtGrid = grid;
  Panel("Field", grid, kStretch, {0, 0}, {0, 0}, kGrassTop, kGrassBottom, Color(1, 1, 1, 0.5f), 30,
        4);
  // The top cells end 232 above the grid's centre and its edge is at 258; this label, 24 high,
  // fits into the strip of 26 between them.
  Label("Front", grid, kTopRight, {-90.0f, -13.0f}, {160.0f, 24.0f}, "전방 ▶",
        {22, Color(1, 1, 1, 0.9f), engine::TextAnchor::MiddleRight});
  // The order matters: cell p ends up at index p - 1, and the list is the one place where the
  // builder records which cell is which.
  for (int p = 1; p <= 9; ++p) popup->listUnitGrid.push_back(BuildCell(grid, p));

  RectTransform* stat = Node("StatInfo", board, {{1.0f, 0.5f}, {1.0f, 0.5f}}, {0, 0},
                             {PopupLegion::LEGION_DETAIL_WIDTH, 516.0f});
  // Anchor and pivot are both in the middle of a right edge, so x measures how far the panel is
  // pushed out. At its full width the left edge lies exactly on the board's right edge, out of
  // sight; at 0 the panel is flush inside.
  stat->SetPivot({1.0f, 0.5f});
  stat->SetAnchoredPosition({PopupLegion::LEGION_DETAIL_WIDTH, 0});
  popup->rtStatInfo = stat;
  popup->statUI = BuildStatPanel(stat);

  // The card rows along the bottom.
  RectTransform* lists = Node("Lists", w.rect, kBottom, {0, 190.0f}, {1700.0f, 300.0f});
  Panel("Well", lists, kStretch, {0, 0}, {0, 0}, palette::kWell, palette::kWell, Color::clear(),
        26);
  // This panel and the detail panel fill the same block and both start active, so one has to be
  // hidden whenever the other is shown.
  RectTransform* units = Node("PanelUnit", lists, kStretch, {0, 0}, {0, 0});
  popup->goPanelUnit = units->gameObject();
  RectTransform* unitRow = Node("Cards", units, kCenter, {0, 0}, {1640.0f, UNIT_CARD_HEIGHT});
  // With no column limit the cards stay in one row. Ten take 10 x 150 + 9 x 14 = 1626 of the 1640;
  // an eleventh would stick out at both sides.
  unitRow->gameObject()->AddComponent<ButtonRow>()->spacing = 14.0f;
  popup->trCardAnchor = unitRow;

  RectTransform* detail = Node("PanelUnitDetail", lists, kStretch, {0, 0}, {0, 0});
  popup->goPanelUnitDetail = detail->gameObject();
  // Covers 30 to 230 from the left edge; the name's box begins at 260.
  UEButton* back = Button("Back", detail, {{0.0f, 0.5f}, {0.0f, 0.5f}}, {130.0f, 0},
                          {200.0f, 96.0f}, "뒤로", kCancelButton);
  back->onClick().AddListener([popup] { popup->OnClickBackCardList(); });
  popup->textDetailTitle = Label("UnitName", detail, {{0.0f, 0.5f}, {0.0f, 0.5f}}, {395.0f, 0},
                                 {270.0f, 70.0f}, "", {46, palette::kGoldText});
  // Long names shrink to the space between the back button and the cards.
  popup->textDetailTitle->SetHorizontalOverflow(engine::HorizontalWrapMode::Wrap);
  popup->textDetailTitle->SetResizeTextForBestFit(true);
  popup->textDetailTitle->SetResizeTextMinSize(24);
  popup->textDetailTitle->SetResizeTextMaxSize(46);
  RectTransform* groupRow =
      Node("Cards", detail, kCenter, {200.0f, 0}, {1100.0f, UNIT_CARD_HEIGHT});
  // Wider gaps than in the unit row: six cards take 6 x 150 + 5 x 30 = 1050 of the 1100.
  groupRow->gameObject()->AddComponent<ButtonRow>()->spacing = 30.0f;
  popup->trCardDetailAnchor = groupRow;

  // The picture that follows a dragged group card; it never takes the pointer.
  popup->imageDrag =
      Picture("Drag", root, kCenter, {0, 0}, {150.0f, 150.0f}, nullptr, Color(1, 1, 1, 0.85f));
  // Starts hidden. It hangs on the root and not on a card or the board, so the board's mask does
  // not cut it off on its way to a cell, and as the last child it lies above the window.
  popup->imageDrag->gameObject()->SetActive(false);
  return go;
}

}  // namespace

engine::Template PopupLegionTemplate() {
  return {"PopupLegion", &BuildPopupLegion};
}
engine::Template UIUnitCardTemplate() {
  return {"UIUnitCard", &BuildUnitCard};
}

}  // namespace content
