#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace Kelvane::Gates {

class Gate;

// Puts the "ad" badge on every listed gate the first time any of them grants: once per scene,
// never hidden again. Disabled before that, it shows nothing.
class GatesAdViewEnabler : public engine::Component {
 public:
  // Scene setting: the gates that get the badge.
  void SetGates(const std::vector<Gate*>& gates);
  // The gates still waiting for their badge (empty once shown).
  std::vector<Gate*> Gates() const;

  // For observers (the simulator's trace): the badges were just shown on these gates.
  engine::Event<const std::vector<Gate*>&> OnAdsViewShown;

 protected:
  void Enabled() override;
  void Disabled() override;

 private:
  void Subscribe();
  void Unsubscribe();
  void ShowAdsView();

  engine::PoolVector<engine::Handle<Gate>> _gates;
  std::vector<Gate*> _shown;  // lent to each showing, so it keeps its memory
  engine::Connections _connections;
};

}  // namespace Kelvane::Gates
