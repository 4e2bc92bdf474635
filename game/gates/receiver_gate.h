#pragma once
#include "engine/core/handle.h"
#include "engine/physics/collider.h"
#include "game/gates/gate.h"

namespace Kelvane::Gates {

// A gate that grants through a receiver carried by whoever runs through it (a clones creator, a
// drone spawner). The first receiver that passes is remembered for good; the gate listens to its
// paid-request event while enabled, and a paid request cools the gate down.
template <typename TReceiver>
class ReceiverGate : public Gate {
 public:
  // Asks the remembered receiver for the reward, unless cooling down or nobody has passed yet.
  void GetReward() final {
    TReceiver* receiver = _receiver.Get();
    if (!IsGateReady() || !receiver) return;
    Grant(*receiver);
    OnGateTriggered();
  }

 protected:
  // This kind of gate's reward, and the receiver's event that starts its cooldown.
  virtual void Grant(TReceiver& receiver) = 0;
  virtual engine::EventSink<> PaidRequestEvent(TReceiver& receiver) = 0;

  TReceiver* Receiver() const { return _receiver.Get(); }

  // Re-enabled with a receiver already remembered, the gate listens to it again.
  void Enabled() override { Subscribe(); }
  void Disabled() override { Unsubscribe(); }

  void TriggerEntered(engine::Collider& other) override {
    if (!IsActiveAndEnabled()) return;
    auto* receiver = other.Object().GetComponent<TReceiver>();
    if (!receiver) return;
    if (!_receiver) {
      // One that has gone took its event, and our subscription, with it.
      _connection.Release();
      _receiver.Reset(receiver);
      Subscribe();
    }
    GetReward();
  }

 private:
  void Subscribe() {
    TReceiver* receiver = _receiver.Get();
    if (_connection.IsConnected() || !receiver) return;
    _connection = PaidRequestEvent(*receiver).Connect(static_cast<Gate*>(this), &ReceiverGate::ResetGate);
  }
  void Unsubscribe() { _connection.Release(); }

  engine::Handle<TReceiver> _receiver;
  engine::ScopedConnection _connection;
};

}  // namespace Kelvane::Gates
