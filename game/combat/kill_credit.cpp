/*
 * Turns the player's hits and kills into pop-ups, money and, in the timer scene, an event. It
 * counts nothing itself; the event lives in the application's State.
 */
#include "game/combat/kill_credit.h"

#include <climits>
#include <cmath>

#include "engine/core/application.h"
#include "game/core/scene_loader.h"
#include "game/economy/wallet.h"
#include "game/popups/pop_up.h"

namespace Kelvane {

namespace {
struct KillCreditState {
  engine::Event<> onTimerLevelKill;
};
}  // namespace

engine::Event<>& KillCredit::OnTimerLevelKill() {
  return engine::Application::Current().State<KillCreditState>().onTimerLevelKill;
}

int KillCredit::DamageAmount(float damage) {
  if (std::isnan(damage)) return 0;
  // As a float, INT_MAX rounds up to 2147483648, one more than an int holds, so equality has to be
  // caught too.
  if (damage >= static_cast<float>(INT_MAX)) return INT_MAX;
  if (damage <= static_cast<float>(INT_MIN)) return INT_MIN;
  // The value is within range by now; 12.9 gives 12.
  return static_cast<int>(damage);
}

void KillCredit::CreditHit(engine::Vector3 targetPosition, float damage) {
  PopUps::PopUp::ShowDamagePopUp(targetPosition, DamageAmount(damage));
}

void KillCredit::CreditKill(engine::Vector3 targetPosition) {
  PopUps::PopUp::ShowMoneyByKillPopUp(targetPosition);
  Wallet::AddMoneyByKill();
  if (Core::SceneLoader::IsTargetSceneActive(Core::SceneLoader::TimerSceneIndex)) OnTimerLevelKill().Raise();
}

}  // namespace Kelvane
