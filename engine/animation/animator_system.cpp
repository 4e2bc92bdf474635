#include "engine/animation/animator_system.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/core/application.h"

namespace engine {

// Each animator knows its place in the list: registering and leaving are constant time (a scene
// of many animators is torn down in linear time); the holes close after the next advance.
void AnimatorSystem::Register(Animator& animator) {
  if (animator._systemSlot < _animators.size() && _animators[animator._systemSlot].Get() == &animator) return;
  animator._systemSlot = _animators.size();
  _animators.emplace_back(&animator);
}

void AnimatorSystem::Unregister(Animator& animator) {
  const size_t slot = animator._systemSlot;
  if (slot >= _animators.size() || _animators[slot].Get() != &animator) return;
  _animators[slot].Reset();
  animator._systemSlot = SIZE_MAX;
  _hasHoles = true;
}

void AnimatorSystem::CloseHoles() {
  if (!_hasHoles) return;
  _hasHoles = false;
  // Handles of animators gone read as null too.
  std::erase_if(_animators, [](const auto& h) { return !h; });
  for (size_t i = 0; i < _animators.size(); ++i) _animators[i].Get()->_systemSlot = i;
}

size_t AnimatorSystem::Count() const {
  return static_cast<size_t>(
      std::count_if(_animators.begin(), _animators.end(), [](const auto& h) { return bool(h); }));
}

void AnimatorSystem::FrameAdvance(float deltaTime) {
  // Index loop: animation events may enable animators (appended, first advanced next frame)
  // or disable them (cleared in place).
  const size_t count = _animators.size();
  const int64_t frame = _app.GetTime().FrameCount();
  for (size_t i = 0; i < count; ++i) {
    Animator* a = _animators[i].Get();
    if (!a) _hasHoles = true;
    else if (a->IsActiveAndEnabled()) a->Advance(deltaTime, frame);
  }
  CloseHoles();
}

}  // namespace engine
