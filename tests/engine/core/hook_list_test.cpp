#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/core/recorder.h"

namespace {

// Logs its frame steps (none while muted) and runs an action in its first one after being armed;
// its enabled and disabled hooks go to a log of their own, when given one.
class Stepper : public engine::Component {
 public:
  Stepper(std::vector<std::string>& log, std::string tag, std::vector<std::string>* hooks = nullptr)
      : _log(log), _tag(std::move(tag)), _hooks(hooks) {}
  std::function<void()> once;
  // Stands for an idle component that stays listed: its step does nothing.
  bool muted = false;
  using engine::Component::SetFrameStepIdle;

 protected:
  void Enabled() override {
    if (_hooks) _hooks->push_back(_tag + ".Enabled");
  }
  void Disabled() override {
    if (_hooks) _hooks->push_back(_tag + ".Disabled");
  }
  void FrameStep() override {
    if (!muted) _log.push_back(_tag);
    if (auto action = std::move(once)) {
      once = nullptr;
      action();
    }
  }

 private:
  std::vector<std::string>& _log;
  std::string _tag;
  std::vector<std::string>* _hooks;
};

// Objects A, B, C, D, each with one stepper, created in that order, two frames on.
struct Line {
  // Before the application, which outlives them otherwise and logs its teardown's hooks.
  std::vector<std::string> log, hooks;
  engine::Application app;
  std::vector<Stepper*> steppers;

  Line() {
    testing_support::RegisterScene(app, 0, [&](engine::Scene& s) {
      for (const char* tag : {"A", "B", "C", "D"})
        steppers.push_back(&s.CreateObject(tag).AddComponent<Stepper>(log, tag, &hooks));
    });
    app.LoadSceneNow(0);
    app.RunFrames(2);
    hooks.clear();
  }
  Stepper& At(int i) { return *steppers[static_cast<size_t>(i)]; }
  engine::GameObject& Object(int i) { return At(i).Object(); }
  std::vector<std::string> Frame() {
    log.clear();
    app.RunFrames(1);
    return log;
  }
};

struct HookListTest : testing::Test, Line {};

using Steps = std::vector<std::string>;

TEST_F(HookListTest, ReactivatedComponentsStepInCreationOrder) {
  Object(1).SetActive(false);
  Object(3).SetActive(false);
  EXPECT_EQ(Frame(), (Steps{"A", "C"}));
  // Back in the other order than they left, between the ones that stayed.
  Object(3).SetActive(true);
  Object(1).SetActive(true);
  EXPECT_EQ(Frame(), (Steps{"A", "B", "C", "D"}));
}

// Activated during the frame steps: a component after the running one steps in the same frame,
// one before it waits for the next, and the running position is not disturbed either way.
TEST_F(HookListTest, ActivationDuringTheStepsKeepsTheRunningPosition) {
  Object(0).SetActive(false);
  Object(3).SetActive(false);
  EXPECT_EQ(Frame(), (Steps{"B", "C"}));
  steppers[1]->once = [&] {
    Object(0).SetActive(true);
    Object(3).SetActive(true);
  };
  EXPECT_EQ(Frame(), (Steps{"B", "C", "D"}));
  EXPECT_EQ(Frame(), (Steps{"A", "B", "C", "D"}));
}

TEST_F(HookListTest, LeavingAndReturningInOneFrameStepsOnce) {
  steppers[0]->once = [&] {
    Object(2).SetActive(false);
    Object(2).SetActive(true);
  };
  EXPECT_EQ(Frame(), (Steps{"A", "B", "C", "D"}));
  EXPECT_EQ(Frame(), (Steps{"A", "B", "C", "D"}));
}

// Steps in a frame only through its physics hook: its type never needs the frame-step list.
class Quiet : public engine::Component {
 protected:
  void PhysicsStep() override {}
};

// A pool of objects built inactive (none has run a hook yet) beside ones that have, each with a
// component of a type that uses no frame step first: whatever order they come back in, they step
// in creation order.
TEST(HookListReturns, PooledObjectsStepInCreationOrderWhateverTheOrderTheyCome) {
  constexpr int COUNT = 24;
  struct Case {
    const char* name;
    std::vector<int> order;
  };
  std::vector<int> ascending, descending, interleaved;
  for (int i = 0; i < COUNT; ++i) ascending.push_back(i);
  descending.assign(ascending.rbegin(), ascending.rend());
  for (int i = 0; i < COUNT; i += 2) interleaved.push_back(i);
  for (int i = COUNT - 1; i > 0; i -= 2) interleaved.push_back(i);
  for (const Case& c : {Case{"ascending", ascending}, Case{"descending", descending},
                        Case{"evens up, odds down", interleaved}, Case{"a few", {20, 3, 4, 5, 17}}}) {
    SCOPED_TRACE(c.name);
    engine::Application app;
    std::vector<std::string> log;
    std::vector<engine::GameObject*> objects;
    testing_support::RegisterScene(app, 0, [&](engine::Scene& s) {
      for (int i = 0; i < COUNT; ++i) {
        engine::GameObject& o = s.CreateObject("Member");
        o.AddComponent<Quiet>();
        o.AddComponent<Stepper>(log, std::to_string(i));
        // Every third one has been out before; the rest wait in the pool from the start.
        if (i % 3 != 0) o.SetActive(false);
        objects.push_back(&o);
      }
    });
    app.LoadSceneNow(0);
    app.RunFrames(2);
    for (int i = 0; i < COUNT; i += 3) objects[static_cast<size_t>(i)]->SetActive(false);
    app.RunFrames(1);
    for (int i : c.order) objects[static_cast<size_t>(i)]->SetActive(true);
    log.clear();
    app.RunFrames(1);
    Steps expected;
    for (int i = 0; i < COUNT; ++i)
      if (std::find(c.order.begin(), c.order.end(), i) != c.order.end()) expected.push_back(std::to_string(i));
    EXPECT_EQ(log, expected);
  }
}

// Idle components leave the frame-step list and come back in their place, however and whenever
// that happens: the frames step as with them listed, and no enabled or disabled hook runs.
TEST(HookListIdle, IdleComponentsComeBackInTheirPlace) {
  constexpr int A = 0, B = 1, C = 2;
  struct Frame {
    std::function<void(Line&)> before;
    Steps steps;
  };
  struct Case {
    const char* name;
    std::vector<Frame> frames;
    Steps hooks;
  };
  auto idle = [](int i, bool on) { return [=](Line& l) { l.At(i).SetFrameStepIdle(on); }; };
  // Arms stepper `in` to set `i` idle or not in its next step.
  auto inStep = [](int in, int i, bool on) {
    return [=](Line& l) { l.At(in).once = [&l, i, on] { l.At(i).SetFrameStepIdle(on); }; };
  };
  auto both = [](std::function<void(Line&)> first, std::function<void(Line&)> second) {
    return [=](Line& l) {
      first(l);
      second(l);
    };
  };
  auto active = [](int i, bool on) { return [=](Line& l) { l.Object(i).SetActive(on); }; };
  const Case cases[] = {
      {"idle and back between frames", {{idle(B, true), {"A", "C", "D"}}, {idle(B, false), {"A", "B", "C", "D"}}}, {}},
      {"back in the other order than they left",
       {{both(idle(B, true), idle(C, true)), {"A", "D"}}, {both(idle(C, false), idle(B, false)), {"A", "B", "C", "D"}}},
       {}},
      {"idle in its own step", {{inStep(B, B, true), {"A", "B", "C", "D"}}, {{}, {"A", "C", "D"}}}, {}},
      {"sent idle by an earlier step", {{inStep(A, C, true), {"A", "B", "D"}}, {{}, {"A", "B", "D"}}}, {}},
      {"woken by an earlier step steps in that frame",
       {{idle(C, true), {"A", "B", "D"}}, {inStep(A, C, false), {"A", "B", "C", "D"}}},
       {}},
      {"woken by a later step waits for the next frame",
       {{idle(A, true), {"B", "C", "D"}}, {inStep(C, A, false), {"B", "C", "D"}}, {{}, {"A", "B", "C", "D"}}},
       {}},
      {"idle in its own step, woken by a later one",
       {{both(inStep(B, B, true), inStep(C, B, false)), {"A", "B", "C", "D"}}, {{}, {"A", "B", "C", "D"}}},
       {}},
      {"idle and back within an earlier step",
       {{[](Line& l) {
           l.At(A).once = [&l] {
             l.At(C).SetFrameStepIdle(true);
             l.At(C).SetFrameStepIdle(false);
           };
         },
         {"A", "B", "C", "D"}}},
       {}},
      {"idle through a deactivation",
       {{both(idle(B, true), both(active(B, false), active(B, true))), {"A", "C", "D"}},
        {idle(B, false), {"A", "B", "C", "D"}}},
       {"B.Disabled", "B.Enabled"}},
      {"woken while inactive steps from its activation",
       {{both(idle(B, true), active(B, false)), {"A", "C", "D"}},
        {idle(B, false), {"A", "C", "D"}},
        {active(B, true), {"A", "B", "C", "D"}}},
       {"B.Disabled", "B.Enabled"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Line line;
    for (size_t f = 0; f < c.frames.size(); ++f) {
      SCOPED_TRACE("frame " + std::to_string(f + 1));
      if (c.frames[f].before) c.frames[f].before(line);
      EXPECT_EQ(line.Frame(), c.frames[f].steps);
    }
    EXPECT_EQ(line.hooks, c.hooks);
  }
}

// Many components going idle and back from every place at once, against the same run where an
// idle component stays listed and does nothing: every frame steps alike.
TEST(HookListIdle, StepsAsIfIdleComponentsHadStayed) {
  constexpr int COUNT = 30;
  constexpr int FRAMES = 40;
  struct Run {
    std::vector<std::string> log;
    engine::Application app;
    std::vector<Stepper*> steppers;
    bool leave;
    explicit Run(bool leaveWhenIdle) : leave(leaveWhenIdle) {
      testing_support::RegisterScene(app, 0, [&](engine::Scene& s) {
        for (int i = 0; i < COUNT; ++i)
          steppers.push_back(&s.CreateObject("S").AddComponent<Stepper>(log, std::to_string(i)));
      });
      app.LoadSceneNow(0);
    }
    void SetIdle(int i, bool idle) {
      Stepper& s = *steppers[static_cast<size_t>(i)];
      if (leave) s.SetFrameStepIdle(idle);
      else s.muted = idle;
    }
  };
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Run leaving(true), staying(false);
    engine::Random random(seed);
    for (int frame = 0; frame < FRAMES; ++frame) {
      // Every third stepper never idles and carries the changes made during the steps.
      for (int change = 0; change < 6; ++change) {
        const int target = random.Range(0, COUNT);
        if (target % 3 == 0) continue;
        const bool idle = random.Range(0, 2) == 0;
        const int carrier = random.Range(0, COUNT + 3);
        for (Run* run : {&leaving, &staying}) {
          if (carrier >= COUNT || carrier % 3 != 0) {
            run->SetIdle(target, idle);
            continue;
          }
          auto& once = run->steppers[static_cast<size_t>(carrier)]->once;
          once = [run, target, idle, earlier = std::move(once)] {
            if (earlier) earlier();
            run->SetIdle(target, idle);
          };
        }
      }
      leaving.log.clear();
      staying.log.clear();
      leaving.app.RunFrames(1);
      staying.app.RunFrames(1);
      ASSERT_EQ(leaving.log, staying.log) << "frame " << frame;
    }
  }
}

}  // namespace
