#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/container.h"
#include "engine/core/event.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
}

namespace Kelvane::PopUps {

class PopUpViewPool;

// Floating damage and money numbers, shown from anywhere through static operations. The camera
// and the pool belong to the running application: the latest pop-up object (one per scene) sets
// them, its pool found beside it. Without a pool nothing is shown.
class PopUp : public engine::Component, public engine::IInjectable {
 public:
  enum class Kind { Damage, Money };

  static constexpr float MIN_VERTICAL_OFFSET = 1.0f;
  static constexpr float MAX_VERTICAL_OFFSET = 3.0f;
  static constexpr float MIN_HORIZONTAL_OFFSET = -3.0f;
  static constexpr float MAX_HORIZONTAL_OFFSET = 3.0f;
  // How far in front of the target, towards the camera, a pop-up stands (world units).
  static constexpr float TARGET_OFFSET = 5.0f;
  // A damage pop-up shows this multiple of the damage it is given.
  static constexpr int DAMAGE_MULTIPLIER = 4;

  // Shows amount × 4 when amount is 1 or more, else 1, in red.
  static void ShowDamagePopUp(engine::Vector3 targetPosition, int amount);
  // The kill money of the active scene, in green with the coin.
  static void ShowMoneyByKillPopUp(engine::Vector3 targetPosition);
  // The money a held flag pays, in green with the coin.
  static void ShowMoneyByCapturedFlag(engine::Vector3 targetPosition);

  // The number a damage pop-up shows for `amount`.
  static int DamageNumber(int amount);
  // Where a pop-up for a target at `targetPosition` stands, seen from `cameraPosition`, for the
  // drawn offsets: `vertical` up and `horizontal` along the world's -x axis.
  static engine::Vector3 PopUpPosition(engine::Vector3 targetPosition, engine::Vector3 cameraPosition, float vertical,
                                       float horizontal);

  static engine::Camera* MainCamera();
  static PopUpViewPool* Pool();

  // Raised for every pop-up shown: its kind, its number and where it appeared.
  static engine::Event<Kind, int, engine::Vector3>& OnShown();

  void Inject(const engine::Container& container) override;
  void Constructor(engine::Camera* mainCamera);

 protected:
  void Created() override;

 private:
  static void Show(engine::Vector3 targetPosition, Kind kind, int number);
};

}  // namespace Kelvane::PopUps
