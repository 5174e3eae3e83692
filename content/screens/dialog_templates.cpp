// The common dialog, the message dialog, the loading cover and the notice toast.
#include "content/screens/bubble_popup.h"
#include "content/screens/button_row.h"
#include "content/screens/fit_width_to_text.h"
#include "content/screens/popup_templates.h"
#include "content/screens/screen_art.h"
#include "content/screens/screen_layout.h"
#include "engine/core/game_object.h"
#include "engine/render/procedural_art.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/alert_notice.h"
#include "game/screens/loading_pop.h"
#include "game/screens/message_pop.h"
#include "game/screens/popup_common.h"
#include "game/screens/ue_popup_background.h"
#include "game/ui_toolkit/ue_button.h"

namespace content {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using namespace screens;

// Shared by the message labels of the two dialogs, so a change here alters both.
constexpr LabelStyle kMessageStyle{46, palette::kText, engine::TextAnchor::MiddleCenter, false,
                                   true};

// The root of a self-contained popup: a canvas of its own above the popup layer.
RectTransform* CanvasRoot(const char* name, int sortingOrder) {
  GameObject* go = GameObject::Create(name);
  auto* rt = go->AddComponent<RectTransform>();
  go->AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
  return rt;
}

// The darkened layer behind a self-contained popup; it takes every pointer hit.
UEPopupBackground* DarkBackground(engine::Transform* parent, float alpha) {
  // The scrim colour is fully opaque, so the CanvasGroup alone decides how dark the layer looks.
  // It starts at 0, invisible, and the wanted opacity is just stored in alphaValue: 0.7 for the
  // message dialog, 0.55 for the loading cover.
  engine::Image* dark = Scrim(parent, Color(0.01f, 0.02f, 0.06f, 1.0f));
  dark->gameObject()->SetName("DarkBackground");
  dark->gameObject()->AddComponent<engine::CanvasGroup>()->SetAlpha(0.0f);
  auto* background = dark->gameObject()->AddComponent<UEPopupBackground>();
  background->alphaValue = alpha;
  return background;
}

// The texts are built empty and handed to PopupCommon as pointers, so title, message and captions
// stay blank until something writes to them.
GameObject* BuildPopupCommon() {
  RectTransform* root = FullScreenRoot("PopupCommon");
  GameObject* go = root->gameObject();
  auto* popup = AddBubblePopup<PopupCommon>(root);

  Window w = MakeWindow(root, {1040.0f, 620.0f}, "");
  popup->rtContent = w.rect;
  popup->textTitle = w.title;
  // Shares its centre with the message box but is 60 wider and 20 higher, which leaves the text a
  // margin of 30 at the sides and 10 above and below.
  Panel("Well", w.rect, kCenter, {0, 40.0f}, {920.0f, 300.0f}, palette::kWell, palette::kWell,
        Color::clear(), 26);
  popup->textMsg =
      Label("Message", w.rect, kCenter, {0, 40.0f}, {860.0f, 280.0f}, "", kMessageStyle);

  // Under a ButtonRow the x positions given to the buttons are just starting values. With both
  // active, 360 wide and the default 40 apart, the row puts them at -200 and 200 again; with one
  // inactive the other moves to 0.
  RectTransform* row = Node("Buttons", w.rect, kBottom, {0, 105.0f}, {900.0f, 120.0f});
  row->gameObject()->AddComponent<ButtonRow>();
  UEButton* confirm = Button("Confirm", row, kCenter, {-200.0f, 0}, {360.0f, 118.0f}, "",
                             kConfirmButton, &popup->textConfirm);
  UEButton* cancel = Button("Cancel", row, kCenter, {200.0f, 0}, {360.0f, 118.0f}, "",
                            kCancelButton, &popup->textCancel);
  // The popup gets the whole button objects because the row lays out active children: a button has
  // to be deactivated, not merely emptied of text, for the other to move to the middle.
  popup->goConfirm = confirm->gameObject();
  popup->goCancel = cancel->gameObject();
  confirm->onClick().AddListener([popup] { popup->OnClickConfirm(); });
  cancel->onClick().AddListener([popup] { popup->OnClickCancel(); });
  return go;
}

// Order 300 lies between the popup canvas at 100 and the loading cover at 400, so a message covers
// the open popups and is itself covered while the game loads.
GameObject* BuildMessagePop() {
  RectTransform* root = CanvasRoot("MessagePop", kMessagePopOrder);
  GameObject* go = root->gameObject();
  auto* pop = go->AddComponent<MessagePop>();
  pop->darkBackground = DarkBackground(root, 0.7f);
  // The dark layer doubles as a button, so a tap beside the window reaches MessagePop. It has no
  // transition, so a press does not tint the whole screen.
  auto* backButton = pop->darkBackground->gameObject()->AddComponent<engine::Button>();
  backButton->SetTransition(engine::Selectable::Transition::None);
  backButton->onClick().AddListener([pop] { pop->OnClickDarkBackground(); });

  Window w = MakeWindow(root, {900.0f, 540.0f}, "", false);
  pop->popBody = w.rect;
  Picture("Emblem", w.rect, kTop, {0, 10.0f}, {150.0f, 150.0f}, art::NoticeEmblem());
  // The title label stretches over this node, so deactivating goTitle takes the label away with
  // it.
  RectTransform* title = Node("TitleBar", w.rect, kTop, {0, -125.0f}, {780.0f, 64.0f});
  pop->goTitle = title->gameObject();
  pop->titleText = Label("Title", title, kStretch, {0, 0}, {0, 0}, "", {48, palette::kGoldText});
  pop->messageText =
      Label("Message", w.rect, kCenter, {0, 20.0f}, {800.0f, 250.0f}, "", kMessageStyle);

  RectTransform* row = Node("Buttons", w.rect, kBottom, {0, 100.0f}, {800.0f, 118.0f});
  row->gameObject()->AddComponent<ButtonRow>();
  // Two buttons take 340 + 40 + 340 = 720 of the row's 800.
  UEButton* b1 = Button("Button1", row, kCenter, {-190.0f, 0}, {340.0f, 112.0f}, "", kConfirmButton,
                        &pop->button1Text);
  UEButton* b2 = Button("Button2", row, kCenter, {190.0f, 0}, {340.0f, 112.0f}, "", kCancelButton,
                        &pop->button2Text);
  pop->button1Object = b1->gameObject();
  pop->button2Object = b2->gameObject();
  // The listeners hold a bare pointer to pop. It sits on the root above these buttons, so
  // destroying the dialog's tree removes both together.
  b1->onClick().AddListener([pop] { pop->OnClickButton1(); });
  b2->onClick().AddListener([pop] { pop->OnClickButton2(); });

  UEButton* close = CloseButton(w.rect, {-24.0f, -24.0f});
  pop->clostBtnObj = close->gameObject();
  close->onClick().AddListener([pop] { pop->OnClickClose(); });
  return go;
}

GameObject* BuildLoadingPop() {
  RectTransform* root = CanvasRoot("LoadingPop", kLoadingPopOrder);
  GameObject* go = root->gameObject();
  auto* pop = go->AddComponent<LoadingPop>();
  // The cover waits for the game, not for the player.
  pop->canBackgroundClose = false;
  // Unlike the message dialog's, this dark layer gets no button: it stops the taps and this
  // builder connects them to nothing.
  pop->darkBackground = DarkBackground(root, 0.55f);
  RectTransform* body = Node("Body", root, kCenter, {0, 0}, {240.0f, 240.0f});
  pop->popBody = body;
  Panel("Plate", body, kStretch, {0, 0}, {0, 0}, palette::kNavyTop, palette::kNavyBottom,
        Color(1, 1, 1, 0.35f), 48);
  // The spinner is a sibling of the plate, not its child, so moving or turning its transform
  // leaves the plate still.
  pop->trSpinner =
      Picture("Spinner", body, kCenter, {0, 0}, {170.0f, 170.0f}, art::Spinner())->transform();
  return go;
}

}  // namespace

// Nothing is built here; the template carries the builder's address, to be run when it is
// instantiated.
engine::Template PopupCommonTemplate() {
  return {"PopupCommon", &BuildPopupCommon};
}
engine::Template MessagePopTemplate() {
  return {"MessagePop", &BuildMessagePop};
}
engine::Template LoadingPopTemplate() {
  return {"LoadingPop", &BuildLoadingPop};
}

GameObject* BuildAlertNotice(engine::Transform* parent) {
  // A notice is read over anything, the loading cover and message dialogs included.
  RectTransform* layer = Node("NoticeLayer", parent, kStretch, {0, 0}, {0, 0});
  auto* canvas = layer->gameObject()->AddComponent<engine::Canvas>();
  // The canvas is nested in its parent's. Without the override it would sort with that canvas, at
  // 100 in the popup layer, and its own order of 500 would not count.
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(kNoticeOrder);
  // A point without size, 300 above the centre. The pill sits at 0 under it, so its position is an
  // offset from this resting place.
  RectTransform* place = Node("NoticeAnchor", layer, kCenter, {0, 300.0f}, {0, 0});
  engine::Image* pill = Panel("AlertNotice", place, kCenter, {0, 0}, {900.0f, 104.0f},
                              Color(0.1f, 0.12f, 0.2f, 0.94f), Color(0.05f, 0.06f, 0.11f, 0.94f),
                              Color(1.0f, 0.83f, 0.42f, 0.9f), 52, 4);
  GameObject* go = pill->gameObject();
  auto* notice = go->AddComponent<AlertNotice>();
  notice->rtAlert = RectTransform::Of(go->transform());
  notice->cgAlert = go->AddComponent<engine::CanvasGroup>();
  notice->cgAlert->SetAlpha(0.0f);
  notice->textMsg =
      Label("Message", go->transform(), kStretch, {0, 2.0f}, {-60.0f, 0}, "", {42, palette::kText});
  // The pill is anchored to a point, so the size delta this component writes is its real width. A
  // text 500 wide gives a pill of 620 and, with the label 60 narrower, a text box of 560.
  auto* fit = go->AddComponent<FitWidthToText>();
  fit->text = notice->textMsg;
  return go;
}

}  // namespace content
