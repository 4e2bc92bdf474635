/*
 * Checks a readout that lists what the texts, images and sliders of an application currently show.
 * Each call of Changes returns what differs from the call before and becomes the new point of
 * comparison, which is why several tests call it once and drop the result before they act. The
 * Describe helpers turn the items into short lines, so that a test can compare whole lists of
 * strings. ReadoutFixture supplies a money text and a timer image under a common parent, and the
 * tests alter these or add widgets of their own.
 */
#include "engine/ui/ui_readout.h"

#include <gtest/gtest.h>

#include <span>

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace engine {
namespace {

using testing::UiFixture;

// A hidden item is cut down to its path and the word "hidden", without a value. The casts drop the
// fraction, so a fill of 0.5 reads "fill 50" and a slider at 75 of 100 reads "75/100".
std::string Describe(const UiReadout::Item& i) {
  std::string s = std::string(i.path) + (i.shown ? " shown" : " hidden");
  switch (i.kind) {
    case UiReadout::Kind::Text: s += i.shown ? " '" + std::string(i.text) + "'" : ""; break;
    case UiReadout::Kind::Image: s += i.shown ? " fill " + std::to_string(static_cast<int>(i.fill * 100)) : ""; break;
    case UiReadout::Kind::Slider:
      s += i.shown
               ? " " + std::to_string(static_cast<int>(i.value)) + "/" + std::to_string(static_cast<int>(i.maxValue))
               : "";
      break;
  }
  return s;
}

// Copies everything into strings of its own, so the lines do not depend on the span once the call
// is over.
std::vector<std::string> Describe(std::span<const UiReadout::Item> items) {
  std::vector<std::string> out;
  out.reserve(items.size());
  for (const auto& i : items) out.push_back(Describe(i));
  return out;
}

using Lines = std::vector<std::string>;

struct ReadoutFixture : UiFixture {
  // Takes the application from the base class, which is constructed before this member. It exists
  // before the two widgets do, so the first call of Changes in a test reports both.
  UiReadout readout{app};
  Text* money = nullptr;
  Image* timer = nullptr;
  ReadoutFixture() {
    auto& hud = Object("Hud");
    money = &Object("Money", &hud).AddComponent<Text>();
    money->SetText("100");
    timer = &Object("Timer", &hud).AddComponent<Image>();
  }
};

TEST_F(ReadoutFixture, FirstLookListsWhatIsShownThenOnlyChanges) {
  EXPECT_EQ(Describe(readout.Changes()), (Lines{"Canvas/Hud/Money shown '100'", "Canvas/Hud/Timer shown fill 100"}));
  // The call above has used up the news, so asking again without a change in between gives
  // nothing.
  EXPECT_TRUE(readout.Changes().empty());
  money->SetText("1.2K");
  timer->SetFillAmount(0.5f);
  EXPECT_EQ(Describe(readout.Changes()), (Lines{"Canvas/Hud/Money shown '1.2K'", "Canvas/Hud/Timer shown fill 50"}));
  EXPECT_EQ(readout.Shown().size(), 2u);
}

TEST_F(ReadoutFixture, ReportsWhatAppearsAndVanishes) {
  readout.Changes();
  struct Case {
    const char* name;
    // A plain function pointer accepts only a lambda that captures nothing, so each one gets the
    // fixture as its argument.
    void (*hide)(ReadoutFixture&);
    void (*show)(ReadoutFixture&);
  };
  const Case cases[] = {
      {"image disabled", [](ReadoutFixture& f) { f.timer->SetEnabled(false); },
       [](ReadoutFixture& f) { f.timer->SetEnabled(true); }},
      {"parent inactive",
       [](ReadoutFixture& f) { f.timer->Object().GetTransform().Parent()->Object().SetActive(false); },
       [](ReadoutFixture& f) { f.timer->Object().GetTransform().Parent()->Object().SetActive(true); }},
      {"faded by a group", [](ReadoutFixture& f) { f.canvas->Object().AddComponent<CanvasGroup>().SetAlpha(0); },
       [](ReadoutFixture& f) {
         // The group is taken off the canvas again, and a frame run for it, so that the next case
         // starts without one.
         f.canvas->Object().GetComponent<CanvasGroup>()->Destroy();
         f.app.RunFrames(1);
       }},
      {"canvas disabled", [](ReadoutFixture& f) { f.canvas->SetEnabled(false); },
       [](ReadoutFixture& f) { f.canvas->SetEnabled(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.hide(*this);
    Lines hidden = Describe(readout.Changes());
    // All cases but the first hide the money text along with the timer, so the timer's line is
    // searched for instead of comparing the whole list.
    EXPECT_NE(std::find(hidden.begin(), hidden.end(), "Canvas/Hud/Timer hidden"), hidden.end());
    EXPECT_TRUE(readout.Changes().empty());
    c.show(*this);
    Lines shown = Describe(readout.Changes());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Canvas/Hud/Timer shown fill 100"), shown.end());
  }
}

TEST_F(ReadoutFixture, AlphaCountsOnlyAtZeroAndColourByItsHue) {
  readout.Changes();
  money->SetColor(Color::White().WithAlpha(0.3f));
  EXPECT_TRUE(readout.Changes().empty()) << "a fade in progress is no news";
  money->SetColor(Color::White().WithAlpha(0));
  EXPECT_EQ(Describe(readout.Changes()), (Lines{"Canvas/Hud/Money hidden"}));
  money->SetColor(Color::Red());
  // The items are kept as they are here, because Describe leaves the colour out.
  auto changes = readout.Changes();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0].color, (Color32{255, 0, 0, 255}));
  timer->SetFillAmount(0.503f);  // rounds to the same hundredth as 0.5 after the next change
  timer->SetFillAmount(0.501f);
  // Makes 0.501 the value to compare with. The 0.499 set next rounds to the same 50 hundredths,
  // while cutting off the fraction would give 49 and a false change.
  readout.Changes();
  timer->SetFillAmount(0.499f);
  EXPECT_TRUE(readout.Changes().empty());
}

TEST_F(ReadoutFixture, SlidersReadTheirValueAndMaximum) {
  auto& bar = Object("Bar").AddComponent<Slider>();
  // The maximum goes first, because a value is held within the bounds in force at the time it is
  // set.
  bar.SetMaxValue(100);
  bar.SetValue(100);
  readout.Changes();
  bar.SetValue(75);
  EXPECT_EQ(Describe(readout.Changes()), (Lines{"Canvas/Bar shown 75/100"}));
}

TEST_F(ReadoutFixture, DestroyedWidgetsVanishButSceneLoadsDropThemQuietly) {
  readout.Changes();
  // From here on the fixture's timer pointer refers to a destroyed widget and must not be used.
  timer->Object().Destroy();
  app.RunFrames(1);
  EXPECT_EQ(Describe(readout.Changes()), (Lines{"Canvas/Hud/Timer hidden"}));

  app.Scenes().Register(0, "Menu", [](Scene& scene) {
    auto& c = scene.CreateObject("Canvas");
    c.AddComponent<Canvas>();
    scene.CreateObject("Title", &c.GetTransform()).AddComponent<Text>().SetText("Play");
  });
  // The money text goes away with the old scene, yet no "hidden" line is expected for it: the list
  // holds only the new scene's title.
  app.LoadSceneNow(0);
  EXPECT_EQ(Describe(readout.Changes()), (Lines{"Canvas/Title shown 'Play'"}));
}

}  // namespace
}  // namespace engine
