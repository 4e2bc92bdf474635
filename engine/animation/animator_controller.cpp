/*
 * Turns an animator state machine from named content into an index-based form that can run. The
 * building calls only record what they are given, so names may be used before the things they name
 * are declared. Compile then resolves names by hash in a fixed order: parameters, then each
 * layer's states, then its transitions. Parts it cannot use are reported and mostly dropped, and
 * the rest still works. Validate runs this pass just for its messages, while Resolved runs it once
 * and keeps the result, which points into the controller's own strings and elements.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <cstdio>

#include "engine/animation/animator_hash.h"
#include "engine/animation/compiled_controller.h"

namespace engine {

// --- building --------------------------------------------------------------------------------

AnimatorController::State& AnimatorController::State::AddEvent(float normalizedTime, std::string operation) {
  // Neither range nor order is checked here: Compile drops times outside 0 to 1 and sorts the
  // rest.
  events.push_back(AnimationEvent{normalizedTime, std::move(operation)});
  return *this;
}
AnimatorController::State& AnimatorController::State::SetSpeed(float multiplier) {
  speed = multiplier;
  return *this;
}
AnimatorController::State& AnimatorController::State::SetSpeedParameter(std::string parameter) {
  speedParameter = std::move(parameter);
  return *this;
}

AnimatorController::Transition& AnimatorController::Transition::When(std::string parameter, AnimatorConditionMode mode,
                                                                     float threshold) {
  conditions.push_back(Condition{std::move(parameter), mode, threshold});
  return *this;
}
AnimatorController::Transition& AnimatorController::Transition::WithExitTime(float normalizedTime) {
  exitTime = normalizedTime;
  return *this;
}
AnimatorController::Transition& AnimatorController::Transition::WithDuration(float seconds) {
  duration = seconds;
  return *this;
}
AnimatorController::Transition& AnimatorController::Transition::SetCanTransitionToSelf(bool can) {
  canTransitionToSelf = can;
  return *this;
}

AnimatorController::State& AnimatorController::Layer::AddState(std::string stateName, float length, bool loop) {
  // Must run before the name is moved into the state. A default named earlier through
  // SetDefaultState is kept, even if that state is added later.
  if (states.empty() && defaultState.empty()) defaultState = stateName;
  // The states sit in a deque, so references handed out by earlier calls stay valid as more are
  // appended.
  State& state = states.emplace_back();
  state.name = std::move(stateName);
  state.length = length;
  state.loop = loop;
  return state;
}
AnimatorController::Transition& AnimatorController::Layer::AddTransition(std::string from, std::string to) {
  Transition& t = transitions.emplace_back();
  t.from = std::move(from);
  t.to = std::move(to);
  return t;
}
AnimatorController::Transition& AnimatorController::Layer::AddAnyStateTransition(std::string to) {
  // An empty source name is the mark of a transition from any state; Compile files it in the
  // layer's any-state list.
  return AddTransition("", std::move(to));
}
AnimatorController::Layer& AnimatorController::Layer::SetDefaultState(std::string stateName) {
  defaultState = std::move(stateName);
  return *this;
}
const AnimatorController::State* AnimatorController::Layer::FindState(std::string_view stateName) const {
  for (const State& s : states)
    if (s.name == stateName) return &s;
  return nullptr;
}

AnimatorController& AnimatorController::AddFloat(std::string name, float defaultValue) {
  Parameter& p = _parameters.emplace_back();
  p.name = std::move(name);
  p.kind = AnimatorParameterKind::Float;
  p.defaultFloat = defaultValue;
  return *this;
}
AnimatorController& AnimatorController::AddInt(std::string name, int defaultValue) {
  Parameter& p = _parameters.emplace_back();
  p.name = std::move(name);
  p.kind = AnimatorParameterKind::Int;
  p.defaultInt = defaultValue;
  return *this;
}
AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
  Parameter& p = _parameters.emplace_back();
  p.name = std::move(name);
  p.kind = AnimatorParameterKind::Bool;
  p.defaultBool = defaultValue;
  return *this;
}
AnimatorController& AnimatorController::AddTrigger(std::string name) {
  Parameter& p = _parameters.emplace_back();
  p.name = std::move(name);
  p.kind = AnimatorParameterKind::Trigger;
  return *this;
}
AnimatorController::Layer& AnimatorController::AddLayer(std::string name) {
  Layer& layer = _layers.emplace_back();
  layer.name = std::move(name);
  return layer;
}

// With duplicate names the first declaration wins, as it does in Compile.
const AnimatorController::Parameter* AnimatorController::FindParameter(std::string_view name) const {
  for (const Parameter& p : _parameters)
    if (p.name == name) return &p;
  return nullptr;
}

AnimatorController::AnimatorController(std::string name) : _name(std::move(name)) {}
// Defined here because destroying the unique_ptr needs the complete CompiledController, which the
// header only forward declares.
AnimatorController::~AnimatorController() = default;

std::vector<std::string> AnimatorController::Validate() const {
  std::vector<std::string> problems;
  // The compiled form is thrown away, so validating neither fills nor disturbs the one Resolved
  // keeps, and every call repeats the full pass.
  detail::Compile(*this, &problems);
  return problems;
}

const detail::CompiledController& AnimatorController::Resolved() const {
  // Controllers are content shared by every application in the process, so the first use may
  // come from any thread.
  std::call_once(_resolveOnce, [this] {
    std::vector<std::string> problems;
    // If this throws, call_once leaves the flag unset and the next caller tries again. Otherwise
    // concurrent callers wait until the result is stored.
    _resolved = detail::Compile(*this, &problems);
    for (const auto& p : problems) std::fprintf(stderr, "engine: %s\n", p.c_str());
  });
  return *_resolved;
}

// --- resolving -------------------------------------------------------------------------------

namespace detail {

// Compile also calls this while the list is still filling, to spot duplicates. The index found
// stays right because entries are only appended.
int CompiledController::FindParameter(int hash) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].hash == hash) return static_cast<int>(i);
  return -1;
}

int CompiledController::FindState(int layer, int hash) const {
  // A layer out of range gives the same -1 as an unknown state, so callers need no check of their
  // own.
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const auto& states = layers[static_cast<size_t>(layer)].states;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].hash == hash) return static_cast<int>(i);
  return -1;
}

namespace {

const char* KindName(AnimatorParameterKind kind) {
  switch (kind) {
    case AnimatorParameterKind::Float: return "float";
    case AnimatorParameterKind::Int: return "integer";
    case AnimatorParameterKind::Bool: return "bool";
    case AnimatorParameterKind::Trigger: return "trigger";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

// Floats have no equality test, and a trigger can be tested for being set but not for being clear.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterKind kind) {
  switch (mode) {
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less: return kind == AnimatorParameterKind::Float || kind == AnimatorParameterKind::Int;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEquals: return kind == AnimatorParameterKind::Int;
    case AnimatorConditionMode::True:
      return kind == AnimatorParameterKind::Bool || kind == AnimatorParameterKind::Trigger;
    case AnimatorConditionMode::False: return kind == AnimatorParameterKind::Bool;
  }
  return false;
}

// For messages only: an empty source and the target Death read as 'any state' -> 'Death'.
std::string TransitionName(const AnimatorController::Transition& t) {
  return "'" + (t.from.empty() ? std::string("any state") : t.from) + "' -> '" + t.to + "'";
}

}  // namespace

// Passing null for problems drops the messages but changes nothing in the result. The result holds
// pointers into the controller, which must therefore outlive it and keep its elements in place.
std::unique_ptr<CompiledController> Compile(const AnimatorController& controller, std::vector<std::string>* problems) {
  auto out = std::make_unique<CompiledController>();
  const std::string where = "animator controller '" + controller.Name() + "': ";
  auto report = [&](std::string message) {
    if (problems) problems->push_back(where + std::move(message));
  };

  for (const auto& p : controller.Parameters()) {
    const int hash = AnimatorHash(p.name);
    // Lookup is by hash alone, so two different names with one hash could not be told apart later.
    // The first keeps the identifier, and the message says which of the two cases it is.
    if (int other = out->FindParameter(hash); other >= 0) {
      const auto& first = *out->parameters[static_cast<size_t>(other)].source;
      report(first.name == p.name
                 ? "parameter '" + p.name + "' is declared twice: keep one"
                 : "parameters '" + first.name + "' and '" + p.name + "' have the same identifier: rename one");
      continue;
    }
    out->parameters.push_back({hash, &p});
  }

  auto resolveParameter = [&](const std::string& name) { return out->FindParameter(AnimatorHash(name)); };

  for (const auto& layer : controller.Layers()) {
    // Added even for a layer without states, so layer indexes match the controller's.
    CompiledController::Layer& compiled = out->layers.emplace_back();
    compiled.source = &layer;
    const std::string inLayer = "layer '" + layer.name + "': ";
    for (const auto& s : layer.states) {
      const int hash = AnimatorHash(s.name);
      bool clash = false;
      for (const auto& existing : compiled.states)
        if (existing.hash == hash) clash = true;
      if (clash) {
        report(inLayer + "state '" + s.name + "' is declared twice (or shares its identifier): rename one");
        // Skipping shifts later indexes: states A, A, B compile to A at 0 and B at 1. Transitions
        // therefore look up compiled indexes rather than use content positions.
        continue;
      }
      CompiledController::State& state = compiled.states.emplace_back();
      state.hash = hash;
      state.source = &s;
      state.length = s.length;
      // Written as a negated comparison so that NaN is caught along with zero and negative
      // lengths.
      if (!(s.length > 0)) {
        report(inLayer + "state '" + s.name + "' has length " + std::to_string(s.length) +
               ": give the clip a length above 0 (it is treated as 1 s)");
        state.length = 1;
      }
      if (!s.speedParameter.empty()) {
        const int p = resolveParameter(s.speedParameter);
        if (p < 0 || out->parameters[static_cast<size_t>(p)].source->kind != AnimatorParameterKind::Float)
          report(inLayer + "state '" + s.name + "' takes its speed from '" + s.speedParameter +
                 "', which is not a float parameter: declare it with AddFloat");
        else state.speedParameter = p;
      }
      for (const auto& e : s.events) {
        if (e.normalizedTime < 0 || e.normalizedTime > 1) {
          report(inLayer + "state '" + s.name + "': event '" + e.operation + "' at " +
                 std::to_string(e.normalizedTime) + " lies outside the clip: use a time from 0 to 1");
          continue;
        }
        state.events.push_back({e.normalizedTime, &e.operation});
      }
      // Stable, so events at the same time keep the order they were added: A at 0.5, B at 0.2, C
      // at 0.5 becomes B, A, C.
      std::stable_sort(state.events.begin(), state.events.end(),
                       [](const auto& a, const auto& b) { return a.normalizedTime < b.normalizedTime; });
    }
    if (layer.states.empty()) report(inLayer + "it has no states: add one with AddState");
    compiled.defaultState = out->FindState(static_cast<int>(out->layers.size() - 1), AnimatorHash(layer.defaultState));
    if (compiled.defaultState < 0 && !layer.states.empty()) {
      report(inLayer + "default state '" + layer.defaultState + "' does not exist: name one of its states");
      // Index 0 exists here, since a layer's first state has nothing to clash with. A layer
      // without states keeps -1.
      compiled.defaultState = 0;
    }

    const int layerIndex = static_cast<int>(out->layers.size() - 1);
    // Runs after the layer's states are all in place, so a transition may lead to a state declared
    // later.
    for (const auto& t : layer.transitions) {
      CompiledController::Transition transition;
      bool usable = true;
      // -1 stands for any state. A named source that is not found also gives -1, but usable is
      // then false, so it never ends up in the any-state list.
      int from = -1;
      if (!t.from.empty()) {
        from = out->FindState(layerIndex, AnimatorHash(t.from));
        if (from < 0) {
          report(inLayer + "transition " + TransitionName(t) + " starts at a state that does not exist");
          usable = false;
        }
      }
      transition.to = out->FindState(layerIndex, AnimatorHash(t.to));
      if (transition.to < 0) {
        report(inLayer + "transition " + TransitionName(t) + " leads to a state that does not exist");
        usable = false;
      }
      for (const auto& c : t.conditions) {
        const int p = resolveParameter(c.parameter);
        if (p < 0) {
          report(inLayer + "transition " + TransitionName(t) + " tests '" + c.parameter +
                 "', which is not declared: add the parameter to the controller");
          // One bad condition discards the whole transition, since without that test it could be
          // taken too easily. The loop goes on so that the remaining faults are reported in the
          // same pass.
          usable = false;
          continue;
        }
        const auto kind = out->parameters[static_cast<size_t>(p)].source->kind;
        if (!ModeFits(c.mode, kind)) {
          report(inLayer + "transition " + TransitionName(t) + " tests " + KindName(kind) + " parameter '" +
                 c.parameter + "' in a way that does not apply to it: change the condition's mode");
          usable = false;
          continue;
        }
        transition.conditions.push_back({p, c.mode, c.threshold});
      }
      if (!usable) continue;
      transition.exitTime = t.exitTime;
      // A negative duration becomes 0, which means no blend.
      transition.duration = std::max(0.0f, t.duration);
      transition.canTransitionToSelf = t.canTransitionToSelf;
      // Indexes count usable transitions only, and each list keeps content order, which decides
      // which transition is tried first. For A to B, any to C, B to a missing state, B to A: A
      // lists 0, any state lists 1, and B lists 2.
      const int index = static_cast<int>(compiled.transitions.size());
      compiled.transitions.push_back(std::move(transition));
      if (from < 0) compiled.anyState.push_back(index);
      else compiled.states[static_cast<size_t>(from)].transitions.push_back(index);
    }
  }
  return out;
}

}  // namespace detail
}  // namespace engine
