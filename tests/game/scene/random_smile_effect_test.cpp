/*
 * Watches when a spawner plays one of its particle effects at random and how it picks the next
 * time. SmileWorld builds the effects, hands them to the spawner and counts plays over all of
 * them, while RunUntil moves the level clock. The tests read the scheduled time, run past it and
 * check both the play count and the newly drawn time. Seeds are fixed, so the random results
 * repeat from run to run.
 */
#include "game/scene/random_smile_effect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/application.h"
#include "engine/render/particle_effect.h"

namespace {

using Kelvane::RandomSmileEffect;

// A smile spawner with `count` effects in the active scene of an application seeded `seed`.
struct SmileWorld {
  engine::Application app;
  RandomSmileEffect* smiles = nullptr;
  std::vector<engine::ParticleEffect*> effects;

  explicit SmileWorld(uint64_t seed = 1, int count = 3, bool autoSpawn = true)
      : app(engine::Application::Settings{seed, 60}) {
    engine::Scene& scene = app.ActiveScene();
    for (int i = 0; i < count; ++i)
      effects.push_back(&scene.CreateObject("Smile").AddComponent<engine::ParticleEffect>());
    smiles = &scene.CreateObject("Smiles").AddComponent<RandomSmileEffect>();
    smiles->SetSmileEffects(effects);
    smiles->SetIsAutoSpawn(autoSpawn);
  }
  int64_t Plays() const {
    int64_t n = 0;
    for (auto* e : effects) n += e->PlayCount();
    return n;
  }
  double Now() { return app.GetTime().LevelTime(); }
  // Steps whole frames; the tiny margin avoids an extra one when the clock lands just short
  // through rounding. The level clock must be moving for the loop to end, so the paused test uses
  // RunSeconds instead.
  void RunUntil(double levelTime) {
    while (Now() + 1e-9 < levelTime) app.RunFrames(1);
  }
};

TEST(RandomSmileEffect, FirstSmileComesSixToThirtySecondsIntoTheLevelThenEverySixToThirty) {
  for (uint64_t seed : {1u, 2u, 3u, 17u, 99u, 12345u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    SmileWorld w(seed);
    w.app.RunFrames(1);
    const double first = w.smiles->TimeToShowSmile();
    EXPECT_GE(first, RandomSmileEffect::MIN_SPAWN_DELAY);
    // The extra 1/30 s is two frames, room for level time that has already passed when the first
    // delay is added.
    EXPECT_LE(first, RandomSmileEffect::MAX_SPAWN_DELAY + 1.0 / 30);
    w.RunUntil(RandomSmileEffect::MIN_SPAWN_DELAY);
    EXPECT_EQ(w.Plays(), 0) << "never before 6 seconds";

    for (int smile = 1; smile <= 3; ++smile) {
      // Read before the smile plays, since playing draws a new time. The loop gives up a second
      // after it, so a smile that does not come fails the assertion instead of looping on.
      const double due = w.smiles->TimeToShowSmile();
      while (w.Plays() < smile && w.Now() < due + 1) w.app.RunFrames(1);
      ASSERT_EQ(w.Plays(), smile);
      // On the first frame whose level clock is past the time.
      EXPECT_GT(w.Now(), due);
      // One frame earlier the clock had not yet passed the time, so the smile was not late.
      EXPECT_LE(w.Now() - w.app.GetTime().DeltaTime(), due + 1e-9);
      const double next = w.smiles->TimeToShowSmile();
      EXPECT_GE(next - w.Now(), RandomSmileEffect::MIN_SPAWN_DELAY - 1e-6);
      EXPECT_LE(next - w.Now(), RandomSmileEffect::MAX_SPAWN_DELAY + 1e-6);
    }
  }
}

TEST(RandomSmileEffect, EachSpawnPlaysOneEffectChosenAmongThemAll) {
  SmileWorld w(7, 4, false);
  w.app.RunFrames(1);
  for (int i = 0; i < 400; ++i) w.smiles->SpawnRandomEffect();
  EXPECT_EQ(w.Plays(), 400);
  for (auto* effect : w.effects) {
    // 400 plays over 4 effects average 100 each with a standard deviation of about 9, so 60 to 140
    // is wide for an even choice but catches an effect that is left out.
    EXPECT_GT(effect->PlayCount(), 60) << "every effect, the last one too";
    EXPECT_LT(effect->PlayCount(), 140);
  }
}

TEST(RandomSmileEffect, WithoutAutoSpawnNothingPlaysByItselfButSpawningStillPlaysAndReschedules) {
  SmileWorld w(5, 3, false);
  w.RunUntil(40);
  EXPECT_EQ(w.Plays(), 0);
  w.smiles->SpawnRandomEffect();
  EXPECT_EQ(w.Plays(), 1);
  EXPECT_GE(w.smiles->TimeToShowSmile(), w.Now() + RandomSmileEffect::MIN_SPAWN_DELAY);
  EXPECT_LE(w.smiles->TimeToShowSmile(), w.Now() + RandomSmileEffect::MAX_SPAWN_DELAY);
  // The time drawn at about 40 s is at most about 70 s, so by 80 s it has passed and still nothing
  // may play.
  w.RunUntil(80);
  EXPECT_EQ(w.Plays(), 1);
}

TEST(RandomSmileEffect, PausedGameShowsNoSmile) {
  SmileWorld w(3);
  w.app.RunFrames(1);
  w.app.GetTime().SetTimeScale(0);
  // Twice the longest delay, so a clock that kept running would have brought a smile.
  w.app.RunSeconds(60);
  EXPECT_EQ(w.Plays(), 0) << "the level clock stands still";
}

TEST(RandomSmileEffect, WithoutEffectsSpawningOnlyReschedules) {
  SmileWorld w(3, 0);
  w.app.RunFrames(1);
  // Runs about six frames past the scheduled time; a time that lies ahead again shows that the
  // empty spawn took place and drew a new one.
  w.RunUntil(w.smiles->TimeToShowSmile() + 0.1);
  EXPECT_GT(w.smiles->TimeToShowSmile(), w.Now());
  EXPECT_EQ(w.smiles->SmileEffectCount(), 0u);
}

}  // namespace
