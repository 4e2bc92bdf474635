/*
 * Builds the arena's guide line in small worlds and checks where its two ends lie, how its texture
 * tiles and scrolls, and what stays frozen while it is hidden. `ArrowWorld` makes the arrow
 * through content, so those tests cover content's settings together with the component; the last
 * test assembles the parts by hand to see the bare defaults. The arrow writes its points, tiling
 * and offset into the line renderer and its material as frames run, so a test first places the
 * player or changes a setting, then runs frames, and only then reads them back.
 */
#include "game/scene/arena_tutorial_arrow.h"

#include <gtest/gtest.h>

#include "content/dressing/tutorial_arrow.h"
#include "dressing_world.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"

namespace {

using engine::Vector3;
using Kelvane::LevelArena::ArenaTutorialArrow;

// The arena's guide from content, toward `centre`, with a stand-in for the player.
struct ArrowWorld : DressingWorld {
  engine::GameObject* player = nullptr;
  ArenaTutorialArrow* arrow = nullptr;

  explicit ArrowWorld(Vector3 playerAt, Vector3 centre = Vector3::Zero())
      : DressingWorld([playerAt, centre](engine::Scene& s) {
          // The player has to exist before the arrow, which is built from the player's transform.
          engine::GameObject& p = s.CreateObject("Player");
          p.GetTransform().SetPosition(playerAt);
          content::BuildTutorialArrow(s, p.GetTransform(), centre);
        }) {
    // Members of this class are set only once the base has built the scene.
    player = Scene().Find("Player");
    arrow = Scene().FindComponent<ArenaTutorialArrow>();
  }
  engine::LineRenderer& Line() { return *arrow->GetComponent<engine::LineRenderer>(); }
  engine::Material& LineMaterial() { return *Line().GetMaterial(); }
};

// Compares by distance, so the error over all three axes together must stay under 1e-4. The
// message prints the actual point, since a failed distance alone would not tell which axis is off.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_LT(Vector3::Distance(actual, expected), 1e-4f)
      << "(" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

TEST(ArenaTutorialArrow, RunsFromThePlayerToTheCentreAndFollowsThePlayer) {
  struct Case {
    const char* name;
    Vector3 playerAt;
    Vector3 centre;
  };
  // The second case has a centre away from the origin and different heights at both ends, so an
  // arrow that ignored the given centre or flattened the line would fail.
  const Case cases[] = {
      {"to the world origin", {0, 0, -20}, {0, 0, 0}},
      {"to a centre of its own", {-7, 0.5f, 4}, {5, 0.15f, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArrowWorld w(c.playerAt, c.centre);
    w.app.RunFrames(1);
    EXPECT_TRUE(w.arrow->IsActive());
    EXPECT_TRUE(w.Line().IsVisible()) << "shown from the first frame";
    ASSERT_EQ(w.Line().PositionCount(), 2);
    ExpectNear(w.Line().GetPosition(0), c.playerAt);
    ExpectNear(w.Line().GetPosition(1), c.centre);
    EXPECT_TRUE(w.Line().UseWorldSpace());

    // Only the start may move: in the first case it goes from (0, 0, -20) to (3, 0, -18) while the
    // end stays at the centre.
    w.player->GetTransform().SetPosition(c.playerAt + Vector3{3, 0, 2});
    w.app.RunFrames(1);
    ExpectNear(w.Line().GetPosition(0), c.playerAt + Vector3{3, 0, 2});
    ExpectNear(w.Line().GetPosition(1), c.centre);
  }
}

TEST(ArenaTutorialArrow, TextureTilesToTheLinesLength) {
  struct Case {
    const char* name;
    Vector3 playerAt;
    float tileLength;  // world units per arrow; 0 leaves the material's tiling alone
    float expectedTiles;
  };
  // The expected count is the line's length divided by the tile length: (3, 0, -4) is 5 units from
  // the origin, and 5 / 0.5 gives 10 tiles.
  const Case cases[] = {
      {"twenty units, one arrow a unit", {0, 0, -20}, 1.0f, 20.0f},
      {"five units, an arrow every half unit", {3, 0, -4}, 0.5f, 10.0f},
      {"tiling left to the material", {0, 0, -20}, 0.0f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ArrowWorld w(c.playerAt);
    w.arrow->SetTextureTileLength(c.tileLength);
    // A scale of 2 matches neither computed result, 20 or 10, so finding it again in the last case
    // shows the tiling was left alone.
    w.LineMaterial().SetMainTextureScale({2.0f, 1.0f});
    w.app.RunFrames(1);
    EXPECT_NEAR(w.LineMaterial().MainTextureScale().x, c.expectedTiles, 1e-4f);
    EXPECT_FLOAT_EQ(w.LineMaterial().MainTextureScale().y, 1.0f);
  }
  // Content lays one arrow per world unit, and the tiling follows the player.
  ArrowWorld w({0, 0, -20});
  EXPECT_FLOAT_EQ(w.arrow->TextureTileLength(), content::TUTORIAL_ARROW_TILE_LENGTH);
  w.app.RunFrames(1);
  w.player->GetTransform().SetPosition({0, 0, -8});
  w.app.RunFrames(1);
  EXPECT_NEAR(w.LineMaterial().MainTextureScale().x, 8.0f / content::TUTORIAL_ARROW_TILE_LENGTH, 1e-4f);
}

TEST(ArenaTutorialArrow, TextureScrollsTowardTheCentreByItsSpeedInGameTime) {
  ArrowWorld w({0, 0, -20});
  w.arrow->SetAnimationSpeed(2.0f);
  w.app.RunFrames(30);
  // Thirty frames at 60 fps are half a second, which at speed 2 gives an offset of 1. The offset
  // is expected to go on counting, not to wrap to 0 at a whole tile.
  const float expected = 2.0f * 30 / 60.0f;
  EXPECT_NEAR(w.arrow->TextureOffset(), expected, 1e-4f);
  // The arrow counts its offset upward, but the material gets it negated; a falling offset moves
  // the picture from the line's start to its end.
  EXPECT_NEAR(w.LineMaterial().MainTextureOffset().x, -expected, 1e-4f);
  EXPECT_FLOAT_EQ(w.LineMaterial().MainTextureOffset().y, 0.0f);
  EXPECT_NE(w.Line().SharedMaterial()->Source(), nullptr) << "the line scrolls its own copy of the material";

  // Paused, the arrows stand still.
  w.app.GetTime().SetTimeScale(0);
  w.app.RunFrames(30);
  EXPECT_NEAR(w.arrow->TextureOffset(), expected, 1e-4f);
}

TEST(ArenaTutorialArrow, HiddenItStandsStillAndShownAgainItResumesFromItsOffset) {
  ArrowWorld w({0, 0, -20});
  w.app.RunFrames(30);
  const float offset = w.arrow->TextureOffset();
  w.arrow->Hide();
  EXPECT_FALSE(w.arrow->IsActive());
  EXPECT_FALSE(w.Line().IsVisible());
  // Moved while the arrow is hidden, so the old start point below shows that a hidden arrow does
  // not update its line.
  w.player->GetTransform().SetPosition({6, 0, -6});
  w.app.RunFrames(60);
  EXPECT_FLOAT_EQ(w.arrow->TextureOffset(), offset);
  EXPECT_FLOAT_EQ(w.LineMaterial().MainTextureOffset().x, -offset);
  ExpectNear(w.Line().GetPosition(0), {0, 0, -20});

  w.arrow->Show();
  // Show() makes the line visible by itself, before another frame runs; the start point catches up
  // with the player in the frames after it.
  EXPECT_TRUE(w.Line().IsVisible());
  w.app.RunFrames(15);
  // Fifteen frames add a quarter of a second of scrolling to the old offset. The 60 frames spent
  // hidden must not count.
  EXPECT_NEAR(w.arrow->TextureOffset(), offset + content::TUTORIAL_ARROW_SPEED * 15 / 60.0f, 1e-4f);
  ExpectNear(w.Line().GetPosition(0), {6, 0, -6});
}

TEST(ArenaTutorialArrow, DefaultsAndAGonePlayer) {
  engine::Application app;
  engine::GameObject& o = app.ActiveScene().CreateObject("Arrow");
  auto& line = o.AddComponent<engine::LineRenderer>();
  line.SetSharedMaterial(std::make_shared<engine::Material>("Arrow"));
  line.SetPositions({{1, 0, 1}, {2, 0, 2}});
  auto& arrow = o.AddComponent<ArenaTutorialArrow>();
  EXPECT_FLOAT_EQ(arrow.AnimationSpeed(), ArenaTutorialArrow::DEFAULT_ANIMATION_SPEED);
  EXPECT_EQ(arrow.Centre(), Vector3::Zero());
  // No player: the line keeps its points and the texture still scrolls.
  app.RunFrames(60);
  EXPECT_EQ(line.GetPosition(0), (Vector3{1, 0, 1}));
  // One second of frames gives an offset of 1, which holds only while the default speed is 1.
  EXPECT_NEAR(arrow.TextureOffset(), 1.0f, 1e-4f);
  engine::GameObject& player = app.ActiveScene().CreateObject("Player");
  player.GetTransform().SetPosition({4, 0, 4});
  arrow.SetPlayer(&player);
  app.RunFrames(1);
  EXPECT_EQ(line.GetPosition(0), (Vector3{4, 0, 4}));
  // A player that is gone leaves the line where it last was.
  player.Destroy();
  app.RunFrames(2);
  EXPECT_EQ(arrow.Player(), nullptr);
  EXPECT_EQ(line.GetPosition(0), (Vector3{4, 0, 4}));
}

}  // namespace
