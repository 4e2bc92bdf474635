/*
 * Compares an endlessly repeating spin with the pose worked out directly from the elapsed time.
 * RotatorWorld puts the spinner under a tilted parent, sets duration and turn, and spends the
 * first frame; a test then runs frames and checks the local rotation. The last two tests pin down
 * the shape of the ease, the default values and the standstill while time is paused.
 */
#include "game/scene/loop_rotator.h"

#include <gtest/gtest.h>

#include <string>

#include "dressing_world.h"
#include "engine/math/easing.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Frames at 60 a second; the rotator's tween starts counting on the frame after the first one.
struct RotatorWorld {
  engine::Application app;
  engine::GameObject* spinner = nullptr;
  Kelvane::LoopRotator* rotator = nullptr;
  Quaternion start;

  RotatorWorld(float duration, Vector3 rotateVector, Quaternion startRotation) : start(startRotation) {
    engine::GameObject& parent = app.ActiveScene().CreateObject("Parent");
    // The parent's roll of 25 degrees separates local from world rotation: a spin written in world
    // space would miss the expected local one.
    parent.GetTransform().SetRotation(Quaternion::Euler(0, 0, 25));
    spinner = &app.ActiveScene().CreateObject("Spinner", &parent.GetTransform());
    spinner->GetTransform().SetLocalRotation(startRotation);
    rotator = &spinner->AddComponent<Kelvane::LoopRotator>();
    rotator->SetCircleRotateDuration(duration);
    rotator->SetRotateVector(rotateVector);
    // Uses up the frame in which the tween does not count yet, so n frames run by a test are n/60
    // seconds of spinning.
    app.RunFrames(1);
  }
  // The local rotation `seconds` of game time into the spinning.
  Quaternion Expected(double seconds, float duration, Vector3 rotateVector) const {
    const double repetitions = seconds / duration;
    // Keeps the fraction of the current repetition: 138 frames are 2.3 s, which at 2 s a turn is
    // 1.15 repetitions and t = 0.15. The small addition stops a whole repetition that rounds to
    // just below its integer from counting as the end of the turn before.
    const float t = static_cast<float>(repetitions - std::floor(repetitions + 1e-6));
    // The turn is multiplied on the right, which makes it a rotation about the object's own axes.
    // It is applied to the start pose and does not build up, so a 90 degree turn jumps back when
    // it repeats.
    return start * Quaternion::Euler(rotateVector * engine::Easing::Evaluate(engine::Ease::Flash, t));
  }
};

TEST(LoopRotator, TurnsAboutItsOwnAxesWithTheFlashEaseAndStartsEachTurnAfresh) {
  struct Case {
    const char* name;
    float duration;
    Vector3 rotateVector;
    Quaternion startRotation;
  };
  const Case cases[] = {
      {"a pick-up's full turn", 1.0f, Vector3{0, 360, 0}, Quaternion::Identity()},
      {"a slow turn of a tilted object", 2.0f, Vector3{0, 360, 0}, Quaternion::Euler(20, 10, 0)},
      {"a quarter turn that starts again", 1.0f, Vector3{0, 90, 0}, Quaternion::Identity()},
      {"a tumble about its own x", 0.5f, Vector3{360, 0, 0}, Quaternion::Euler(0, 45, 0)},
  };
  // Game time into the spinning, in frames: eighths of a turn (where the flash ease leads the
  // even pace), quarter and half turns, and points in later turns.
  const int frames[] = {6, 15, 30, 45, 75, 138};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RotatorWorld w(c.duration, c.rotateVector, c.startRotation);
    int ran = 0;
    for (int f : frames) {
      // The table holds totals from the start, so just the difference is run: 6, then 9, then 15
      // frames.
      w.app.RunFrames(f - ran);
      ran = f;
      const double seconds = f / 60.0;
      SCOPED_TRACE(std::to_string(f) + " frames");
      EXPECT_LT(
          AngleBetween(w.spinner->GetTransform().LocalRotation(), w.Expected(seconds, c.duration, c.rotateVector)),
          0.05f);
    }
  }
}

TEST(LoopRotator, FlashEaseSurgesAheadOfAnEvenTurn) {
  RotatorWorld w(1.0f, {0, 360, 0}, Quaternion::Identity());
  w.app.RunFrames(6);  // a tenth of the turn
  const float yaw = w.spinner->GetTransform().LocalEulerAngles().y;
  // An even turn would stand at 36 degrees after a tenth of 360; the ease has to be more than 20
  // ahead of that.
  EXPECT_GT(yaw, 36.0f + 20.0f);
  EXPECT_NEAR(yaw, 360.0f * engine::Easing::Evaluate(engine::Ease::Flash, 0.1f), 0.05f);
}

TEST(LoopRotator, DefaultsAndAPause) {
  RotatorWorld w(Kelvane::LoopRotator::DEFAULT_CIRCLE_ROTATE_DURATION, Kelvane::LoopRotator::DEFAULT_ROTATE_VECTOR,
                 Quaternion::Identity());
  EXPECT_EQ(Kelvane::LoopRotator::DEFAULT_ROTATE_VECTOR, (Vector3{0, 360, 0}));
  EXPECT_FLOAT_EQ(Kelvane::LoopRotator::DEFAULT_CIRCLE_ROTATE_DURATION, 1.0f);
  w.app.RunFrames(10);
  const Quaternion before = w.spinner->GetTransform().LocalRotation();
  // Ten frames in, the spinner is a sixth of the way round, so a restart during the pause would
  // show as well as further turning.
  w.app.GetTime().SetTimeScale(0);
  w.app.RunFrames(30);
  EXPECT_LT(AngleBetween(w.spinner->GetTransform().LocalRotation(), before), 1e-3f) << "still while paused";
}

}  // namespace
