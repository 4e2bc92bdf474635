/*
 * Builds the touch controls of a level on one canvas and passes the stick and buttons to the
 * player's input. The view area comes first, because the attack button needs the camera rotator
 * that lives on it. The stick and the two buttons follow as further children of the same canvas.
 * Pointers to the finished parts are gathered in the returned struct, which must be filled before
 * it is used to connect the input.
 */
#include "content/player/player_interface.h"

#include <string>

#include "content/object_names.h"
#include "engine/core/scene.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/camera/camera_rotator.h"
#include "game/player/player_input.h"
#include "game/ui/custom_attack_button.h"
#include "game/ui/floating_joystick.h"

namespace content {

namespace {

using engine::Vector2;

// Layout in canvas units (pixels at scale 1). The stick's touch area covers the left of the
// screen up to STICK_AREA_WIDTH of its width; the buttons sit in the bottom right corner, below
// the middle of any screen over 600 pixels tall, where view drags begin.
constexpr float STICK_AREA_WIDTH = 0.4f;    // of the screen
constexpr float STICK_AREA_HEIGHT = 0.75f;  // of the screen
constexpr float STICK_BACKGROUND_SIZE = 320;
// With both pieces centred, (320 - 130) / 2 leaves 95 units between the handle's edge and the
// background's edge.
constexpr float STICK_HANDLE_SIZE = 130;
constexpr Vector2 JUMP_POSITION{-60, 60};  // from the bottom right corner to the button's
constexpr float JUMP_SIZE = 220;
// The button covers 330 to 590 units from the right edge, while Jump covers 60 to 280, so a gap of
// 50 keeps the two apart. Its top lies at 40 + 260 = 300, which is where the limit of 600 pixels
// for the screen height comes from. Moving or enlarging either button means checking both sums
// again.
constexpr Vector2 ATTACK_POSITION{-330, 40};
constexpr float ATTACK_SIZE = 260;

// Anchors on opposite corners with no extra size make the rectangle match its parent at any
// resolution.
engine::RectTransform& Stretch(engine::GameObject& object) {
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchors({0, 0}, {1, 1});
  rect.SetSizeDelta({0, 0});
  return rect;
}

// Anchor and pivot are both the bottom right corner, so the position measures from the screen's
// corner to the button's own. A negative x moves the button left into the screen, and a larger
// size grows it up and to the left.
engine::RectTransform& CornerRect(engine::GameObject& object, Vector2 position, float size) {
  auto& rect = object.AddComponent<engine::RectTransform>();
  rect.SetAnchors({1, 0}, {1, 0});
  rect.SetPivot({1, 0});
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta({size, size});
  return rect;
}

void AddLabel(engine::Scene& scene, engine::GameObject& parent, const char* text) {
  engine::GameObject& label = scene.CreateObject(parent.Name() + "Label", &parent.GetTransform());
  Stretch(label);
  label.AddComponent<engine::Text>().SetText(text);
}

Kelvane::Camera::CameraRotator& BuildViewArea(engine::Scene& scene, engine::Transform& canvas) {
  engine::GameObject& view = scene.CreateObject("View", &canvas);
  Stretch(view);
  // The nested canvas gives this area a sort order of its own, -100 against 0 for the interface.
  // Without it the full-screen area would share the order of the stick and buttons it lies
  // beneath.
  view.AddComponent<engine::Canvas>().SetSortOrder(VIEW_AREA_SORT_ORDER);
  return view.AddComponent<Kelvane::Camera::CameraRotator>();
}

FloatingJoystick& BuildStick(engine::Scene& scene, engine::Transform& canvas) {
  engine::GameObject& area = scene.CreateObject(ObjectNames::JOYSTICK, &canvas);
  auto& areaRect = area.AddComponent<engine::RectTransform>();
  // The area scales with the canvas: at 1000 by 800 units it is 400 wide and 600 high, measured
  // from the bottom left corner.
  areaRect.SetAnchors({0, 0}, {STICK_AREA_WIDTH, STICK_AREA_HEIGHT});
  areaRect.SetSizeDelta({0, 0});
  auto& stick = area.AddComponent<FloatingJoystick>();

  engine::GameObject& background = scene.CreateObject("JoystickBackground", &area.GetTransform());
  auto& backgroundRect = background.AddComponent<engine::RectTransform>();
  backgroundRect.SetSizeDelta({STICK_BACKGROUND_SIZE, STICK_BACKGROUND_SIZE});
  background.AddComponent<engine::Image>().SetColor(engine::Color{1, 1, 1, 0.35f});

  // Parented to the background, so the handle moves along whenever the background is moved.
  engine::GameObject& handle = scene.CreateObject("JoystickHandle", &background.GetTransform());
  auto& handleRect = handle.AddComponent<engine::RectTransform>();
  handleRect.SetSizeDelta({STICK_HANDLE_SIZE, STICK_HANDLE_SIZE});
  handle.AddComponent<engine::Image>().SetColor(engine::Color{1, 1, 1, 0.8f});

  stick.SetBackground(&backgroundRect);
  stick.SetHandleRect(&handleRect);
  return stick;
}

engine::Button& BuildJumpButton(engine::Scene& scene, engine::Transform& canvas) {
  engine::GameObject& jump = scene.CreateObject(ObjectNames::JUMP, &canvas);
  CornerRect(jump, JUMP_POSITION, JUMP_SIZE);
  jump.AddComponent<engine::Image>().SetColor(engine::Color{0.3f, 0.75f, 1, 0.85f});
  auto& button = jump.AddComponent<engine::Button>();
  AddLabel(scene, jump, "Jump");
  return button;
}

Kelvane::UI::CustomAttackButton& BuildAttackButton(engine::Scene& scene, engine::Transform& canvas,
                                                   Kelvane::Camera::CameraRotator& rotator) {
  engine::GameObject& attack = scene.CreateObject(ObjectNames::ATTACK, &canvas);
  CornerRect(attack, ATTACK_POSITION, ATTACK_SIZE);
  attack.AddComponent<engine::Image>().SetColor(engine::Color{1, 0.35f, 0.25f, 0.85f});
  auto& button = attack.AddComponent<Kelvane::UI::CustomAttackButton>();
  button.SetCameraRotator(&rotator);
  AddLabel(scene, attack, "Attack");
  // Switched off as a whole object, which hides the image and the label together. Whatever shows
  // the button has to activate the object, not just one of its components.
  attack.SetActive(false);
  return button;
}

}  // namespace

PlayerInterface BuildPlayerInterface(engine::Scene& scene) {
  engine::GameObject& root = scene.CreateObject("PlayerInterface");
  PlayerInterface ui;
  ui.canvas = &root.AddComponent<engine::Canvas>();
  ui.canvas->SetSortOrder(PLAYER_INTERFACE_SORT_ORDER);
  engine::Transform& canvas = root.GetTransform();
  ui.rotator = &BuildViewArea(scene, canvas);
  ui.joystick = &BuildStick(scene, canvas);
  ui.jumpButton = &BuildJumpButton(scene, canvas);
  ui.attackButton = &BuildAttackButton(scene, canvas, *ui.rotator);
  return ui;
}

// The stored pointers refer to scene objects, so the interface has to outlive the input's use of
// them.
void ConnectPlayerInput(Kelvane::Player::PlayerInput& input, const PlayerInterface& ui) {
  input.SetMovementJoystick(ui.joystick);
  input.SetJumpButton(ui.jumpButton);
  input.SetAttackButton(ui.attackButton);
}

}  // namespace content
