#include "game/gates/gates_ad_view_enabler.h"

#include "game/gates/gate.h"

namespace Kelvane::Gates {

void GatesAdViewEnabler::SetGates(const std::vector<Gate*>& gates) {
  const bool wasSubscribed = _isSubscribed;
  Unsubscribe();
  _gates.clear();
  for (Gate* gate : gates) _gates.emplace_back(gate);
  if (wasSubscribed) Subscribe();
}

std::vector<Gate*> GatesAdViewEnabler::Gates() const {
  std::vector<Gate*> out;
  for (const auto& gate : _gates)
    if (Gate* g = gate.Get()) out.push_back(g);
  return out;
}

void GatesAdViewEnabler::Enabled() { Subscribe(); }

void GatesAdViewEnabler::Disabled() { Unsubscribe(); }

void GatesAdViewEnabler::Subscribe() {
  if (_isSubscribed) return;
  _isSubscribed = true;
  for (const auto& gate : _gates)
    if (Gate* g = gate.Get()) g->OnTriggered.Add(this, &GatesAdViewEnabler::ShowAdsView);
}

void GatesAdViewEnabler::Unsubscribe() {
  if (!_isSubscribed) return;
  _isSubscribed = false;
  for (const auto& gate : _gates)
    if (Gate* g = gate.Get()) g->OnTriggered.Remove(this, &GatesAdViewEnabler::ShowAdsView);
}

void GatesAdViewEnabler::ShowAdsView() {
  // Empty the list first: a badge's own hooks cannot bring us back here with gates left.
  std::vector<engine::Handle<Gate>> gates;
  gates.swap(_gates);
  std::vector<Gate*> shown;
  for (const auto& gate : gates) {
    Gate* g = gate.Get();
    if (!g) continue;
    g->ShowView();
    g->OnTriggered.Remove(this, &GatesAdViewEnabler::ShowAdsView);
    shown.push_back(g);
  }
  OnAdsViewShown.Raise(shown);
}

}  // namespace Kelvane::Gates
