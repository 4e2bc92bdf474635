/*
 * Shows the ad badge on its gates as soon as one of them grants, then lets them go. While enabled,
 * it listens to each gate's OnTriggered. The first trigger empties the list, shows the badges,
 * drops the connections and reports the gates shown, so later grants do nothing until SetGates
 * supplies a new list.
 */
#include "game/gates/gates_ad_view_enabler.h"

#include "game/gates/gate.h"

namespace Kelvane::Gates {

void GatesAdViewEnabler::SetGates(const std::vector<Gate*>& gates) {
  const bool wasSubscribed = IsActiveAndEnabled();
  Unsubscribe();
  _gates.clear();
  for (Gate* gate : gates) _gates.emplace_back(gate);
  _shown.reserve(gates.size());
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
  if (!_connections.Empty()) return;
  for (const auto& gate : _gates)
    if (Gate* g = gate.Get()) _connections += g->OnTriggered.Connect(this, &GatesAdViewEnabler::ShowAdsView);
}

void GatesAdViewEnabler::Unsubscribe() { _connections.Clear(); }

void GatesAdViewEnabler::ShowAdsView() {
  // Empty the list first: a badge's own hooks cannot bring us back here with gates left.
  engine::PoolVector<engine::Handle<Gate>> gates;
  gates.swap(_gates);
  std::vector<Gate*> shown;
  // Builds the result in the buffer SetGates reserved, so adding the gates need not allocate; the
  // last swap hands the buffer back.
  shown.swap(_shown);
  shown.clear();
  for (const auto& gate : gates) {
    Gate* g = gate.Get();
    if (!g) continue;
    g->ShowView();
    shown.push_back(g);
  }
  // Dropped before the event, so that connections made by a handler calling SetGates survive.
  _connections.Clear();
  OnAdsViewShown.Raise(shown);
  _shown.swap(shown);
}

}  // namespace Kelvane::Gates
