/*
 * Checks that the labels above a fighter end a frame with the camera's own rotation, so they lie
 * parallel to the screen. DressingWorld supplies the scene and camera and BuildFighter the
 * labelled fighter; a test then moves transforms, runs a frame and reads the labels, in that
 * order, because the turning happens inside the frame. Fighters come from the scene build, from a
 * template or from the player's rig, and one scene has no camera at all. The last test covers
 * canvases that receive the main camera.
 */
#include "game/scene/look_at_camera.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "content/combat/fighter_parts.h"
#include "content/player/player_template.h"
#include "dressing_world.h"
#include "engine/core/template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/combat/health_view.h"
#include "game/player/player.h"
#include "game/scene/world_camera_canvas_initializer.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// Away from the origin and turned by 70 degrees, so a label that merely kept its parent's
// rotation, or was moved to the origin, would fail the comparisons.
constexpr Vector3 FIGHTER_AT{2, 0, 3};
constexpr float FIGHTER_YAW = 70;

// A fighter turned away from the camera, with the name label and health bar fighters carry.
void BuildFighter(engine::GameObject& fighter) {
  fighter.GetTransform().SetPositionAndRotation(FIGHTER_AT, Quaternion::Euler(0, FIGHTER_YAW, 0));
  content::BuildNameLabel(fighter, 2.4f).SetText("Bot");
  content::BuildHealthBar(fighter, 2.2f);
}

// The name has to exist in the scene, as the result of the lookup is dereferenced at once.
engine::GameObject& Label(engine::Scene& scene, const char* name) { return *scene.Find(name); }

TEST(LookAtCamera, FightersLabelsTakeTheCamerasOrientationFromWhereverItLooks) {
  struct Case {
    const char* name;
    Vector3 cameraAt;
    Vector3 lookAt;
  };
  // The last view drops 12 units for 0.1 forward, about half a degree from vertical. That is close
  // to where forward and world up line up and a look rotation has no single answer.
  const Case cases[] = {
      {"from behind and above", {0, 3, -8}, {0, 1, 0}},
      {"from the far corner", {10, 6, 10}, {2, 1, 3}},
      {"level, from the side", {-5, 2.4f, 3}, {2, 2.4f, 3}},
      {"almost straight down", {2, 12, 2.9f}, {2, 0, 3}},
  };
  DressingWorld w([](engine::Scene& s) { BuildFighter(s.CreateObject("Fighter")); });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Transform& camera = w.camera->GetTransform();
    camera.SetPosition(c.cameraAt);
    camera.LookAt(c.lookAt);
    w.app.RunFrames(1);
    for (const char* label : {"NameCanvas", "HealthBar"}) {
      SCOPED_TRACE(label);
      engine::Transform& t = Label(w.Scene(), label).GetTransform();
      EXPECT_LT(AngleBetween(t.Rotation(), camera.Rotation()), 0.05f);
      EXPECT_LT(Vector3::Distance(t.Forward(), camera.Forward()), 1e-3f)
          << "parallel to the screen, not aimed at the camera";
      // The fighter only yaws, so a label straight above its root stays there, and the local
      // height can be added to the world position as it is.
      EXPECT_LT(Vector3::Distance(t.Position(), FIGHTER_AT + Vector3{0, t.LocalPosition().y, 0}), 1e-4f)
          << "only turned";
    }
  }
}

// What a label's frame step works out, step by step from the camera and the label's parent, with
// no answer kept from an earlier frame.
Quaternion DirectLocalRotation(const engine::Transform& label, const engine::Transform& camera) {
  const Quaternion view = camera.Rotation();
  const Vector3 position = label.Position();
  // Adding the position and taking it away again is not a no-op in floats: it rounds, and the last
  // bits may differ from the plain forward vector. The result is compared bit by bit, so this must
  // not be simplified.
  const Vector3 toward = (position + view * Vector3::Forward()) - position;
  const Quaternion world = Quaternion::LookRotation(toward, view * Vector3::Up());
  // World rotation is parent times local, so the parent's inverse goes on the left. With the
  // parent at yaw 70 and a wanted world yaw of 0, the local yaw is -70.
  return (Quaternion::Inverse(label.Parent()->Rotation()) * world).Normalized();
}

// Reads the four components as an array starting at x, which relies on them lying next to each
// other in memory. Comparing bit patterns is stricter than comparing floats: 0 and -0 count as
// different.
void ExpectSameBits(Quaternion got, Quaternion want) {
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(std::bit_cast<uint32_t>((&got.x)[i]), std::bit_cast<uint32_t>((&want.x)[i])) << "component " << i;
}

// Labels keep their last answers; whatever turns between frames (the camera, the fighter, the
// label itself turned by someone else, or nothing), they end exactly where the direct steps lead.
TEST(LookAtCamera, LabelsTurnExactlyAsWorkedOutAfreshWhateverTurnsBetweenFrames) {
  struct Step {
    const char* what;
    float cameraYaw, cameraPitch, fighterYaw;
    bool labelTurned = false;
  };
  // The steps run in one world, so each starts from what the previous one left. The repeated rows
  // check that a kept answer is still right, and the return to 0, 10, 70 that it is not taken from
  // a view since replaced. In the row where the label is turned, camera and fighter stay as they
  // were, so those two alone cannot reveal the change.
  const Step steps[] = {
      {"first frame", 0, 10, 70},
      {"nothing turns", 0, 10, 70},
      {"the fighter turns", 0, 10, 95},
      {"nothing turns again", 0, 10, 95},
      {"the camera turns", 30, 25, 95},
      {"both turn", -60, 5, -20},
      {"back to an earlier view", 0, 10, 70},
      {"the label is turned by someone else", 0, 10, 70, true},
      {"straight down", 0, 89.9f, 70},
  };
  DressingWorld w([](engine::Scene& s) { BuildFighter(s.CreateObject("Fighter")); });
  engine::Transform& camera = w.camera->GetTransform();
  engine::Transform& fighter = Label(w.Scene(), "Fighter").GetTransform();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    camera.SetRotation(Quaternion::Euler(step.cameraPitch, step.cameraYaw, 0));
    fighter.SetRotation(Quaternion::Euler(0, step.fighterYaw, 0));
    // Turns the health bar but not the name label, so in the same frame one label has to be put
    // right while the other may keep its answer.
    if (step.labelTurned) Label(w.Scene(), "HealthBar").GetTransform().SetLocalRotation(Quaternion::Euler(0, 40, 0));
    w.app.RunFrames(1);
    for (const char* name : {"NameCanvas", "HealthBar"}) {
      SCOPED_TRACE(name);
      const engine::Transform& label = Label(w.Scene(), name).GetTransform();
      // The direct steps use the label's position and parent but not its own rotation, so working
      // them out after the frame does not feed the result back into the expectation.
      ExpectSameBits(label.LocalRotation(), DirectLocalRotation(label, camera));
    }
  }
}

TEST(LookAtCamera, LabelsOfAFighterMadeLaterFromATemplateFaceTheCameraToo) {
  DressingWorld w([](engine::Scene&) {});
  static const engine::Template fighterTemplate("Fighter", [](engine::GameObject& root) { BuildFighter(root); });
  // A frame passes first, so the fighter joins a scene that is already running instead of one
  // being built.
  w.app.RunFrames(1);
  engine::GameObject& fighter = w.Scene().Instantiate(fighterTemplate);
  w.app.RunFrames(1);
  for (const char* name : {"NameCanvas", "HealthBar"}) {
    SCOPED_TRACE(name);
    engine::Transform* label = fighter.GetTransform().Find(name);
    ASSERT_NE(label, nullptr);
    auto* lookAt = label->Object().GetComponent<Kelvane::LookAtCamera>();
    ASSERT_NE(lookAt, nullptr);
    EXPECT_EQ(lookAt->MainCamera(), w.camera);
    EXPECT_LT(AngleBetween(label->Rotation(), w.camera->GetTransform().Rotation()), 0.05f);
    EXPECT_EQ(label->Object().GetComponent<engine::Canvas>()->WorldCamera(), w.camera);
  }
}

TEST(LookAtCamera, WithoutABoundCameraALabelTurnsWithItsFighter) {
  // The false leaves out both the camera and the scene services, so nothing is bound to the labels
  // and they keep the fighter's yaw of 70.
  DressingWorld w([](engine::Scene& s) { BuildFighter(s.CreateObject("Fighter")); }, false);
  w.app.RunFrames(3);
  engine::Transform& label = Label(w.Scene(), "NameCanvas").GetTransform();
  EXPECT_LT(AngleBetween(label.Rotation(), Quaternion::Euler(0, FIGHTER_YAW, 0)), 0.05f);
  auto* lookAt = label.Object().GetComponent<Kelvane::LookAtCamera>();
  ASSERT_NE(lookAt, nullptr);
  EXPECT_EQ(lookAt->MainCamera(), nullptr);
}

TEST(LookAtCamera, ThePlayersLabelsFaceTheCameraThatFollowsIt) {
  content::PlayerRig rig;
  DressingWorld w([&](engine::Scene& s) {
    // The world is still being constructed when this runs, but its camera object is already in the
    // scene, so it is looked up there.
    rig = content::BuildPlayer(s, s.FindComponent<engine::Camera>(true), {0, 0, -10}, 35);
  });
  w.app.RunFrames(90);  // the follow camera settles behind the player
  engine::Transform& camera = w.camera->GetTransform();
  for (const char* name : {"NameCanvas", "HealthBar"}) {
    SCOPED_TRACE(name);
    engine::Transform* label = rig.player->GetTransform().Find(name);
    ASSERT_NE(label, nullptr);
    EXPECT_LT(AngleBetween(label->Rotation(), camera.Rotation()), 0.5f);
  }
}

TEST(WorldCameraCanvasInitializer, GivesItsCanvasTheMainCamera) {
  engine::Canvas* own = nullptr;
  engine::Canvas* named = nullptr;
  DressingWorld w([&](engine::Scene& s) {
    engine::GameObject& a = s.CreateObject("OwnCanvas");
    own = &a.AddComponent<engine::Canvas>();
    own->SetMode(engine::Canvas::RenderMode::WorldSpace);
    a.AddComponent<Kelvane::WorldCameraCanvasInitializer>();
    engine::GameObject& b = s.CreateObject("NamedCanvas");
    named = &b.AddComponent<engine::Canvas>();
    named->SetMode(engine::Canvas::RenderMode::WorldSpace);
    s.CreateObject("Initializer").AddComponent<Kelvane::WorldCameraCanvasInitializer>().SetCanvas(named);
  });
  // No frame has run, so loading the scene must be enough to hand over the camera.
  EXPECT_EQ(own->WorldCamera(), w.camera) << "unset, the canvas beside it";
  EXPECT_EQ(named->WorldCamera(), w.camera);
}

}  // namespace
