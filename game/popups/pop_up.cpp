/*
 * Turns a hit or a payment into a floating number. The public calls work out the number; Show then
 * takes a view from the pool, places it using the camera and two random offsets, starts it and
 * raises OnShown. The camera, the pool and the event sit in state kept by the current application,
 * so the static calls need no instance. Inject supplies the camera and Created the pool, and
 * requests made before there is a pool are dropped.
 */
#include "game/popups/pop_up.h"

#include <climits>
#include <cstdint>

#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/core/handle.h"
#include "game/economy/wallet.h"
#include "game/popups/pop_up_view.h"
#include "game/popups/pop_up_view_pool.h"

namespace Kelvane::PopUps {

namespace {
struct PopUpState {
  engine::Handle<engine::Camera> camera;
  engine::Handle<PopUpViewPool> pool;
  engine::Event<PopUp::Kind, int, engine::Vector3> onShown;
};

PopUpState& State() { return engine::Application::Current().State<PopUpState>(); }
}  // namespace

engine::Camera* PopUp::MainCamera() { return State().camera.Get(); }

PopUpViewPool* PopUp::Pool() { return State().pool.Get(); }

engine::Event<PopUp::Kind, int, engine::Vector3>& PopUp::OnShown() { return State().onShown; }

void PopUp::Inject(const engine::Container& container) { Constructor(container.Resolve<engine::Camera>()); }

void PopUp::Constructor(engine::Camera* mainCamera) { State().camera.Reset(mainCamera); }

void PopUp::Created() { State().pool.Reset(GetComponent<PopUpViewPool>()); }

int PopUp::DamageNumber(int amount) {
  if (amount < 1) return 1;
  // Multiplied in 64 bits because amount × 4 no longer fits an int above 536,870,911; such amounts
  // show INT_MAX. An amount of 25 gives 100.
  const int64_t number = int64_t{amount} * DAMAGE_MULTIPLIER;
  return number > INT_MAX ? INT_MAX : static_cast<int>(number);
}

engine::Vector3 PopUp::PopUpPosition(engine::Vector3 targetPosition, engine::Vector3 cameraPosition, float vertical,
                                     float horizontal) {
  const engine::Vector3 toTarget = targetPosition - cameraPosition;
  const float distance = toTarget.Magnitude();
  // A zero distance cannot be divided by, so the direction becomes zero and only the two offsets
  // apply. With the camera at the origin, a target at (0, 0, 10), vertical 2 and horizontal 1, the
  // result is (-1, 2, 5).
  const engine::Vector3 direction = distance > 0.00001f ? toTarget / distance : engine::Vector3::Zero();
  return targetPosition - direction * TARGET_OFFSET + engine::Vector3::Up() * vertical +
         engine::Vector3::Left() * horizontal;
}

void PopUp::ShowDamagePopUp(engine::Vector3 targetPosition, int amount) {
  Show(targetPosition, Kind::Damage, DamageNumber(amount));
}

void PopUp::ShowMoneyByKillPopUp(engine::Vector3 targetPosition) {
  Show(targetPosition, Kind::Money, Wallet::MoneyByKill());
}

void PopUp::ShowMoneyByCapturedFlag(engine::Vector3 targetPosition) {
  Show(targetPosition, Kind::Money, Wallet::MoneyByCaptureFlag());
}

void PopUp::Show(engine::Vector3 targetPosition, Kind kind, int number) {
  PopUpViewPool* pool = Pool();
  if (!pool) return;
  PopUpView* view = pool->Get();
  if (!view) return;

  engine::Application& app = engine::Application::Current();
  // Without a camera the pop-up takes no step towards it, as for a target at the camera.
  engine::Camera* camera = MainCamera();
  const engine::Vector3 cameraPosition = camera ? camera->GetTransform().Position() : targetPosition;
  const float vertical = app.GetRandom().Range(MIN_VERTICAL_OFFSET, MAX_VERTICAL_OFFSET);
  const float horizontal = app.GetRandom().Range(MIN_HORIZONTAL_OFFSET, MAX_HORIZONTAL_OFFSET);
  const engine::Vector3 position = PopUpPosition(targetPosition, cameraPosition, vertical, horizontal);

  const std::string text = std::to_string(number);
  if (kind == Kind::Damage) view->ShowDamagePopUp(position, text);
  else view->ShowMoneyPopUp(position, text);
  // Raised after the view has started, with the final position; a request that found no pool or
  // view raises nothing.
  OnShown().Raise(kind, number, position);
}

}  // namespace Kelvane::PopUps
