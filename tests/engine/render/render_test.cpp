/*
 * Checks the state that the render and audio components keep for the game: materials and their
 * texture settings, renderer slots, line points, effect playback and one-shot sounds. Results are
 * read back from the components, and no picture or sound is examined. Material tests run on their
 * own, while component tests use a fixture with an application whose frames advance game time by
 * 1/60 second at normal time scale. Playback and sound times are measured in that game time, so
 * frame counts in the tests stand for durations.
 */
#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/render/audio_source.h"
#include "engine/render/audio_system.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/skinned_mesh_renderer.h"

using engine::Material;
using engine::MaterialPtr;
using engine::Vector2;
using engine::Vector3;

namespace {

// Each test gets its own application, so game time starts at 0 and no objects carry over. Make
// returns a reference to an object held by the active scene.
struct RenderFixture : ::testing::Test {
  engine::Application app;
  engine::GameObject& Make(const char* name) { return app.ActiveScene().CreateObject(name); }
};

TEST(Material, TexturesHaveTilingAndOffsetByPropertyName) {
  Material beam("Beam", engine::Color::Red(), Material::RenderMode::Transparent);
  EXPECT_TRUE(beam.HasTexture("_MainTex")) << "every material has a main texture";
  EXPECT_FALSE(beam.HasTexture("_Noise"));
  EXPECT_EQ(beam.MainTextureScale(), Vector2::One());
  EXPECT_EQ(beam.TextureOffset("_Noise"), Vector2::Zero()) << "an absent texture reads as untouched";
  EXPECT_TRUE(beam.IsTransparent());

  beam.SetTextureScale("_MainTex", {8, 1});
  // Setting a scale on a texture the material lacks adds an entry for it, with the offset still
  // zero. That is why two textures are counted at the end, although the material began with the
  // main one alone.
  beam.SetTextureScale("_Noise", {4, 2});
  beam.SetMainTextureOffset({-0.5f, 0});
  EXPECT_EQ(beam.TextureScale("_MainTex"), Vector2(8, 1));
  EXPECT_EQ(beam.TextureScale("_Noise"), Vector2(4, 2));
  EXPECT_EQ(beam.TextureOffset("_MainTex"), Vector2(-0.5f, 0));
  EXPECT_EQ(beam.TextureOffset("_Noise"), Vector2::Zero()) << "each texture keeps its own offset";
  EXPECT_EQ(beam.Textures().size(), 2u);
}

// A copy takes over name, color and textures, and changes to it do not reach the source. Source
// skips intermediate copies, so code can compare it with the content material however often an
// instance was copied.
TEST(Material, InstancesAreIndependentCopiesThatNameTheirSource) {
  auto shared = std::make_shared<Material>("Skin", engine::Color::Blue());
  shared->SetTexture("_MainTex", "skin.png");
  auto copy = Material::Instantiate(shared);
  EXPECT_EQ(copy->Name(), "Skin (Instance)");
  EXPECT_EQ(copy->Source(), shared);
  EXPECT_EQ(copy->TextureName("_MainTex"), "skin.png");
  copy->SetColor(engine::Color::Green());
  EXPECT_EQ(shared->GetColor(), engine::Color::Blue());
  EXPECT_EQ(Material::Instantiate(copy)->Source(), shared) << "an instance of an instance names the content material";
  EXPECT_FALSE(shared->IsInstance());
}

TEST_F(RenderFixture, RendererSlotsAreReadAndWrittenAsAnArray) {
  auto a = std::make_shared<Material>("A");
  auto b = std::make_shared<Material>("B");
  auto c = std::make_shared<Material>("C");
  auto& renderer = Make("Body").AddComponent<engine::SkinnedMeshRenderer>();
  // A renderer without slots answers null to both calls, so callers have to check before using the
  // result.
  EXPECT_EQ(renderer.SharedMaterial(), nullptr);
  EXPECT_EQ(renderer.GetMaterial(), nullptr);

  renderer.SetSharedMaterials({a, b});
  ASSERT_EQ(renderer.MaterialCount(), 2u);
  EXPECT_EQ(renderer.SharedMaterials()[0], a) << "shared materials keep their identity";
  EXPECT_EQ(renderer.SharedMaterials()[1], b);

  engine::Renderer::MaterialList slots = renderer.SharedMaterials();
  slots[0] = c;
  EXPECT_EQ(renderer.SharedMaterials()[0], a) << "a read array is a copy until written back";
  renderer.SetSharedMaterials(slots);
  EXPECT_EQ(renderer.SharedMaterials()[0], c);
  renderer.SetSharedMaterials({a, b, c});
  EXPECT_EQ(renderer.MaterialCount(), 3u) << "the slot count follows the array";
}

// GetMaterial makes a private copy on the first call and keeps it in the renderer, so later calls
// return the same one. Two renderers sharing a material therefore get separate copies, and a
// change through one shows neither in the shared material nor in the other renderer.
TEST_F(RenderFixture, OwnMaterialsAreInstancedOnceAndLeaveTheSharedOnesAlone) {
  auto shared = std::make_shared<Material>("Laser");
  auto& first = Make("Beam1").AddComponent<engine::LineRenderer>();
  auto& second = Make("Beam2").AddComponent<engine::LineRenderer>();
  first.SetSharedMaterial(shared);
  second.SetSharedMaterial(shared);

  Material* own = first.GetMaterial();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared.get());
  EXPECT_EQ(first.GetMaterial(), own) << "asked again: the same instance";
  EXPECT_EQ(first.Materials()[0].get(), own);
  own->SetTextureScale("_Noise", {3, 1});
  EXPECT_FALSE(shared->HasTexture("_Noise"));
  EXPECT_EQ(second.SharedMaterial(), shared);
  EXPECT_NE(second.GetMaterial(), own);

  // Holding the old instance keeps it alive after the slot is reassigned. Without this, its memory
  // could be reused for the new instance, and the comparison of addresses below would prove
  // nothing.
  const MaterialPtr held = first.Materials()[0];
  first.SetSharedMaterial(shared);
  EXPECT_EQ(first.SharedMaterial(), shared);
  EXPECT_NE(first.GetMaterial(), held.get()) << "a newly assigned shared material is instanced anew";
  EXPECT_EQ(held->TextureScale("_Noise"), Vector2(3, 1));
}

TEST_F(RenderFixture, RendererSwitchIsItsEnabledFlag) {
  auto& object = Make("Gun");
  auto& body = object.AddComponent<engine::MeshRenderer>();
  EXPECT_TRUE(body.IsVisible());
  body.SetEnabled(false);
  EXPECT_FALSE(body.IsVisible());
  body.SetEnabled(true);
  // Visibility needs both the renderer's own switch and an active object. Deactivating the object
  // hides the renderer but leaves its switch on.
  object.SetActive(false);
  EXPECT_FALSE(body.IsVisible());
  EXPECT_TRUE(body.IsEnabled());
}

TEST_F(RenderFixture, LineRendererHoldsItsPoints) {
  auto& line = Make("Arrow").AddComponent<engine::LineRenderer>();
  line.SetPositionCount(2);
  line.SetPosition(0, {1, 2, 3});
  line.SetPosition(1, {0, 0, 0});
  // Index 5 is outside the two points: the write is ignored and does not grow the line, and
  // reading past the end yields zero. Only SetPositionCount and SetPositions change the count.
  line.SetPosition(5, {9, 9, 9});
  EXPECT_EQ(line.PositionCount(), 2);
  EXPECT_EQ(line.GetPosition(0), Vector3(1, 2, 3));
  EXPECT_EQ(line.GetPosition(7), Vector3::Zero());
  line.SetPositionCount(3);
  EXPECT_EQ(line.GetPosition(2), Vector3::Zero());
  EXPECT_EQ(line.GetPosition(0), Vector3(1, 2, 3)) << "growing keeps the points there were";
  line.SetPositions({{1, 1, 1}});
  EXPECT_EQ(line.PositionCount(), 1);
}

// The duration of 0.5 is 30 frames. The 120 frames at time scale 0 use up none of it.
TEST_F(RenderFixture, ParticleEffectPlaysForItsDurationInGameTime) {
  auto& object = Make("Hit");
  auto& effect = object.AddComponent<engine::ParticleEffect>();
  effect.SetDuration(0.5f);
  EXPECT_FALSE(effect.IsPlaying());
  effect.Play();
  EXPECT_TRUE(effect.IsPlaying());
  app.GetTime().SetTimeScale(0);
  app.RunFrames(120);
  EXPECT_TRUE(effect.IsPlaying()) << "frozen with the game";
  app.GetTime().SetTimeScale(1);
  app.RunFrames(20);
  // The second Play falls at frame 20. Ten frames later the original 30 are over and the effect
  // has ended; a restart would have kept it going until frame 50. The play count still rises to 2,
  // since it counts this call as well.
  effect.Play();  // plays on; does not restart
  app.RunFrames(10);
  EXPECT_FALSE(effect.IsPlaying());
  EXPECT_EQ(effect.PlayCount(), 2);

  effect.SetLooping(true);
  effect.Play();
  // Ten seconds, or 20 times the duration: a looping effect ends only when stopped or deactivated.
  app.RunFrames(600);
  EXPECT_TRUE(effect.IsPlaying());
  effect.Stop();
  EXPECT_FALSE(effect.IsPlaying());

  effect.Play();
  object.SetActive(false);
  EXPECT_FALSE(effect.IsPlaying()) << "deactivating stops it";
  effect.Play();
  EXPECT_FALSE(effect.IsPlaying()) << "an inactive effect does not play";
  // Setting this while the object is inactive starts nothing; the activation on the next line
  // does. No frame runs after that, so the last play time equals the current game time.
  effect.SetPlayOnEnable(true);
  object.SetActive(true);
  EXPECT_TRUE(effect.IsPlaying());
  EXPECT_NEAR(effect.LastPlayTime(), app.GetTime().GameTime(), 1e-9);
}

TEST_F(RenderFixture, OneShotsAreRecordedWithClipAndGameTime) {
  auto& object = Make("Player");
  auto& source = object.AddComponent<engine::AudioSource>();
  std::vector<std::string> heard;
  // The listener writes to `heard` by reference, so the vector must outlive the playing of sounds
  // in this test. It receives one call per one-shot, in the order played.
  app.GetSystem<engine::AudioSystem>().OnOneShotPlayed.AddListener(
      [&](const engine::AudioSource& from, const engine::AudioSource::OneShot& shot) {
        heard.push_back(from.Object().Name() + ":" + shot.clip);
      });
  const engine::AudioClip step{"Footstep 1", 0.3f};
  source.PlayOneShot(step);
  // Thirty frames advance game time by 0.5, the time expected for the second one-shot. The first
  // was played before any frame ran, so its time is exactly 0.
  app.RunFrames(30);
  source.PlayOneShot("Shot", 0.5f);
  source.PlayOneShot("Shot");

  ASSERT_EQ(source.OneShots().size(), 3u) << "one-shots overlap; none is lost";
  EXPECT_EQ(source.OneShots()[0].clip, "Footstep 1");
  EXPECT_EQ(source.OneShots()[0].gameTime, 0.0);
  EXPECT_NEAR(source.OneShots()[1].gameTime, 0.5, 1e-6);
  EXPECT_EQ(source.OneShots()[1].volume, 0.5f);
  EXPECT_EQ(heard, (std::vector<std::string>{"Player:Footstep 1", "Player:Shot", "Player:Shot"}));

  object.SetActive(false);
  source.PlayOneShot("Shot");
  EXPECT_EQ(source.OneShots().size(), 3u) << "an inactive source plays nothing";
  source.ClearOneShots();
  EXPECT_TRUE(source.OneShots().empty());
}

}  // namespace
