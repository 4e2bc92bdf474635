/*
 * Runs laser beams in small levels and checks where the line ends, how its textures tile and what
 * the hit and flash effects do. AddBeam builds a beam from a BeamSetup and returns pointers into
 * the scene, so a Beam is usable only while its EnemyLevel lives. In any frame the end point is
 * current, while the tiling still comes from the length measured the frame before; tests therefore
 * run one frame to see a new end and another to see its tiling. The last test checks the beams of
 * a spawned enemy firing at a fighter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "enemies_fixture.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/particle_effect.h"
#include "game/enemies/eye_laser.h"

namespace {

using enemies_test::EnemyLevel;
using engine::Vector2;
using engine::Vector3;
using Kelvane::EyeLaser;

// One unit up, so that the walls, 2 high and centred on this height, reach from 0 to 2 around the
// beam.
constexpr Vector3 ORIGIN{0, 1, 0};

struct Beam {
  EyeLaser* laser = nullptr;
  engine::LineRenderer* line = nullptr;
  engine::ParticleEffect* hit = nullptr;
  engine::ParticleEffect* flash = nullptr;
  // The material given to the line, kept so that a test can check it stays as it was while the
  // laser changes the tiling.
  std::shared_ptr<engine::Material> shared;
};

// The tests fill this by position: {8.0f, 20, 2, 0.5f} is a wall at 8, a reach of 20, 2 main tiles
// and 0.5 noise tiles per unit. Reordering the fields would silently change those cases.
struct BeamSetup {
  std::optional<float> wallAt;  // distance of a wall straight ahead of the beam, if any
  float maxLength = 20;
  float mainPerUnit = 1;
  float noisePerUnit = 1;
  float hitOffset = 0;
  bool useLaserRotation = false;
  bool lineStartsOn = true;
};

// A beam at ORIGIN looking along +z, with its effects beside it, and maybe a wall 4 wide ahead.
Beam AddBeam(engine::Scene& scene, const BeamSetup& s) {
  // The block is 1 deep and placed by its centre, so half a unit is added to put its near face at
  // the asked distance: for 8 the centre lies at 8.5 and the face at 8.
  if (s.wallAt) content::BuildBlock(scene, "Wall", ORIGIN + Vector3{0, 0, *s.wallAt + 0.5f}, {4, 2, 1});
  Beam b;
  engine::GameObject& object = scene.CreateObject("Beam");
  object.GetTransform().SetPosition(ORIGIN);
  b.line = &object.AddComponent<engine::LineRenderer>();
  // One position for the start and one for the end, which the tests read back as 0 and 1.
  b.line->SetPositionCount(2);
  b.shared = std::make_shared<engine::Material>("Beam");
  b.shared->SetTexture(EyeLaser::MAIN_TEXT, "beam");
  b.shared->SetTexture(EyeLaser::TEXTURE_NOISE, "noise");
  b.line->SetSharedMaterial(b.shared);
  b.line->SetEnabled(s.lineStartsOn);
  b.hit = &scene.CreateObject("Hit").AddComponent<engine::ParticleEffect>();
  // Looping, so the effect does not run out by itself: when it is no longer playing, the laser has
  // stopped it.
  b.hit->SetLooping(true);
  b.flash = &scene.CreateObject("Flash").AddComponent<engine::ParticleEffect>();
  b.laser = &object.AddComponent<EyeLaser>();
  b.laser->SetCollisionLayers(content::Layers::GROUND_MASK);
  b.laser->SetHitEffect(b.hit);
  b.laser->SetFlashEffect(b.flash);
  b.laser->SetMaxLength(s.maxLength);
  b.laser->SetMainTextureLength(s.mainPerUnit);
  b.laser->SetNoiseTextureLength(s.noisePerUnit);
  b.laser->SetHitOffset(s.hitOffset);
  b.laser->SetIsUseLaserRotation(s.useLaserRotation);
  return b;
}

// Reads the line's own material, where the laser writes its tiling, and not b.shared, which stays
// at (1, 1).
Vector2 Tiling(Beam& b, std::string_view texture) { return b.line->GetMaterial()->TextureScale(texture); }

// Lengths come from float ray distances: equal to a few millionths.
::testing::AssertionResult SameTiling(Vector2 actual, Vector2 expected) {
  if (std::abs(actual.x - expected.x) < 1e-4f && std::abs(actual.y - expected.y) < 1e-4f)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "tiling (" << actual.x << ", " << actual.y << "), expected (" << expected.x
                                       << ", " << expected.y << ")";
}

void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
  EXPECT_LT(Vector3::Distance(actual, expected), 1e-3f)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST(EyeLaser, EndsAtTheFirstObstacleOrItsReachAndTilesItsTexturesByLengthAFrameLate) {
  struct Case {
    const char* name;
    BeamSetup setup;
    Vector3 end;
    bool strikes;
    Vector2 mainTiling;  // from the second frame on
    Vector2 noiseTiling;
  };
  // Tiling is length times tiles per unit. In the second case 8 * 2 = 16 and 8 * 0.5 = 4; in the
  // last one the wall at 15 is out of reach, so the length is 10, giving 10 * 0.5 = 5 for the main
  // texture and 10 * 1 = 10 for the noise.
  const Case cases[] = {
      {"a wall 8 units away within a reach of 20: the texture tiles 8 times", {8.0f}, {0, 1, 8}, true, {8, 1}, {8, 1}},
      {"tiles per unit scale the tiling", {8.0f, 20, 2, 0.5f}, {0, 1, 8}, true, {16, 1}, {4, 1}},
      {"the hit effect stands off the wall", {8.0f, 20, 1, 1, 0.25f}, {0, 1, 8}, true, {8, 1}, {8, 1}},
      {"open space: exactly the reach", {std::nullopt, 12}, {0, 1, 12}, false, {12, 1}, {12, 1}},
      {"a wall beyond the reach is not struck", {15.0f, 10, 0.5f}, {0, 1, 10}, false, {5, 1}, {10, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Beam b;
    EnemyLevel level([&](engine::Scene& scene, EnemyLevel&) { b = AddBeam(scene, c.setup); });

    level.app.RunFrames(1);
    EXPECT_TRUE(SameTiling(Tiling(b, EyeLaser::MAIN_TEXT), Vector2(1, 1)))
        << "the first frame sets the starting tiling";
    EXPECT_TRUE(SameTiling(Tiling(b, EyeLaser::TEXTURE_NOISE), Vector2(1, 1)));
    ExpectNear(b.line->GetPosition(0), ORIGIN, "start");
    ExpectNear(b.line->GetPosition(1), c.end, "end");
    EXPECT_EQ(b.hit->IsPlaying(), c.strikes);
    EXPECT_EQ(b.flash->PlayCount(), c.strikes ? 1 : 0) << "the flash plays only while striking";
    // The wall faces back along the beam. With an offset of 0.25 the effect sits at z = 7.75 while
    // the line still ends at 8; with nothing struck there is no surface to stand off, and the
    // effect goes to the very end.
    const Vector3 normal{0, 0, -1};
    ExpectNear(b.hit->GetTransform().Position(), c.strikes ? c.end + normal * c.setup.hitOffset : c.end, "hit effect");

    level.app.RunFrames(1);
    EXPECT_TRUE(SameTiling(Tiling(b, EyeLaser::MAIN_TEXT), c.mainTiling)) << "the length measured a frame before";
    EXPECT_TRUE(SameTiling(Tiling(b, EyeLaser::TEXTURE_NOISE), c.noiseTiling));
    EXPECT_EQ(b.shared->TextureScale(EyeLaser::MAIN_TEXT), Vector2(1, 1)) << "only the beam's own copy changes";
  }
}

TEST(EyeLaser, TheTilingFollowsTheBeamAsItTurnsAFrameLate) {
  Beam b;
  EnemyLevel level([&](engine::Scene& scene, EnemyLevel&) {
    b = AddBeam(scene, {8.0f});
    // A second wall off to the right, 5 units away.
    content::BuildBlock(scene, "SideWall", ORIGIN + Vector3{5.5f, 0, 0}, {1, 2, 4});
  });
  // The first frame measures the length of 8, the second one shows it as tiling.
  level.app.RunFrames(2);
  ASSERT_TRUE(SameTiling(Tiling(b, EyeLaser::MAIN_TEXT), Vector2(8, 1)));
  // The side wall is 1 thick around x = 5.5, so its near face is at 5. After the turn the end
  // moves there in one frame, and the tiling drops from 8 to 5 in the next.
  b.laser->GetTransform().SetForward(Vector3::Right());
  level.app.RunFrames(1);
  ExpectNear(b.line->GetPosition(1), ORIGIN + Vector3{5, 0, 0}, "end");
  EXPECT_TRUE(SameTiling(Tiling(b, EyeLaser::MAIN_TEXT), Vector2(8, 1))) << "still the old length";
  level.app.RunFrames(1);
  EXPECT_TRUE(SameTiling(Tiling(b, EyeLaser::MAIN_TEXT), Vector2(5, 1)));
}

TEST(EyeLaser, TheHitEffectFacesAwayFromTheSurfaceOrTakesTheBeamsRotation) {
  struct Case {
    const char* name;
    bool useLaserRotation;
    Vector3 forward;
  };
  // The wall's normal points along -z and the beam along +z, so the two modes give opposite
  // directions and cannot be mistaken for each other.
  const Case cases[] = {
      {"facing away from the wall", false, {0, 0, -1}},
      {"turned as the beam", true, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Beam b;
    BeamSetup s{8.0f};
    s.useLaserRotation = c.useLaserRotation;
    s.hitOffset = 0.1f;
    EnemyLevel level([&](engine::Scene& scene, EnemyLevel&) { b = AddBeam(scene, s); });
    level.app.RunFrames(1);
    ExpectNear(b.hit->GetTransform().Forward(), c.forward, "hit effect forward");
  }
}

TEST(EyeLaser, LosingItsTargetStopsTheHitEffectButNotTheFlash) {
  Beam b;
  EnemyLevel level([&](engine::Scene& scene, EnemyLevel&) { b = AddBeam(scene, {8.0f}); });
  level.app.RunFrames(3);
  ASSERT_TRUE(b.hit->IsPlaying());
  // How often the flash played during these three frames does not matter here, only that the count
  // does not grow once nothing is struck.
  const int64_t flashes = b.flash->PlayCount();
  // There is no wall behind the beam, so it runs its full default reach of 20 and ends at z = -20.
  b.laser->GetTransform().SetForward(Vector3::Back());
  level.app.RunFrames(1);
  EXPECT_FALSE(b.hit->IsPlaying());
  ExpectNear(b.hit->GetTransform().Position(), ORIGIN + Vector3{0, 0, -20}, "hit effect at the beam's end");
  EXPECT_EQ(b.flash->PlayCount(), flashes);
}

TEST(EyeLaser, SwitchesItsLineOnOnceInItsLife) {
  struct Case {
    const char* name;
    bool lineStartsOn;
  };
  const Case cases[] = {{"a line that starts off", false}, {"a line that starts on", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Beam b;
    BeamSetup s{8.0f};
    s.lineStartsOn = c.lineStartsOn;
    EnemyLevel level([&](engine::Scene& scene, EnemyLevel&) { b = AddBeam(scene, s); });
    level.app.RunFrames(1);
    EXPECT_TRUE(b.line->IsEnabled());
    // LaserSaver turns true when the laser itself has switched the line on. A line that was
    // already on leaves that one chance unused.
    EXPECT_EQ(b.laser->LaserSaver(), !c.lineStartsOn);
    b.line->SetEnabled(false);
    level.app.RunFrames(3);
    // A line that started off has used its chance in the first frame and stays off now. One that
    // started on is switched back on here, for the first and only time.
    EXPECT_EQ(b.line->IsEnabled(), c.lineStartsOn) << "switched on only if it never was";
  }
}

TEST(EyeLaser, TheEnemysBeamsEndAtTheFighterTheyAreTurnedTo) {
  enemies_test::Fighter hero;
  Kelvane::Enemies::Enemy* enemy = nullptr;
  EnemyLevel level([&](engine::Scene& scene, EnemyLevel& l) {
    hero = l.AddFighter(scene, "Hero", {0, 0, -2});
    enemy = EnemyLevel::AddSpawner(scene, {{0, 0, 4}}, {0, 0, 4}, 0.3f).enemies[0];
  });
  std::vector<EyeLaser*> beams;
  enemy->Object().GetComponentsInChildren(beams, true);
  ASSERT_EQ(beams.size(), 2u);
  level.app.RunSeconds(5);
  while (!enemy->GetAttacker()->Lasers()->ActiveSelf()) level.app.RunFrames(1);
  // The lasers have only just been switched on; their lines need frames to take up their positions
  // before these are read.
  level.app.RunFrames(2);
  for (EyeLaser* beam : beams) {
    ASSERT_TRUE(beam->Laser()->IsVisible());
    const Vector3 end = beam->Laser()->GetPosition(1);
    // Turned to the fighter's position, its feet: the beam ends there, on its capsule or the floor
    // below it, not at its reach.
    EXPECT_LT(Vector3::Distance(end, hero.Object().GetTransform().Position()), 0.6f) << "the beam ends at the fighter";
    // The enemy and the fighter are 6 apart. A beam still at the starting tiling of 1 would fail
    // this.
    EXPECT_GT(beam->NextMainTextureTiling().x, 4.0f);
  }
}

}  // namespace
