/*
 * Checks the timed speed-up of the player's mover, which doubles the move speed from 5 to 10 for
 * 30 s of game time and shows the time left on a countdown image. The first request is granted at
 * once; later ones go through an advertisement, and the speed-up starts when its reward arrives.
 * AdsWorld adds the simulated ad service to the movement world for the tests that need it, while
 * the others make do with the free first grant. The last test drives the countdown's view by
 * itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/simulated_services.h"
#include "game/services/ad_manager.h"
#include "movement_fixture.h"
#include "tests/support/quick_ads.h"

namespace movement_test {
namespace {

using engine::AdViewer;

// A standing character and the ad front on the simulated ad service, loaded as start-up leaves it.
class AdsWorld : public MovementWorld {
 public:
  // The services go in first, because the ad front is started on them, and the character comes
  // last, so it finds both in place.
  AdsWorld(double rewardedFill, double interstitialFill, AdViewer viewer) {
    services = engine::SimulatedServices::Install(app, test_support::QuickAds(rewardedFill, interstitialFill, viewer));
    test_support::StartAdFront(app, services);
    StandingCharacter();
  }

  // "event placement" for every advertisement event analytics received.
  std::vector<std::string> AdEvents() const { return test_support::AdEvents(services); }
  // Runs frames while the game is frozen by an advertisement, and then one more.
  void RunThroughAdvertisement() { test_support::RunThroughAdvertisement(app); }

  engine::SimulatedServices services;
};

TEST(PlayerMoverSpeedUp, FirstIsFreeAndLaterOnesAskForASpeedUpAdvertisement) {
  for (const test_support::PaidGrantCase& c : test_support::PaidGrantCases("speed up")) {
    SCOPED_TRACE(c.name);
    // A new world for each case brings back the free first speed-up.
    AdsWorld w(c.rewardedFill, c.interstitialFill, c.viewer);
    w.driver->stick = 1;

    w.mover->SpeedUp();
    EXPECT_TRUE(w.mover->IsSpeedUp()) << "the first speed-up comes at once";
    // The speed is worked out during a frame, so IsSpeedUp turns true at once but CurrentMoveSpeed
    // needs this step.
    w.Frames(1);
    EXPECT_FLOAT_EQ(w.mover->CurrentMoveSpeed(), 10.0f);
    EXPECT_TRUE(w.AdEvents().empty()) << "and shows no advertisement";
    EXPECT_EQ(w.app.GetTime().TimeScale(), 1.0f);

    // Ends the speed-up without giving the free grant back, so the next request is a paid one.
    w.mover->ForceReset();
    EXPECT_FALSE(w.mover->IsSpeedUp());
    w.mover->SpeedUp();
    EXPECT_FALSE(w.mover->IsSpeedUp()) << "the second one waits for the reward";
    w.RunThroughAdvertisement();
    EXPECT_EQ(w.mover->IsSpeedUp(), c.expectGranted);
    // No extra step is needed here: the helper runs one more frame after the advertisement, which
    // brings the speed from 0 to 10 with the reward or 5 without.
    EXPECT_FLOAT_EQ(w.mover->CurrentMoveSpeed(), c.expectGranted ? 10.0f : 5.0f);
    EXPECT_EQ(w.timerImage->IsEnabled(), c.expectGranted);
    EXPECT_EQ(w.AdEvents(), c.expectedEvents);
  }
}

TEST(PlayerMoverSpeedUp, RestartedTenSecondsBeforeItsEndLastsThirtySecondsFromTheRestart) {
  AdsWorld w(1, 1, AdViewer::Watch);
  w.driver->stick = 1;
  float lastFill = 1;
  // Runs to `levelTime`, checking that the countdown image only ever empties.
  auto runTo = [&](double levelTime) {
    // The small slack absorbs rounding in the added frame times, which could otherwise cost one
    // frame too many.
    while (w.Now() < levelTime - 1e-6) {
      w.Frames(1);
      // Stops early once the image is hidden, since its fill means nothing then; the caller's own
      // checks report an end that came too soon.
      if (!w.timerImage->IsEnabled()) return;
      EXPECT_LE(w.timerImage->FillAmount(), lastFill + 1e-6f) << "at " << w.Now();
      lastFill = w.timerImage->FillAmount();
    }
  };

  const double start = w.Now();
  w.mover->SpeedUp();
  EXPECT_TRUE(w.timerImage->IsEnabled());
  EXPECT_FLOAT_EQ(w.timerImage->FillAmount(), 1.0f) << "shown full";
  runTo(start + 15);
  // 15 of 30 s are gone, so half is left; at 20 s it is 10/30, a third.
  EXPECT_NEAR(w.timerImage->FillAmount(), 0.5f, 0.01f);
  runTo(start + 20);
  EXPECT_NEAR(w.timerImage->FillAmount(), 1.0f / 3, 0.01f);

  w.mover->SpeedUp();
  w.RunThroughAdvertisement();
  ASSERT_GT(w.timerImage->FillAmount(), 0.99f) << "the reward restarted the countdown";
  // The fill has just jumped from a third back to nearly full, so the reference value must follow,
  // or the next runTo would report the rise as an error.
  lastFill = w.timerImage->FillAmount();
  // Game time stood still while the advertisement was shown, so the restart is at about 20 s.
  const double restart = w.Now() - (1.0 - w.timerImage->FillAmount()) * 30;
  EXPECT_NEAR(restart - start, 20.0, 0.1);

  // The first speed-up would have ended at 30 s, so 31 s proves that the reward extended the time.
  runTo(start + 31);
  EXPECT_TRUE(w.mover->IsSpeedUp()) << "past the end of the first speed-up";
  EXPECT_FLOAT_EQ(w.mover->CurrentMoveSpeed(), 10.0f);
  // 0.1 s is left, a fill of about 0.003, and the image must still be shown.
  runTo(restart + 29.9);
  EXPECT_TRUE(w.mover->IsSpeedUp());
  EXPECT_TRUE(w.timerImage->IsEnabled());
  EXPECT_NEAR(w.timerImage->FillAmount(), 0.0f, 0.01f);
  runTo(restart + 30.1);
  EXPECT_FALSE(w.mover->IsSpeedUp());
  EXPECT_FALSE(w.timerImage->IsEnabled()) << "hidden at the end";
  EXPECT_FLOAT_EQ(w.mover->CurrentMoveSpeed(), 5.0f);
}

TEST(PlayerMoverSpeedUp, EndsOnlyOnceItsTimeHasPassed) {
  // No ad service is needed because the one request made here is the free one.
  MovementWorld w;
  w.StandingCharacter();
  w.driver->stick = 1;
  const double start = w.Now();
  w.mover->SpeedUp();
  w.RunUntil(start + 29.95);
  EXPECT_TRUE(w.mover->IsSpeedUp());
  EXPECT_FLOAT_EQ(w.mover->CurrentMoveSpeed(), 10.0f);
  w.RunUntil(start + 30.05);
  EXPECT_FALSE(w.mover->IsSpeedUp());
  EXPECT_FALSE(w.timerImage->IsEnabled());
  EXPECT_FLOAT_EQ(w.mover->CurrentMoveSpeed(), 5.0f);
}

TEST(PlayerMoverSpeedUp, ForceResetEndsTheSpeedUpAndZeroesTheSpeed) {
  MovementWorld w;
  w.StandingCharacter();
  w.driver->stick = 1;
  w.mover->SpeedUp();
  w.Frames(5);
  ASSERT_FLOAT_EQ(w.mover->CurrentMoveSpeed(), 10.0f);
  w.mover->ForceReset();
  EXPECT_FALSE(w.mover->IsSpeedUp());
  // The speed drops to 0 at once, not to the normal 5; the stick is still held, so the next frame
  // brings it to 5.
  EXPECT_FLOAT_EQ(w.mover->CurrentMoveSpeed(), 0.0f);
  EXPECT_FALSE(w.timerImage->IsEnabled());
  w.Frames(1);
  EXPECT_FLOAT_EQ(w.mover->CurrentMoveSpeed(), 5.0f);
}

TEST(PlayerMoverSpeedUp, ARewardArrivingAfterTheCharacterIsGoneDoesNothing) {
  AdsWorld w(1, 1, AdViewer::Watch);
  // Uses up the free grant, so that the request after the reset opens an advertisement.
  w.mover->SpeedUp();
  w.mover->ForceReset();
  w.mover->SpeedUp();
  w.app.RunFrames(2);
  ASSERT_EQ(w.app.GetTime().TimeScale(), 0.0f) << "the advertisement is on screen";
  // Destroyed while the advertisement runs, so the reward comes back to a mover that is gone. The
  // advertisement still reports its completion, and the image, which outlives the character, must
  // stay hidden.
  w.characterController->Object().Destroy();
  w.RunThroughAdvertisement();
  EXPECT_EQ(w.AdEvents(), (std::vector<std::string>{"rv_started speed up", "rv_completed speed up"}));
  EXPECT_FALSE(w.timerImage->IsEnabled());
}

TEST(ImageTimerView, ShowsFullHidesAndFollowsTheFill) {
  engine::Application app;
  engine::GameObject& o = app.ActiveScene().CreateObject("Timer");
  auto& image = o.AddComponent<engine::Image>();
  auto& view = o.AddComponent<Kelvane::UI::ImageTimerView>();
  view.SetInvisibilityTimerImage(&image);
  view.UpdateView(0.3f);
  EXPECT_FLOAT_EQ(image.FillAmount(), 0.3f);
  view.Hide();
  EXPECT_FALSE(image.IsEnabled());
  // Show also refills: the fill was 0.3 when the view was hidden and must not come back with it.
  view.Show();
  EXPECT_TRUE(image.IsEnabled());
  EXPECT_FLOAT_EQ(image.FillAmount(), 1.0f);
  view.UpdateView(0);
  EXPECT_FLOAT_EQ(image.FillAmount(), 0.0f);
  EXPECT_TRUE(image.IsEnabled()) << "an empty countdown stays shown until hidden";

  // The object does carry an Image, but this view was not given it. The last check shows that Hide
  // did not reach for that image on its own.
  auto& unset = o.AddComponent<Kelvane::UI::ImageTimerView>();
  unset.Show();  // without an image nothing happens
  unset.UpdateView(0.5f);
  unset.Hide();
  EXPECT_TRUE(image.IsEnabled());
}

}  // namespace
}  // namespace movement_test
