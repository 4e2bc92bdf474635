/*
 * Creates a dancer from a template and checks that its named state starts on the animator's first
 * layer at time zero, whatever played there before. The template adds the animator first, then the
 * dancer with its state name, and the state is read both straight after instantiation and one
 * frame later. A dancer without an animator must run without effect.
 */
#include "game/scene/pedestal_dancer.h"

#include <gtest/gtest.h>

#include "content/player/costume_animator.h"
#include "engine/animation/animator.h"
#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"

namespace {

TEST(PedestalDancer, PlaysItsStateOnTheFirstLayerFromItsStartWhenCreated) {
  struct Case {
    const char* name;
    const char* state;
    // Null when nothing was asked to play beforehand.
    const char* playingBefore;  // where the animator stood when the dancer was created
  };
  const Case cases[] = {
      {"a looping pose", "Free Fall", nullptr},
      {"another set's idle", "Rifle Idle", nullptr},
      {"a one-off move", "Unarmed Attack", nullptr},
      {"the state already playing, from its start again", "Pistol Idle", "Pistol Idle"},
      {"over a state half-way through", "Rifle Idle", "Dead"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Application app;
    const engine::Template dancerTemplate("Dancer", [&](engine::GameObject& root) {
      auto& animator = root.AddComponent<engine::Animator>();
      animator.SetController(content::CostumeAnimatorController());
      // Starts 0.6 of the way through, so a dancer that let the state run on, instead of starting
      // it again, would not read 0. It has to come before the dancer is added.
      if (c.playingBefore) animator.Play(c.playingBefore, 0, 0.6f);
      root.AddComponent<Kelvane::PedestalDancer>().SetAnimName(c.state);
    });
    engine::GameObject& dancer = app.ActiveScene().Instantiate(dancerTemplate);
    auto* animator = dancer.GetComponent<engine::Animator>();
    // Read before any frame has run, so creating the object must itself have started the state,
    // and the time can be compared with exactly 0.
    engine::AnimatorStateInfo info = animator->GetCurrentStateInfo(0);
    EXPECT_TRUE(info.IsName(c.state)) << info.name;
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.0f);
    app.RunFrames(1);
    info = animator->GetCurrentStateInfo(0);
    EXPECT_TRUE(info.IsName(c.state)) << info.name;
    // The frame may have moved the state on a little, hence a bound instead of an exact value.
    EXPECT_LT(info.normalizedTime, 0.1f);
    EXPECT_TRUE(animator->GetCurrentStateInfo(1).IsName("Empty")) << "the shooting layer is left alone";
  }
}

TEST(PedestalDancer, WithoutAnAnimatorDoesNothing) {
  engine::Application app;
  const engine::Template lonely("Lonely", [](engine::GameObject& root) {
    root.AddComponent<Kelvane::PedestalDancer>().SetAnimName("Free Fall");
  });
  engine::GameObject& dancer = app.ActiveScene().Instantiate(lonely);
  app.RunFrames(2);
  // No animator is conjured up for it, and the dancer stays as content set it.
  EXPECT_EQ(dancer.GetComponent<engine::Animator>(), nullptr);
  // The dancer is that single component, so nothing was added beside it.
  EXPECT_EQ(dancer.Components().size(), 1u);
  EXPECT_TRUE(dancer.ActiveInHierarchy());
  EXPECT_EQ(dancer.GetComponent<Kelvane::PedestalDancer>()->AnimName(), "Free Fall");
}

}  // namespace
