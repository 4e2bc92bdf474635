/*
 * Hands a costume to whoever enters the trigger: holders that are not main get it on entry, while
 * the main one is remembered until GetReward is called. Both ways end in Give, and the process
 * methods move only the sign's mask.
 */
#include "game/player/costume_giver.h"

#include <algorithm>

#include "engine/physics/collider.h"
#include "engine/ui/rect_mask.h"
#include "game/player/i_costume_holder.h"

namespace Kelvane::Player {

void CostumeGiver::SetViewMask(engine::RectMask* mask) { _viewMask.Reset(mask); }

engine::RectMask* CostumeGiver::ViewMask() const { return _viewMask.Get(); }

void CostumeGiver::TriggerEntered(engine::Collider& other) {
  auto* holder = other.Object().GetComponent<ICostumeHolder>();
  if (!holder) return;
  if (holder->IsMain()) {
    // The player's reward comes from its own stay timer.
    _lastCostumeHolder.Reset(holder);
    return;
  }
  Give(*holder);
}

void CostumeGiver::GetReward() {
  if (ICostumeHolder* holder = _lastCostumeHolder.Get()) Give(*holder);
}

void CostumeGiver::Give(ICostumeHolder& holder) {
  // Changing costume may destroy the holder, so the event is raised only if the handle still finds
  // it.
  engine::Handle<ICostumeHolder> handle(&holder);
  holder.TryChangeCostume(_costumePrefab, _isGiantCostume);
  if (ICostumeHolder* still = handle.Get()) OnCostumeGiven.Raise(*still, _costumePrefab, _isGiantCostume);
}

void CostumeGiver::StartProcessGettingReward() {
  if (_isFree) return;
  SetTopPadding(_minMaskValue);
}

void CostumeGiver::ProcessGettingReward(float normalizedTime) {
  if (_isFree) return;
  // With a minimum of 10 and a maximum of 50, a time of 0.25 gives 10 + 0.25 * 40 = 20.
  SetTopPadding(_minMaskValue + std::clamp(normalizedTime, 0.0f, 1.0f) * (_maxMaskValue - _minMaskValue));
}

void CostumeGiver::StopProcessGettingReward() { SetTopPadding(_maxMaskValue); }

void CostumeGiver::SetTopPadding(float top) {
  engine::RectMask* mask = _viewMask.Get();
  if (!mask) return;
  engine::RectMask::Padding padding = mask->GetPadding();
  padding.top = top;
  mask->SetPadding(padding);
}

}  // namespace Kelvane::Player
