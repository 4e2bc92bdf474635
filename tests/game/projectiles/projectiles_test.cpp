/*
 * Follows pooled bolts from the muzzle to the end of their flight and back into the pool. Get
 * hands out a free bolt or makes one, Shoot readies it, and the flight begins on the next physics
 * step; a touch or the 2 s timeout ends it with OnHit, and an enabled pool then takes the bolt
 * back. BoltLevel logs begin, end and hit count for each fired bolt, and the tests read this log
 * together with the pool's free count. Disabling the pool separates the end of a flight from the
 * return.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "content/layers.h"
#include "content/projectiles/projectiles_pool.h"
#include "content/scenes/environment.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_effect.h"
#include "game/projectiles/projectile.h"
#include "game/projectiles/projectiles_pool.h"

namespace {

using engine::Vector3;
using Kelvane::Projectiles::Projectile;
using Kelvane::Projectiles::ProjectilesPool;

constexpr Vector3 MUZZLE{0, 1, 0};
constexpr double FRAME = 1.0 / 60;

// A level holding the bolt pool as the scenes build it and a muzzle facing +z, with nothing in
// the bolts' way unless a test puts it there. Each bolt's flight is logged: when it began (the
// first frame it was seen flying), where and when it ended.
class BoltLevel : public ::testing::Test {
 protected:
  struct Flight {
    // -1 means not seen yet. The first flying frame fills it in and later frames leave it alone,
    // so a reused bolt keeps its old begin until the log is cleared.
    double begin = -1;
    double end = -1;
    Vector3 endPosition;
    // Counts each OnHit, which a timeout raises as well as a touch.
    int hits = 0;
  };

  void SetUp() override {
    // The layers' collision rules go in before the scene is built, so they hold from the first
    // physics step.
    content::Layers::Install(app);
    app.Scenes().Register(1, "Bolts", [this](engine::Scene& scene) {
      pool = &content::BuildProjectilesPool(scene);
      engine::GameObject& m = scene.CreateObject("Muzzle");
      m.GetTransform().SetPosition(MUZZLE);
      muzzle = &m.GetTransform();
    });
    app.LoadSceneNow(1);
    app.RunFrames(2);
  }

  Projectile& Fire(engine::Transform& from) {
    Projectile* bolt = pool->Get();
    // A fatal ASSERT works only in functions that return void, so this one reports the failure and
    // goes on.
    EXPECT_NE(bolt, nullptr);
    // Before the shot, so that no end of flight can be missed.
    Watch(*bolt);
    bolt->Shoot(from);
    return *bolt;
  }
  void Watch(Projectile& bolt) {
    // A reused bolt already has its listener; a second one would count each of its hits twice.
    if (!watched.insert(&bolt).second) return;
    bolt.OnHit.AddListener([this](Projectile& p) {
      Flight& f = flights[&p];
      f.end = app.GetTime().GameTime();
      f.endPosition = p.GetTransform().Position();
      ++f.hits;
    });
  }
  // Runs frames, noting when each watched bolt is first seen flying.
  void Run(double seconds) {
    // Rounded and not cut off, since a product such as 2.2 * 60 need not come out as an exact
    // whole number.
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) {
      app.RunFrames(1);
      for (const Projectile* bolt : watched)
        if (Flight& f = flights[bolt]; bolt->IsActive() && f.begin < 0) f.begin = app.GetTime().GameTime();
    }
  }
  engine::GameObject& Block(const char* name, int layer, Vector3 centre, Vector3 size) {
    engine::GameObject& block = content::BuildBlock(app.ActiveScene(), name, centre, size);
    block.SetLayer(layer);
    return block;
  }
  // Both must hold: a bolt that has ended but was not taken back is no longer flying, yet its
  // object is still active.
  bool IsFree(const Projectile& bolt) const { return !bolt.Object().ActiveSelf() && !bolt.IsActive(); }

  engine::Application app;
  ProjectilesPool* pool = nullptr;
  engine::Transform* muzzle = nullptr;
  std::map<const Projectile*, Flight> flights;
  std::set<const Projectile*> watched;
};

TEST_F(BoltLevel, PlacedBoltsStartFreeAtRestWithTheFlashUnderThePool) {
  ASSERT_EQ(pool->Projectiles().size(), static_cast<size_t>(content::PLACED_BOLTS));
  EXPECT_EQ(pool->FreeCount(), static_cast<size_t>(content::PLACED_BOLTS));
  for (Projectile* bolt : pool->Projectiles()) {
    EXPECT_TRUE(IsFree(*bolt));
    EXPECT_FALSE(bolt->GetComponent<engine::SphereCollider>()->IsEnabled());
    EXPECT_TRUE(bolt->GetComponent<engine::RigidBody>()->IsKinematic());
    ASSERT_NE(bolt->FlashEffect(), nullptr);
    // Under the pool and not the bolt, so the flash is not carried along by the flight.
    EXPECT_EQ(bolt->FlashEffect()->GetTransform().Parent(), &pool->GetTransform());
  }
}

TEST_F(BoltLevel, ABoltThatTouchesNothingReturnsTwoSecondsAfterItsFlightBeganAboutThirtyUnitsOut) {
  Projectile& bolt = Fire(*muzzle);
  EXPECT_FALSE(bolt.IsActive()) << "the flight begins on the next physics step";
  EXPECT_TRUE(bolt.Object().ActiveSelf());
  Run(1.0);
  ASSERT_TRUE(bolt.IsActive());
  EXPECT_TRUE(bolt.GetComponent<engine::SphereCollider>()->IsEnabled());
  EXPECT_FALSE(bolt.GetComponent<engine::RigidBody>()->IsKinematic());
  // Makes 2.5 s in all, enough for the 2 s timeout and the wait for the first physics step.
  Run(1.5);
  const Flight& f = flights[&bolt];
  ASSERT_EQ(f.hits, 1);
  EXPECT_GE(f.end - f.begin, Projectile::AUTO_KILL_DELAY - 1e-6);
  EXPECT_LT(f.end - f.begin, Projectile::AUTO_KILL_DELAY + FRAME + 1e-6) << "returned on the first frame after 2 s";
  // 15 units per second for 2 s make 30 units.
  EXPECT_NEAR(f.endPosition.z - MUZZLE.z, 30.0f, 0.61f);
  EXPECT_NEAR(f.endPosition.x, MUZZLE.x, 1e-4f);
  EXPECT_NEAR(f.endPosition.y, MUZZLE.y, 1e-4f);
  EXPECT_TRUE(IsFree(bolt));
  EXPECT_FALSE(bolt.GetComponent<engine::SphereCollider>()->IsEnabled());
  EXPECT_TRUE(bolt.GetComponent<engine::RigidBody>()->IsKinematic());
  EXPECT_EQ(pool->FreeCount(), static_cast<size_t>(content::PLACED_BOLTS));
}

TEST_F(BoltLevel, ABoltEndsAtOnceOnWhatItsLayerTouchesAndItsTimeoutIsCancelled) {
  struct Case {
    const char* name;
    int layer;
    float thickness;
    bool touches;
  };
  const Case cases[] = {
      {"a wall", content::Layers::ENVIRONMENT, 1.0f, true},
      {"a wall thinner than one step's travel", content::Layers::ENVIRONMENT, 0.05f, true},
      {"a fighter's hit box", content::Layers::HIT_BOX, 0.5f, true},
      {"a zone on the trigger layer is flown through", content::Layers::TRIGGER, 1.0f, false},
      {"the player's group is flown through", content::Layers::PLAYER_GROUP, 1.0f, false},
  };
  constexpr float WALL_Z = 8.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::GameObject& wall = Block("Obstacle", c.layer, {0, 1, WALL_Z}, {4, 4, c.thickness});
    if (c.layer == content::Layers::TRIGGER) wall.GetComponent<engine::Collider>()->SetTrigger(true);
    // There are more cases than placed bolts, so later cases fire a bolt again; without clearing,
    // its old hits and begin would be counted in.
    flights.clear();
    Projectile& bolt = Fire(*muzzle);
    Run(1.0);
    const Flight& f = flights[&bolt];
    if (c.touches) {
      ASSERT_EQ(f.hits, 1);
      // The wall's near face, less the bolt's radius, is reached after (8 - t/2 - r) / 15 s.
      EXPECT_NEAR(f.end - f.begin, (WALL_Z - c.thickness / 2 - content::BOLT_RADIUS) / 15.0, 0.04);
      EXPECT_LT(f.endPosition.z, WALL_Z + c.thickness / 2 + content::BOLT_RADIUS + 0.31f);
      EXPECT_TRUE(IsFree(bolt)) << "back in the pool at once";
      // Three seconds after the shot the 2 s timeout would have struck, and a second hit would
      // show it.
      Run(2.0);
      EXPECT_EQ(flights[&bolt].hits, 1) << "the timeout was cancelled";
    } else {
      EXPECT_EQ(f.hits, 0);
      // After about a second at 15 units per second the bolt is near z = 15, well beyond 11.
      EXPECT_GT(bolt.GetTransform().Position().z, WALL_Z + 3);
      Run(1.5);
      EXPECT_EQ(flights[&bolt].hits, 1) << "ended by the timeout";
    }
    EXPECT_EQ(pool->FreeCount(), static_cast<size_t>(content::PLACED_BOLTS));
    wall.Destroy();
    // The destroyed wall needs a frame to go, or it could stop the next case's bolt.
    app.RunFrames(1);
  }
}

TEST_F(BoltLevel, ATouchCancelsTheTimeoutEvenWhenNobodyTakesTheBoltBack) {
  Block("Wall", content::Layers::ENVIRONMENT, {0, 1, 5}, {4, 4, 1});
  Projectile& bolt = Fire(*muzzle);
  // Keeps the bolt's object active after the hit. The missing second hit is then due to the
  // cancelled timeout and not to the object being switched off by its return.
  pool->SetEnabled(false);  // the bolt stays out where it landed
  Run(1.0);
  ASSERT_EQ(flights[&bolt].hits, 1);
  EXPECT_TRUE(bolt.Object().ActiveSelf());
  EXPECT_FALSE(bolt.IsActive());
  Run(2.5);
  EXPECT_EQ(flights[&bolt].hits, 1) << "one end of flight only";
}

TEST_F(BoltLevel, FourShotsInOneFrameFromThreeFreeBoltsGrowThePoolByExactlyOne) {
  std::vector<engine::Transform*> muzzles;
  for (int i = 0; i < 4; ++i) {
    engine::GameObject& m = app.ActiveScene().CreateObject("DroneMuzzle");
    // Two units apart, so that the four bolts fly side by side without meeting.
    m.GetTransform().SetPosition({static_cast<float>(i * 2), 1, 0});
    muzzles.push_back(&m.GetTransform());
  }
  std::set<Projectile*> shot;
  // A set drops duplicates, so a size of 4 proves that no bolt was handed out twice.
  for (engine::Transform* m : muzzles) shot.insert(&Fire(*m));
  EXPECT_EQ(shot.size(), 4u) << "four different bolts";
  ASSERT_EQ(pool->Projectiles().size(), 4u);
  EXPECT_EQ(pool->FreeCount(), 0u);
  // New bolts are added at the end of the list, after the three placed ones.
  Projectile* made = pool->Projectiles().back();
  EXPECT_EQ(made->Object().SourceTemplate(), &content::BoltTemplate());
  EXPECT_EQ(made->GetTransform().Parent(), &pool->GetTransform());

  Run(2.2);
  for (Projectile* bolt : shot) EXPECT_EQ(flights[bolt].hits, 1);
  EXPECT_EQ(pool->FreeCount(), 4u);
  // Four more shots find four free bolts: nothing new is made.
  for (engine::Transform* m : muzzles) Fire(*m);
  EXPECT_EQ(pool->Projectiles().size(), 4u);
  EXPECT_EQ(pool->FreeCount(), 0u);
}

TEST_F(BoltLevel, TheFlashStaysWhereItWasPlayedWhileTheBoltFliesOn) {
  // A quarter turn about y points the muzzle along +x; in half a second the bolt covers up to 7.5
  // units, while the flash must stay put.
  muzzle->SetRotation(engine::Quaternion::Euler(0, 90, 0));
  Projectile& bolt = Fire(*muzzle);
  Run(0.5);
  ASSERT_TRUE(bolt.IsActive());
  engine::ParticleEffect* flash = bolt.FlashEffect();
  EXPECT_EQ(flash->PlayCount(), 1);
  EXPECT_LT(Vector3::Distance(flash->GetTransform().Position(), MUZZLE), 1e-4f);
  EXPECT_GT(Vector3::Distance(bolt.GetTransform().Position(), MUZZLE), 6.0f);
}

TEST_F(BoltLevel, AReusedBoltFliesAlongItsNewMuzzleFromItsFirstStep) {
  Projectile& first = Fire(*muzzle);
  Run(2.2);
  ASSERT_TRUE(IsFree(first));
  // Turned to +x, the muzzle hands the same bolt out again (the queue is first in, first out).
  for (int i = 0; i < content::PLACED_BOLTS - 1; ++i) pool->Get();
  muzzle->SetRotation(engine::Quaternion::Euler(0, 90, 0));
  flights.clear();
  Projectile& again = Fire(*muzzle);
  ASSERT_EQ(&again, &first);
  Run(0.5);
  ASSERT_TRUE(again.IsActive());
  EXPECT_GT(again.GetTransform().Position().x, 6.0f);
  // The last flight went along +z, so a single step with the old velocity would show here as a
  // change in z.
  EXPECT_NEAR(again.GetTransform().Position().z, MUZZLE.z, 1e-4f) << "no step along the last flight's direction";
}

TEST_F(BoltLevel, ABoltWhoseMuzzleIsGoneBeforeItLeavesComesBack) {
  engine::GameObject& doomed = app.ActiveScene().CreateObject("ShortLivedMuzzle");
  Projectile& bolt = Fire(doomed.GetTransform());
  doomed.Destroy();
  // A frozen frame: the muzzle is gone at its end, before any physics step.
  app.GetTime().SetTimeScale(0);
  // Destroy takes effect at the end of a frame, and at scale 0 no physics step comes in between,
  // so the bolt is still waiting when its muzzle vanishes. It must then report an end without
  // having flown, or the pool would lose it.
  app.RunFrames(1);
  ASSERT_EQ(app.ActiveScene().Find("ShortLivedMuzzle"), nullptr);
  app.GetTime().SetTimeScale(1);
  Run(0.2);
  EXPECT_EQ(flights[&bolt].hits, 1);
  EXPECT_TRUE(IsFree(bolt));
  EXPECT_EQ(pool->FreeCount(), static_cast<size_t>(content::PLACED_BOLTS));
}

TEST_F(BoltLevel, BoltsThatEndWhileThePoolIsDisabledAreTakenBackWhenItIsEnabled) {
  Projectile& bolt = Fire(*muzzle);
  Run(0.5);
  pool->SetEnabled(false);
  Run(2.0);
  EXPECT_EQ(flights[&bolt].hits, 1);
  EXPECT_TRUE(bolt.Object().ActiveSelf()) << "nobody took it back";
  EXPECT_EQ(pool->FreeCount(), static_cast<size_t>(content::PLACED_BOLTS - 1));
  // Collects the finished bolt within the call; no frame runs before the checks.
  pool->SetEnabled(true);
  EXPECT_TRUE(IsFree(bolt));
  EXPECT_EQ(pool->FreeCount(), static_cast<size_t>(content::PLACED_BOLTS));
  // Listening again: the next flight comes back on its own.
  Projectile& next = Fire(*muzzle);
  Run(2.2);
  EXPECT_TRUE(IsFree(next));
}

}  // namespace
