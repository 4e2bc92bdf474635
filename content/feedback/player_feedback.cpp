/*
 * Creates the on-screen feedback for being hit, turning invisible and dying, and connects it to a
 * player. The work has two steps: BuildFeedbackInterface makes the widgets on a canvas and returns
 * pointers to them, then AddPlayerFeedback hands those pointers to components on the player and on
 * the fail text. The second step therefore needs the result of the first. The pointers do not own
 * the widgets, which belong to objects created in the scene.
 */
#include "content/feedback/player_feedback.h"

#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/player/fail_screen.h"
#include "game/player/player.h"
#include "game/player/player_damage_view.h"
#include "game/player/player_invisibility.h"
#include "game/ui/image_timer_view.h"

namespace content {

namespace {

using engine::Vector2;

// Layout in canvas units. The invisibility countdown sits under the speed-up one in the top left.
constexpr Vector2 TIMER_POSITION{90, -220};
constexpr float TIMER_SIZE = 110;
constexpr Vector2 FAIL_TEXT_SIZE{900, 160};
// Full strength of the flash: a hit tints the screen, it does not hide it.
constexpr engine::Color DAMAGE_FLASH_COLOR{0.9f, 0.05f, 0.05f, 0.35f};
constexpr engine::Color FAIL_TEXT_COLOR{0.95f, 0.15f, 0.1f, 0};
constexpr engine::Color INVISIBILITY_TIMER_COLOR{0.7f, 0.45f, 1.0f, 0.9f};
constexpr float HIT_EFFECT_SECONDS = 0.4f;
// Just after the full-screen view area, so the stick and the buttons draw over the flash.
constexpr size_t DAMAGE_FLASH_SIBLING_INDEX = 1;

engine::Image& BuildDamageFlash(engine::Scene& scene, engine::Transform& canvas) {
  engine::GameObject& o = scene.CreateObject("DamageFlash", &canvas);
  auto& rect = o.AddComponent<engine::RectTransform>();
  // Anchors on opposite corners with a zero size delta make the rectangle exactly as large as the
  // canvas, whatever its resolution.
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  // The index is a place among the children the canvas has at this moment, so the view area must
  // already be its first child (index 0) when this runs.
  o.GetTransform().SetSiblingIndex(DAMAGE_FLASH_SIBLING_INDEX);
  // The damage view takes this colour as the full flash and clears it at creation.
  auto& image = o.AddComponent<engine::Image>();
  image.SetColor(DAMAGE_FLASH_COLOR);
  return image;
}

engine::Text& BuildFailText(engine::Scene& scene, engine::Transform& canvas) {
  engine::GameObject& o = scene.CreateObject("FailText", &canvas);
  auto& rect = o.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetSizeDelta(FAIL_TEXT_SIZE);
  auto& text = o.AddComponent<engine::Text>();
  text.SetText(FAIL_TEXT);
  text.SetColor(FAIL_TEXT_COLOR);
  return text;
}

Kelvane::UI::ImageTimerView& BuildInvisibilityTimer(engine::Scene& scene, engine::Transform& canvas) {
  engine::GameObject& o = scene.CreateObject("InvisibilityTimer", &canvas);
  auto& rect = o.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0, 1}, {0, 1});
  // Measured from the top left corner, where both anchors lie: 90 units to the right and 220 down,
  // because y grows upwards.
  rect.SetAnchoredPosition(TIMER_POSITION);
  rect.SetSizeDelta({TIMER_SIZE, TIMER_SIZE});
  auto& image = o.AddComponent<engine::Image>();
  image.SetColor(INVISIBILITY_TIMER_COLOR);
  // Hides the image alone; the object and its timer component stay active.
  image.SetEnabled(false);
  auto& timer = o.AddComponent<Kelvane::UI::ImageTimerView>();
  timer.SetInvisibilityTimerImage(&image);
  return timer;
}

}  // namespace

FeedbackInterface BuildFeedbackInterface(engine::Scene& scene, engine::Canvas& canvas) {
  FeedbackInterface ui;
  engine::Transform& root = canvas.GetTransform();
  ui.damageImage = &BuildDamageFlash(scene, root);
  ui.failText = &BuildFailText(scene, root);
  ui.invisibilityTimer = &BuildInvisibilityTimer(scene, root);
  return ui;
}

void AddPlayerFeedback(Kelvane::Player::Player& player, const FeedbackInterface& ui) {
  engine::GameObject& o = player.Object();
  o.AddComponent<Kelvane::Player::PlayerInvisibility>().SetTimerView(ui.invisibilityTimer);

  // A child of the player's transform, so the effect moves along with the player.
  engine::GameObject& effectObject = o.GetScene().CreateObject("HitEffect", &o.GetTransform());
  auto& effect = effectObject.AddComponent<engine::ParticleEffect>();
  effect.SetDuration(HIT_EFFECT_SECONDS);
  auto& damageView = o.AddComponent<Kelvane::Player::PlayerDamageView>();
  damageView.SetDamageImage(ui.damageImage);
  damageView.SetHitEffect(&effect);

  // The text is dereferenced to reach its object, so a null one means that no fail screen is made.
  // The other two pointers are passed on as they are.
  if (ui.failText) {
    auto& failScreen = ui.failText->Object().AddComponent<Kelvane::FailScreen>();
    failScreen.SetFailText(ui.failText);
    failScreen.SetPlayer(&player);
  }
}

}  // namespace content
