#pragma once
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"
#include "game/gates/i_reward_zone.h"

namespace engine {
class RectMask;
}

namespace Kelvane::Player {

class CostumeTemplate;
class ICostumeHolder;

// A costume zone on the map. A bot that walks in is dressed at once; the player is remembered
// and dressed through its reward-zone timer: at entry when the zone is free, else after the stay,
// while the mask over the zone's sign shows the progress (only its top padding moves).
class CostumeGiver : public engine::Component, public Gates::IRewardZone {
 public:
  // Scene settings.
  void SetCostumePrefab(const CostumeTemplate* costume) { _costumePrefab = costume; }
  void SetIsGiantCostume(bool isGiant) { _isGiantCostume = isGiant; }
  void SetViewMask(engine::RectMask* mask);
  // Top padding of the mask at the start of a stay and at its end (and at rest).
  void SetMaskValues(float minValue, float maxValue) {
    _minMaskValue = minValue;
    _maxMaskValue = maxValue;
  }
  void SetIsFree(bool isFree) { _isFree = isFree; }

  const CostumeTemplate* CostumePrefab() const { return _costumePrefab; }
  bool IsGiantCostume() const { return _isGiantCostume; }
  engine::RectMask* ViewMask() const;
  float MinMaskValue() const { return _minMaskValue; }
  float MaxMaskValue() const { return _maxMaskValue; }

  // IRewardZone
  bool IsFreeReward() const override { return _isFree; }
  // Dresses the last player that entered; nothing before one has.
  void GetReward() override;
  void StartProcessGettingReward() override;
  void ProcessGettingReward(float normalizedTime) override;
  void StopProcessGettingReward() override;

  // For observers (the simulator's trace): this zone asked a holder to put on its costume.
  engine::Event<ICostumeHolder&, const CostumeTemplate*, bool> OnCostumeGiven;

 protected:
  void TriggerEntered(engine::Collider& other) override;

 private:
  void Give(ICostumeHolder& holder);
  void SetTopPadding(float top);

  const CostumeTemplate* _costumePrefab = nullptr;
  bool _isGiantCostume = false;
  engine::Handle<engine::RectMask> _viewMask;
  float _minMaskValue = 0;
  float _maxMaskValue = 0;
  bool _isFree = false;
  engine::Handle<ICostumeHolder> _lastCostumeHolder;
};

}  // namespace Kelvane::Player
