/*
 * Checks tweens by running an Application frame by frame and comparing values with ones worked out
 * by hand. The numbers rest on 60 frames making one second of game time, so 15 frames are 0.25 s.
 * A Tween is a handle: its setters chain, the tween itself advances as frames run, and the handle
 * may outlive it. Callbacks write into locals of the test, so those locals must exist for as long
 * as frames are run with the tween alive. Besides timing, the tests settle when a tween ends
 * early: by a kill, with its target or with its scene.
 */
#include "engine/tween/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/render/color_target.h"
#include "engine/tween/tween_system.h"

using engine::Application;
using engine::Color;
using engine::Ease;
using engine::GameObject;
using engine::Tween;
using engine::Vector3;

namespace {

// Stands in for an interface image or text.
class Tinted : public engine::Component, public engine::IColorTarget {
 public:
  Color GetColor() const override { return _color; }
  void SetColor(Color color) override { _color = color; }

 private:
  // The three colour parts differ and none is 0 or 1, so a fade that touched them would be
  // noticed.
  Color _color = Color(0.2f, 0.4f, 0.6f, 1.0f);
};

// Starts a fade in its frame step on a chosen frame, to measure from the moment of creation.
class FadeStarter : public engine::Component {
 public:
  int64_t startFrame = 0;
  double createdAt = -1;
  double completedAt = -1;
  Tinted* target = nullptr;

 protected:
  // Equality with startFrame makes this start a single fade. Both times come from GameTime, so
  // their difference is the length of the tween as the game sees it. The target must be set before
  // that frame, and the completion handler needs this component to be alive still.
  void FrameStep() override {
    if (App().GetTime().FrameCount() != startFrame) return;
    createdAt = App().GetTime().GameTime();
    Tween::Fade(*target, 0, 0.25f).OnComplete([this] { completedAt = App().GetTime().GameTime(); });
  }
};

// Each test gets an Application of its own, and with it a tween system whose count covers that
// test's tweens only.
struct TweenFixture : ::testing::Test {
  Application app;
  GameObject& Make(const char* name) { return app.ActiveScene().CreateObject(name); }
  size_t Active() { return app.GetSystem<engine::TweenSystem>().ActiveCount(); }
};

TEST_F(TweenFixture, FadeReachesItsEndAtItsDurationAndKeepsTheColour) {
  Tinted& image = Make("Image").AddComponent<Tinted>();
  int completions = 0;
  double completedAt = -1;
  Tween::Fade(image, 0, 0.25f).OnComplete([&] {
    ++completions;
    completedAt = app.GetTime().GameTime();
  });
  // After 14 frames 0.233 s have passed, so the fade is not over. The 15th frame reaches 0.25 s,
  // sets alpha to exactly 0 and calls the handler.
  app.RunFrames(14);
  EXPECT_GT(image.GetColor().a, 0.0f) << "not there before 0.25 s";
  EXPECT_EQ(completions, 0);
  app.RunFrames(1);
  EXPECT_EQ(image.GetColor().a, 0.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(completedAt, 0.25, 1e-6);
  // Setting alpha back to 1 leaves only the colour parts to compare.
  EXPECT_EQ(image.GetColor().WithAlpha(1), Color(0.2f, 0.4f, 0.6f, 1.0f)) << "fading touches alpha only";
  app.RunFrames(30);
  EXPECT_EQ(completions, 1);
  // A finished tween leaves the system and does not linger there.
  EXPECT_EQ(Active(), 0u);
}

TEST_F(TweenFixture, ATweenMadeDuringAFrameLastsItsDurationFromThatMoment) {
  GameObject& object = Make("Flash");
  Tinted& image = object.AddComponent<Tinted>();
  FadeStarter& starter = object.AddComponent<FadeStarter>();
  starter.target = &image;
  starter.startFrame = 10;
  app.RunFrames(40);
  // Both times start at -1, so this rules out a fade that never began. A start at frame 10 plus 15
  // frames of fading fits well within the 40 frames run.
  ASSERT_GE(starter.createdAt, 0.0);
  EXPECT_NEAR(starter.completedAt - starter.createdAt, 0.25, 1e-6);
}

TEST_F(TweenFixture, EaseShapesTheProgress) {
  struct Case {
    Ease ease;
    float expectedAtHalf;
  };
  // Half-way, Linear gives 0.5, OutQuad 1 - 0.5² = 0.75 and InQuad 0.5² = 0.25, each times the
  // range of 10.
  const Case cases[] = {{Ease::Linear, 5.0f}, {Ease::OutQuad, 7.5f}, {Ease::InQuad, 2.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::Easing::Name(c.ease)));
    float value = -1;
    Tween::Float(0, 10, 1.0f, [&](float v) { value = v; }).SetEase(c.ease);
    app.RunFrames(30);
    EXPECT_NEAR(value, c.expectedAtHalf, 1e-3f);
    // Besides reaching the exact end value, these frames finish the tween before the loop's local
    // value, which the setter holds by reference, goes out of scope.
    app.RunFrames(30);
    EXPECT_EQ(value, 10.0f);
  }
  float value = -1;
  Tween::Float(0, 10, 1.0f, [&](float v) { value = v; });
  app.RunFrames(30);
  EXPECT_NEAR(value, 7.5f, 1e-3f) << "the default ease is OutQuad";
}

TEST_F(TweenFixture, GetterTweenStartsFromTheValueItReads) {
  float speed = 4;
  int updates = 0;
  // The getter reads the same variable the setter writes, so the start has to be read once and
  // kept. From 4 to 0 in 30 frames, frame 15 gives 2. Reading the start again each frame would
  // bring the value down faster.
  Tween::To([&] { return speed; }, [&](float v) { speed = v; }, 0, 0.5f).SetEase(Ease::Linear).OnUpdate([&] {
    ++updates;
  });
  app.RunFrames(15);
  EXPECT_NEAR(speed, 2.0f, 1e-3f);
  app.RunFrames(15);
  EXPECT_EQ(speed, 0.0f);
  EXPECT_EQ(updates, 30) << "one update a frame";
}

TEST_F(TweenFixture, KillLeavesTheValueOrCompletesIt) {
  struct Case {
    const char* name;
    bool complete;
    float expected;
    int completions;
  };
  const Case cases[] = {{"kill", false, 5.0f, 0}, {"kill and complete", true, 10.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float value = 0;
    int completions = 0;
    Tween t =
        Tween::Float(0, 10, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    app.RunFrames(30);
    ASSERT_NEAR(value, 5.0f, 1e-3f);
    // After half a second the value is 5. A plain kill leaves it there and skips OnComplete, while
    // kill with completion jumps to 10 and calls OnComplete once.
    t.Kill(c.complete);
    EXPECT_FALSE(t.IsActive());
    app.RunFrames(60);
    EXPECT_NEAR(value, c.expected, 1e-3f);
    EXPECT_EQ(completions, c.completions);
    t.Kill(true);  // a dead handle ignores calls
    EXPECT_EQ(completions, c.completions);
  }
  // A default-made handle has no tween behind it, yet its calls can still be made and chained.
  Tween empty;
  empty.Kill();
  EXPECT_FALSE(empty.SetEase(Ease::Flash).IsActive());
}

TEST_F(TweenFixture, RestartLoopsRepeatFromTheStart) {
  float value = 0;
  int completions = 0;
  Tween endless =
      Tween::Float(0, 1, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] {
        ++completions;
      });
  // 90 frames are 1.5 runs, so one loop is complete and the value is 0.5. The 600 frames that
  // follow add ten whole runs, which gives 11 loops and the same value.
  app.RunFrames(90);
  EXPECT_NEAR(value, 0.5f, 1e-3f) << "half-way through the second run";
  EXPECT_EQ(endless.CompletedLoops(), 1);
  app.RunFrames(600);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  EXPECT_EQ(endless.CompletedLoops(), 11);
  EXPECT_EQ(completions, 0) << "an endless loop never completes";
  EXPECT_TRUE(endless.IsActive());

  float counted = 0;
  int countedCompletions = 0;
  Tween three = Tween::Float(0, 1, 1.0f, [&](float v) { counted = v; }).SetEase(Ease::Linear).SetLoops(3);
  three.OnComplete([&] { ++countedCompletions; });
  // Three runs of 60 frames end on frame 180. OnComplete belongs to the whole series, so it stays
  // silent after the first two runs, and the value rests at 1 without jumping back to the start.
  app.RunFrames(179);
  EXPECT_EQ(countedCompletions, 0);
  app.RunFrames(1);
  EXPECT_EQ(countedCompletions, 1);
  EXPECT_EQ(counted, 1.0f);
  EXPECT_EQ(three.CompletedLoops(), 3);
}

TEST_F(TweenFixture, YoyoLoopsGoBackAndForth) {
  float value = 0;
  Tween::Float(0, 1, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear).SetLoops(2, engine::LoopType::Yoyo);
  // At 1.25 s the second run is a quarter done and going backwards, hence 1 - 0.25 = 0.75. The
  // next 60 frames pass the end at 120 frames.
  app.RunFrames(75);
  EXPECT_NEAR(value, 0.75f, 1e-3f);
  app.RunFrames(60);
  EXPECT_EQ(value, 0.0f) << "ends where it started after an even count";
}

TEST_F(TweenFixture, TimeScaleZeroFreezesTweensAndDelays) {
  float value = -1;
  Tween::Float(1, 2, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear).SetDelay(0.5f);
  // The delay of 0.5 s lasts 30 frames. Until it ends the setter is not called at all, so value
  // keeps its -1 and is not set early to the start value 1.
  app.RunFrames(29);
  EXPECT_EQ(value, -1.0f) << "still waiting for its delay";
  app.RunFrames(1);
  EXPECT_NEAR(value, 1.0f, 1e-3f) << "starts when the delay is over";
  app.RunFrames(30);
  EXPECT_NEAR(value, 1.5f, 1e-3f);
  app.GetTime().SetTimeScale(0);
  // 600 frames at scale zero add no game time. The tween then needs its remaining 30 frames once
  // the scale is back at 1.
  app.RunFrames(600);
  EXPECT_NEAR(value, 1.5f, 1e-3f);
  app.GetTime().SetTimeScale(1);
  app.RunFrames(30);
  EXPECT_EQ(value, 2.0f);

  value = -1;
  Tween::Float(1, 2, 1.0f, [&](float v) { value = v; }).SetDelay(0.5f);
  app.GetTime().SetTimeScale(0);
  app.RunFrames(120);
  EXPECT_EQ(value, -1.0f) << "a delay does not run out while time stands still";
}

TEST_F(TweenFixture, StartValueIsReadWhenTheDelayEnds) {
  GameObject& object = Make("Mover");
  // The delay lasts 60 frames and the object is moved to 4 in the middle of it. Half of the way
  // from 4 to 10 is 7, whereas a start read at creation would give 5.
  Tween::Move(object.GetTransform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(1);
  app.RunFrames(30);
  object.GetTransform().SetPosition({4, 0, 0});
  app.RunFrames(30);  // the delay ends: the tween starts from x = 4
  app.RunFrames(30);
  EXPECT_NEAR(object.GetTransform().Position().x, 7.0f, 1e-3f);
}

TEST_F(TweenFixture, TransformTweensMoveScaleAndTurn) {
  GameObject& a = Make("A");
  a.GetTransform().SetPosition({1, 2, 3});
  // Keeps the default ease, so this one is checked only at its end, where the ease no longer
  // matters.
  Tween::MoveY(a.GetTransform(), 5, 1.0f);
  GameObject& b = Make("B");
  Tween::Scale(b.GetTransform(), 0.0f, 1.0f).SetEase(Ease::Linear);
  GameObject& c = Make("C");
  Tween::LocalMove(c.GetTransform(), {0, 0, 4}, 1.0f).SetEase(Ease::Linear);
  GameObject& d = Make("D");
  Tween::LocalRotateTo(d.GetTransform(), {0, 90, 0}, 1.0f);

  app.RunFrames(30);
  EXPECT_NEAR(b.GetTransform().LocalScale().y, 0.5f, 1e-3f);
  EXPECT_NEAR(c.GetTransform().LocalPosition().z, 2.0f, 1e-3f);
  app.RunFrames(30);
  EXPECT_EQ(a.GetTransform().Position(), Vector3(1, 5, 3)) << "one axis moves, the others stay";
  EXPECT_EQ(b.GetTransform().LocalScale(), Vector3(0, 0, 0));
  // Compares the angle between the two rotations, since one rotation can be written as different
  // Euler angles or as quaternions of opposite sign.
  EXPECT_NEAR(engine::Quaternion::Angle(d.GetTransform().LocalRotation(), engine::Quaternion::Euler(0, 90, 0)), 0.0f,
              1e-2f);
}

TEST_F(TweenFixture, EndlessLocalTurnRestartsFromTheFirstRotation) {
  GameObject& object = Make("Rotator");
  object.GetTransform().SetLocalEulerAngles({0, 30, 0});
  // A full turn begins and ends at the same rotation, so blending between only those two would
  // show no movement. The angle itself has to run from 30 to 390, which reads as 30 again. After
  // 135 frames, 2.25 turns are done and the yaw is 120.
  Tween::LocalRotateBy(object.GetTransform(), {0, 360, 0}, 1.0f).SetEase(Ease::Flash).SetLoops(-1);
  auto yaw = [&] { return object.GetTransform().LocalEulerAngles().y; };
  app.RunFrames(15);
  // Flash at a quarter: 0.25 of the turn.
  EXPECT_NEAR(yaw(), 30.0f + 90.0f, 0.05f);
  app.RunFrames(45);
  EXPECT_NEAR(yaw(), 30.0f, 0.05f);
  app.RunFrames(75);
  EXPECT_NEAR(yaw(), 30.0f + 90.0f, 0.05f) << "the second turn runs like the first";
}

TEST_F(TweenFixture, TweensDieWithTheirTarget) {
  GameObject& mover = Make("Mover");
  Tinted& image = Make("Image").AddComponent<Tinted>();
  int completions = 0;
  Tween move = Tween::Move(mover.GetTransform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
  Tween fade = Tween::Fade(image, 0, 1.0f).OnComplete([&] { ++completions; });
  float linked = 0;
  // This tween drives a plain local and has no target of its own. SetLink ties its life to the
  // mover.
  Tween follower = Tween::Float(0, 1, 1.0f, [&](float v) { linked = v; }).SetLink(mover);
  app.RunFrames(10);
  mover.Destroy();
  image.Destroy();
  // The three handles are checked after one further frame, not right after the Destroy calls.
  app.RunFrames(1);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_FALSE(follower.IsActive());
  const float stopped = linked;
  app.RunFrames(120);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(linked, stopped);
  EXPECT_EQ(Active(), 0u);
  move.Kill(true);
  EXPECT_EQ(completions, 0) << "completing a tween of a destroyed target does nothing";
}

TEST_F(TweenFixture, KillAllEndsEveryTweenOfOneTarget) {
  GameObject& a = Make("A");
  GameObject& b = Make("B");
  Tinted& image = a.AddComponent<Tinted>();
  Tween::Move(a.GetTransform(), {5, 0, 0}, 1.0f);
  Tween::Scale(a.GetTransform(), 2.0f, 1.0f);
  Tween::Fade(image, 0, 1.0f);
  Tween other = Tween::Move(b.GetTransform(), {5, 0, 0}, 1.0f);
  app.RunFrames(10);
  // The move and the scale count as tweens of the object, and the return value is how many were
  // ended. The fade belongs to the image component, so it is left over for the third call, which
  // completes it.
  EXPECT_EQ(Tween::KillAll(a.GetTransform()), 2) << "the transform and its object are one target";
  EXPECT_EQ(Tween::KillAll(a), 0);
  EXPECT_EQ(Tween::KillAll(image, true), 1);
  EXPECT_EQ(image.GetColor().a, 0.0f) << "completed";
  EXPECT_TRUE(other.IsActive());
  const float x = a.GetTransform().Position().x;
  app.RunFrames(60);
  EXPECT_EQ(a.GetTransform().Position().x, x);
  // The other object's tween had 70 frames in all and needed 60, so it arrived undisturbed.
  EXPECT_EQ(b.GetTransform().Position().x, 5.0f);
}

TEST_F(TweenFixture, HandlersMayKillAndStartTweens) {
  float first = 0;
  float second = -1;
  int updates = 0;
  // Declared empty first so that the handler can capture the handle by reference before the tween
  // is assigned to it.
  Tween a;
  a = Tween::Float(0, 1, 1.0f, [&](float v) { first = v; }).SetEase(Ease::Linear).OnUpdate([&] {
    // Completing from inside the handler calls the handler once more. The count is 21 by then, so
    // the comparison fails and Kill is not called again.
    if (++updates == 20) a.Kill(true);
  });
  a.OnComplete([&] { Tween::Float(0, 1, 0.5f, [&](float v) { second = v; }).SetEase(Ease::Linear); });
  app.RunFrames(20);
  EXPECT_EQ(first, 1.0f);
  EXPECT_EQ(updates, 21) << "completing from a handler updates once more, then stops";
  EXPECT_EQ(second, -1.0f) << "a tween made in a handler starts counting on the next frame";
  // 15 frames are half of the second tween's 0.5 s. Had it also advanced in the frame that made
  // it, the result would be above 0.5.
  app.RunFrames(15);
  EXPECT_NEAR(second, 0.5f, 1e-3f);
}

TEST_F(TweenFixture, UnlinkedTweensEndWithTheSceneLinkedOnesLiveWithTheirObject) {
  app.Scenes().Register(0, "A", [](engine::Scene&) {});
  app.Scenes().Register(1, "B", [](engine::Scene&) {});
  app.LoadSceneNow(0);
  GameObject& keeper = Make("Keeper");
  // Without this the keeper would go with scene A, and its linked tween with it.
  app.KeepAcrossLoads(keeper);
  float loose = 0;
  float kept = 0;
  Tween unlinked = Tween::Float(0, 1, 1.0f, [&](float v) { loose = v; });
  Tween linked = Tween::Float(0, 1, 1.0f, [&](float v) { kept = v; }).SetLink(keeper);
  app.RunFrames(10);
  app.LoadSceneNow(1);
  EXPECT_FALSE(unlinked.IsActive());
  EXPECT_TRUE(linked.IsActive());
  // With the 10 frames before the load, the linked tween gets 70 and finishes, while the unlinked
  // one stopped after 10 of its 60.
  app.RunFrames(60);
  EXPECT_EQ(kept, 1.0f);
  EXPECT_LT(loose, 1.0f);
}

}  // namespace
