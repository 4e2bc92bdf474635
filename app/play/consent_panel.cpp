/*
 * Puts a simulated consent form over the game and passes the person's choice to the consent
 * service. The service decides whether the form is up and who is to answer it; the panel stores
 * nothing of that and asks on each call. LayoutFor gives the box and buttons to both Draw and
 * TryPress, so they cannot drift apart. Presses are swallowed for as long as the form is up, but
 * become an answer only while the service waits for the person.
 */
#include "app/play/consent_panel.h"

#include <algorithm>

#include "app/play/panel_scale.h"
#include "app/play/render/scene_renderer.h"
#include "engine/core/application.h"
#include "engine/services/simulated_consent.h"

namespace play {

using engine::Color;
using engine::Rect;
using engine::Vector2;

namespace {
constexpr Color SHADE{0, 0, 0, 0.55f};
constexpr Color BOX{0.97f, 0.97f, 0.98f, 1};
constexpr Color INK{0.12f, 0.13f, 0.16f, 1};
constexpr Color ACCEPT{0.18f, 0.62f, 0.32f, 1};
constexpr Color DECLINE{0.62f, 0.64f, 0.68f, 1};
constexpr Color BUTTON_TEXT{1, 1, 1, 1};

}  // namespace

// The box is centred and the buttons sit in its lower corners. At scale 1 on 1920 x 1080 the box
// starts at (600, 370), Decline at x = 640 and Accept at x = 600 + 720 - 40 - 240 = 1040, both at
// y = 410.
ConsentPanel::Layout ConsentPanel::LayoutFor(Vector2 screen) {
  Layout l;
  l.scale = PanelScale(screen);
  const float w = 720 * l.scale, h = 340 * l.scale;
  l.box = Rect{(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
  const float bw = 240 * l.scale, bh = 72 * l.scale, margin = 40 * l.scale;
  l.decline = Rect{l.box.x + margin, l.box.y + margin, bw, bh};
  l.accept = Rect{l.box.x + w - margin - bw, l.box.y + margin, bw, bh};
  return l;
}

// Null when the app runs with another consent service; IsShowing, IsUp and Draw then treat the
// form as absent.
engine::SimulatedConsent* ConsentPanel::Consent() const {
  return dynamic_cast<engine::SimulatedConsent*>(_app.Service<engine::IConsent>());
}

bool ConsentPanel::IsShowing() const {
  const auto* consent = Consent();
  return consent && consent->IsFormWaitingForPerson();
}

bool ConsentPanel::IsUp() const {
  const auto* consent = Consent();
  return consent && consent->IsFormShowing();
}

bool ConsentPanel::TryPress(Vector2 at, Vector2 screen) {
  auto* consent = Consent();
  // Also covers a missing service, so `consent` is not null from here on.
  if (!IsUp()) return false;
  // While a simulated answer is on its way the form still covers the menu: nothing reaches it.
  if (!consent->IsFormWaitingForPerson()) return true;
  const Layout l = LayoutFor(screen);
  if (l.accept.Contains(at)) consent->AnswerFormByPerson(true);
  else if (l.decline.Contains(at)) consent->AnswerFormByPerson(false);
  // A press beside the buttons, or on the shade, is taken without an answer and the form stays up.
  return true;
}

void ConsentPanel::Draw(SceneRenderer& renderer, Vector2 screen) const {
  // Also while a simulated answer is on its way, so that someone watching sees the form.
  const auto* consent = Consent();
  if (!consent || !consent->IsFormShowing()) return;
  const Layout l = LayoutFor(screen);
  renderer.FillRect(Rect{0, 0, screen.x, screen.y}, SHADE);
  renderer.FillRect(l.box, BOX);
  // The texts hang from the box's upper edge, with y up, while the buttons are measured from its
  // lower edge. A change of the box's height alters the gap between them.
  const float left = l.box.x + 40 * l.scale, top = l.box.y + l.box.height;
  renderer.DrawText("Your privacy", {left, top - 56 * l.scale}, 40 * l.scale, INK, TextAlign::Left);
  renderer.DrawText(
      "We and our partners use data from this device to show\n"
      "advertisements and to measure how the game is played.\n"
      "Do you agree?",
      {left, top - 150 * l.scale}, 24 * l.scale, INK, TextAlign::Left);
  renderer.FillRect(l.decline, DECLINE);
  renderer.FillRect(l.accept, ACCEPT);
  renderer.DrawText("Decline", l.decline.Center(), 30 * l.scale, BUTTON_TEXT, TextAlign::Center);
  renderer.DrawText("Accept", l.accept.Center(), 30 * l.scale, BUTTON_TEXT, TextAlign::Center);
}

}  // namespace play
