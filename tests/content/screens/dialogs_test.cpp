/*
 * Drives the common dialog, the message dialog and the notice through clicks, the back key and
 * stepped frames, then checks what is shown and which actions ran. Common dialogs sit on the
 * PopupManager stack, while message dialogs are tracked apart from it and get the back key first.
 * Closing takes two stages: the action and the state change are visible right after the click, but
 * the object goes away only once the fade has run. The tests therefore check immediate effects
 * before Settle() and destruction after it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/alert_notice.h"
#include "game/screens/message_pop.h"
#include "game/screens/popup_common.h"
#include "tests/content/screens/screens_test_support.h"

namespace {

using engine::Ref;

class DialogsTest : public velmora::test::ScreensTest {
 protected:
  // Show() has to come first, because GetPopup() is what then yields the dialog that SetData()
  // fills. The null check uses EXPECT plus a return because gtest's ASSERT macros need a function
  // returning void. Don't use the returned pointer once the dialog has been closed and settled, as
  // it is destroyed by then.
  PopupCommon* OpenCommon(const std::string& confirm, const std::string& cancel,
                          std::function<void()> onConfirm = nullptr,
                          std::function<void()> onCancel = nullptr) {
    PopupManager::Show(ePopupType::Common);
    auto* common = PopupManager::GetPopup<PopupCommon>();
    EXPECT_NE(common, nullptr);
    if (!common) return nullptr;
    common->SetData("알림", "업데이트가 있습니다.", confirm, cancel, std::move(onConfirm),
                    std::move(onCancel));
    Settle();
    return common;
  }
};

TEST_F(DialogsTest, CommonDialogShowsTheButtonsThatHaveTexts) {
  struct Case {
    const char* confirm;
    const char* cancel;
    bool confirmShown;
    bool cancelShown;
  };
  for (const Case& c : {Case{"확인", "취소", true, true}, Case{"업데이트", "", true, false},
                        Case{"", "", false, false}}) {
    // All rows fail on the same source lines, so the trace names the row by its two button texts.
    SCOPED_TRACE(std::string(c.confirm) + "/" + c.cancel);
    PopupCommon* common = OpenCommon(c.confirm, c.cancel);
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common->goConfirm->activeSelf(), c.confirmShown);
    EXPECT_EQ(common->goCancel->activeSelf(), c.cancelShown);
    EXPECT_EQ(common->textTitle->text(), "알림");
    EXPECT_EQ(common->textMsg->text(), "업데이트가 있습니다.");
    if (c.confirmShown && !c.cancelShown) {
      // A single button sits in the middle of the dialog.
      EXPECT_NEAR(engine::RectTransform::Of(common->goConfirm->transform())->anchoredPosition().x,
                  0.0f, 0.5f);
    }
    // Each row closes its dialog and waits out the fade, so the next OpenCommon() doesn't meet the
    // previous one.
    common->OnClickClose();
    Settle();
  }
}

TEST_F(DialogsTest, ConfirmHidesTheDialogThenRunsItsActionOnceAndTheDialogIsDestroyed) {
  int confirmed = 0;
  // Starts at -1 so that an action that never ran can't pass for one that saw an empty stack. The
  // expected 0 means the dialog leaves the stack before its action is called.
  int stackDuringAction = -1;
  PopupCommon* common = OpenCommon("확인", "취소", [&] {
    ++confirmed;
    stackDuringAction = PopupManager::StackCount();
  });
  // The Ref turns false when the object is destroyed, which the raw pointer can't show. The id is
  // copied now because the dialog can't be asked for it later.
  Ref<PopupCommon> first = common;
  const uint64_t firstId = common->GetInstanceID();
  engine::Transform* button = common->goConfirm->transform();
  ClickOn(button);
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(stackDuringAction, 0);
  ClickOn(button);  // a second click while it fades out
  EXPECT_EQ(confirmed, 1);
  Settle();
  EXPECT_FALSE(first);
  EXPECT_TRUE(manager->listActivePopup.empty());

  PopupCommon* next = OpenCommon("확인", "");
  ASSERT_NE(next, nullptr);
  // Compares ids rather than addresses, since a new object may be given the freed one's memory.
  EXPECT_NE(next->GetInstanceID(), firstId);
}

TEST_F(DialogsTest, AnActionMayOpenTheNextDialog) {
  PopupCommon* common = OpenCommon("다음", "", [] {
    PopupManager::Show(ePopupType::Common);
    PopupManager::GetPopup<PopupCommon>()->SetData("알림", "두 번째", "확인", "");
  });
  // The action shows the same popup type while the first dialog is still closing. The first one's
  // fade must not hide the second or take it off the stack, hence the checks for full alpha and a
  // count of 1. The dialog is fetched again because the old pointer may be dead.
  ClickOn(common->goConfirm->transform());
  Settle();
  auto* shown = PopupManager::GetPopup<PopupCommon>();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->textMsg->text(), "두 번째");
  EXPECT_TRUE(shown->gameObject()->activeInHierarchy());
  EXPECT_FLOAT_EQ(shown->canvasGroup->alpha(), 1.0f);
  EXPECT_EQ(PopupManager::StackCount(), 1);
}

TEST_F(DialogsTest, TheBackKeyCancelsADialogThatOffersCancelAndWaitsOnOneThatDoesNot) {
  int cancelled = 0;
  OpenCommon("확인", "취소", nullptr, [&] { ++cancelled; });
  PressBack();
  EXPECT_EQ(cancelled, 1);
  Settle();
  EXPECT_EQ(PopupManager::StackCount(), 0);

  int confirmed = 0;
  // With no cancel button, the back key neither runs the confirm action nor closes the dialog, so
  // the stack count stays at 1.
  OpenCommon("업데이트", "", [&] { ++confirmed; });
  PressBack();
  Settle();
  EXPECT_EQ(confirmed, 0);
  EXPECT_EQ(PopupManager::StackCount(), 1);
}

TEST_F(DialogsTest, MessageButtonsRunTheirActionOnceAndTheDialogGoesAway) {
  // Records which action ran as well as how often: {1} after two clicks rules out both a repeat
  // and the other button's action.
  std::vector<int> calls;
  MessagePop* pop = MessagePop::ShowPop(
      "서버에 연결할 수 없습니다.", "다시 시도", [&] { calls.push_back(1); }, "닫기",
      [&] { calls.push_back(2); }, false);
  ASSERT_NE(pop, nullptr);
  Ref<MessagePop> alive = pop;
  Settle();
  EXPECT_TRUE(pop->CompleteShow());
  EXPECT_EQ(pop->messageText->text(), "서버에 연결할 수 없습니다.");
  EXPECT_EQ(pop->button1Text->text(), "다시 시도");
  EXPECT_FALSE(pop->clostBtnObj->activeSelf());
  engine::Transform* b1 = pop->button1Object->transform();
  ClickOn(b1);
  ClickOn(b1);
  EXPECT_EQ(calls, std::vector{1});
  Settle();
  EXPECT_FALSE(alive);
}

TEST_F(DialogsTest, AMessageThatMustBeAnsweredIgnoresTheBackgroundAndTheBackKey) {
  // The nullopt leaves the second button hidden. The final false removes the close button and also
  // makes the background and the back key do nothing; the second message passes true and can be
  // dismissed.
  MessagePop* pop =
      MessagePop::ShowPop("업데이트가 필요합니다.", "확인", nullptr, std::nullopt, nullptr, false);
  Settle();
  EXPECT_FALSE(pop->button2Object->activeSelf());
  ClickAt({40.0f, 40.0f});  // the dark background
  PressBack();
  Settle();
  EXPECT_TRUE(pop->Showing());

  MessagePop* free = MessagePop::ShowPop("안내", "확인", nullptr, std::nullopt, nullptr, true);
  Ref<MessagePop> alive = free;
  Settle();
  EXPECT_TRUE(free->clostBtnObj->activeSelf());
  ClickAt({40.0f, 40.0f});
  // Read before Settle(), because the message is destroyed by the end of it. The older message
  // below stays up, so one click reaches only the top one.
  EXPECT_FALSE(free->Showing());
  Settle();
  EXPECT_FALSE(alive);
  EXPECT_TRUE(pop->Showing());
}

TEST_F(DialogsTest, TheBackKeyGoesToTheNewestMessageBeforeAnyManagedPopup) {
  OpenCommon("확인", "취소");
  MessagePop* older = MessagePop::ShowPop("하나", "확인", nullptr, std::nullopt, nullptr, true);
  MessagePop* newer = MessagePop::ShowPop("둘", "확인", nullptr, std::nullopt, nullptr, true);
  Settle();
  PressBack();
  EXPECT_FALSE(newer->Showing());
  EXPECT_TRUE(older->Showing());
  // The count covers just the common dialog; open messages don't add to it.
  EXPECT_EQ(PopupManager::StackCount(), 1);
  Settle();
  ClickOn(Part(older, "Window/CloseButton"));
  Settle();
  EXPECT_FALSE(UEPopup::HasPopup());
  // Only with both messages gone does the back key reach the common dialog, which closes even
  // though it was given no cancel action.
  PressBack();
  Settle();
  EXPECT_EQ(PopupManager::StackCount(), 0);
}

TEST_F(DialogsTest, TheNoticeFadesInStaysThreeRealSecondsAndFadesOut) {
  AlertNotice* notice = AlertNotice::Instance();
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->gameObject()->activeSelf());
  engine::Time::SetTimeScale(1.6f);  // fast play does not shorten it
  AlertNotice::Show("쥬얼이 부족합니다.");
  EXPECT_EQ(notice->textMsg->text(), "쥬얼이 부족합니다.");
  // Show() sets the text at once, but the notice starts from its hidden position and moves over
  // the following frames.
  EXPECT_FLOAT_EQ(notice->rtAlert->anchoredPosition().y, AlertNotice::HIDE_POS_Y);
  Frames(24);  // 0.4 s
  EXPECT_FLOAT_EQ(notice->cgAlert->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(notice->rtAlert->anchoredPosition().y, AlertNotice::SHOW_POS_Y);
  // At 1.6 times speed these 174 frames are about 4.6 s of scaled time, so a notice timed on the
  // scaled clock would already be gone.
  Frames(150);  // 2.9 s in all
  EXPECT_FLOAT_EQ(notice->cgAlert->alpha(), 1.0f);
  Frames(20);  // 3.23 s: fading out
  EXPECT_LT(notice->cgAlert->alpha(), 1.0f);
  EXPECT_TRUE(notice->gameObject()->activeSelf());
  Frames(12);
  EXPECT_FALSE(notice->gameObject()->activeSelf());
}

TEST_F(DialogsTest, ASecondNoticeReplacesTheFirstAndRestartsItsTime) {
  AlertNotice* notice = AlertNotice::Instance();
  AlertNotice::Show("첫 번째");
  Frames(120);  // 2 s
  AlertNotice::Show("두 번째");
  // Without the restart the first notice's time would have run out by now, since a notice is gone
  // about 3.4 s after it is shown. The 60 frames below bring the second to 3.5 s.
  Frames(150);  // 4.5 s after the first, 2.5 s after the second
  EXPECT_TRUE(notice->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(notice->cgAlert->alpha(), 1.0f);
  EXPECT_EQ(notice->textMsg->text(), "두 번째");
  Frames(60);
  EXPECT_FALSE(notice->gameObject()->activeSelf());
}

}  // namespace
