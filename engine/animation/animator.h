#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_event_table.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_hash.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/handle.h"

namespace engine {

namespace detail {
struct CompiledController;
}
class IAnimationEventReceiver;

// Where a layer is: its current state and how far through it.
struct AnimatorStateInfo {
  int nameHash = 0;
  // The state's name (empty without a state); it lives as long as the controller.
  std::string_view name;
  // Completed plays of the clip plus the fraction of the current one (1.5: half-way through the
  // second loop; a clip that does not loop stands on its last frame from 1 on).
  float normalizedTime = 0;
  float length = 0;
  bool loop = false;

  bool IsName(std::string_view stateName) const { return nameHash == AnimatorHash(stateName) && !name.empty(); }
};

// Plays an AnimatorController on its object. Each frame (in game time, so nothing moves at time
// scale 0) every layer first takes at most one transition whose conditions hold (transitions
// from any state first, then those of the current state, in the order content listed them;
// the triggers a taken transition tests are consumed), then advances its clip and fires the
// clip's animation events that it passed, calling the AE_ operations of the object's components
// (see IAnimationEventReceiver). A state entered during a frame, before the animators run,
// starts counting from the next frame, so its events land at their time after the entry.
class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  // The identifier of a parameter or state name (stable in every run).
  static constexpr int StringToHash(std::string_view name) { return AnimatorHash(name); }

  // Takes the controller and rebinds. Animators of one controller share its resolved form (made,
  // and its faults reported on standard error, when the first of them takes it).
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* Controller() const;
  bool HasController() const { return _compiled != nullptr; }

  // Parameters by identifier or name. Unknown names and kind mismatches change nothing and read
  // as 0 / false (each reported once on standard error).
  void SetFloat(int id, float value);
  void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
  void SetInteger(int id, int value);
  void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
  int GetInteger(int id) const;
  int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
  void SetBool(int id, bool value);
  void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
  bool GetBool(int id) const;
  bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
  // A fired trigger stays set until a transition that tests it is taken, or until reset.
  void SetTrigger(int id);
  void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);
  void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
  bool IsTriggerSet(int id) const;
  bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }
  bool HasParameter(int id) const;

  // Jumps to the state at the given normalized time (0: its start), also when it is the state
  // playing now. Layer -1 takes the first layer that has the state.
  void Play(int stateHash, int layer = -1, float normalizedTime = 0) {
    PlayState(stateHash, layer, normalizedTime, {});
  }
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0) {
    PlayState(StringToHash(stateName), layer, normalizedTime, stateName);
  }
  // Every parameter back to its default, triggers cleared, each layer in its default state from
  // its start.
  void Rebind();

  int LayerCount() const;
  AnimatorStateInfo GetCurrentStateInfo(int layer) const;
  // A transition with a duration is blending into the current state.
  bool IsInTransition(int layer) const;

  // Multiplies the speed of every state.
  float Speed() const { return _speed; }
  void SetSpeed(float speed) {
    Wake();
    _speed = speed;
  }

  // Calls the AE_ operation on the object's components as a clip event would.
  void SendAnimationEvent(std::string_view operation);

 protected:
  void Enabled() override;
  void Disabled() override;

 private:
  friend class AnimatorSystem;
  // One frame of game time (the frame count given); the AnimatorSystem calls it for active,
  // enabled animators.
  void Advance(float deltaTime, int64_t frame);
  // Every layer stands in a state with no way out, no events and no speed parameter: a frame
  // only runs its clocks. The system then stops advancing the animator, and the skipped frames
  // are caught up, one by one as Advance would have run them, before anything reads or changes
  // its layers or it is advanced again. One that leaves the system asleep keeps what it owes
  // (a destroyed costume's animator never pays).
  bool IsStatic() const;
  void CatchUp(int64_t frames, float deltaTime);
  // Catches up what it was left owing when it left the system asleep.
  void PayOwedFrames();
  void Wake() const {
    if (_asleep) WakeNow();
  }
  void WakeNow() const;
  void RunClock(size_t layer, double step);

  struct Value {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct LayerState {
    int state = -1;
    double time = 0;        // seconds into the state at its own speed
    double eventsUpTo = 0;  // events at or before this state time have fired
    int64_t enteredFrame = -1;
    double blendLeft = 0;
    uint64_t generation = 0;  // grows on every entry, so event firing can tell it was moved
  };
  struct Receiver {
    Handle<Component> component;
    std::shared_ptr<AnimationEventTable> table;
  };

  int ParameterIndex(int id, AnimatorParameterKind kind, const char* operation) const;
  void Report(int id, const char* message) const;
  void PlayState(int stateHash, int layer, float normalizedTime, std::string_view nameForMessages);
  void Enter(size_t layer, int state, float normalizedTime, bool countFromNextFrame);
  int ChooseTransition(const std::vector<int>& candidates, size_t layer, bool fromAnyState) const;
  void TakeTransition(size_t layer, int transition);
  void FireEvents(size_t layer, const detail::CompiledController& compiled, uint64_t binding);
  void Dispatch(const std::string& operation);
  std::shared_ptr<AnimationEventTable> TableOf(Component& component);
  int64_t FrameNow() const;

  // What a frame's advance reads comes first, beside the component state the system checks: a
  // crowd's animators then take two or three cache lines each.
  const detail::CompiledController* _compiled = nullptr;  // the controller's resolved form
  uint64_t _binding = 0;                                  // grows on every SetController
  PoolVector<Value> _values;
  PoolVector<LayerState> _layers;
  float _speed = 1;
  // Not advanced by the system until woken (see IsStatic).
  bool _asleep = false;
  // Its place in the animator system's list while registered.
  size_t _systemSlot = SIZE_MAX;
  std::shared_ptr<const AnimatorController> _controller;
  PoolVector<Receiver> _receivers;
  // Costume changes build animators all through a run: their lists take pooled memory.
  // Kept between events so that dispatching allocates nothing; a nested dispatch (an operation
  // that sends an event itself) uses lists of its own.
  PoolVector<IAnimationEventReceiver*> _found;
  PoolVector<Handle<Component>> _dispatchTargets;
  bool _dispatching = false;
  mutable PoolVector<int> _reported;
  // Frames skipped while asleep and not yet caught up, after leaving the system, and their time.
  int64_t _owedFrames = 0;
  float _owedDelta = 0;

 public:
  // Raised for each animation event after its operations ran, with the operation's name.
  Event<const std::string&> OnAnimationEvent;
};

}  // namespace engine
