/*
 * Runs a timed level frame by frame and checks the countdown, the label that shows it, and what
 * the level does at the end. The timer counts down in game time and the view turns the remaining
 * seconds into text and colour; when the time is up the timer raises its end event, on which the
 * level stops move input and hides the menu button. A recorder samples the label once before the
 * first frame and once after each frame, so whole runs can be compared as a sequence.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/game_pause.h"
#include "game/core/level_timer.h"
#include "game/core/level_timer_view.h"
#include "game/core/level_with_timer.h"
#include "game/player/player_input.h"

namespace {

using Kelvane::Core::LevelTimer;
using Kelvane::Core::LevelTimerView;
using Kelvane::Core::LevelWithTimer;

// What the player reads off the timer's label at one moment.
struct Reading {
  std::string text;
  bool shown = false;
  bool red = false;
};

// Copies the label's state by value, so a stored reading does not change when the label does
// later.
Reading Read(const engine::Text& label) {
  return {label.GetText(), label.IsEnabled(), label.GetColor() == engine::Color::Red()};
}

// Reads the label before the first frame step and after every frame's steps.
class LabelRecorder : public engine::Component {
 public:
  engine::Text* label = nullptr;
  std::vector<Reading> readings;

 protected:
  void BeforeFirstFrame() override { readings.push_back(Read(*label)); }
  void AfterFrameSteps() override { readings.push_back(Read(*label)); }
};

// The timed level's stop in a running application: a timer of `levelTime` with its label, the
// level that stops the player's input and hides the menu button, and a recorder of the label.
class TimerLevel {
 public:
  // Loading runs `Build`, which fills the pointers used right after it, so the load has to come
  // first. Move input is switched on here so that the tests can see the end switch it off. The
  // listener captures `this`, so a `TimerLevel` must not be copied or moved.
  explicit TimerLevel(float levelTime = LevelTimer::DEFAULT_LEVEL_TIME) {
    app.Scenes().Register(3, "TimerLevel", [this, levelTime](engine::Scene& scene) { Build(scene, levelTime); });
    app.LoadSceneNow(3);
    input->EnableMoveInput();
    timer->OnTimerEnd.AddListener([this] {
      ++ends;
      endLevelTime = app.GetTime().LevelTime();
      endFrame = app.GetTime().FrameCount();
    });
  }

  // Frames of 1/60 s until `seconds` of game time have passed.
  void RunSeconds(double seconds) { app.RunFrames(static_cast<int>(std::lround(seconds * 60))); }

  engine::Application app;
  LevelTimer* timer = nullptr;
  engine::Text* label = nullptr;
  LevelWithTimer* level = nullptr;
  Kelvane::Player::PlayerInput* input = nullptr;
  engine::Button* menuButton = nullptr;
  LabelRecorder* recorder = nullptr;
  int ends = 0;
  // The -1 in this and the next field means that the timer has not ended, as neither level time
  // nor frame count takes that value in a run.
  double endLevelTime = -1;
  int64_t endFrame = -1;

 private:
  void Build(engine::Scene& scene, float levelTime) {
    engine::GameObject& timerObject = scene.CreateObject("LevelTimer");
    label = &scene.CreateObject("TimerText", &timerObject.GetTransform()).AddComponent<engine::Text>();
    timerObject.AddComponent<LevelTimerView>().SetTimerText(label);
    timer = &timerObject.AddComponent<LevelTimer>();
    // Set while the scene is still being built, so that the first frame already starts from this
    // level time.
    timer->SetLevelTime(levelTime);

    input = &scene.CreateObject("Player").AddComponent<Kelvane::Player::PlayerInput>();
    menuButton = &scene.CreateObject("MainMenuButton").AddComponent<engine::Button>();
    level = &scene.CreateObject("LevelWithTimer").AddComponent<LevelWithTimer>();
    level->SetTimer(timer);
    level->SetPlayerInput(input);
    level->SetMainMenuButton(menuButton);

    recorder = &scene.CreateObject("Recorder").AddComponent<LabelRecorder>();
    // Must be set before the first frame, because the recorder reads through this pointer without
    // a check.
    recorder->label = label;
  }
};

TEST(LevelTimerView, ShowsWholeMinutesAndSecondsNeverBelowZero) {
  struct Case {
    float timer;
    const char* shown;
  };
  // Seconds are cut off, not rounded, so 299.99 gives 4 minutes and 59 seconds. Minutes have no
  // upper bound and do not turn into hours, so 6000 s reads 100:00. Negative values and NaN both
  // read as zero.
  const Case cases[] = {
      {300, "05:00"},    {299.99f, "04:59"}, {60, "01:00"},    {59.999f, "00:59"},
      {30, "00:30"},     {29.5f, "00:29"},   {0.5f, "00:00"},  {0, "00:00"},
      {-0.01f, "00:00"}, {-75, "00:00"},     {6000, "100:00"}, {std::numeric_limits<float>::quiet_NaN(), "00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timer);
    EXPECT_EQ(LevelTimerView::Format(c.timer), c.shown);
  }
}

TEST(LevelTimerView, TurnsRedBelowThirtySecondsAndStaysRed) {
  struct Case {
    const char* name;
    // Times handed to the view one after another; colour is checked only after the last, which is
    // how the case {29, 300} shows that red is kept.
    std::vector<float> shown;
    bool red;
  };
  const Case cases[] = {
      {"five minutes", {300}, false},
      {"exactly thirty seconds", {30}, false},
      {"just under thirty seconds", {29.99f}, true},
      {"half a minute left", {29.5f}, true},
      {"red stays when a longer time follows", {29, 300}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Application app;
    engine::GameObject& object = app.ActiveScene().CreateObject("Timer");
    auto& label = object.AddComponent<engine::Text>();
    auto& view = object.AddComponent<LevelTimerView>();
    view.SetTimerText(&label);
    // The limit is strict: 30 leaves the label white, 29.99 turns it red.
    for (float t : c.shown) view.UpdateView(t);
    EXPECT_EQ(label.GetColor() == engine::Color::Red(), c.red);
    EXPECT_EQ(label.GetColor() == engine::Color::White(), !c.red) << "the label keeps its colour until red";
  }
}

TEST(LevelTimer, CountsFiveMinutesSecondBySecondAndEndsOnceAfterThreeHundredSeconds) {
  TimerLevel level;
  // At 60 frames per second this is 17,940 frames, one second short of the end. The next 1.5 s
  // carries the run past frame 18,000, and the extra minute would reveal a second end event.
  level.RunSeconds(299);
  EXPECT_EQ(level.ends, 0);
  EXPECT_TRUE(level.timer->IsActive());
  level.RunSeconds(1.5);
  level.RunSeconds(60);  // long after the end

  EXPECT_EQ(level.ends, 1);
  // The lower bound leaves room for rounding in the summed frame times; the upper bound allows
  // less than one frame of delay.
  EXPECT_GE(level.endLevelTime, 300.0 - 1e-4);
  EXPECT_LT(level.endLevelTime, 300.0 + 1.0 / 60);
  EXPECT_FALSE(level.timer->IsActive());

  // Every second from 05:00 down to 00:00 shows, in order, each once; nothing below zero.
  const auto& readings = level.recorder->readings;
  ASSERT_FALSE(readings.empty());
  EXPECT_EQ(readings.front().text, "05:00") << "the first frame starts from the whole level time";
  // About sixty readings in a row share each text, so equal neighbours are folded into one. Hidden
  // readings are left out, and what remains must be the 301 texts from 05:00 to 00:00.
  std::vector<std::string> sequence;
  for (const Reading& r : readings)
    if (r.shown && (sequence.empty() || sequence.back() != r.text)) sequence.push_back(r.text);
  std::vector<std::string> expected;
  for (int s = 300; s >= 0; --s) expected.push_back(LevelTimerView::Format(static_cast<float>(s)));
  EXPECT_EQ(sequence, expected);

  for (const Reading& r : readings) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(r.text.find('-'), std::string::npos);
    // Comparing as text works because these readings all have two digits for minutes and two for
    // seconds, so alphabetical order is time order. Text and colour also switch together: 30 s
    // reads 00:30 in white, and anything just below reads 00:29 in red.
    EXPECT_EQ(r.red, r.text < "00:30") << "red exactly while fewer than 30 seconds are left";
  }
  // The frame that ends the countdown hides the label, and it stays hidden.
  size_t firstHidden = readings.size();
  for (size_t i = 0; i < readings.size(); ++i)
    if (!readings[i].shown) {
      firstHidden = i;
      break;
    }
  // `firstHidden` still equals the size if the label was never hidden, and the loop below would
  // then pass without checking anything.
  ASSERT_LT(firstHidden, readings.size());
  for (size_t i = firstHidden; i < readings.size(); ++i) EXPECT_FALSE(readings[i].shown);
  // Reading 0 comes before the first frame, reading k after frame k.
  EXPECT_EQ(level.endFrame, 300 * 60) << "five minutes of 1/60 s frames end on the last of them";
  // Since reading k follows frame k, the index of the first hidden reading can be compared
  // directly with the frame number, 18,000.
  EXPECT_EQ(static_cast<int64_t>(firstHidden), level.endFrame) << "hidden from the ending frame on";
}

TEST(LevelTimer, StandsStillWhileTheTimeScaleIsZero) {
  struct Case {
    const char* name;
    double before;  // seconds run before the pause
    double paused;
    const char* shownWhilePaused;
  };
  // In the last case half a second is left, which already reads 00:00 because seconds are cut off,
  // yet the timer must not have ended.
  const Case cases[] = {
      {"paused from the first frame", 0, 120, "05:00"},
      {"paused after ten seconds", 10, 600, "04:50"},
      {"paused half a second before the end", 299.5, 600, "00:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TimerLevel level;
    level.RunSeconds(c.before);
    Kelvane::Core::GamePause::Pause();
    // One frame runs under the pause before the baseline is taken, so the first case, with no
    // frames before it, also has a label that has been through a frame.
    level.app.RunFrames(1);
    const float left = level.timer->TimeLeft();
    // `RunSeconds` counts frames, not game time, so 600 means 36,000 frames that go by while the
    // countdown stands still.
    level.RunSeconds(c.paused);
    EXPECT_FLOAT_EQ(level.timer->TimeLeft(), left);
    EXPECT_EQ(level.label->GetText(), c.shownWhilePaused);
    EXPECT_EQ(level.ends, 0);
    EXPECT_TRUE(level.input->IsInputActive());

    Kelvane::Core::GamePause::Unpause();
    // Together with the time before the pause this makes 300.5 s of running time; after ten
    // seconds, for example, 290.5 s remain to be run.
    level.RunSeconds(300 - c.before + 0.5);
    EXPECT_EQ(level.ends, 1) << "the pause did not eat into the level";
  }
}

TEST(LevelTimer, ALevelTimeOfZeroOrLessNeverCountsNorEnds) {
  for (float levelTime : {0.0f, -5.0f}) {
    SCOPED_TRACE(levelTime);
    TimerLevel level(levelTime);
    level.RunSeconds(10);
    EXPECT_EQ(level.ends, 0);
    EXPECT_FALSE(level.timer->IsActive());
    // The time left keeps the value it was given, even -5; it is not raised to zero.
    EXPECT_FLOAT_EQ(level.timer->TimeLeft(), levelTime);
    EXPECT_TRUE(level.input->IsInputActive());
    EXPECT_TRUE(level.menuButton->Object().ActiveSelf());
  }
}

TEST(LevelWithTimer, TheEndSwitchesMoveInputOffAndHidesTheMenuButton) {
  TimerLevel level(2);
  // 1.9 s is 114 frames of the 120 that a two-second level takes, and the next 0.2 s brings the
  // total to 126.
  level.RunSeconds(1.9);
  EXPECT_TRUE(level.input->IsInputActive());
  EXPECT_TRUE(level.menuButton->Object().ActiveSelf());
  level.RunSeconds(0.2);
  EXPECT_EQ(level.ends, 1);
  EXPECT_FALSE(level.input->IsInputActive());
  EXPECT_FALSE(level.menuButton->Object().ActiveSelf());
}

TEST(LevelWithTimer, HandlersRunInTheOrderTheyWereAddedAndADisabledLevelStopsNothing) {
  TimerLevel level(1);
  std::vector<std::string> order;
  // Records the input's state at the moment the event reaches this listener, which tells whether
  // the level's own handler has already run.
  level.timer->OnTimerEnd.AddListener([&] { order.push_back(level.input->IsInputActive() ? "on" : "off"); });
  level.level->SetEnabled(false);
  level.level->SetEnabled(true);  // re-added: now runs after the listener above
  level.RunSeconds(1.1);
  // "on" means this listener ran while input was still active, so the level's handler came after
  // it.
  EXPECT_EQ(order, std::vector<std::string>{"on"});
  EXPECT_FALSE(level.input->IsInputActive());

  TimerLevel disabled(1);
  disabled.level->SetEnabled(false);
  disabled.RunSeconds(1.1);
  // The timer ends all the same; only the reaction to it is missing, so input and menu button stay
  // as they were.
  EXPECT_EQ(disabled.ends, 1);
  EXPECT_TRUE(disabled.input->IsInputActive());
  EXPECT_TRUE(disabled.menuButton->Object().ActiveSelf());
}

}  // namespace
