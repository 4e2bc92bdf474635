/*
 * Runs the four costume zones against a real player and a recording bot, and checks who gets
 * dressed, when, and what the zone's sign shows meanwhile. A free zone dresses the player on
 * entry; the others wait until the player's reward-zone timer has counted a stay of just over five
 * seconds, moving the top padding of the sign's mask as it goes. A bot is asked to change at once,
 * without a stay. CostumeZoneLevel builds the scene and logs the player's costume changes with
 * their frame numbers, and EntryProbe notes the entry itself, so the two can be compared to the
 * exact frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/layers.h"
#include "content/player/costumes.h"
#include "content/player/player_template.h"
#include "content/scenes/environment.h"
#include "content/services/scene_services.h"
#include "content/zones/costume_zones.h"
#include "content/zones/reward_zone_timer.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/physics/character_mover.h"
#include "engine/ui/rect_mask.h"
#include "game/gates/stay_in_reward_zone_timer.h"
#include "game/player/costume_giver.h"
#include "game/player/costume_template.h"
#include "game/player/i_costume_holder.h"
#include "game/player/player.h"
#include "game/player/player_costume_holder.h"
#include "tests/support/run_until.h"

namespace {

using engine::Vector3;
using Kelvane::Player::CostumeGiver;
using Kelvane::Player::CostumeTemplate;
using Kelvane::Player::ICostumeHolder;

// One simulated frame, used as the allowed overshoot when a stay is timed.
constexpr double FRAME = 1.0 / 60;
// Both starts lie more than 15 units from the nearest zone centre, so the player and the bot begin
// outside and moving back to the start counts as leaving.
constexpr Vector3 PLAYER_START{0, 0, -14};
constexpr Vector3 BOT_START{-14, 0, -14};
const content::CostumeZonePlaces PLACES{{-8, 0, 0}, {8, 0, 0}, {-8, 0, 10}, {8, 0, 10}, 0};

// A bot as far as costume zones care: a capsule on the enemy layer that writes down each costume
// it is asked to wear.
class BotHolder : public engine::Component, public ICostumeHolder {
 public:
  // Also used by CostumeZoneLevel to log the player's own changes, so both logs carry a frame
  // number.
  struct Request {
    const CostumeTemplate* costume;
    bool isGiant;
    int64_t frame;
  };
  std::vector<Request> requests;
  void TryChangeCostume(const CostumeTemplate* costume, bool isGiantCostume) override {
    // Records the request without wearing anything, so a repeated request would show up as a
    // second entry.
    requests.push_back({costume, isGiantCostume, App().GetTime().FrameCount()});
  }
  bool IsMain() const override { return false; }
};

// Notes the frame a collider of a costume holder first entered its zone.
class EntryProbe : public engine::Component {
 public:
  // A value of -1 means no entry yet; the probe relies on it to keep the first entry and ignore
  // later ones.
  int64_t playerFrame = -1;
  int64_t botFrame = -1;
  double playerTime = -1;

 protected:
  void TriggerEntered(engine::Collider& other) override {
    // Looked up by interface, so the same probe recognises both the player's holder and BotHolder;
    // a collider whose object has no holder is ignored.
    auto* holder = other.Object().GetComponent<ICostumeHolder>();
    if (!holder) return;
    // A reference, so the check and the write below act on the field of whichever side entered.
    int64_t& frame = holder->IsMain() ? playerFrame : botFrame;
    if (frame >= 0) return;
    frame = App().GetTime().FrameCount();
    if (holder->IsMain()) playerTime = App().GetTime().LevelTime();
  }
};

// A walled floor with the real player carrying its reward-zone timer, a bot, and the four costume
// zones as the levels build them. `zonesFirst` builds the zones before the player, which changes
// the order in which the engine tells the two sides of an entry.
class CostumeZoneLevel {
 public:
  explicit CostumeZoneLevel(bool zonesFirst = false) {
    content::Layers::Install(app);
    app.Scenes().Register(1, "CostumeZones", [this, zonesFirst](engine::Scene& s) {
      content::BuildWalledFloor(s, 40, 3);
      auto& camera = content::BuildMainCamera(s, PLAYER_START + Vector3{0, 3, -6}, PLAYER_START);
      content::BuildSceneServices(s);
      if (zonesFirst) zones = content::BuildCostumeZones(s, PLACES);
      rig = content::BuildPlayer(s, camera.GetComponent<engine::Camera>(), PLAYER_START, 0);
      // The timer sits on the player's object and not on a zone, so one timer serves whichever
      // zone the player stands in.
      timer = &content::AddRewardZoneTimer(rig.player->Object());
      if (!zonesFirst) zones = content::BuildCostumeZones(s, PLACES);
      engine::GameObject& b = s.CreateObject("Bot");
      b.SetLayer(content::Layers::ENEMY);
      b.GetTransform().SetPosition(BOT_START);
      auto& mover = b.AddComponent<engine::CharacterMover>();
      mover.SetRadius(0.35f);
      mover.SetHeight(1.8f);
      mover.SetCenter({0, 0.9f, 0});
      bot = &b.AddComponent<BotHolder>();
    });
    // Loading runs the builder above, which fills rig, zones, timer and bot. The listener below
    // needs rig.player, so it has to be added after this call.
    app.LoadSceneNow(1);
    player().OnCostumeChanged.AddListener([this](const CostumeTemplate* costume, bool giant) {
      changes.push_back({costume, giant, app.GetTime().FrameCount()});
    });
    app.RunFrames(10);  // settle on the ground
  }

  Kelvane::Player::Player& player() { return *rig.player; }
  Kelvane::Player::PlayerCostumeHolder& holder() {
    return *player().GetComponent<Kelvane::Player::PlayerCostumeHolder>();
  }
  const CostumeTemplate* Worn() { return holder().CurrentCostumeReference(); }
  static Vector3 Centre(const CostumeGiver& zone) { return zone.GetTransform().Position(); }
  void MovePlayer(Vector3 p) {
    player().GetTransform().SetPosition(p);
    player().GetComponent<engine::CharacterMover>()->SetPosition(p);
  }
  void MoveBot(Vector3 p) { bot->GetComponent<engine::CharacterMover>()->SetPosition(p); }
  // A smaller top padding means a fuller sign: progress moves it from ZONE_MASK_MIN, empty, to
  // ZONE_MASK_MAX, full.
  float Top(const CostumeGiver& zone) { return zone.ViewMask()->GetPadding().top; }
  double Now() { return app.GetTime().LevelTime(); }
  template <class Done>
  bool RunUntil(Done done, double seconds) {
    return test_support::RunUntil(app, done, seconds);
  }
  void Run(double seconds) { test_support::Run(app, seconds); }

  engine::Application app;
  content::PlayerRig rig;
  content::CostumeZones zones;
  Kelvane::Gates::StayInRewardZoneTimer* timer = nullptr;
  BotHolder* bot = nullptr;
  std::vector<BotHolder::Request> changes;
};

TEST(CostumeZones, EachZoneHasItsOwnTemplateObjectNameAndCostume) {
  CostumeZoneLevel level;
  struct Case {
    CostumeGiver* zone;
    const char* objectName;
    const char* costume;
    bool isFree;
    bool isGiant;
  };
  const Case cases[] = {
      {level.zones.free, "CostumeZone_Ninja", "Costume_Ninja", true, false},
      {level.zones.paid, "CostumeZone_Knight", "Costume_Knight", false, false},
      {level.zones.reward, "CostumeZone_Astronaut", "Costume_Astronaut", false, false},
      {level.zones.giant, "CostumeZone_Giant", "Costume_Giant", false, true},
  };
  // Collects the templates seen so far. Comparing each zone's template with the earlier ones
  // covers all 0 + 1 + 2 + 3 = 6 pairs of the four zones.
  std::vector<const engine::Template*> templates;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objectName);
    ASSERT_NE(c.zone, nullptr);
    EXPECT_EQ(c.zone->Object().Name(), c.objectName);
    EXPECT_EQ(level.app.ActiveScene().Find(c.objectName), &c.zone->Object());
    EXPECT_EQ(c.zone->CostumePrefab(), content::FindCostume(c.costume));
    EXPECT_EQ(c.zone->IsFreeReward(), c.isFree);
    EXPECT_EQ(c.zone->IsGiantCostume(), c.isGiant);
    EXPECT_EQ(c.zone->Object().Layer(), content::Layers::TRIGGER);
    ASSERT_NE(c.zone->ViewMask(), nullptr);
    EXPECT_FLOAT_EQ(level.Top(*c.zone), content::ZONE_MASK_MAX) << "at rest the sign is full";
    const engine::Template* t = c.zone->Object().SourceTemplate();
    EXPECT_NE(t, nullptr);
    for (const engine::Template* other : templates) EXPECT_NE(t, other);
    templates.push_back(t);
  }
  // The reward zone is not free and not giant, just like the paid one; what sets it apart is this
  // flag on its costume.
  EXPECT_TRUE(content::FindCostume("Costume_Astronaut")->IsReward());
}

TEST(CostumeZones, TheMaskMovesOnlyItsTopPaddingAndAFreeZoneShowsNoProgress) {
  struct Step {
    const char* call;
    float value;
    float expectedPaid;  // the free zone keeps the padding it had, except after a stop
  };
  // MIN and MAX name the ends of the progress, not the size of the number: padding falls from 140
  // to 20 as progress rises, so 0.5 gives 140 - 0.5 × 120 = 80. UNTOUCHED equals none of the
  // expected values, so a stray write to the mask would be seen.
  constexpr float MIN = 140, MAX = 20, UNTOUCHED = 77;
  const Step steps[] = {
      {"start", 0, MIN},        {"progress", 0.5f, 80}, {"progress", 1.5f, MAX},  // clamped
      {"progress", -1.0f, MIN},                                                   // clamped
      {"stop", 0, MAX},
  };
  CostumeZoneLevel level;
  // Both passes use the same zone object and flip its free flag, so any difference in the padding
  // comes from that flag alone.
  for (bool isFree : {false, true}) {
    SCOPED_TRACE(isFree ? "free zone" : "paid zone");
    CostumeGiver& zone = *level.zones.paid;
    zone.SetIsFree(isFree);
    zone.SetMaskValues(MIN, MAX);
    engine::RectMask& mask = *zone.ViewMask();
    mask.SetPadding(1, 2, 3, UNTOUCHED);
    for (const Step& s : steps) {
      SCOPED_TRACE(s.call);
      if (std::string(s.call) == "start") zone.StartProcessGettingReward();
      if (std::string(s.call) == "progress") zone.ProcessGettingReward(s.value);
      if (std::string(s.call) == "stop") zone.StopProcessGettingReward();
      const bool isStop = std::string(s.call) == "stop";
      // Stopping writes the full value even in a free zone. It has to be the last step, or the
      // free zone would no longer hold 77 for the steps after it.
      EXPECT_FLOAT_EQ(mask.GetPadding().top, isFree && !isStop ? UNTOUCHED : s.expectedPaid);
      EXPECT_EQ(mask.GetPadding().left, 1);
      EXPECT_EQ(mask.GetPadding().bottom, 2);
      EXPECT_EQ(mask.GetPadding().right, 3);
    }
  }
}

TEST(CostumeZones, AFreeZoneDressesThePlayerOnTheFrameOfEntryWhicheverSideHearsFirst) {
  for (bool zonesFirst : {false, true}) {
    SCOPED_TRACE(zonesFirst ? "zones built before the player" : "player built before the zones");
    CostumeZoneLevel level(zonesFirst);
    // Added after the level has settled but before the player is moved, so it cannot miss the
    // entry.
    auto& probe = level.zones.free->Object().AddComponent<EntryProbe>();
    engine::RectMask& mask = *level.zones.free->ViewMask();
    mask.SetPadding(0, 0, 0, 55);
    level.MovePlayer(CostumeZoneLevel::Centre(*level.zones.free));
    // The 0.2 s limit gives the engine a few frames to notice the move, yet is far too short for a
    // stay to have paid out.
    ASSERT_TRUE(level.RunUntil([&] { return !level.changes.empty(); }, 0.2));
    EXPECT_EQ(level.Worn(), content::FindCostume("Costume_Ninja"));
    EXPECT_EQ(level.changes.front().frame, probe.playerFrame);
    EXPECT_FALSE(level.player().IsGiant());
    EXPECT_FLOAT_EQ(mask.GetPadding().top, 55) << "a free zone shows no progress";
    // Longer than a full stay, so a free zone that also ran the timer would have dressed the
    // player a second time by now.
    level.Run(6);
    EXPECT_EQ(level.changes.size(), 1u);
  }
}

TEST(CostumeZones, APaidZoneFillsItsMaskAndDressesThePlayerOnlyAfterTheWholeStay) {
  struct Case {
    const char* name;
    double leaveAfter;  // seconds after entry; < 0 stays
    bool dressed;
  };
  const Case cases[] = {{"left at 4.9 s", 4.9, false}, {"stayed", -1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CostumeZoneLevel level;
    CostumeGiver& zone = *level.zones.paid;
    int started = 0;
    double t0 = -1;
    level.timer->OnStayStarted.AddListener([&](Kelvane::Gates::IRewardZone&) {
      ++started;
      // The stay is measured from the timer's own start event and not from the move, since the
      // entry may be noticed some frames later.
      t0 = level.Now();
    });
    level.MovePlayer(CostumeZoneLevel::Centre(zone));
    ASSERT_TRUE(level.RunUntil([&] { return started > 0; }, 0.2));
    EXPECT_FLOAT_EQ(level.Top(zone), content::ZONE_MASK_MIN) << "the sign empties at the start";
    // Half of the five-second stay. The small slack keeps rounding in the summed frame times from
    // costing an extra frame.
    level.RunUntil([&] { return level.Now() - t0 >= 2.5 - 1e-6; }, 3);
    EXPECT_NEAR(level.Top(zone), (content::ZONE_MASK_MIN + content::ZONE_MASK_MAX) / 2, 2.5f);
    if (c.leaveAfter > 0) {
      level.RunUntil([&] { return level.Now() - t0 >= c.leaveAfter - 1e-6; }, 3);
      level.MovePlayer(PLAYER_START);
      // Runs on to about 6.9 s after the start, well past the point where an uninterrupted stay
      // would have paid out.
      level.Run(2);
      EXPECT_TRUE(level.changes.empty());
      EXPECT_EQ(level.Worn(), &content::DefaultCostume());
      EXPECT_FLOAT_EQ(level.Top(zone), content::ZONE_MASK_MAX) << "leaving resets the sign";
      continue;
    }
    ASSERT_TRUE(level.RunUntil([&] { return !level.changes.empty(); }, 3));
    const double dressedAt = level.Now();
    EXPECT_GT(dressedAt - t0, 5.0);
    // Together with the check above, this pins the reward to the first frame past five seconds:
    // the frame before it must not have exceeded 5.0.
    EXPECT_LE(dressedAt - t0 - FRAME, 5.0 + 1e-9);
    EXPECT_EQ(level.Worn(), content::FindCostume("Costume_Knight"));
    EXPECT_FLOAT_EQ(level.Top(zone), content::ZONE_MASK_MAX);
  }
}

TEST(CostumeZones, AfterAStayEachKindOfZoneDressesThePlayerItsOwnWay) {
  struct Case {
    const char* name;
    content::CostumeZoneKind kind;
    const char* worn;  // null: still the default costume
    bool isGiant;
  };
  const Case cases[] = {
      {"paid", content::CostumeZoneKind::Paid, "Costume_Knight", false},
      {"giant", content::CostumeZoneKind::Giant, "Costume_Giant", true},
      {"reward costume waits for its advertisement", content::CostumeZoneKind::Reward, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CostumeZoneLevel level;
    CostumeGiver* zone = c.kind == content::CostumeZoneKind::Paid    ? level.zones.paid
                         : c.kind == content::CostumeZoneKind::Giant ? level.zones.giant
                                                                     : level.zones.reward;
    int given = 0;
    zone->OnCostumeGiven.AddListener([&](ICostumeHolder& holder, const CostumeTemplate*, bool) {
      EXPECT_TRUE(holder.IsMain());
      ++given;
    });
    level.MovePlayer(CostumeZoneLevel::Centre(*zone));
    // Five seconds of stay plus 0.3 s for the entry to be noticed and the last frame to pass.
    level.Run(5.3);
    // Expected for the reward zone too: it gives its costume after the stay like the others,
    // although the player still wears the default one.
    EXPECT_EQ(given, 1);
    EXPECT_EQ(level.Worn(), c.worn ? content::FindCostume(c.worn) : &content::DefaultCostume());
    EXPECT_EQ(level.player().IsGiant(), c.isGiant);
    EXPECT_FLOAT_EQ(level.player().GetTransform().LocalScale().x, c.isGiant ? 3.0f : 1.0f);
  }
}

TEST(CostumeZones, ABotIsDressedAtOnceAndThePlayerAfterItThroughItsStay) {
  CostumeZoneLevel level;
  CostumeGiver& zone = *level.zones.paid;
  auto& probe = zone.Object().AddComponent<EntryProbe>();
  // The bot stands one unit left of the centre and the player later one unit right, so both fit in
  // the zone without their capsules overlapping.
  level.MoveBot(CostumeZoneLevel::Centre(zone) + Vector3{-1, 0, 0});
  ASSERT_TRUE(level.RunUntil([&] { return !level.bot->requests.empty(); }, 0.2));
  ASSERT_EQ(level.bot->requests.size(), 1u);
  EXPECT_EQ(level.bot->requests[0].costume, content::FindCostume("Costume_Knight"));
  EXPECT_FALSE(level.bot->requests[0].isGiant);
  EXPECT_EQ(level.bot->requests[0].frame, probe.botFrame) << "no stay for a bot";
  EXPECT_FLOAT_EQ(level.Top(zone), content::ZONE_MASK_MAX) << "a bot starts no progress";

  // Before the player has entered, asking the zone for its reward dresses nobody.
  zone.GetReward();
  EXPECT_EQ(level.bot->requests.size(), 1u);
  EXPECT_TRUE(level.changes.empty());

  level.MovePlayer(CostumeZoneLevel::Centre(zone) + Vector3{1, 0, 0});
  // Counted from the move, which comes no later than the entry, so the stay cannot be complete
  // yet.
  level.Run(4.9);
  EXPECT_TRUE(level.changes.empty()) << "the player waits for its stay";
  ASSERT_TRUE(level.RunUntil([&] { return !level.changes.empty(); }, 0.5));
  // Timed from the probe's entry rather than the timer's event, which also shows that the stay
  // begins on the frame the player enters.
  EXPECT_GT(level.Now() - probe.playerTime, 5.0);
  EXPECT_LE(level.Now() - probe.playerTime - FRAME, 5.0 + 1e-9);
  EXPECT_EQ(level.Worn(), content::FindCostume("Costume_Knight"));
  EXPECT_EQ(level.bot->requests.size(), 1u) << "the player's reward is not the bot's";
}

TEST(CostumeZones, TheCostumeAlreadyWornChangesNothing) {
  CostumeZoneLevel level;
  CostumeGiver& zone = *level.zones.free;
  int given = 0;
  zone.OnCostumeGiven.AddListener([&](ICostumeHolder&, const CostumeTemplate*, bool) { ++given; });
  level.MovePlayer(CostumeZoneLevel::Centre(zone));
  ASSERT_TRUE(level.RunUntil([&] { return !level.changes.empty(); }, 0.2));
  // A handle rather than a plain pointer, because it turns false once the costume is destroyed;
  // the check at the end depends on that.
  engine::Handle<Kelvane::Player::Costume> worn(level.holder().CurrentCostume());
  ASSERT_TRUE(worn);

  // The zone acts on entry, so the player has to leave and come back for it to ask again.
  level.MovePlayer(PLAYER_START);
  level.Run(0.5);
  level.MovePlayer(CostumeZoneLevel::Centre(zone));
  level.Run(0.5);
  EXPECT_EQ(given, 2) << "the zone asked again";
  // The zone gave its costume twice, but the holder changed once: asking for the costume already
  // worn raises no second change.
  EXPECT_EQ(level.changes.size(), 1u);
  EXPECT_TRUE(worn) << "the costume worn was not destroyed";
  // Comparing the objects, not just their templates, rules out an identical costume spawned in
  // place of the first.
  EXPECT_EQ(level.holder().CurrentCostume(), worn.Get());
}

}  // namespace
