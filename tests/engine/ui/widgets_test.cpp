/*
 * Checks the state that images, texts, canvas groups and sliders keep, and what an object's
 * ancestors do to it. No pointer event is sent and no frame is run, so each getter has to answer
 * correctly right after the setters. One half of the checks is about values held within their
 * limits, the other about alpha and flags that pass down the object tree from groups and the
 * canvas.
 */
#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::UiFixture;

TEST_F(UiFixture, ImageFillAmountStaysWithinZeroAndOne) {
  auto& image = Object("Timer").AddComponent<Image>();
  EXPECT_EQ(image.FillAmount(), 1);
  // Each pair is the amount set and the amount expected back. The limits themselves, 0 and 1, must
  // come through unchanged.
  const float values[][2] = {{0.25f, 0.25f}, {-1, 0}, {2, 1}, {0, 0}, {1, 1}};
  for (const auto& v : values) {
    image.SetFillAmount(v[0]);
    EXPECT_EQ(image.FillAmount(), v[1]);
  }
}

TEST_F(UiFixture, ImagesAndTextsAreColourTargets) {
  auto& image = Object("Aim").AddComponent<Image>();
  auto& text = Object("Fail").AddComponent<Text>();
  for (IColorTarget* target : {static_cast<IColorTarget*>(&image), static_cast<IColorTarget*>(&text)}) {
    target->SetColor(Color::Red().WithAlpha(0.5f));
    EXPECT_EQ(target->GetColor(), Color::Red().WithAlpha(0.5f));
  }
  text.SetText("You died");
  EXPECT_EQ(text.GetText(), "You died");
}

TEST_F(UiFixture, GraphicIsShownWhenDrawnWithSomeAlpha) {
  auto& panel = Object("Panel");
  auto& group = panel.AddComponent<CanvasGroup>();
  auto& text = Object("Label", &panel).AddComponent<Text>();
  EXPECT_TRUE(text.IsShown());
  group.SetAlpha(0.5f);
  text.SetColor(Color::White().WithAlpha(0.5f));
  // The text's own alpha and the group's are multiplied: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(text.ShownAlpha(), 0.25f);
  EXPECT_TRUE(text.IsShown());
  group.SetAlpha(0);
  EXPECT_FALSE(text.IsShown());
  group.SetEnabled(false);  // a disabled group has no effect
  EXPECT_TRUE(text.IsShown());
  text.SetEnabled(false);
  EXPECT_FALSE(text.IsShown());
  // Each switch is turned back on before the next goes off, so that every one is seen to hide the
  // text by itself. The group stays disabled, or its alpha of 0 would hide the text throughout.
  text.SetEnabled(true);
  canvas->SetEnabled(false);
  EXPECT_FALSE(text.IsShown());
  canvas->SetEnabled(true);
  panel.SetActive(false);
  EXPECT_FALSE(text.IsShown());
  // Outside any canvas nothing is drawn.
  EXPECT_FALSE(app.ActiveScene().CreateObject("Loose").AddComponent<Text>().IsShown());
}

TEST_F(UiFixture, CanvasGroupsNest) {
  auto& outer = Object("Outer");
  auto& inner = Object("Inner", &outer);
  auto& leaf = Object("Leaf", &inner);
  auto& a = outer.AddComponent<CanvasGroup>();
  auto& b = inner.AddComponent<CanvasGroup>();
  a.SetAlpha(0.5f);
  b.SetAlpha(0.5f);
  b.SetBlocksPointerEvents(false);
  a.SetInteractable(false);
  // Alphas multiply on the way down, 0.5 * 0.5 = 0.25, whereas for the flags a single false is
  // enough: interactable is off only on the outer group and blocking only on the inner one.
  CanvasGroup::Effect e = CanvasGroup::EffectOn(leaf);
  EXPECT_FLOAT_EQ(e.alpha, 0.25f);
  EXPECT_FALSE(e.interactable);
  EXPECT_FALSE(e.blocksPointerEvents);
  // Effects run downwards only, so the inner group's setting does not reach the outer object.
  EXPECT_TRUE(CanvasGroup::EffectOn(outer).blocksPointerEvents);
  a.SetAlpha(3);
  EXPECT_EQ(a.Alpha(), 1);
}

TEST(Slider, ValueStaysWithinItsBoundsAndReportsChanges) {
  Application app;
  auto& slider = app.ActiveScene().CreateObject("Health").AddComponent<Slider>();
  std::vector<float> changes;
  slider.OnValueChanged.AddListener([&](float v) { changes.push_back(v); });
  // As a health bar starts: the maximum first, then the value.
  slider.SetMaxValue(150);
  slider.SetValue(150);
  EXPECT_EQ(slider.Value(), 150);
  EXPECT_EQ(slider.NormalizedValue(), 1);
  slider.SetValue(60);
  EXPECT_FLOAT_EQ(slider.NormalizedValue(), 0.4f);
  slider.SetValue(-20);
  EXPECT_EQ(slider.Value(), 0);
  slider.SetValue(0);  // no change, no report
  slider.SetValue(500);
  EXPECT_EQ(slider.Value(), 150);
  slider.SetMaxValue(100);  // a lower maximum pulls the value down
  EXPECT_EQ(slider.Value(), 100);
  // Reports carry the value after limiting: -20 arrives as 0 and 500 as 150. Raising the maximum
  // at the start left the value alone and so reported nothing, while lowering it to 100 changed
  // the value and did.
  EXPECT_EQ(changes, (std::vector<float>{150, 60, 0, 150, 100}));
}

}  // namespace
}  // namespace engine
