#include "engine/animation/animator_system.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/application.h"
#include "engine/core/prefetch.h"

namespace engine {

namespace {
// Fewer animators than this stay in the caches from frame to frame: no prefetching.
constexpr size_t PREFETCH_FROM = 128;
constexpr size_t PREFETCH_AHEAD = 4;
// Its parameter values and layer states, reached through its lines, this many turns ahead.
constexpr size_t PREFETCH_STATES_AHEAD = 2;
constexpr size_t PREFETCH_LINES = 3;
}  // namespace

// Each animator knows its place in the list: registering and leaving are constant time (a scene
// of many animators is torn down in linear time); the holes close once they are many.
void AnimatorSystem::Register(Animator& animator) {
  if (animator._systemSlot < _animators.size() && _animators[animator._systemSlot].animator.Get() == &animator) return;
  animator.PayOwedFrames();
  animator._systemSlot = _animators.size();
  _animators.push_back({Handle<Animator>(&animator), &animator});
  _asleepSince.push_back(AWAKE);
}

void AnimatorSystem::Unregister(Animator& animator) {
  const size_t slot = animator._systemSlot;
  if (slot >= _animators.size() || _animators[slot].animator.Get() != &animator) return;
  // It owes the frames it was skipped in, paid when it is next read, changed or registered.
  if (_asleepSince[slot] != AWAKE) {
    animator._owedFrames = Due(slot);
    animator._owedDelta = _sleepDelta;
    _asleepSince[slot] = AWAKE;
    --_sleepers;
  }
  _animators[slot].animator.Reset();
  animator._systemSlot = SIZE_MAX;
  ++_holes;
}

void AnimatorSystem::Wake(Animator& animator) {
  const size_t slot = animator._systemSlot;
  if (slot >= _animators.size() || _asleepSince[slot] == AWAKE) {
    animator.PayOwedFrames();
    return;
  }
  const int64_t due = Due(slot);
  _asleepSince[slot] = AWAKE;
  --_sleepers;
  animator._asleep = false;
  animator.CatchUp(due, _sleepDelta);
}

int64_t AnimatorSystem::Due(size_t slot) const {
  const int64_t due = _passes - _asleepSince[slot];
  // A running pass that has not reached the slot yet advances it itself.
  return _passAt != SIZE_MAX && slot > _passAt ? due - 1 : due;
}

void AnimatorSystem::WakeAll() {
  for (size_t i = 0; i < _animators.size(); ++i)
    if (_asleepSince[i] != AWAKE)
      if (Animator* a = _animators[i].animator.Get()) Wake(*a);
  _sleepers = 0;
}

void AnimatorSystem::CloseHoles() {
  _holes = 0;
  // Handles of animators gone read as null too.
  size_t kept = 0;
  for (size_t i = 0; i < _animators.size(); ++i) {
    Animator* a = _animators[i].animator.Get();
    if (!a) continue;
    a->_systemSlot = kept;
    if (kept != i) {
      _asleepSince[kept] = _asleepSince[i];
      _animators[kept] = std::move(_animators[i]);
    }
    ++kept;
  }
  _animators.resize(kept);
  _asleepSince.resize(kept);
}

size_t AnimatorSystem::Count() const {
  return static_cast<size_t>(
      std::count_if(_animators.begin(), _animators.end(), [](const Slot& s) { return bool(s.animator); }));
}

void AnimatorSystem::FrameAdvance(float deltaTime) {
  if (_sleepers > 0 && deltaTime != _sleepDelta) WakeAll();
  ++_passes;
  // Index loop: animation events may enable animators (appended, first advanced next frame)
  // or disable them (cleared in place).
  const size_t count = _animators.size();
  const int64_t frame = _app.GetTime().FrameCount();
  size_t nulls = 0;
  const bool prefetch = count >= PREFETCH_FROM;
  for (size_t i = 0; i < count; ++i) {
    // A crowd's animators lie far apart: the lines an advance reads first (its flags, controller
    // and layer list) are asked for a few turns ahead. A prefetch of memory let go is harmless.
    if (prefetch && i + PREFETCH_AHEAD < count)
      if (_asleepSince[i + PREFETCH_AHEAD] == AWAKE)
        PrefetchLines(_animators[i + PREFETCH_AHEAD].ahead, PREFETCH_LINES);
    if (prefetch && i + PREFETCH_STATES_AHEAD < count && _asleepSince[i + PREFETCH_STATES_AHEAD] == AWAKE) {
      // Read through the handle: this reads the animator itself, which must still be there.
      if (const Animator* next = _animators[i + PREFETCH_STATES_AHEAD].animator.Get()) {
        __builtin_prefetch(next->_values.data());
        PrefetchLines(next->_layers.data(), 2);
      }
    }
    if (_asleepSince[i] != AWAKE) continue;
    Animator* a = _animators[i].animator.Get();
    if (!a) {
      ++nulls;
      continue;
    }
    if (!a->IsActiveAndEnabled()) continue;
    _passAt = i;
    a->Advance(deltaTime, frame);
    _passAt = SIZE_MAX;
    if (_animators[i].animator.Get() == a && a->IsStatic()) {
      _asleepSince[i] = _passes;
      a->_asleep = true;
      _sleepDelta = deltaTime;
      ++_sleepers;
    }
  }
  // More empty slots than left ones: an animator went without leaving.
  if (nulls > _holes || _holes * 8 > _animators.size()) CloseHoles();
}

}  // namespace engine
