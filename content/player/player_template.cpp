/*
 * Builds a complete player in a scene: screen interface first, then the character, then feedback
 * and cameras. The interface leads because the timer, the aim mark, the input and the weapons all
 * take pointers to its widgets. On the character, health precedes the clone and drone group, which
 * looks it up. The camera rig comes near the end, since it follows the finished character and uses
 * the rotator from the interface. All the parts are returned in one struct of pointers and smaller
 * structs.
 */
#include "content/player/player_template.h"

#include "content/combat/fighter_parts.h"
#include "content/layers.h"
#include "content/object_names.h"
#include "content/player/costumes.h"
#include "content/player/player_group.h"
#include "content/weapons/fighter_weapons.h"
#include "engine/core/scene.h"
#include "engine/physics/character_mover.h"
#include "engine/render/audio_source.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/camera/camera_rotator.h"
#include "game/combat/character_info.h"
#include "game/combat/player_health.h"
#include "game/match/flag_invader.h"
#include "game/player/ground_checker.h"
#include "game/player/player.h"
#include "game/player/player_aim.h"
#include "game/player/player_aim_view.h"
#include "game/player/player_audio_effects.h"
#include "game/player/player_costume_holder.h"
#include "game/player/player_input.h"
#include "game/player/player_jump.h"
#include "game/player/player_mover.h"
#include "game/player/players_re_spawner.h"
#include "game/ui/image_timer_view.h"

namespace content {

namespace {

// The player's own yellow, the colour of its team.
constexpr engine::Color32 PLAYER_NAME_COLOR{255, 214, 0};
constexpr float AIM_MARK_SIZE = 48;
constexpr float TIMER_SIZE = 110;
// Below the level's Menu button (top left) and right of the invisibility countdown, so both show.
constexpr engine::Vector2 SPEED_UP_TIMER_POSITION{220, -220};

// Using one point for both anchors keeps the image at a fixed size, whatever the screen's
// dimensions. The position is an offset from that point.
engine::Image& BuildScreenImage(engine::Scene& scene, engine::Transform& canvas, const char* name,
                                engine::Vector2 anchor, engine::Vector2 position, float size, engine::Color color) {
  engine::GameObject& o = scene.CreateObject(name, &canvas);
  auto& rect = o.AddComponent<engine::RectTransform>();
  rect.SetAnchors(anchor, anchor);
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta({size, size});
  auto& image = o.AddComponent<engine::Image>();
  image.SetColor(color);
  return image;
}

}  // namespace

PlayerRig BuildPlayer(engine::Scene& scene, engine::Camera* mainCamera, engine::Vector3 position, float yaw,
                      const PlayerGroupSettings& group) {
  PlayerRig rig;
  rig.ui = BuildPlayerInterface(scene);
  engine::Transform& canvas = rig.ui.canvas->GetTransform();

  engine::Image& aimMark =
      BuildScreenImage(scene, canvas, "AimMark", {0.5f, 0.5f}, {0, 0}, AIM_MARK_SIZE, {0, 0, 0, 1});
  // Only the image component is disabled, so the object stays active and the mark can be shown by
  // enabling the image again.
  aimMark.SetEnabled(false);
  // The anchor is the top left corner, so the offset of 220, -220 runs right and down from there.
  engine::Image& speedUpImage = BuildScreenImage(scene, canvas, "SpeedUpTimer", {0, 1}, SPEED_UP_TIMER_POSITION,
                                                 TIMER_SIZE, {0.2f, 0.9f, 1.0f, 0.9f});
  auto& speedUpTimer = speedUpImage.Object().AddComponent<Kelvane::UI::ImageTimerView>();
  speedUpTimer.SetInvisibilityTimerImage(&speedUpImage);
  // The timer view sits on the same object, so disabling the image alone leaves that component
  // active to show it later.
  speedUpImage.SetEnabled(false);

  engine::GameObject& o = scene.CreateObject(PLAYER_NAME);
  o.SetLayer(Layers::PLAYER);
  o.GetTransform().SetPosition(position);
  o.GetTransform().SetRotation(engine::Quaternion::Euler(0, yaw, 0));

  auto& mover = o.AddComponent<engine::CharacterMover>();
  mover.SetRadius(PLAYER_RADIUS);
  mover.SetHeight(PLAYER_HEIGHT);
  // The centre is half the height, 0.9, so the capsule runs from 0 to 1.8 and the object's
  // position is the point at its feet. Other heights here are measured from that point.
  mover.SetCenter({0, PLAYER_HEIGHT * 0.5f, 0});

  auto& info = o.AddComponent<Kelvane::CharacterInfo>();
  info.SetCharacterName(ObjectNames::PLAYER_CHARACTER);
  info.SetNameColor(PLAYER_NAME_COLOR);
  info.SetIsMain(true);
  // The label sits at 1.8 + 0.55 = 2.35 and the health bar below at 2.1, which keeps them 0.25
  // units apart. Both follow the player's height if it changes.
  info.SetView(&BuildNameLabel(o, PLAYER_HEIGHT + 0.55f));
  auto& health = o.AddComponent<PlayerHealth>();
  health.SetView(&BuildHealthBar(o, PLAYER_HEIGHT + 0.3f));
  // Has to stay below the health component: the drones' target finder fetches it from the player
  // during this call and does not get it again here.
  AddPlayerGroup(o, scene, group);
  // Yellow is the player's team in flag zones.
  o.AddComponent<Kelvane::FlagInvader>().SetTeamColor(Kelvane::FlagColor::Yellow);

  o.AddComponent<Kelvane::Player::PlayersReSpawner>();
  // The template lives as long as the process, so the holder may keep this pointer.
  o.AddComponent<Kelvane::Player::PlayerCostumeHolder>().SetDefaultCostume(&DefaultCostume());
  o.AddComponent<engine::AudioSource>();
  auto& audio = o.AddComponent<Kelvane::Player::PlayerAudioEffects>();
  audio.SetFootStepSounds({{"footstep_1", 0.3f}, {"footstep_2", 0.3f}, {"footstep_3", 0.3f}});
  audio.SetShootSounds({{"shot_1", 0.4f}, {"shot_2", 0.4f}});
  o.AddComponent<Kelvane::GroundChecker>().SetGroundLayers(Layers::GROUND_MASK);
  o.AddComponent<Kelvane::Player::PlayerMover>().SetTimerView(&speedUpTimer);
  o.AddComponent<Kelvane::Player::PlayerJump>();
  auto& input = o.AddComponent<Kelvane::Player::PlayerInput>();
  ConnectPlayerInput(input, rig.ui);
  o.AddComponent<Kelvane::Player::PlayerAimView>().SetAimImage(&aimMark);
  o.AddComponent<Kelvane::Player::PlayerAim>().SetTargetLayers(Layers::AIM_MASK);
  // The cooldown is built onto the existing attack button, and its view and button then go to the
  // weapons through the settings.
  AttackCooldown cooldown = BuildAttackCooldown(*rig.ui.attackButton);
  FighterWeaponsSettings weapons;
  weapons.cooldownView = cooldown.view;
  weapons.attackButton = cooldown.button;
  EquipFighterWeapons(o, weapons);
  auto& player = o.AddComponent<Kelvane::Player::Player>();
  rig.player = &player;
  // Feedback shares the interface's canvas and must exist before it can be attached to the player
  // on the next step.
  rig.feedback = BuildFeedbackInterface(scene, *rig.ui.canvas);
  AddPlayerFeedback(player, rig.feedback);

  rig.cameras = BuildCameraRig(scene, &o.GetTransform(), rig.ui.rotator, mainCamera);
  // The rotator was made with the interface, before there was a player, so its link to the
  // player's transform and respawn event is completed only here.
  rig.ui.rotator->SetPlayer(o.GetTransform(), player.OnRespawn);
  // The switcher comes out of the camera rig, so this cannot move above the rig's construction.
  player.SetCamerasSwitcher(rig.cameras.switcher);
  return rig;
}

}  // namespace content
