#pragma once
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace detail {
struct CompiledController;
}

enum class AnimatorParameterKind { Float, Int, Bool, Trigger };

// How a transition condition tests its parameter: Greater and Less for floats and integers,
// Equals and NotEquals for integers, True for a set bool or a fired trigger, False for a clear bool.
enum class AnimatorConditionMode { Greater, Less, Equals, NotEquals, True, False };

// An animator state machine as content describes it: parameters with defaults, and layers of
// states (clips) joined by transitions. Build it once, share it between animators (by shared_ptr),
// and do not change it after handing it to an animator: the first animator resolves it, and every
// animator of the controller runs that one resolved form (each keeps only its own parameters and
// layer positions).
//
//   auto controller = std::make_shared<AnimatorController>("Fighter");
//   controller->AddFloat("locomotion").AddInt("locomotionType", -1).AddTrigger("dead");
//   auto& base = controller->AddLayer("Base");
//   base.AddState("Locomotion", 1.0f, true).AddEvent(0.4f, "AE_PlayFootstepSound");
//   base.AddState("Death", 2.0f);
//   base.AddAnyStateTransition("Death").When("dead", AnimatorConditionMode::True);
class AnimatorController {
 public:
  struct Parameter {
    std::string name;
    AnimatorParameterKind kind = AnimatorParameterKind::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
  };

  struct Condition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::True;
    float threshold = 0;
  };

  // Calls the operation named `operation` (an AE_ target) on the animated object's components
  // when the clip passes `normalizedTime` (0 start, 1 end); on a looping clip, once per loop.
  struct AnimationEvent {
    float normalizedTime = 0;
    std::string operation;
  };

  struct State {
    std::string name;
    float length = 1;  // seconds of the clip at speed 1
    bool loop = false;
    float speed = 1;
    // A float parameter the speed is multiplied by (none when empty).
    std::string speedParameter;
    std::vector<AnimationEvent> events;

    State& AddEvent(float normalizedTime, std::string operation);
    State& SetSpeed(float multiplier);
    State& SetSpeedParameter(std::string parameter);
  };

  struct Transition {
    // The source state; empty for a transition from any state.
    std::string from;
    std::string to;
    std::vector<Condition> conditions;
    // Taken only once the source's normalized time has reached this (1 = one full play).
    std::optional<float> exitTime;
    // Seconds the two states blend; the destination is the current state from the start.
    float duration = 0;
    // For transitions from any state: whether it may restart the state it leads to.
    bool canTransitionToSelf = true;

    Transition& When(std::string parameter, AnimatorConditionMode mode, float threshold = 0);
    Transition& WithExitTime(float normalizedTime);
    Transition& WithDuration(float seconds);
    Transition& SetCanTransitionToSelf(bool can);
  };

  struct Layer {
    std::string name;
    // The state the layer starts in and returns to on rebind; the first state added unless set.
    std::string defaultState;
    std::deque<State> states;
    std::deque<Transition> transitions;

    State& AddState(std::string stateName, float length = 1, bool loop = false);
    Transition& AddTransition(std::string from, std::string to);
    Transition& AddAnyStateTransition(std::string to);
    Layer& SetDefaultState(std::string stateName);
    const State* FindState(std::string_view stateName) const;
  };

  explicit AnimatorController(std::string name);
  ~AnimatorController();
  AnimatorController(const AnimatorController&) = delete;
  AnimatorController& operator=(const AnimatorController&) = delete;

  const std::string& Name() const { return _name; }

  AnimatorController& AddFloat(std::string name, float defaultValue = 0);
  AnimatorController& AddInt(std::string name, int defaultValue = 0);
  AnimatorController& AddBool(std::string name, bool defaultValue = false);
  AnimatorController& AddTrigger(std::string name);
  Layer& AddLayer(std::string name);

  const std::vector<Parameter>& Parameters() const { return _parameters; }
  const std::deque<Layer>& Layers() const { return _layers; }
  const Parameter* FindParameter(std::string_view name) const;

  // What keeps parts of this controller from working, one message per fault, each naming the
  // thing and the fix; empty when all is well. Animators skip the faulty parts.
  std::vector<std::string> Validate() const;

  // The resolved form animators run, made on first use and shared by all of them; the faults
  // found then are reported once, on standard error.
  const detail::CompiledController& Resolved() const;

 private:
  std::string _name;
  mutable std::once_flag _resolveOnce;
  mutable std::unique_ptr<const detail::CompiledController> _resolved;
  std::vector<Parameter> _parameters;
  std::deque<Layer> _layers;
};

}  // namespace engine
