#include "engine/animation/animator_system.h"

#include <algorithm>

#include "engine/animation/animator.h"

namespace engine {

void AnimatorSystem::Register(Animator& animator) {
  for (const auto& h : _animators)
    if (h.Get() == &animator) return;
  _animators.emplace_back(&animator);
}

void AnimatorSystem::Unregister(Animator& animator) {
  for (auto& h : _animators)
    if (h.Get() == &animator) h.Reset();
  if (!_advancing) std::erase_if(_animators, [](const auto& h) { return !h; });
}

size_t AnimatorSystem::Count() const {
  return static_cast<size_t>(
      std::count_if(_animators.begin(), _animators.end(), [](const auto& h) { return bool(h); }));
}

void AnimatorSystem::FrameAdvance(float deltaTime) {
  _advancing = true;
  // Index loop: animation events may enable animators (appended, first advanced next frame)
  // or disable them (cleared in place).
  const size_t count = _animators.size();
  for (size_t i = 0; i < count; ++i)
    if (Animator* a = _animators[i].Get(); a && a->IsActiveAndEnabled()) a->Advance(deltaTime);
  _advancing = false;
  std::erase_if(_animators, [](const auto& h) { return !h; });
}

}  // namespace engine
