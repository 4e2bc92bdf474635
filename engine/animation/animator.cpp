/*
 * Plays an animator controller: it keeps the parameter values and each layer's state and clock,
 * follows transitions and fires clip events. Advance runs a frame layer by layer, choosing a
 * transition, moving the clock and then firing the events the clock has passed. Events run code
 * that may play a state or swap the controller in mid-frame; the generation and binding counters
 * let the running loops notice. Frames owed from sleep are settled by CatchUp with the current
 * states, speeds and parameters, so they must be paid before any of these change.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/animation/animation_event_receiver.h"
#include "engine/animation/animator_system.h"
#include "engine/animation/compiled_controller.h"
#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/math/repeated_sum.h"

namespace engine {

namespace {
// Frame times are sums of floats: an event at 0.4 s must fire on frame 24 at 60 frames a second.
constexpr double TIME_EPSILON = 1e-5;
// A frame longer than this many loops of a clip fires the clip's events for this many only.
constexpr int MAX_LOOPS_PER_FRAME = 16;

const char* KindName(AnimatorParameterKind kind) {
  switch (kind) {
    case AnimatorParameterKind::Float: return "float";
    case AnimatorParameterKind::Int: return "integer";
    case AnimatorParameterKind::Bool: return "bool";
    case AnimatorParameterKind::Trigger: return "trigger";
  }
  return "?";
}
}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

// --- controller ------------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  Wake();
  // Tells an Advance or FireEvents still on the call stack that its controller has been replaced,
  // so it stops.
  ++_binding;
  _reported.clear();
  _receivers.clear();
  // Read before the move below empties the pointer. The compiled data belongs to the controller,
  // which _controller keeps alive.
  _compiled = controller ? &controller->Resolved() : nullptr;
  _controller = std::move(controller);
  if (!_compiled) {
    _values.clear();
    _layers.clear();
    return;
  }
  _values.assign(_compiled->parameters.size(), Value{});
  _layers.assign(_compiled->layers.size(), LayerState{});
  Rebind();
}

const AnimatorController* Animator::Controller() const { return _controller.get(); }

// Puts the parameters back to their defaults and each layer into its default state at time 0.
// SetController uses it for the first set-up. The binding stays the same here, so it is the
// layers' generations that tell running events of the change.
void Animator::Rebind() {
  Wake();
  if (!_compiled) return;
  for (size_t i = 0; i < _values.size(); ++i) {
    const auto& p = *_compiled->parameters[i].source;
    _values[i] = Value{p.defaultFloat, p.defaultInt, p.kind == AnimatorParameterKind::Bool && p.defaultBool};
  }
  for (size_t i = 0; i < _layers.size(); ++i) {
    _layers[i].blendLeft = 0;
    const int state = _compiled->layers[i].defaultState;
    if (state >= 0) Enter(i, state, 0, true);
    else _layers[i].state = -1;
  }
}

// --- parameters ------------------------------------------------------------------------------

void Animator::Report(int id, const char* message) const {
  // One message per identifier until the next SetController. Parameter identifiers and state
  // hashes share this list.
  if (std::find(_reported.begin(), _reported.end(), id) != _reported.end()) return;
  _reported.push_back(id);
  std::fprintf(stderr, "engine: animator on '%s' (controller '%s'): %s (identifier %d)\n", Object().Name().c_str(),
               _controller ? _controller->Name().c_str() : "", message, id);
}

// Finds the parameter's slot, or gives -1 when it is missing or of another kind; the setters then
// do nothing and the getters return 0 or false. Without a controller this happens silently.
int Animator::ParameterIndex(int id, AnimatorParameterKind kind, const char* operation) const {
  if (!_compiled) return -1;
  const int index = _compiled->FindParameter(id);
  if (index < 0) {
    Report(id, "no parameter has this identifier: declare it in the controller");
    return -1;
  }
  const auto& p = *_compiled->parameters[static_cast<size_t>(index)].source;
  if (p.kind != kind) {
    const std::string message = std::string(operation) + " on " + KindName(p.kind) + " parameter '" + p.name +
                                "': use the operation of its kind";
    Report(id, message.c_str());
    return -1;
  }
  return index;
}

void Animator::SetFloat(int id, float value) {
  Wake();
  if (int i = ParameterIndex(id, AnimatorParameterKind::Float, "SetFloat"); i >= 0)
    _values[static_cast<size_t>(i)].f = value;
}
float Animator::GetFloat(int id) const {
  const int i = ParameterIndex(id, AnimatorParameterKind::Float, "GetFloat");
  return i >= 0 ? _values[static_cast<size_t>(i)].f : 0.0f;
}
void Animator::SetInteger(int id, int value) {
  Wake();
  if (int i = ParameterIndex(id, AnimatorParameterKind::Int, "SetInteger"); i >= 0)
    _values[static_cast<size_t>(i)].i = value;
}
int Animator::GetInteger(int id) const {
  const int i = ParameterIndex(id, AnimatorParameterKind::Int, "GetInteger");
  return i >= 0 ? _values[static_cast<size_t>(i)].i : 0;
}
void Animator::SetBool(int id, bool value) {
  Wake();
  if (int i = ParameterIndex(id, AnimatorParameterKind::Bool, "SetBool"); i >= 0)
    _values[static_cast<size_t>(i)].b = value;
}
bool Animator::GetBool(int id) const {
  const int i = ParameterIndex(id, AnimatorParameterKind::Bool, "GetBool");
  return i >= 0 && _values[static_cast<size_t>(i)].b;
}
// A trigger uses the same slot as a bool and stays set until a transition that tests it is taken,
// or a reset clears it.
void Animator::SetTrigger(int id) {
  Wake();
  if (int i = ParameterIndex(id, AnimatorParameterKind::Trigger, "SetTrigger"); i >= 0)
    _values[static_cast<size_t>(i)].b = true;
}
void Animator::ResetTrigger(int id) {
  Wake();
  if (int i = ParameterIndex(id, AnimatorParameterKind::Trigger, "ResetTrigger"); i >= 0)
    _values[static_cast<size_t>(i)].b = false;
}
bool Animator::IsTriggerSet(int id) const {
  const int i = ParameterIndex(id, AnimatorParameterKind::Trigger, "IsTriggerSet");
  return i >= 0 && _values[static_cast<size_t>(i)].b;
}
bool Animator::HasParameter(int id) const { return _compiled && _compiled->FindParameter(id) >= 0; }

// --- states ----------------------------------------------------------------------------------

int64_t Animator::FrameNow() const { return App().GetTime().FrameCount(); }

// Starts a state at a share of its length: 0.5 of a 2 s clip gives 1 s, and a negative share gives
// 0. It leaves blendLeft alone, so the callers set that themselves.
void Animator::Enter(size_t layer, int state, float normalizedTime, bool countFromNextFrame) {
  LayerState& l = _layers[layer];
  const auto& s = _compiled->layers[layer].states[static_cast<size_t>(state)];
  l.state = state;
  l.time = std::max(0.0, static_cast<double>(normalizedTime) * s.length);
  // Just below the entry time, so events placed exactly there fire.
  l.eventsUpTo = l.time - TIME_EPSILON;
  // The frame number makes Advance give a state played this frame a zero step; -1 lets a
  // transition's target run for the full frame in which it is entered.
  l.enteredFrame = countFromNextFrame ? FrameNow() : -1;
  ++l.generation;
}

// Layer -1 means the first layer that has the state, and that one alone plays it. The state cuts
// in without a blend.
void Animator::PlayState(int stateHash, int layer, float normalizedTime, std::string_view nameForMessages) {
  Wake();
  if (!_compiled) return;
  // Messages are built only on failure: shots play states many times a second.
  auto what = [&] {
    return nameForMessages.empty() ? std::string("a state") : "'" + std::string(nameForMessages) + "'";
  };
  const int layers = static_cast<int>(_layers.size());
  if (layer >= layers || layer < -1) {
    const std::string message =
        "Play of " + what() + " on layer " + std::to_string(layer) + ", which the controller does not have";
    Report(stateHash, message.c_str());
    return;
  }
  for (int l = layer < 0 ? 0 : layer; l < (layer < 0 ? layers : layer + 1); ++l) {
    const int state = _compiled->FindState(l, stateHash);
    if (state < 0) continue;
    _layers[static_cast<size_t>(l)].blendLeft = 0;
    Enter(static_cast<size_t>(l), state, normalizedTime, true);
    return;
  }
  const std::string message =
      "Play of " + what() + ", which " +
      (layer < 0 ? std::string("no layer has") : "layer " + std::to_string(layer) + " does not have") +
      ": name one of its states";
  Report(stateHash, message.c_str());
}

int Animator::LayerCount() const { return static_cast<int>(_layers.size()); }

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  Wake();
  AnimatorStateInfo info;
  if (!_compiled || layer < 0 || layer >= LayerCount()) return info;
  const LayerState& l = _layers[static_cast<size_t>(layer)];
  if (l.state < 0) return info;
  const auto& s = _compiled->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(l.state)];
  info.nameHash = s.hash;
  info.name = s.source->name;
  info.length = s.length;
  info.loop = s.source->loop;
  // Not wrapped at the clip's end: 3 s into a looping 2 s clip reads as 1.5.
  info.normalizedTime = static_cast<float>(l.time / s.length);
  return info;
}

bool Animator::IsInTransition(int layer) const {
  Wake();
  return layer >= 0 && layer < LayerCount() && _layers[static_cast<size_t>(layer)].blendLeft > 0;
}

// --- frame -----------------------------------------------------------------------------------

void Animator::Enabled() { App().GetSystem<AnimatorSystem>().Register(*this); }

void Animator::Disabled() { App().GetSystem<AnimatorSystem>().Unregister(*this); }

void Animator::WakeNow() const { App().GetSystem<AnimatorSystem>().Wake(const_cast<Animator&>(*this)); }

// True when a frame can only move the clocks: no transition to take, no event to fire, no speed
// read from a parameter. Layers without a state do not count against it.
bool Animator::IsStatic() const {
  if (!_compiled) return false;
  for (size_t i = 0; i < _layers.size(); ++i) {
    if (_layers[i].state < 0) continue;
    const auto& layer = _compiled->layers[i];
    const auto& state = layer.states[static_cast<size_t>(_layers[i].state)];
    if (!layer.anyState.empty() || !state.transitions.empty() || !state.events.empty() || state.speedParameter >= 0)
      return false;
  }
  return true;
}

// Runs a number of frames of one equal length. It tries no transitions, so it suits only states
// that have none to take.
void Animator::CatchUp(int64_t frames, float deltaTime) {
  if (!_compiled) return;
  const detail::CompiledController& compiled = *_compiled;
  if (frames <= 0) return;
  // Without events to fire, the layers do not touch one another and each frame only moves the
  // clocks: each layer's frames are summed at once, to the same bits as frame by frame.
  const double step = static_cast<double>(deltaTime);
  bool byFrame = !(step >= 0);
  for (size_t i = 0; i < _layers.size() && !byFrame; ++i)
    if (_layers[i].state >= 0 && !compiled.layers[i].states[static_cast<size_t>(_layers[i].state)].events.empty())
      byFrame = true;
  if (!byFrame) {
    for (size_t i = 0; i < _layers.size(); ++i) {
      LayerState& l = _layers[i];
      if (l.state < 0) continue;
      const auto& state = compiled.layers[i].states[static_cast<size_t>(l.state)];
      double rate = static_cast<double>(state.source->speed) * _speed;
      if (state.speedParameter >= 0) rate *= _values[static_cast<size_t>(state.speedParameter)].f;
      l.time = AddRepeatedly(l.time, step * std::max(0.0, rate), frames);
      // Once out of its blend, a layer stays out.
      for (int64_t k = 0; k < frames; ++k) {
        // Runs only as long as the blend does: 0.25 left at steps of 0.1 ends on the third pass,
        // however many frames are owed.
        l.blendLeft = std::max(0.0, l.blendLeft - step);
        if (l.blendLeft == 0) break;
      }
      // The clock never runs back, so the last frame's mark is the furthest.
      l.eventsUpTo = std::max(l.eventsUpTo, l.time + TIME_EPSILON);
    }
    return;
  }
  for (int64_t k = 0; k < frames; ++k)
    for (size_t i = 0; i < _layers.size(); ++i) {
      if (_layers[i].state < 0) continue;
      RunClock(i, static_cast<double>(deltaTime));
      FireEvents(i, compiled, _binding);
    }
}

void Animator::PayOwedFrames() {
  _asleep = false;
  if (_owedFrames == 0) return;
  const int64_t frames = _owedFrames;
  // Cleared before CatchUp, so that a further call made from one of its events finds nothing left
  // to pay.
  _owedFrames = 0;
  CatchUp(frames, _owedDelta);
}

// The state's speed, the animator's speed and the optional parameter multiply: 0.5, 2 and 3 turn a
// 0.1 s step into 0.3 s. A negative rate stops the clock rather than turning it back. The blend
// runs down by the step itself, whatever the speed.
void Animator::RunClock(size_t layer, double step) {
  LayerState& l = _layers[layer];
  const auto& state = _compiled->layers[layer].states[static_cast<size_t>(l.state)];
  double rate = static_cast<double>(state.source->speed) * _speed;
  if (state.speedParameter >= 0) rate *= _values[static_cast<size_t>(state.speedParameter)].f;
  l.time += step * std::max(0.0, rate);
  l.blendLeft = std::max(0.0, l.blendLeft - step);
}

// Gives the first candidate, in list order, whose exit time and conditions all hold, or -1. One
// without conditions holds as soon as its exit time is reached, or at once if it has none.
int Animator::ChooseTransition(const std::vector<int>& candidates, size_t layer, bool fromAnyState) const {
  const LayerState& l = _layers[layer];
  const auto& compiledLayer = _compiled->layers[layer];
  const auto& current = compiledLayer.states[static_cast<size_t>(l.state)];
  // Keeps counting past 1 on later loops, so an exit time of 0.9, once passed, stays passed until
  // the layer enters a state anew.
  const double normalized = l.time / current.length;
  for (int index : candidates) {
    const auto& t = compiledLayer.transitions[static_cast<size_t>(index)];
    // Without this, an any-state transition on a bool that stays true would restart its own target
    // every frame.
    if (fromAnyState && t.to == l.state && !t.canTransitionToSelf) continue;
    if (t.exitTime && normalized + TIME_EPSILON < *t.exitTime) continue;
    const bool holds = std::all_of(t.conditions.begin(), t.conditions.end(), [&](const auto& c) {
      const Value& v = _values[static_cast<size_t>(c.parameter)];
      const auto kind = _compiled->parameters[static_cast<size_t>(c.parameter)].source->kind;
      const float number = kind == AnimatorParameterKind::Int ? static_cast<float>(v.i) : v.f;
      switch (c.mode) {
        case AnimatorConditionMode::Greater: return number > c.threshold;
        case AnimatorConditionMode::Less: return number < c.threshold;
        case AnimatorConditionMode::Equals: return number == c.threshold;
        case AnimatorConditionMode::NotEquals: return number != c.threshold;
        case AnimatorConditionMode::True: return v.b;
        case AnimatorConditionMode::False: return !v.b;
      }
      return false;
    });
    if (holds) return index;
  }
  return -1;
}

void Animator::TakeTransition(size_t layer, int transition) {
  const auto& t = _compiled->layers[layer].transitions[static_cast<size_t>(transition)];
  // Uses up the triggers this transition tested. Layers run in order, so a trigger taken here is
  // already unset for the layers after it.
  for (const auto& c : t.conditions)
    if (_compiled->parameters[static_cast<size_t>(c.parameter)].source->kind == AnimatorParameterKind::Trigger)
      _values[static_cast<size_t>(c.parameter)].b = false;
  Enter(layer, t.to, 0, false);
  _layers[layer].blendLeft = t.duration;
}

void Animator::Advance(float deltaTime, int64_t frame) {
  if (!_compiled) return;
  const detail::CompiledController& compiled = *_compiled;
  const uint64_t binding = _binding;
  for (size_t i = 0; i < _layers.size() && _binding == binding; ++i) {
    if (_layers[i].state < 0) continue;
    const auto& compiledLayer = compiled.layers[i];
    int chosen = ChooseTransition(compiledLayer.anyState, i, true);
    if (chosen < 0)
      chosen = ChooseTransition(compiledLayer.states[static_cast<size_t>(_layers[i].state)].transitions, i, false);
    if (chosen >= 0) TakeTransition(i, chosen);

    // A state played this frame stays at its entry time, yet FireEvents still runs, so an event
    // placed exactly there fires at once.
    RunClock(i, _layers[i].enteredFrame == frame ? 0.0 : static_cast<double>(deltaTime));
    FireEvents(i, compiled, binding);
  }
}

void Animator::FireEvents(size_t layer, const detail::CompiledController& compiled, uint64_t binding) {
  LayerState& l = _layers[layer];
  const auto& state = compiled.layers[layer].states[static_cast<size_t>(l.state)];
  // The window excludes its start and includes its end, so windows that follow one another do not
  // fire the same event twice.
  const double from = l.eventsUpTo;
  const double to = l.time + TIME_EPSILON;
  if (state.events.empty() || to <= from) {
    l.eventsUpTo = std::max(from, to);
    return;
  }
  // Moved before dispatching: a handler that enters a state sets a mark of its own, which a later
  // write here would spoil.
  l.eventsUpTo = to;
  // Held while events run: a handler may hand this animator another controller (the steps stop
  // at once then, but the state walked here belongs to the old one).
  const std::shared_ptr<const AnimatorController> controller = _controller;
  const double length = state.length;
  const bool loop = state.source->loop;
  // The passes of the clip that the window touches: from 1.9 to 2.1 on a 2 s loop gives 0 and 1,
  // and an event at the clip's start fires on pass 1, at 2.0. A clip that does not loop has pass 0
  // alone, so its events do not repeat.
  const long first = loop ? std::max(0L, static_cast<long>(std::floor(from / length))) : 0;
  const long last = loop ? std::min(static_cast<long>(std::floor(to / length)), first + MAX_LOOPS_PER_FRAME) : 0;
  const uint64_t generation = l.generation;
  for (long k = first; k <= last; ++k) {
    for (const auto& e : state.events) {
      const double at = (static_cast<double>(k) + e.normalizedTime) * length;
      if (at <= from || at > to) continue;
      Dispatch(*e.operation);
      // A handler that moved the layer (Play, Rebind, a new controller) ends this clip's events.
      if (_binding != binding || _layers[layer].generation != generation) return;
    }
  }
}

// --- events ----------------------------------------------------------------------------------

std::shared_ptr<AnimationEventTable> Animator::TableOf(Component& component) {
  // A component declares its events once and is then served from this list until SetController
  // clears it. One that is no receiver gets an empty table.
  for (auto& r : _receivers)
    if (r.component.Get() == &component) return r.table;
  std::erase_if(_receivers, [](const Receiver& r) { return !r.component; });
  auto table = std::allocate_shared<AnimationEventTable>(PoolAllocator<AnimationEventTable>());
  if (auto* receiver = dynamic_cast<IAnimationEventReceiver*>(&component)) receiver->DeclareAnimationEvents(*table);
  _receivers.push_back({Handle<Component>(&component), table});
  return table;
}

void Animator::Dispatch(const std::string& operation) {
  PoolVector<IAnimationEventReceiver*> nestedFound;
  PoolVector<Handle<Component>> nestedTargets;
  const bool nested = _dispatching;
  // A handler may send another event while the outer call still walks _dispatchTargets, so a
  // nested call works on lists of its own.
  auto& found = nested ? nestedFound : _found;
  auto& targets = nested ? nestedTargets : _dispatchTargets;
  _dispatching = true;
  found.clear();
  targets.clear();
  Object().GetComponents<IAnimationEventReceiver>(found);
  // Kept as handles instead of plain pointers, so a component destroyed by an earlier handler is
  // skipped.
  for (auto* r : found)
    if (auto* c = dynamic_cast<Component*>(r)) targets.emplace_back(c);
  // Each table is held while it runs: an operation may add receivers and grow the cache.
  for (const auto& h : targets)
    if (Component* c = h.Get()) TableOf(*c)->Invoke(operation);
  if (!nested) {
    // Let go of the handles now rather than at the next event.
    targets.clear();
    _dispatching = false;
  }
  // Raised after the receivers have run, also when none of them declared the operation.
  OnAnimationEvent.Raise(operation);
}

// Takes the same path as a clip's event, but needs neither a state nor a controller.
void Animator::SendAnimationEvent(std::string_view operation) { Dispatch(std::string(operation)); }

}  // namespace engine
