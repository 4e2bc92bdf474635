// The real levels, as the level table builds them: what a player meets there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/flags/flag_news.h"
#include "content/levels/levels.h"
#include "content/levels/scene_list.h"
#include "content/match/match_end.h"
#include "engine/core/application.h"
#include "engine/physics/collider.h"
#include "engine/ui/text.h"
#include "game/combat/character_info.h"
#include "game/gates/i_reward_zone.h"
#include "game/match/flag.h"
#include "game/scene/arena_tutorial_arrow.h"
#include "game/weapons/pickupable_weapon.h"

namespace {

// A collider's footprint on the ground plane: the box round its shape, seen from above.
struct Footprint {
  // The name of the root object, used in the failure messages; colliders under one root share it.
  std::string name;
  float minX, maxX, minZ, maxZ;
};

Footprint FootprintOf(const engine::Collider& c) {
  const engine::ColliderGeometry g = c.WorldGeometry();
  // Shapes other than a box are taken as round from above, with the radius as their reach on both
  // axes. That fits a sphere or an upright capsule.
  float hx = g.radius, hz = g.radius;
  if (g.shape == engine::ColliderShape::Box) {
    // The box's axes turned by its rotation; their reach along world x and z.
    const engine::Vector3 ax = g.rotation * engine::Vector3{g.halfExtents.x, 0, 0};
    const engine::Vector3 ay = g.rotation * engine::Vector3{0, g.halfExtents.y, 0};
    const engine::Vector3 az = g.rotation * engine::Vector3{0, 0, g.halfExtents.z};
    // The reach along a world axis is the sum of the absolute parts of the three turned half axes.
    // A box with half extents 2 along x and 1 along z, turned 45 degrees about y, reaches (2 + 1)
    // * 0.707 = 2.12 on both axes.
    hx = std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x);
    hz = std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z);
  }
  return {c.Object().GetTransform().Root().Object().Name(), g.center.x - hx, g.center.x + hx, g.center.z - hz,
          g.center.z + hz};
}

// The comparisons are strict, so volumes that just touch at an edge do not overlap. Height is left
// out: two volumes one above the other do.
bool Overlap(const Footprint& a, const Footprint& b) {
  return a.minX < b.maxX && b.minX < a.maxX && a.minZ < b.maxZ && b.minZ < a.maxZ;
}

// One level of the table, loaded in an application of its own and run for a frame, so the tests
// look at a scene that has started. A new one is made for each level, so nothing carries over from
// the level before.
struct LoadedLevel {
  explicit LoadedLevel(const content::Level& level) : app(engine::Application::Settings{5, 60}) {
    content::RegisterScenes(app);
    app.LoadSceneNow(level.buildIndex);
    app.RunFrames(1);
  }
  engine::Application app;
};

TEST(LevelsContent, NoTwoStandingTriggerVolumesOverlap) {
  for (int i = 0; i < content::LevelCount(); ++i) {
    const content::Level& level = content::LevelAt(i);
    SCOPED_TRACE(level.name);
    LoadedLevel loaded(level);
    std::vector<engine::Collider*> colliders;
    loaded.app.ActiveScene().FindComponents(colliders);
    std::vector<Footprint> triggers;
    // Gates, costume zones, pick-ups, the bomb, flags: the volumes a player walks into to be given
    // something. Detection volumes (the enemies') are meant to cover what stands near.
    for (const engine::Collider* c : colliders)
      if (c->IsTrigger() && c->IsStatic() && c->IsRegistered() &&
          (c->GetComponent<Kelvane::Gates::IRewardZone>() || c->GetComponent<Kelvane::Flag>()))
        triggers.push_back(FootprintOf(*c));
    // Also keeps the test from passing on an empty list, where the pair loop below would compare
    // nothing.
    ASSERT_GE(triggers.size(), 10u) << "the level has its gates, zones and pick-ups";
    // b starts after a, so each pair is compared once and no volume meets itself.
    for (size_t a = 0; a < triggers.size(); ++a)
      for (size_t b = a + 1; b < triggers.size(); ++b)
        EXPECT_FALSE(Overlap(triggers[a], triggers[b])) << triggers[a].name << " and " << triggers[b].name;
  }
}

// Looks that would walk every object read the registries instead: they must list what the walk
// finds, in its order, once the level has run a while (fighters armed, pick-ups taken).
template <class T>
std::vector<T*> ListedActive(const std::vector<T*>& registered, const engine::Scene& scene) {
  // Keeps the registry's order, because the test compares element by element and a different order
  // has to fail too. Objects of another scene and inactive ones are dropped, to match what the
  // scene walk returns.
  std::vector<T*> listed;
  for (T* t : registered)
    if (&t->Object().GetScene() == &scene && t->Object().ActiveInHierarchy()) listed.push_back(t);
  return listed;
}

TEST(LevelsContent, ThePickUpFlagAndMatchEndRegistriesListWhatTheSceneHolds) {
  for (int i = 0; i < content::LevelCount(); ++i) {
    const content::Level& level = content::LevelAt(i);
    SCOPED_TRACE(level.name);
    LoadedLevel loaded(level);
    loaded.app.RunSeconds(5);
    const engine::Scene& scene = loaded.app.ActiveScene();
    std::vector<Kelvane::Weapons::PickupableWeapon*> pickUps;
    scene.FindComponents(pickUps);
    // Pick-ups must exist in each level. Flags and match ends may be missing, and then the
    // filtered registry has to be empty as well.
    EXPECT_FALSE(pickUps.empty());
    EXPECT_EQ(ListedActive(Kelvane::Weapons::PickupableWeapon::Registered(loaded.app), scene), pickUps);
    std::vector<Kelvane::Flag*> flags;
    scene.FindComponents(flags);
    EXPECT_EQ(ListedActive(Kelvane::Flag::Registered(loaded.app), scene), flags);
    std::vector<content::MatchEnd*> ends;
    scene.FindComponents(ends);
    EXPECT_EQ(ListedActive(content::MatchEnd::Registered(loaded.app), scene), ends);
  }
}

TEST(LevelsContent, EveryFighterHasAShortNameOfItsOwn) {
  for (int i = 0; i < content::LevelCount(); ++i) {
    const content::Level& level = content::LevelAt(i);
    SCOPED_TRACE(level.name);
    LoadedLevel loaded(level);
    std::vector<Kelvane::CharacterInfo*> fighters;
    loaded.app.ActiveScene().FindComponents(fighters, true);
    // Starts empty for each level, so a name may come back in another level but not twice in one.
    std::set<std::string> names;
    for (const Kelvane::CharacterInfo* f : fighters) {
      // Clones wear the player's name; they are the player's own.
      if (f->Object().Name().find("Clone") != std::string::npos) continue;
      const std::string& name = f->CharacterName();
      EXPECT_LE(name.size(), 14u) << name;
      // insert reports false in second when the name is already in the set, which is how a
      // repeated name is caught.
      EXPECT_TRUE(names.insert(name).second) << name << " twice";
    }
  }
}

}  // namespace

namespace {

TEST(LevelsContent, TheDeathmatchTellsWhenATeamTakesOrLosesAFlag) {
  LoadedLevel loaded(*content::FindLevel(content::DEATHMATCH_SCENE));
  engine::Scene& scene = loaded.app.ActiveScene();
  auto* flag = scene.Find("FlagWest")->GetComponent<Kelvane::Flag>();
  auto* line = scene.Find("FlagNewsText")->GetComponent<engine::Text>();
  ASSERT_TRUE(flag && line);
  EXPECT_FALSE(line->IsEnabled());
  // Raised by hand, so the news line is tested without a fighter having to hold the flag. Yellow
  // is the player's team, hence "You"; another team is named by its colour, as in the last check.
  flag->OnCaptured.Raise(Kelvane::FlagColor::Yellow);
  EXPECT_TRUE(line->IsEnabled());
  EXPECT_EQ(line->GetText(), "You took the West flag");
  // The extra tenth of a second carries the run past the end of the showing time, so a frame's
  // rounding cannot leave the line up.
  loaded.app.RunSeconds(content::FlagNewsBoard::SHOWN_SECONDS + 0.1);
  EXPECT_FALSE(line->IsEnabled()) << "a short message";
  // A loss comes through an event of its own, raised here on the other flag while the line is
  // hidden, so the new text must come from this event.
  scene.Find("FlagEast")->GetComponent<Kelvane::Flag>()->OnLost.Raise(Kelvane::FlagColor::Red);
  EXPECT_EQ(line->GetText(), "Red lost the East flag");
}

TEST(LevelsContent, TheArenasArrowHidesOnceThePlayerReachesTheMiddle) {
  LoadedLevel loaded(*content::FindLevel(content::ARENA_SCENE));
  engine::Scene& scene = loaded.app.ActiveScene();
  auto* arrow = scene.Find("TutorialArrow")->GetComponent<Kelvane::LevelArena::ArenaTutorialArrow>();
  ASSERT_NE(arrow, nullptr);
  // Ten frames with the player still at the start show that the arrow stays on and does not merely
  // begin that way.
  loaded.app.RunFrames(10);
  EXPECT_TRUE(arrow->IsActive()) << "shown at the start";
  // The player is set down by hand, 1 unit from the middle on x and on z, instead of walking
  // there. The frames run afterwards give the arrow the chance to notice.
  arrow->Player()->GetTransform().SetPosition({1, 0.3f, 1});
  loaded.app.RunFrames(2);
  EXPECT_FALSE(arrow->IsActive());
}

}  // namespace
