/*
 * Checks the bare-handed blow and the cooldown that follows a hit. GiantWorld adds an attack
 * button and a cooldown display to an AttackerWorld, hands both to the attacker and switches it to
 * unarmed. StartAttack starts the animation, the clip's event lands the blow, and a hit starts the
 * cooldown, which blocks the button and further blows until it has run out or is disabled.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attacker_world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/custom_attack_button.h"

namespace attacker_test {
namespace {

using Strings = std::vector<std::string>;

// A giant-sized fighter with the player's attack button and cooldown display, fighting bare-handed.
struct GiantWorld {
  explicit GiantWorld(engine::Vector3 targetAt) : w({}, targetAt) {
    engine::Scene& scene = w.world.Scene();
    engine::GameObject& canvas = scene.CreateObject("Interface");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& attack = scene.CreateObject("Attack", &canvas.GetTransform());
    attack.AddComponent<engine::RectTransform>();
    auto& button = attack.AddComponent<Kelvane::UI::CustomAttackButton>();
    content::AttackCooldown cooldown = content::BuildAttackCooldown(button);
    view = cooldown.view;
    // The local CustomAttackButton has the same name as the member, so without "this->" the
    // assignment would go to the wrong one.
    this->button = cooldown.button;
    w.attacker->SetUnarmedAttackCooldownView(view);
    w.attacker->SetAttackButton(this->button);
    w.attacker->SetUnarmed();
  }
  // The blow through its animation: the attack starts it, the clip's event lands it.
  void Strike() {
    w.attacker->StartAttack();
    // The clip lands the blow 0.4 s in, so 1.1 s covers it with time to spare. Tests that compute
    // the moment of the blow depend on this length.
    w.world.app.RunSeconds(1.1);
  }
  AttackerWorld w;
  // Both pointers refer to components in the scene of w.world and are of use only while that scene
  // lives.
  engine::Image* view = nullptr;
  engine::Button* button = nullptr;
};

TEST(PlayerAttacker, ABareHandedBlowStrikesOneHitBoxNearThePointAheadAndOnlyAHitCoolsDown) {
  struct Case {
    const char* name;
    engine::Vector3 targetAt;
    Strings log;
    bool coolingDown;
  };
  // From that point the four targets are 3, 9, 15 and 20 units away, so the first two lie inside
  // the radius and the others clearly outside.
  const Case cases[] = {
      // The blow's sphere: radius 10 around the point 3 units ahead, (0, 0, 3).
      {"a hit box 3 units past the point", {0, 0, 6}, {"Player hits Target for 10"}, true},
      {"a hit box 9 units beside the point", {9, 0, 3}, {"Player hits Target for 10"}, true},
      {"a hit box 12 units behind the fighter", {0, 0, -12}, {}, false},
      {"a hit box 20 units ahead", {0, 0, 23}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GiantWorld g(c.targetAt);
    // With the multiplier applied the blow would log 40 instead of 10.
    g.w.attacker->SetDamageMultiplier(3);
    g.Strike();
    EXPECT_EQ(g.w.log, c.log) << "the blow's damage takes no multiplier";
    EXPECT_EQ(g.w.attacker->CurrentUnarmedAttackCooldown() > 0, c.coolingDown);
    EXPECT_EQ(g.button->IsInteractable(), !c.coolingDown) << "the attack button is not pressable while cooling down";
    EXPECT_FALSE(g.w.attacker->IsHasWeapon());
  }
}

TEST(PlayerAttacker, TheCooldownRunsTenSecondsDuringWhichNoBlowLands) {
  GiantWorld g({0, 0, 6});
  g.Strike();
  ASSERT_EQ(g.w.log.size(), 1u);
  // Strike began 1.1 s ago and the blow came 0.4 s after that. If it began at 0, the clock now
  // reads 1.1 and the blow fell at 0.4; three seconds later 3.7 s have passed and the view should
  // show about 0.63.
  const double struckAt = g.w.world.Now() - 1.1 + 0.4;  // the clip lands the blow 0.4 s in
  EXPECT_FALSE(g.button->IsPressable());

  g.w.world.app.RunSeconds(3);
  const double elapsed = g.w.world.Now() - struckAt;
  EXPECT_NEAR(g.view->FillAmount(), 1 - elapsed / 10, 0.02) << "the view shows the share left";
  g.w.attacker->StartAttack();
  g.w.world.app.RunFrames(2);
  EXPECT_NE(g.w.BaseState(), "Unarmed Attack") << "an attack during the cooldown does nothing";
  // Raising the event by hand skips StartAttack, so this shows that the blow itself checks the
  // cooldown as well.
  g.w.Animator().OnUnarmedAttack.Raise();
  EXPECT_EQ(g.w.log.size(), 1u) << "and a blow that comes anyway strikes nothing";

  // The limit of 640 frames is 10 s, while only about 6.3 s of cooldown are left. A cooldown that
  // never ends therefore fails here instead of hanging the test.
  ASSERT_TRUE(g.w.world.RunUntil([&] { return g.w.attacker->CurrentUnarmedAttackCooldown() <= 0; }, 64 * 10));
  EXPECT_NEAR(g.w.world.Now() - struckAt, 10, 0.05);
  EXPECT_TRUE(g.button->IsInteractable());
  EXPECT_FLOAT_EQ(g.view->FillAmount(), 0);
  g.Strike();
  EXPECT_EQ(g.w.log.size(), 2u) << "ready again";
}

TEST(PlayerAttacker, DisableCooldownEndsItAtOnce) {
  GiantWorld g({0, 0, 6});
  g.Strike();
  ASSERT_GT(g.w.attacker->CurrentUnarmedAttackCooldown(), 0);
  g.w.attacker->DisableCooldown();
  // No frame has run since the call, so the value, the button and the view must all have been
  // reset by DisableCooldown itself.
  EXPECT_EQ(g.w.attacker->CurrentUnarmedAttackCooldown(), 0);
  EXPECT_TRUE(g.button->IsInteractable());
  EXPECT_FLOAT_EQ(g.view->FillAmount(), 0);
  g.Strike();
  EXPECT_EQ(g.w.log.size(), 2u);
}

TEST(PlayerAttacker, WithoutACooldownSettingAHitLeavesTheButtonPressable) {
  GiantWorld g({0, 0, 6});
  // With a length of 0 there is no countdown to give the button back, so a hit must not leave it
  // blocked; the second strike lands straight after the first.
  g.w.attacker->SetUnarmedAttackCooldown(0);
  g.Strike();
  g.Strike();
  EXPECT_EQ(g.w.log.size(), 2u);
  EXPECT_TRUE(g.button->IsInteractable());
}

}  // namespace
}  // namespace attacker_test
