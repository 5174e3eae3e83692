/*
 * Checks that a slider turns values and pointer positions into a clamped value, and shows that
 * value through the anchors of its fill. SetUp builds a 400-unit bar centred on the canvas, with a
 * fill stretched inside it, and collects change notifications in a vector. Tests either set the
 * value directly or press on the bar, then compare the value, the fill and the notifications.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/slider.h"
#include "tests/support/ui_fixture.h"

namespace velmora::test {
namespace {
using engine::Input;
using engine::Slider;
using engine::Vector2;

class SliderTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto* canvas = MakeCanvas();
    auto* bar = MakeRect("Bar", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40});
    bar->gameObject()->AddComponent<engine::Image>();
    // This area covers the whole bar, so the fill's anchors are fractions of the bar itself.
    auto* area = MakeRect("FillArea", bar, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fill = MakeRect("Fill", area, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    fill->gameObject()->AddComponent<engine::Image>();
    slider = bar->gameObject()->AddComponent<Slider>();
    slider->SetFillRect(fill);
    slider->onValueChanged().AddListener([this](float v) { values.push_back(v); });
  }
  // The fill's width in the bar, in canvas units.
  float FillWidth() const { return fill->rect().width; }

  engine::RectTransform* fill = nullptr;
  Slider* slider = nullptr;
  std::vector<float> values;
};

TEST_F(SliderTest, ValueIsClampedAndShownByTheFill) {
  // Reversed directions grow from the far end: RightToLeft at 0.25 starts at 1 - 0.25 = 0.75, and
  // TopToBottom at 0.6 starts at 0.4. Values outside 0 to 1 are clamped before they reach the
  // anchors.
  struct {
    Slider::Direction dir;
    float value;
    float expectedValue;
    Vector2 anchorMin, anchorMax;
  } cases[] = {
      {Slider::Direction::LeftToRight, 0.25f, 0.25f, {0, 0}, {0.25f, 1}},
      {Slider::Direction::LeftToRight, 1.5f, 1.0f, {0, 0}, {1, 1}},
      {Slider::Direction::LeftToRight, -3.0f, 0.0f, {0, 0}, {0, 1}},
      {Slider::Direction::RightToLeft, 0.25f, 0.25f, {0.75f, 0}, {1, 1}},
      {Slider::Direction::BottomToTop, 0.6f, 0.6f, {0, 0}, {1, 0.6f}},
      {Slider::Direction::TopToBottom, 0.6f, 0.6f, {0, 0.4f}, {1, 1}},
  };
  for (auto& c : cases) {
    // One slider serves all cases, so both anchors are checked each time to catch anything left
    // over from the previous direction.
    slider->SetDirection(c.dir);
    slider->SetValue(c.value);
    EXPECT_FLOAT_EQ(slider->value(), c.expectedValue);
    EXPECT_NEAR(fill->anchorMin().x, c.anchorMin.x, 1e-5f);
    EXPECT_NEAR(fill->anchorMin().y, c.anchorMin.y, 1e-5f);
    EXPECT_NEAR(fill->anchorMax().x, c.anchorMax.x, 1e-5f);
    EXPECT_NEAR(fill->anchorMax().y, c.anchorMax.y, 1e-5f);
  }
  // The last case was vertical; width follows the value only in a horizontal direction, where 0.5
  // of 400 is 200.
  slider->SetDirection(Slider::Direction::LeftToRight);
  slider->SetValue(0.5f);
  EXPECT_NEAR(FillWidth(), 200.0f, 1e-3f);
}

TEST_F(SliderTest, NotifiesOnlyRealChanges) {
  slider->SetValue(0.5f);
  // Setting the same value again must stay silent, so 0.5 is recorded once.
  slider->SetValue(0.5f);
  slider->SetValueWithoutNotify(0.7f);
  EXPECT_EQ(values, (std::vector<float>{0.5f}));
  EXPECT_FLOAT_EQ(slider->value(), 0.7f);

  slider->SetMaxValue(10.0f);
  slider->SetWholeNumbers(true);
  // Whole numbers round 3.4 to 3, which is 0.3 of the range from 0 to 10.
  slider->SetValue(3.4f);
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);
  EXPECT_NEAR(slider->normalizedValue(), 0.3f, 1e-5f);
}

TEST_F(SliderTest, PointerSetsTheValueWhenInteractable) {
  // The bar spans -200 to 200, so x = 100 gives (100 + 200) / 400 = 0.75.
  Input::SimulatePointerDown(At(100, 0));  // three quarters along the bar
  Frames(1);
  EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
  // The pointer is still down, so the value follows it; x = -100 gives 0.25.
  Input::SimulatePointerMove(At(-100, 0));
  Frames(1);
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
  Input::SimulatePointerUp(At(-100, 0));
  Frames(1);

  slider->SetInteractable(false);  // a progress bar
  // If the slider still took input, this click would give 0.875.
  Input::SimulateClick(At(150, 0));
  Frames(1);
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
}

}  // namespace
}  // namespace velmora::test
