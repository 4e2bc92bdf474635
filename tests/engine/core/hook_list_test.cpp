#include <gtest/gtest.h>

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

}  // namespace
