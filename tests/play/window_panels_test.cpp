// The panels the person at the window answers: the consent form and the full-screen advertisement.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/play/ad_panel.h"
#include "app/play/consent_panel.h"
#include "app/play/render/scene_renderer.h"
#include "app/sim/simulator.h"
#include "engine/services/simulated_ad_mediation.h"
#include "engine/services/simulated_consent.h"
#include "tests/play/render_gl_context.h"

namespace {

using engine::Vector2;

// Used for layouts, presses and the GL surface alike, so a point taken from a layout is also the
// pixel to read back.
constexpr Vector2 SCREEN{1280, 720};

// The main menu with consent asked of the person.
class ConsentPanelTest : public ::testing::Test {
 protected:
  // The form is set up to be accepted by the simulation, then handed to the person before a single
  // frame has run. A test can hand it back with SetPersonAnswers(false) and get the scripted
  // acceptance.
  void SetUp() override {
    sim::SimOptions options;
    options.consent = "form-accept";
    simulator = std::make_unique<sim::Simulator>(options);
    std::string error;
    ASSERT_TRUE(simulator->Prepare(error)) << error;
    // The app hands out the interface; the cast reaches the simulated service's own switches and
    // gives null for another implementation. The pointer is borrowed and lives no longer than the
    // simulator.
    consent = dynamic_cast<engine::SimulatedConsent*>(simulator->App().Service<engine::IConsent>());
    ASSERT_NE(consent, nullptr);
    consent->SetPersonAnswers(true);
    panel = std::make_unique<play::ConsentPanel>(simulator->App());
  }
  // Advances the game in fixed frames of 1/60 s, so Run(1) is about 60 frames however fast the
  // machine is. A failed assertion here leaves this helper, not the calling test.
  void Run(double seconds) {
    std::string error;
    for (double t = 0; t < seconds; t += 1.0 / 60) ASSERT_TRUE(simulator->StepFrame(1.0 / 60, error)) << error;
  }
  // Declared before the panel, which is built on this simulator's App: members are destroyed in
  // reverse order, so the panel goes first.
  std::unique_ptr<sim::Simulator> simulator;
  engine::SimulatedConsent* consent = nullptr;
  std::unique_ptr<play::ConsentPanel> panel;
};

TEST_F(ConsentPanelTest, ShowsWhileTheFormWaitsAndTakesEveryPress) {
  EXPECT_FALSE(panel->IsShowing());
  EXPECT_FALSE(panel->TryPress({10, 10}, SCREEN));  // no form yet: the game gets the press
  Run(1);
  ASSERT_TRUE(panel->IsShowing());
  const auto layout = play::ConsentPanel::LayoutFor(SCREEN);
  EXPECT_TRUE(panel->TryPress({5, 5}, SCREEN));  // beside the buttons: taken, nothing answered
  EXPECT_TRUE(panel->IsShowing());
  EXPECT_TRUE(panel->TryPress(layout.accept.Center(), SCREEN));
  EXPECT_FALSE(panel->IsShowing());
  // The press closes the panel at once; the stored status is read after some more frames.
  Run(0.5);
  EXPECT_EQ(consent->Status(), engine::ConsentStatus::Obtained);
}

TEST_F(ConsentPanelTest, WhileTheSimulatedAnswerIsOnItsWayTheFormTakesPressesAndAnswersNothing) {
  // IsUp and IsShowing differ here: the form is up and blocks the game, but it isn't the person's
  // to answer, so it doesn't count as showing.
  consent->SetPersonAnswers(false);
  // Long enough for the form to come up, short enough that the simulated answer is still pending.
  // The Run(3) below lets it arrive.
  Run(0.5);
  ASSERT_TRUE(panel->IsUp());
  ASSERT_FALSE(panel->IsShowing());
  const auto layout = play::ConsentPanel::LayoutFor(SCREEN);
  // Decline is pressed on purpose: had the press counted, the status at the end could not be
  // Obtained.
  EXPECT_TRUE(panel->TryPress(layout.decline.Center(), SCREEN));  // the simulated answer accepts
  EXPECT_TRUE(panel->TryPress({5, 5}, SCREEN));
  Run(3);
  EXPECT_FALSE(panel->IsUp());
  EXPECT_EQ(consent->Status(), engine::ConsentStatus::Obtained);
  EXPECT_FALSE(panel->TryPress({5, 5}, SCREEN));
}

TEST(AdPanelReward, SaysWhatARewardedAdvertisementPays) {
  // Known placements get their own wording, an unknown one such as Smg2 is named as it stands, and
  // an empty one leaves the bare word. "giant costume = " contains "costume = ", so a looser match
  // on the shorter key would lose "giant".
  const std::pair<const char*, const char*> cases[] = {{"x2 money", "Reward: double money"},
                                                       {"speed up", "Reward: a speed-up"},
                                                       {"drone", "Reward: a drone"},
                                                       {"invisibility", "Reward: invisibility"},
                                                       {"Smg2", "Reward: the Smg2"},
                                                       {"", "Reward"},
                                                       {"costume = Ninja", "Reward: the Ninja costume"},
                                                       {"giant costume = Ninja", "Reward: the giant Ninja costume"}};
  for (const auto& [placement, text] : cases) EXPECT_EQ(play::AdPanel::RewardText(placement), text) << placement;
}

// The simulator's own answer would accept, so ending at Required shows that the person's press
// decided.
TEST_F(ConsentPanelTest, DeclineLeavesConsentRequired) {
  Run(1);
  ASSERT_TRUE(panel->IsShowing());
  EXPECT_TRUE(panel->TryPress(play::ConsentPanel::LayoutFor(SCREEN).decline.Center(), SCREEN));
  Run(0.5);
  EXPECT_EQ(consent->Status(), engine::ConsentStatus::Required);
}

TEST_F(ConsentPanelTest, DrawsTheButtonsWhereItsLayoutTakesPresses) {
  // The context has to exist before the renderer is initialised, and being declared first it also
  // outlives the renderer.
  play::test::RenderGlContext gl;
  std::string error;
  ASSERT_TRUE(gl.TryCreate(static_cast<int>(SCREEN.x), static_cast<int>(SCREEN.y), error)) << error;
  play::SceneRenderer renderer;
  ASSERT_TRUE(renderer.Init(error)) << error;
  simulator->App().GetInput().SetScreenSize(SCREEN);
  Run(1);
  ASSERT_TRUE(panel->IsShowing());
  // The order matters: the game first, the form over it, then Flush, so that the queued drawing is
  // in the frame before pixels are read.
  renderer.Draw(simulator->App(), static_cast<int>(SCREEN.x), static_cast<int>(SCREEN.y));
  panel->Draw(renderer, SCREEN);
  renderer.Flush();
  const auto l = play::ConsentPanel::LayoutFor(SCREEN);
  // Beside the labels, inside each button.
  const auto accept = play::test::ReadPixel(l.accept.x + 6, l.accept.y + 6);
  const auto decline = play::test::ReadPixel(l.decline.x + 6, l.decline.y + 6);
  // Layouts have y pointing up, so this point lies just under the box's top edge, away from the
  // buttons' corners sampled above.
  const auto box = play::test::ReadPixel(l.box.x + 6, l.box.y + l.box.height - 6);
  EXPECT_GT(accept.g, accept.r + 0.3f) << "accept is not green";
  EXPECT_NEAR(decline.r, decline.b, 0.1f) << "decline is not grey";
  EXPECT_GT(box.r, 0.9f) << "the box is not white";
  EXPECT_LT(play::test::ReadPixel(4, 4).r, 0.6f) << "the game under the form is not shaded";
}

TEST(ConsentPanelLayout, FitsInsideSmallAndLargeScreens) {
  // Sizes from 320 x 240 to 3840 x 2160, one of them upright, so a box of fixed size or one scaled
  // by a single side would be caught.
  for (Vector2 screen : {Vector2{320, 240}, Vector2{1280, 720}, Vector2{720, 1280}, Vector2{3840, 2160}}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    const auto l = play::ConsentPanel::LayoutFor(screen);
    EXPECT_GE(l.box.x, 0);
    EXPECT_LE(l.box.x + l.box.width, screen.x);
    EXPECT_GE(l.box.y, 0);
    EXPECT_LE(l.box.y + l.box.height, screen.y);
    EXPECT_FALSE(engine::Rect::Intersect(l.accept, l.decline).width > 0);
  }
}

// A rewarded advertisement shown with the person as its viewer.
class AdPanelTest : public ::testing::Test {
 protected:
  // Brings a rewarded advertisement to the screen: initialise, load, check that it is ready, show.
  // The pauses of 0.5 s between the steps outlast the 0.1 s latency set here, and the
  // advertisement then runs for 2 s.
  void SetUp() override {
    sim::SimOptions options;
    options.ads = "init=0,latency=0.1,display=2";
    simulator = std::make_unique<sim::Simulator>(options);
    std::string error;
    ASSERT_TRUE(simulator->Prepare(error)) << error;
    ads = dynamic_cast<engine::SimulatedAdMediation*>(simulator->App().Service<engine::IAdMediation>());
    ASSERT_NE(ads, nullptr);
    // Read once, here, so a derived fixture must set personViewer in its constructor, which runs
    // before SetUp.
    ads->SetPersonViewer(personViewer);
    // Rewards and closings are counted apart because closing early hides the advertisement without
    // paying.
    ads->OnRewardedAdReceivedReward.AddListener(
        [this](const std::string&, const engine::AdReward&, const engine::AdInfo&) { ++rewards; });
    ads->OnRewardedAdHidden.AddListener([this](const std::string&, const engine::AdInfo&) { ++hidden; });
    panel = std::make_unique<play::AdPanel>(simulator->App());
    Run(0.5);
    if (!ads->IsInitialized()) ads->Initialize();
    Run(0.5);
    ads->LoadRewardedAd("unit");
    Run(0.5);
    ASSERT_TRUE(ads->IsRewardedAdReady("unit"));
    ads->ShowRewardedAd("unit", "test");
    // Checked with no frame in between: the panel shows at once for a person and not at all for
    // the simulated viewer.
    ASSERT_EQ(panel->IsShowing(), personViewer);
  }
  // Steps the panel and the simulator by the same 1/60 s, so the panel's countdown keeps pace with
  // game time.
  void Run(double seconds) {
    std::string error;
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      panel->Step(1.0 / 60);
      ASSERT_TRUE(simulator->StepFrame(1.0 / 60, error)) << error;
    }
  }
  std::unique_ptr<sim::Simulator> simulator;
  engine::SimulatedAdMediation* ads = nullptr;
  std::unique_ptr<play::AdPanel> panel;
  int rewards = 0, hidden = 0;
  bool personViewer = true;
};

// The same advertisement with the simulated viewer watching it (the autopilot's or a script's).
class AdPanelSimulatedViewerTest : public AdPanelTest {
 protected:
  AdPanelSimulatedViewerTest() { personViewer = false; }
};

TEST_F(AdPanelTest, WaitingToTheEndWatchesIt) {
  Run(1);
  EXPECT_TRUE(panel->IsShowing());
  // 2 s of display less about 1 s watched; the tolerance of 0.05 s allows for three frames of
  // rounding.
  EXPECT_NEAR(panel->SecondsLeft(), 1.0, 0.05);
  // 2.2 s in all, just past the end.
  Run(1.2);
  EXPECT_FALSE(panel->IsShowing());
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(hidden, 1);
}

TEST_F(AdPanelTest, CloseBeforeTheEndClosesEarlyWithoutReward) {
  Run(0.5);
  EXPECT_TRUE(panel->TryPress({1, 1}, SCREEN));  // not the close button: still showing
  EXPECT_TRUE(panel->IsShowing());
  EXPECT_TRUE(panel->TryPress(play::AdPanel::LayoutFor(SCREEN).close.Center(), SCREEN));
  // Only about 1 s of the 2 s has passed after this, so the hidden event comes from the press and
  // not from the advertisement running out.
  Run(0.5);
  EXPECT_FALSE(panel->IsShowing());
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(hidden, 1);
}

TEST_F(AdPanelTest, CoversTheScreenWithItsCloseButtonWhereItsLayoutTakesPresses) {
  play::test::RenderGlContext gl;
  std::string error;
  ASSERT_TRUE(gl.TryCreate(static_cast<int>(SCREEN.x), static_cast<int>(SCREEN.y), error)) << error;
  play::SceneRenderer renderer;
  ASSERT_TRUE(renderer.Init(error)) << error;
  simulator->App().GetInput().SetScreenSize(SCREEN);
  renderer.Draw(simulator->App(), static_cast<int>(SCREEN.x), static_cast<int>(SCREEN.y));
  panel->Draw(renderer, SCREEN);
  renderer.Flush();
  const auto close = play::AdPanel::LayoutFor(SCREEN).close;
  const auto button = play::test::ReadPixel(close.x + 4, close.y + 4);
  EXPECT_GT(button.r, button.g + 0.3f) << "the close button is not red";
  for (Vector2 corner : {Vector2{3, 3}, Vector2{SCREEN.x - 3, 3}, Vector2{3, SCREEN.y - 3}}) {
    const auto p = play::test::ReadPixel(corner.x, corner.y);
    // The brightest channel is tested, so a strongly coloured corner fails as well as a pale one.
    EXPECT_LT(std::max({p.r, p.g, p.b}), 0.2f) << "the advertisement does not cover the screen";
  }
}

TEST_F(AdPanelSimulatedViewerTest, CoversTheScreenWhileShownAndTakesEveryPressWithoutEndingIt) {
  play::test::RenderGlContext gl;
  std::string error;
  ASSERT_TRUE(gl.TryCreate(static_cast<int>(SCREEN.x), static_cast<int>(SCREEN.y), error)) << error;
  play::SceneRenderer renderer;
  ASSERT_TRUE(renderer.Init(error)) << error;
  simulator->App().GetInput().SetScreenSize(SCREEN);
  // Redraws the game and the panel over it on each call, so the same corner can be compared during
  // and after the advertisement.
  auto cornerBrightness = [&] {
    renderer.Draw(simulator->App(), static_cast<int>(SCREEN.x), static_cast<int>(SCREEN.y));
    panel->Draw(renderer, SCREEN);
    renderer.Flush();
    const auto p = play::test::ReadPixel(3, SCREEN.y - 3);
    return std::max({p.r, p.g, p.b});
  };
  // Nothing under the cover is pressed, and the viewer's choice stands.
  EXPECT_TRUE(panel->IsUp());
  // The press is taken, yet the reward counted below shows that it closed nothing.
  EXPECT_TRUE(panel->TryPress(play::AdPanel::LayoutFor(SCREEN).close.Center(), SCREEN));
  EXPECT_TRUE(panel->TryPress({5, 5}, SCREEN));
  EXPECT_LT(cornerBrightness(), 0.2f) << "the advertisement being shown does not cover the screen";
  Run(2.5);
  EXPECT_EQ(rewards, 1) << "the simulated viewer watches to the end";
  EXPECT_FALSE(panel->IsUp());
  EXPECT_FALSE(panel->TryPress({5, 5}, SCREEN)) << "a press after the advertisement is the game's";
  // The same pixel and limit as before, now from the other side: this also proves that the dark
  // corner earlier was the cover and not a dark game.
  EXPECT_GT(cornerBrightness(), 0.2f) << "the cover stayed after the advertisement ended";
}

}  // namespace
