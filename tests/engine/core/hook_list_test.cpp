#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/core/recorder.h"

namespace {

// Logs its frame steps and runs an action in its first one after being armed.
class Stepper : public engine::Component {
 public:
  Stepper(std::vector<std::string>& log, std::string tag) : _log(log), _tag(std::move(tag)) {}
  std::function<void()> once;

 protected:
  void FrameStep() override {
    _log.push_back(_tag);
    if (auto action = std::move(once)) {
      once = nullptr;
      action();
    }
  }

 private:
  std::vector<std::string>& _log;
  std::string _tag;
};

struct HookListTest : testing::Test {
  engine::Application app;
  std::vector<std::string> log;
  std::vector<Stepper*> steppers;

  // Objects A, B, C, D, each with one stepper, created in that order.
  void SetUp() override {
    testing_support::RegisterScene(app, 0, [&](engine::Scene& s) {
      for (const char* tag : {"A", "B", "C", "D"})
        steppers.push_back(&s.CreateObject(tag).AddComponent<Stepper>(log, tag));
    });
    app.LoadSceneNow(0);
    app.RunFrames(2);
  }
  engine::GameObject& Object(int i) { return steppers[static_cast<size_t>(i)]->Object(); }
  std::vector<std::string> Frame() {
    log.clear();
    app.RunFrames(1);
    return log;
  }
};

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

}  // namespace
