/*
 * Checks the floating numbers shown for hits, kills and captured flags, from the arithmetic to the
 * pooled views. A call to PopUp or KillCredit works out the number and a place near the target,
 * takes a view from the current scene's pool, and the view rises, fades and goes back when its
 * life is over. PopUpLevel builds a small scene with a camera and a pool for this. The camera and
 * pool are reached through static functions, so tests also check what those return after a scene
 * change or in a new application.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "content/combat/pop_ups.h"
#include "content/scenes/environment.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "game/combat/kill_credit.h"
#include "game/core/scene_installer.h"
#include "game/economy/wallet.h"
#include "game/popups/pop_up.h"
#include "game/popups/pop_up_view.h"
#include "game/popups/pop_up_view_pool.h"

namespace {

using engine::Vector3;
using Kelvane::PopUps::PopUp;
using Kelvane::PopUps::PopUpView;
using Kelvane::PopUps::PopUpViewPool;

constexpr Vector3 CAMERA_POSITION{0, 3, -12};

// A level (build index 1 arena, 2 deathmatch, 3 timed level) with a main camera bound by the
// installer and the pop-up object with `freeViews` placed views.
class PopUpLevel {
 public:
  explicit PopUpLevel(int index = 2, int freeViews = 2) {
    // The builder captures this, so the object must stay where it was made; it runs again on each
    // load of the scene and then sets camera to the new one.
    app.Scenes().Register(index, "Level", [this, freeViews](engine::Scene& scene) {
      camera = content::BuildMainCamera(scene, CAMERA_POSITION, {0, 1, 0}).GetComponent<engine::Camera>();
      scene.CreateObject("SceneInstaller").AddComponent<SceneInstaller>().SetMainCamera(camera);
      content::BuildPopUps(scene, freeViews);
    });
    app.LoadSceneNow(index);
    // Read once, after the first load. A test that loads the scene again must ask PopUp::Pool()
    // for the new pool.
    pool = PopUp::Pool();
  }
  // The views on screen now.
  std::vector<PopUpView*> Shown() const {
    std::vector<PopUpView*> shown;
    // The pool's list holds free views as well as used ones, so being active is what marks a view
    // as shown.
    for (PopUpView* view : pool->PopUpViews())
      if (view->Object().ActiveInHierarchy()) shown.push_back(view);
    return shown;
  }

  engine::Application app;
  engine::Camera* camera = nullptr;
  PopUpViewPool* pool = nullptr;
};

// The lower limit of 1 applies after the multiplication: 0.5 truncates to 0, gives 0 and is shown
// as 1, while a damage of 1 gives 4. At the other end 1e12 is held at the largest int, and
// multiplying by four must not wrap it round.
TEST(PopUp, DamageNumbersAreFourTimesTheTruncatedDamageAndAtLeastOne) {
  struct Case {
    float damage;
    const char* shown;
  };
  const Case cases[] = {{7.9f, "28"}, {0.5f, "1"}, {30, "120"}, {1, "4"}, {0, "1"}, {-3, "1"}, {1e12f, "2147483647"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    PopUpLevel level;
    Kelvane::KillCredit::CreditHit({0, 0, 5}, c.damage);
    auto shown = level.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->Text()->GetText(), c.shown);
    EXPECT_EQ(shown[0]->Text()->GetColor(), engine::Color::Red());
    EXPECT_FALSE(shown[0]->MoneyTexture()->ActiveSelf());
  }
}

TEST(PopUp, ArithmeticOfTheNumbers) {
  EXPECT_EQ(Kelvane::KillCredit::DamageAmount(7.9f), 7);
  EXPECT_EQ(Kelvane::KillCredit::DamageAmount(-7.9f), -7) << "toward zero";
  EXPECT_EQ(Kelvane::KillCredit::DamageAmount(std::numeric_limits<float>::quiet_NaN()), 0);
  EXPECT_EQ(Kelvane::KillCredit::DamageAmount(-1e12f), INT_MIN);
  EXPECT_EQ(PopUp::DamageNumber(7), 28);
  // INT_MAX / 4 + 1 is 536870912, the smallest value whose fourfold, 2147483648, no longer fits.
  EXPECT_EQ(PopUp::DamageNumber(INT_MAX / 4 + 1), INT_MAX) << "no overflow";
}

TEST(PopUp, MoneyPopUpsShowWhatTheWalletPaysInGreenWithTheCoin) {
  struct Case {
    const char* name;
    // The build index of the scene to load; it decides the kill reward, 500 in scene 1 and 1000 in
    // scenes 2 and 3.
    int scene;
    bool flag;
    const char* shown;
  };
  const Case cases[] = {
      {"a kill in the arena", 1, false, "500"},
      {"a kill in the deathmatch", 2, false, "1000"},
      {"a kill in the timed level", 3, false, "1000"},
      {"a flag payout", 1, true, "10000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PopUpLevel level(c.scene);
    if (c.flag) PopUp::ShowMoneyByCapturedFlag({0, 0, 5});
    else PopUp::ShowMoneyByKillPopUp({0, 0, 5});
    auto shown = level.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->Text()->GetText(), c.shown);
    EXPECT_EQ(shown[0]->Text()->GetColor(), engine::Color::Green());
    EXPECT_TRUE(shown[0]->MoneyTexture()->ActiveSelf());
  }
}

TEST(PopUp, StandsFiveUnitsTowardsTheCameraRaisedAndShiftedAlongWorldX) {
  struct Case {
    const char* name;
    Vector3 target;
    // Five units along the line to the camera: from (0, 3, 8) the camera lies 20 units down z,
    // giving (0, 0, -5). A target at the camera has no direction, and the offset must then be
    // zero.
    Vector3 towardsCamera;  // the expected offset before the random ones
  };
  const Case cases[] = {
      {"a target straight ahead", {0, 3, 8}, {0, 0, -5}},
      {"a target to the side", {20, 3, -12}, {-5, 0, 0}},
      {"a target at the camera", CAMERA_POSITION, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PopUpLevel level;
    std::vector<Vector3> positions;
    PopUp::OnShown().AddListener([&positions](PopUp::Kind, int, Vector3 p) { positions.push_back(p); });
    // The height and side shifts are random, so twenty draws give the range checks a fair chance
    // to catch a value outside them.
    for (int i = 0; i < 20; ++i) PopUp::ShowDamagePopUp(c.target, 5);
    ASSERT_EQ(positions.size(), 20u);
    for (Vector3 p : positions) {
      // Takes away the target and the fixed step, leaving the random part alone. Its z must stay 0
      // even for the target to the side, because the shift follows world x and not the camera's
      // right.
      const Vector3 offset = p - c.target - c.towardsCamera;
      EXPECT_NEAR(offset.z, 0, 1e-4f);
      EXPECT_GE(offset.y, PopUp::MIN_VERTICAL_OFFSET);
      EXPECT_LE(offset.y, PopUp::MAX_VERTICAL_OFFSET);
      EXPECT_GE(offset.x, PopUp::MIN_HORIZONTAL_OFFSET);
      EXPECT_LE(offset.x, PopUp::MAX_HORIZONTAL_OFFSET);
    }
    // No frame has run, so the first view has not risen yet and must stand exactly where the event
    // said.
    EXPECT_EQ(level.Shown()[0]->GetTransform().Position(), positions[0]);
  }
  // The two points are 10 units apart, so the step of five lands at z = 5; 2 goes onto y, and 1.5
  // is taken from x.
  EXPECT_EQ(PopUp::PopUpPosition({0, 0, 10}, {0, 0, 0}, 2, 1.5f), (Vector3{-1.5f, 2, 5}))
      << "a positive side draw moves along -x";
}

TEST(PopUp, TenPopUpsWithTwoFreeViewsCreateEightAndAllReturnASecondLater) {
  PopUpLevel level(2, 2);
  ASSERT_EQ(level.pool->FreeCount(), 2u);
  for (int i = 0; i < 10; ++i) PopUp::ShowDamagePopUp({0, 0, 5}, i + 1);
  EXPECT_EQ(level.pool->PopUpViews().size(), 10u);
  EXPECT_EQ(level.Shown().size(), 10u);
  EXPECT_EQ(level.pool->FreeCount(), 0u);
  for (PopUpView* view : level.pool->PopUpViews()) {
    EXPECT_EQ(&view->GetTransform().Parent()->Object(), &level.pool->Object()) << "new views sit under the pool";
    EXPECT_EQ(view->GetTransform().Rotation(), level.camera->GetTransform().Rotation())
        << "made views get the camera too";
  }

  level.app.RunSeconds(PopUpView::DEFAULT_LIFE_TIME + 0.05);
  EXPECT_TRUE(level.Shown().empty());
  EXPECT_EQ(level.pool->FreeCount(), 10u);

  // Ten more are served by the ten returned views, so the count stays at ten.
  for (int i = 0; i < 10; ++i) PopUp::ShowMoneyByKillPopUp({0, 0, 5});
  EXPECT_EQ(level.pool->PopUpViews().size(), 10u) << "the pool grows only when no view is free";
}

TEST(PopUpView, RisesForItsLifeTimeFacingTheCameraThenReturnsToItsPool) {
  PopUpLevel level(2, 1);
  PopUp::ShowDamagePopUp({0, 0, 5}, 3);
  PopUpView* view = level.Shown().at(0);
  int completed = 0;
  // Adds 100 for a wrong view, so a total of exactly 1 proves one call with the right view.
  view->OnComplete.AddListener([&completed, view](PopUpView& done) { completed += &done == view ? 1 : 100; });
  const float startY = view->GetTransform().Position().y;
  EXPECT_EQ(view->Text()->GetColor().a, 1.0f);
  EXPECT_EQ(view->GetTransform().Rotation(), level.camera->GetTransform().Rotation());

  // Three quarters of its life: the rise is under way and the fade, which fills the second half,
  // is about midway.
  level.app.RunSeconds(0.75);
  const float midY = view->GetTransform().Position().y;
  EXPECT_GT(midY, startY + 1.5f);
  EXPECT_LT(midY, startY + PopUpView::DEFAULT_Y_MOVE_OFFSET);
  EXPECT_GT(view->Text()->GetColor().a, 0.0f);
  EXPECT_LT(view->Text()->GetColor().a, 1.0f) << "fades over the second half";
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(view->Object().ActiveSelf());

  // Reaches 1.05 s, just past the end. The view is switched off and not destroyed, so its final
  // position can still be read.
  level.app.RunSeconds(0.3);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(view->Object().ActiveSelf());
  EXPECT_FLOAT_EQ(view->GetTransform().Position().y, startY + PopUpView::DEFAULT_Y_MOVE_OFFSET);
  EXPECT_EQ(level.pool->FreeCount(), 1u);

  PopUp::ShowMoneyByKillPopUp({0, 0, 5});
  EXPECT_EQ(level.Shown().at(0), view) << "the returned view is reused";
  EXPECT_EQ(view->Text()->GetColor(), engine::Color::Green()) << "shown again in full colour";
}

TEST(PopUpViewPool, ViewsFinishingWhileThePoolIsDisabledAreFreeOnceItIsEnabled) {
  PopUpLevel level(2, 2);
  PopUp::ShowDamagePopUp({0, 0, 5}, 1);
  level.pool->SetEnabled(false);
  level.app.RunSeconds(1.1);
  EXPECT_TRUE(level.Shown().empty()) << "a view vanishes on its own";
  EXPECT_EQ(level.pool->FreeCount(), 1u) << "a disabled pool takes nothing back";

  level.pool->SetEnabled(true);
  // Enabling takes the finished view back, and just once: queued twice, it would make the count 3.
  EXPECT_EQ(level.pool->FreeCount(), 2u);
  PopUp::ShowDamagePopUp({0, 0, 5}, 1);
  PopUp::ShowDamagePopUp({0, 0, 5}, 1);
  EXPECT_EQ(level.pool->PopUpViews().size(), 2u);
  level.app.RunSeconds(1.1);
  EXPECT_EQ(level.pool->FreeCount(), 2u) << "an enabled pool takes its views back again";
}

TEST(PopUp, WithoutAPopUpObjectNothingIsShownButTheKillIsPaid) {
  engine::Application app;
  app.Scenes().Register(2, "Bare", [](engine::Scene&) {});
  app.LoadSceneNow(2);
  int shown = 0;
  PopUp::OnShown().AddListener([&shown](PopUp::Kind, int, Vector3) { ++shown; });
  // The hit pays nothing and the kill pays 1000, the reward of build index 2, so the total also
  // shows that the hit was not counted as a kill.
  Kelvane::KillCredit::CreditHit({0, 0, 0}, 10);
  Kelvane::KillCredit::CreditKill({0, 0, 0});
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(PopUp::Pool(), nullptr);
  EXPECT_EQ(Kelvane::Wallet::CurrentMoney(), 1000);
}

TEST(PopUp, TheCameraAndPoolAreTheLatestScenesAndBelongToTheApplication) {
  {
    PopUpLevel level(1);
    EXPECT_EQ(PopUp::MainCamera(), level.camera);
    level.app.LoadSceneNow(1);
    ASSERT_NE(PopUp::Pool(), nullptr);
    EXPECT_EQ(&PopUp::Pool()->Object().GetScene(), &level.app.ActiveScene())
        << "the next scene's object replaces the old";
    EXPECT_EQ(PopUp::MainCamera(), level.camera);
  }
  engine::Application fresh;
  EXPECT_EQ(PopUp::Pool(), nullptr);
  EXPECT_EQ(PopUp::MainCamera(), nullptr);
}

}  // namespace
