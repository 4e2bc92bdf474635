// The dressing content as the scenes build it: the menu's dancers and smiles, a level's frame-rate
// cap and spinning pick-ups.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/dressing/dressing_parts.h"
#include "content/dressing/level_dressing.h"
#include "content/dressing/menu_dressing.h"
#include "content/weapons/bomb_pick_up.h"
#include "content/weapons/fighter_weapons.h"
#include "content/weapons/weapon_pick_ups.h"
#include "dressing_world.h"
#include "engine/animation/animator.h"
#include "engine/core/template.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/canvas.h"
#include "game/combat/character_info.h"
#include "game/scene/fps_clamper.h"
#include "game/scene/look_at_camera.h"
#include "game/scene/loop_rotator.h"
#include "game/scene/pedestal_dancer.h"
#include "game/scene/random_smile_effect.h"
#include "game/weapons/weapon.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

TEST(MenuDressing, CapsTheFrameRate) {
  DressingWorld w([](engine::Scene& s) { content::BuildMenuDressing(s); });
  // Changed after the scene is built, so the vsync count of 0 below has to be written while the
  // frame runs, not during building.
  w.app.GetTime().SetTargetFrameRate(30);
  w.app.GetTime().SetVSyncCount(1);
  w.app.RunFrames(1);
  EXPECT_EQ(w.app.GetTime().TargetFrameRate(), content::SCENE_MAX_FPS);
  EXPECT_EQ(w.app.GetTime().VSyncCount(), 0);
}

TEST(MenuDressing, DancersInCostumesHoldTheirDancesFacingTheCamera) {
  DressingWorld w([](engine::Scene& s) { content::BuildMenuDressing(s); });
  w.app.RunSeconds(5);
  std::vector<std::string> costumes;
  // One index ties the parts together: Dancer_i stands on Pedestal_i and plays PEDESTAL_DANCES[i].
  for (int i = 0; i < static_cast<int>(std::size(content::PEDESTAL_DANCES)); ++i) {
    SCOPED_TRACE("dancer " + std::to_string(i));
    engine::GameObject* dancer = w.Scene().Find("Dancer_" + std::to_string(i));
    engine::GameObject* pedestal = w.Scene().Find("Pedestal_" + std::to_string(i));
    ASSERT_NE(dancer, nullptr);
    ASSERT_NE(pedestal, nullptr);
    ASSERT_NE(dancer->SourceTemplate(), nullptr) << "a costume";
    costumes.push_back(dancer->SourceTemplate()->Name());

    auto* animator = dancer->GetComponentInChildren<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The dancer component is looked for on the animator's own object, which may be a child of
    // Dancer_i.
    EXPECT_NE(animator->Object().GetComponent<Kelvane::PedestalDancer>(), nullptr);
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName(content::PEDESTAL_DANCES[i]))
        << "still dancing after 5 s, not " << animator->GetCurrentStateInfo(0).name;

    const Vector3 at = dancer->GetTransform().Position();
    EXPECT_NEAR(at.x, pedestal->GetTransform().Position().x, 1e-4f);
    // The pedestal's position is taken as its middle and its vertical scale as its height, so one
    // scaled to 0.4 at y 0.2 puts the dancer's feet at 0.4.
    EXPECT_NEAR(at.y, pedestal->GetTransform().Position().y + pedestal->GetTransform().LocalScale().y * 0.5f, 1e-4f)
        << "standing on the pedestal";
    const Vector3 toCamera = (w.camera->GetTransform().Position() - at).Normalized();
    // A dot product of 0.8 allows about 37 degrees. The direction runs from the feet up or down to
    // the camera, so a dancer that stays upright need not reach 1.
    EXPECT_GT(Vector3::Dot(dancer->GetTransform().Forward(), toCamera), 0.8f);
    // Tests a point one unit above the feet: a positive z means in front of the camera, and x from
    // 0 to 1 means within the picture's width. Its height on screen is not checked.
    const Vector3 onScreen = w.camera->WorldToViewportPoint(at + Vector3{0, 1, 0});
    EXPECT_GT(onScreen.z, 0);
    EXPECT_GT(onScreen.x, 0);
    EXPECT_LT(onScreen.x, 1);
  }
  // Only neighbours must differ; the first and third dancer may share a costume. These lookups
  // need at least three entries in PEDESTAL_DANCES.
  EXPECT_NE(costumes[0], costumes[1]);
  EXPECT_NE(costumes[1], costumes[2]);
}

TEST(MenuDressing, SmilesPopAboveTheDancers) {
  DressingWorld w([](engine::Scene& s) { content::BuildMenuDressing(s); });
  auto* smiles = w.Scene().FindComponent<Kelvane::RandomSmileEffect>();
  ASSERT_NE(smiles, nullptr);
  EXPECT_EQ(smiles->SmileEffectCount(), std::size(content::PEDESTAL_DANCES));
  std::vector<engine::ParticleEffect*> effects;
  w.Scene().FindComponents(effects);
  ASSERT_EQ(effects.size(), std::size(content::PEDESTAL_DANCES));
  // Pairs the i-th effect with Dancer_i, so this relies on FindComponents returning the effects in
  // the order of the dancers.
  for (size_t i = 0; i < effects.size(); ++i) {
    const Vector3 dancer = w.Scene().Find("Dancer_" + std::to_string(i))->GetTransform().Position();
    const Vector3 smile = effects[i]->GetTransform().Position();
    EXPECT_NEAR(smile.x, dancer.x, 1e-4f);
    EXPECT_GT(smile.y, dancer.y + 2.0f) << "above the head";
  }
  // One second more than the longest wait for a first smile. The plays are summed over the effects
  // because any dancer may be the one that gets it.
  w.app.RunSeconds(31);
  int64_t plays = 0;
  for (auto* e : effects) plays += e->PlayCount();
  EXPECT_GE(plays, 1) << "the first smile comes within 30 s";
}

// A level with a fighter carrying its own weapon models, weapon pick-ups and the bomb on the map.
struct LevelWorld : DressingWorld {
  LevelWorld()
      : DressingWorld([](engine::Scene& s) {
          // The fighter's own weapon models are here as a counterexample: the dressing must tell
          // them from the pick-ups on the map.
          engine::GameObject& fighter = s.CreateObject("Fighter");
          fighter.AddComponent<Kelvane::CharacterInfo>().SetCharacterName("Bot");
          content::EquipFighterWeapons(fighter);
          content::BuildWeaponPickUp(s, {Kelvane::Weapons::WeaponType::Pistol, true, false}, {5, 0, 5});
          content::BuildWeaponPickUp(s, {Kelvane::Weapons::WeaponType::Smg2, false, false}, {-5, 0, 5});
          content::BuildBomb(s, {0, 0, 8}, {});
          // Comes last because it is given only the scene and has to find the pick-ups already
          // standing in it.
          content::BuildLevelDressing(s);
        }) {}
};

TEST(LevelDressing, CapsTheFrameRateAndSpinsThePickUpModelsOnly) {
  LevelWorld w;
  EXPECT_NE(w.Scene().FindComponent<Kelvane::FPSClamper>(), nullptr);
  std::vector<Kelvane::LoopRotator*> rotators;
  w.Scene().FindComponents(rotators, true);
  std::vector<std::string> spinning;
  spinning.reserve(rotators.size());
  // Both weapon models are called "Body", so the parent's name is put in front to tell them apart.
  // The comparison below also fixes the order, which follows the order of building.
  for (auto* r : rotators)
    spinning.push_back(r->Object().GetTransform().Parent()->Object().Name() + "/" + r->Object().Name());
  EXPECT_EQ(spinning, (std::vector<std::string>{"PickUp_Pistol_Free/Body", "PickUp_Smg2/Body", "Bomb/BombModel"}))
      << "not the fighter's models, nor a sign or a trigger";

  w.app.RunFrames(31);  // a quarter of a turn
  for (auto* r : rotators) {
    SCOPED_TRACE(r->Object().GetTransform().Parent()->Object().Name());
    EXPECT_NEAR(r->Object().GetTransform().LocalEulerAngles().y, 90.0f, 0.5f);
    EXPECT_LT(AngleBetween(r->Object().GetTransform().Parent()->Rotation(), Quaternion::Identity()), 1e-3f)
        << "the pick-up itself stays put";
  }
}

TEST(LevelDressing, PickUpSignsFaceTheCameraAndTheFightersModelsAreLeftAlone) {
  LevelWorld w;
  w.app.RunFrames(1);
  // A sign takes the camera's own rotation instead of aiming at the camera's position, so all
  // three signs are compared with the same value wherever they stand.
  const Quaternion view = w.camera->GetTransform().Rotation();
  for (const char* pickUp : {"PickUp_Pistol_Free", "PickUp_Smg2", "Bomb"}) {
    SCOPED_TRACE(pickUp);
    engine::Transform* sign = w.Scene().Find(pickUp)->GetTransform().Find("Sign");
    ASSERT_NE(sign, nullptr);
    EXPECT_LT(AngleBetween(sign->Rotation(), view), 0.05f);
    EXPECT_EQ(sign->Object().GetComponent<engine::Canvas>()->WorldCamera(), w.camera);
  }
  std::vector<Kelvane::LookAtCamera*> facing;
  w.Scene().Find("Fighter")->GetComponentsInChildren(facing, true);
  EXPECT_TRUE(facing.empty());
  EXPECT_EQ(content::FacePickUpSigns(w.Scene()), 0) << "signs already facing are left as they are";
}

TEST(LevelDressing, ATakenPickUpSpinsOnOnceItIsBack) {
  LevelWorld w;
  auto* pickUp = w.Scene().Find("PickUp_Pistol_Free")->GetComponent<Kelvane::Weapons::Weapon>();
  engine::Transform& body = *pickUp->GetTransform().Find("Body");
  // The delay is set before the pick-up is taken. With 1 s to wait and 1.5 s run below, the weapon
  // is back with half a second to spare.
  pickUp->SetRespawnDelay(1);
  w.app.RunFrames(2);
  pickUp->PickUp();
  w.app.RunSeconds(1.5);
  ASSERT_FALSE(pickUp->IsPickedUp());
  // Measured only after the return, so turning done earlier cannot pass the test. At a quarter
  // turn in about 30 frames, ten frames give roughly 30 degrees, well over the 5 asked for.
  const Quaternion before = body.LocalRotation();
  w.app.RunFrames(10);
  EXPECT_GT(AngleBetween(body.LocalRotation(), before), 5.0f);
}

TEST(LevelDressing, SpinningTwiceAddsNoSecondRotator) {
  LevelWorld w;
  // LevelWorld has already dressed the scene, so this is the second pass. It must report nothing
  // added and leave three rotators: two weapons and the bomb.
  EXPECT_EQ(content::SpinPickUps(w.Scene()), 0);
  std::vector<Kelvane::LoopRotator*> rotators;
  w.Scene().FindComponents(rotators, true);
  EXPECT_EQ(rotators.size(), 3u);
}

}  // namespace
