/*
 * Checks font lookup and measuring, and how a label splits its text into lines and styled runs.
 * Most label tests call Layout with a font size and a wrap width, where a width of 0 leaves line
 * breaks to the newlines in the text. The fixture skips its tests when no CJK font is found,
 * because the expected widths need real glyphs. Separate tests cover missing font files and the
 * font setting.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/settings.h"
#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "tests/support/ui_fixture.h"

namespace velmora::test {
namespace {
using engine::Font;
using engine::FontFace;
using engine::Text;

class TextTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // A skip in SetUp also keeps the test body from running, so `text` is not used while it is
    // still null.
    if (!Font::IsCjkFontAvailable()) GTEST_SKIP() << "no CJK font on this machine";
    auto* canvas = MakeCanvas();
    auto* rt = MakeRect("Label", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                        {300, 200});
    text = rt->gameObject()->AddComponent<Text>();
    text->SetFontSize(30);
  }
  Text* text = nullptr;
};

TEST_F(TextTest, EveryFaceMeasuresEveryScript) {
  for (FontFace face : {FontFace::Japanese, FontFace::Korean, FontFace::SimplifiedChinese,
                        FontFace::TraditionalChinese}) {
    auto font = Font::Get(face);
    // Asserted, because the lines below dereference the font.
    ASSERT_NE(font, nullptr);
    for (const char* s : {"알림", "日本語", "简体中文", "繁體中文", "Velmora 123"}) {
      int w = font->MeasureWidth(s, 30);
      // The bounds are wide on purpose: exact widths depend on the font installed on the machine.
      EXPECT_GT(w, 20) << s;
      EXPECT_LT(w, 400) << s;
    }
    EXPECT_GT(font->LineHeight(30), 30);
  }
  // CJK characters are full width: four of them take about four times the size.
  auto ko = Font::Get(FontFace::Korean);
  // Four characters at size 30 come to 4 * 30 = 120; the tolerance of 8 leaves room for
  // differences between fonts.
  EXPECT_NEAR(ko->MeasureWidth("简体中文", 30), 120, 8);
  // The same face object is answered for the run.
  EXPECT_EQ(Font::Get(FontFace::Korean), ko);
}

TEST_F(TextTest, WrapsAtSpacesAndBetweenIdeographs) {
  text->SetText("one two three four five six seven");
  auto lines = text->Layout(30, 300);
  ASSERT_GT(lines.size(), 1u);
  for (auto& l : lines) EXPECT_LE(l.width, 300.0f);
  EXPECT_EQ(lines[0].runs[0].text.back() != ' ', true);  // no trailing space kept

  text->SetText("简体中文简体中文简体中文简体中文");  // 16 ideographs, 30 px each
  // The whole text is about 16 * 30 = 480 wide and ten ideographs fill 300, so it needs two lines
  // although it has no spaces.
  lines = text->Layout(30, 300);
  EXPECT_EQ(lines.size(), 2u);
  text->SetText("첫째 줄\n둘째 줄");
  // With no wrap width, the newline alone makes the second line.
  EXPECT_EQ(text->Layout(30, 0).size(), 2u);
  EXPECT_GT(text->preferredWidth(), 60.0f);
  // The label was given no font of its own, so its two lines are measured against the default
  // font's line height.
  EXPECT_NEAR(text->preferredHeight(), 2 * Font::Default()->LineHeight(30), 1e-3f);
}

TEST_F(TextTest, RichTextColoursRuns) {
  text->SetText("a<color=#FF0000>bc</color>d <b>e</b>");
  auto lines = text->Layout(30, 0);
  ASSERT_EQ(lines.size(), 1u);
  auto& runs = lines[0].runs;
  // The runs are "a", "bc", "d " and "e": a run ends wherever the style changes, and the space
  // before the bold tag stays with the text in front of it.
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].text, "a");
  EXPECT_EQ(runs[1].text, "bc");
  EXPECT_TRUE(runs[1].hasColor);
  EXPECT_EQ(runs[1].color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(runs[2].text, "d ");
  EXPECT_EQ(runs[3].style, engine::FontStyle::Bold);
  // A run's x is its offset within the line, so the second one starts after the "a".
  EXPECT_GT(runs[1].x, 0.0f);

  // Unknown tags stay text; with rich text off, tags are text too.
  text->SetText("<nope>x");
  EXPECT_EQ(text->Layout(30, 0)[0].runs[0].text, "<nope>x");
  text->SetSupportRichText(false);
  text->SetText("<color=red>x</color>");
  EXPECT_EQ(text->Layout(30, 0)[0].runs[0].text, "<color=red>x</color>");
}

TEST_F(TextTest, BestFitShrinksToTheRectangle) {
  text->SetText("가나다라마바사아자차카타파하");
  // Without wrapping the text must fit on one line, so its width decides the size.
  text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
  text->SetResizeTextForBestFit(true);
  text->SetResizeTextMinSize(8);
  text->SetResizeTextMaxSize(60);
  int size = text->resolvedFontSize();
  // Fourteen syllables at size 30 would take about 420 units, so fitting 300 needs a size of
  // roughly 21.
  EXPECT_LT(size, 30);
  EXPECT_GE(size, 8);
  EXPECT_LE(text->Layout(size, 0)[0].width, 300.0f);
}

TEST(FontLookup, MissingFilesAreErrorsNotCrashes) {
  // The capture has to exist before Load runs, or the error would not be recorded.
  engine::LogCapture log;
  EXPECT_EQ(Font::Load("/nonexistent/font.ttc", 0), nullptr);
  EXPECT_TRUE(log.ContainsError("/nonexistent/font.ttc"));
}

// A font named in the settings is the only file used: a missing one means no font, never a
// quiet fall-back to another file.
TEST_F(UiTest, AChosenFontFileIsTheOnlyOneSearched) {
  // Keeps the path that the normal search finds, to be compared with the result under each
  // override.
  std::optional<std::string> found = Font::FindCjkFontFile();
  if (!found) GTEST_SKIP() << "no CJK font on this machine";
  engine::Settings::Override("font", "/nonexistent/chosen.ttc");
  // Plain expectations, not assertions, so that ClearOverrides below is reached even when a check
  // fails.
  EXPECT_EQ(Font::FindCjkFontFile(), std::nullopt);
  engine::Settings::Override("font", *found);
  EXPECT_EQ(Font::FindCjkFontFile(), found);
  engine::Settings::ClearOverrides();
  EXPECT_EQ(Font::FindCjkFontFile(), found);
}

}  // namespace
}  // namespace velmora::test
