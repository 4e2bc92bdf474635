/*
 * Draws solids, scenery, bodies, lines and effects through the scene renderer and samples the
 * colours at projected world points. Sky is the usual background and is recognised by its strong
 * blue, so many checks come down to object colour against blue. Tests that loop over cases keep
 * the same objects, change one property and draw again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/play/render_fixture.h"

namespace play::test {
namespace {

using engine::Color;
using engine::Material;
using engine::Vector3;

class RenderWorld : public RenderFixture {};

TEST_F(RenderWorld, RedCubeLandsWhereTheCameraProjectsIt) {
  Mesh("Cube", "cube", {0, 0, 5}, Vector3::One(), Color::Red());
  DrawFrame();
  EXPECT_TRUE(IsRed(At({WIDTH / 2.0f, HEIGHT / 2.0f}))) << At({WIDTH / 2.0f, HEIGHT / 2.0f});
  // The front face at z = 4.5 is the silhouette: just inside its corners is cube, just outside is sky.
  for (float x : {-0.45f, 0.45f})
    for (float y : {-0.45f, 0.45f}) {
      EXPECT_TRUE(IsRed(AtWorld({x, y, 4.5f}))) << x << ", " << y << ": " << AtWorld({x, y, 4.5f});
      // 0.45 * 1.25 = 0.5625, just past the cube's half side of 0.5.
      EXPECT_FALSE(IsRed(AtWorld({x * 1.25f, y * 1.25f, 4.5f}))) << x << ", " << y;
    }
  // Sky above, never the cube's red.
  EXPECT_GT(At({5, HEIGHT - 5.0f}).b, 0.8f);
}

TEST_F(RenderWorld, MirroredAndStretchedSolidsKeepTheirFaces) {
  struct Case {
    const char* name;
    Vector3 scale;
  };
  // One negative axis reverses the winding of the triangles and a second restores it, so the two
  // mirrored cases call for opposite handling wherever faces are told apart by winding.
  const Case cases[] = {{"mirrored", {-1, 1, 1}}, {"mirrored twice", {-1, -1, 1}}, {"flat", {2, 0.5f, 0.05f}}};
  engine::MeshRenderer& cube = Mesh("Cube", "cube", {0, 0, 5}, Vector3::One(), Color::Red());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cube.GetTransform().SetLocalScale(c.scale);
    DrawFrame();
    EXPECT_TRUE(IsRed(AtWorld({0, 0, 5}))) << AtWorld({0, 0, 5});
  }
}

TEST_F(RenderWorld, FollowsTheCameraPoseAndFieldOfView) {
  camera->GetTransform().SetPosition({10, 2, 0});
  camera->GetTransform().LookAt({13, 1, 4});
  camera->SetFieldOfView(40);
  Mesh("Cube", "cube", {13, 1, 4}, Vector3::One() * 0.6f, Color::Red());
  DrawFrame();
  EXPECT_TRUE(IsRed(AtWorld({13, 1, 4}))) << AtWorld({13, 1, 4});
  // 0.6 above the centre, twice the cube's half side of 0.3.
  EXPECT_FALSE(IsRed(AtWorld({13, 1.6f, 4})));
}

TEST_F(RenderWorld, TransparentMaterialsBlendOverWhatIsBehind) {
  struct Case {
    const char* name;
    Material::RenderMode mode;
    float alpha;
    bool visible;
    float minGreen, maxGreen;  // the white front cube's share shows in green
  };
  // The red cube behind adds almost no green, so green measures the front sphere: alpha 0.5 over
  // red gives at most about 0.5, alpha 0.2 about 0.2. The bands reach lower to allow for shading.
  const Case cases[] = {
      {"fade half", Material::RenderMode::Fade, 0.5f, true, 0.15f, 0.62f},
      {"transparent faint", Material::RenderMode::Transparent, 0.2f, true, 0.03f, 0.3f},
      {"opaque ignores alpha", Material::RenderMode::Opaque, 0.5f, true, 0.55f, 1.0f},
      {"switched off", Material::RenderMode::Fade, 1.0f, false, 0.0f, 0.3f},
  };
  Mesh("Back", "cube", {0, 0, 8}, Vector3::One() * 3, Color::Red());
  engine::MeshRenderer& front = Mesh("Front", "sphere", {0, 0, 4}, Vector3::One(), Color::White());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    front.SetSharedMaterial(std::make_shared<Material>(c.name, Color::White().WithAlpha(c.alpha), c.mode));
    front.SetEnabled(c.visible);
    DrawFrame();
    // The near pole of the sphere, which lies on the view axis with the red cube straight behind
    // it.
    const Pixel p = AtWorld({0, 0, 3.5f});
    EXPECT_GE(p.g, c.minGreen) << p;
    EXPECT_LE(p.g, c.maxGreen) << p;
    // Holds in each case, since white and red both have full red.
    EXPECT_GT(p.r, 0.5f) << p;
  }
}

TEST_F(RenderWorld, SceneryWithoutRenderersIsDrawnFromItsColliders) {
  // A floor below the camera: the lower half of the frame shows it, not sky.
  engine::GameObject& ground = app.ActiveScene().CreateObject("Ground");
  ground.SetLayer(1);
  ground.GetTransform().SetPosition({0, -1.5f, 10});
  ground.GetTransform().SetLocalScale({40, 1, 40});
  // A collider is the object's only shape; no mesh renderer is added.
  ground.AddComponent<engine::BoxCollider>();
  DrawFrame();
  const Pixel floor = At({WIDTH / 2.0f, 20});
  const Pixel sky = At({WIDTH / 2.0f, HEIGHT - 20.0f});
  // Compares channels instead of fixed colours, so shading does not matter.
  EXPECT_GT(floor.g, floor.b) << floor;
  EXPECT_GT(sky.b, sky.g) << sky;
}

TEST_F(RenderWorld, SkinnedBodiesGrowWithTheirScale) {
  struct Case {
    const char* name;
    float scale;
    bool reachesHead;  // a point well above a normal fighter's head
  };
  const Case cases[] = {{"normal fighter", 1, false}, {"giant", 3, true}};
  camera->GetTransform().SetPosition({0, 3, -9});
  engine::GameObject& body = app.ActiveScene().CreateObject("Body");
  auto& skinned = body.AddComponent<engine::SkinnedMeshRenderer>();
  skinned.SetMesh("capsule");
  skinned.SetSharedMaterial(std::make_shared<Material>("Suit", Color::Red()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    body.GetTransform().SetLocalScale(Vector3::One() * c.scale);
    DrawFrame();
    // The probe scales with the body to stay on it, whereas the one at y = 3.5 stays put: for the
    // giant that is about 1.17 in the body's own units.
    EXPECT_TRUE(IsRed(AtWorld({0, 0.6f * c.scale, 0}))) << AtWorld({0, 0.6f * c.scale, 0});
    EXPECT_EQ(IsRed(AtWorld({0, 3.5f, 0})), c.reachesHead) << AtWorld({0, 3.5f, 0});
  }
}

TEST_F(RenderWorld, LinesAreRibbonsOfTheirWidthAndColour) {
  engine::GameObject& beam = app.ActiveScene().CreateObject("Beam");
  auto& line = beam.AddComponent<engine::LineRenderer>();
  line.SetPositions({{-3, 0, 6}, {3, 0, 6}});
  line.SetWidth(0.4f);
  line.SetSharedMaterial(std::make_shared<Material>("Laser", Color::Red(), Material::RenderMode::Transparent));
  DrawFrame();
  // The ribbon reaches 0.2 to either side of its middle, so 0.05 is on it and 0.5 is clear of it.
  EXPECT_GT(AtWorld({1, 0.05f, 6}).r, 0.8f);
  EXPECT_GT(AtWorld({1, 0.5f, 6}).b, 0.8f);  // sky beyond the half width
  line.SetEnabled(false);
  DrawFrame();
  EXPECT_GT(AtWorld({1, 0.05f, 6}).b, 0.8f);
}

TEST_F(RenderWorld, ArrowPatternScrollsWithTheTextureOffset) {
  engine::GameObject& arrow = app.ActiveScene().CreateObject("Arrow");
  auto& line = arrow.AddComponent<engine::LineRenderer>();
  line.SetPositions({{-3, 0, 6}, {3, 0, 6}});
  line.SetWidth(1.0f);
  // Its blue of 0.1 against the sky's more than 0.8 lets the blue channel alone tell chevron from
  // gap.
  auto material = std::make_shared<Material>("Arrow", Color{1, 0.85f, 0.1f, 1}, Material::RenderMode::Transparent);
  material->SetTexture(Material::MAIN_TEXTURE, "arrow");
  material->SetMainTextureScale({3, 1});  // one chevron per 2 units
  line.SetSharedMaterial(material);
  // Along the middle of the strip, half a tile of offset turns chevron into gap and back.
  std::vector<float> blue[2];
  for (int k = 0; k < 2; ++k) {
    // The line shares this material, so the new offset takes effect without setting it again. Half
    // a tile is 1 unit along the strip.
    material->SetMainTextureOffset({k * 0.5f, 0});
    DrawFrame();
    // Steps of 0.25 are exact in floating point, so x = 2 is included and each pass takes 17
    // samples.
    for (float x = -2; x <= 2; x += 0.25f) blue[k].push_back(AtWorld({x, 0, 6}).b);
  }
  int flipped = 0;
  // Each comparison adds 0 or 1; at least 6 of the 17 samples must change clearly.
  for (size_t i = 0; i < blue[0].size(); ++i) flipped += std::abs(blue[0][i] - blue[1][i]) > 0.3f;
  EXPECT_GE(flipped, 6);
}

TEST_F(RenderWorld, PlayingEffectsShowAsSparks) {
  engine::GameObject& o = app.ActiveScene().CreateObject("Flame");
  o.GetTransform().SetPosition({0, 0, 4});
  auto& effect = o.AddComponent<engine::ParticleEffect>();
  effect.SetDuration(2);
  DrawFrame();
  EXPECT_GT(AtWorld({0, 0, 4}).b, 0.8f);  // not playing: sky
  // The test lets no time pass before the next frame, so sparks have to show from the very start
  // of playback.
  effect.Play();
  DrawFrame();
  const Pixel spark = AtWorld({0, 0, 4});
  EXPECT_GT(spark.r, 0.8f) << spark;
  EXPECT_LT(spark.b, 0.6f) << spark;
}

}  // namespace
}  // namespace play::test
