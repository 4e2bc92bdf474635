/*
 * Equips a player group with a ring of destinations, a parent object for its members and a timer
 * above a single member. The first two builders hang their part on the controller's own object and
 * pass the controller a pointer to it; the timer needs no controller, just the member it is built
 * for. Each returns what it made, so the caller can go on setting it up.
 */
#include "content/feedback/group_parts.h"

#include "content/layers.h"
#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/player/player_group_controller.h"
#include "game/player/player_group_member_timer_view.h"

namespace content {

namespace {

// Canvas units per world unit, as the fighters' bars: the timer is 0.3 × 0.3 world units.
constexpr float CANVAS_UNITS_PER_METRE = 100.0f;
constexpr float TIMER_SIZE = 30;
constexpr engine::Color TIMER_COLOR{1.0f, 0.85f, 0.2f, 0.9f};

}  // namespace

Kelvane::Player::GroupMemberDestinationHolder& AddDestinationRing(
    Kelvane::Player::PlayerGroupController& controller,
    const Kelvane::Player::GroupMemberDestinationHolder::Settings& settings) {
  // Each call adds a new holder, configured before the controller gets it.
  auto& holder = controller.Object().AddComponent<Kelvane::Player::GroupMemberDestinationHolder>();
  holder.Configure(settings);
  controller.SetDestinationHolder(&holder);
  return holder;
}

engine::Transform& BuildGroupMembersParent(Kelvane::Player::PlayerGroupController& controller, const char* name) {
  engine::GameObject& owner = controller.Object();
  engine::GameObject& parent = owner.GetScene().CreateObject(name, &owner.GetTransform());
  controller.SetGroupMembersParent(&parent.GetTransform());
  return parent.GetTransform();
}

Kelvane::Player::PlayerGroupMemberTimerView& BuildGroupMemberTimer(engine::GameObject& member, float height) {
  engine::Scene& scene = member.GetScene();
  engine::GameObject& canvasObject = scene.CreateObject("LifeTimerCanvas", &member.GetTransform());
  canvasObject.SetLayer(Layers::UI);
  canvasObject.GetTransform().SetLocalPosition({0, height, 0});
  const float scale = 1.0f / CANVAS_UNITS_PER_METRE;
  // Sizes below this object are in canvas units: 30 × 0.01 gives 0.3 world units as long as the
  // member itself is unscaled.
  canvasObject.GetTransform().SetLocalScale({scale, scale, scale});
  canvasObject.AddComponent<engine::RectTransform>().SetSizeDelta({TIMER_SIZE, TIMER_SIZE});
  canvasObject.AddComponent<engine::Canvas>().SetMode(engine::Canvas::RenderMode::WorldSpace);

  engine::GameObject& imageObject = scene.CreateObject("LifeTimer", &canvasObject.GetTransform());
  imageObject.SetLayer(Layers::UI);
  auto& rect = imageObject.AddComponent<engine::RectTransform>();
  // Anchors at opposite corners with no extra size stretch the image over the whole canvas, so
  // TIMER_SIZE alone sets its size.
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  auto& image = imageObject.AddComponent<engine::Image>();
  image.SetColor(TIMER_COLOR);
  // Shown when the member is handed out.
  image.SetEnabled(false);

  // The view sits on the member, not on the canvas, and reaches the image through the pointer set
  // here.
  auto& view = member.AddComponent<Kelvane::Player::PlayerGroupMemberTimerView>();
  view.SetTimerImage(&image);
  return view;
}

}  // namespace content
