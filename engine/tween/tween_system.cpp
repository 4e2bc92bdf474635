#include "engine/tween/tween_system.h"

#include <algorithm>

#include "engine/core/application.h"

namespace engine {

namespace {
// Frame times are sums of floats: a tween of 0.25 s at 60 frames a second must end on frame 15.
constexpr double TIME_EPSILON = 1e-5;
}  // namespace

TweenSystem::~TweenSystem() {
  // A handler that holds a Tween of its own tween would keep both alive for ever.
  for (auto& core : _tweens) core->Release();
}

std::shared_ptr<detail::TweenCore> TweenSystem::Add(std::unique_ptr<detail::TweenCore> core) {
  core->createdFrame = _app.GetTime().FrameCount();
  // The count block comes from the block pool as the tween itself does.
  std::shared_ptr<detail::TweenCore> shared(core.release(), std::default_delete<detail::TweenCore>(),
                                            PoolAllocator<detail::TweenCore>());
  _tweens.push_back(shared);
  return shared;
}

void TweenSystem::FrameAdvance(float deltaTime) {
  const int64_t frame = _app.GetTime().FrameCount();
  // Index loop over a growing list: handlers may start tweens, which wait for the next frame.
  const size_t count = _tweens.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<detail::TweenCore> core = _tweens[i];
    if (core->finished) continue;
    if (!core->TargetsAlive()) {
      core->finished = true;
      continue;
    }
    Advance(*core, core->createdFrame == frame ? 0.0 : static_cast<double>(deltaTime));
  }
  std::erase_if(_tweens, [](const auto& core) {
    if (core->finished) core->Release();
    return core->finished;
  });
}

void TweenSystem::SceneUnloading(Scene& scene) {
  (void)scene;
  // An unlinked tween's handlers usually reach into the scene that is going away.
  for (auto& core : _tweens)
    if (!core->linked) core->finished = true;
}

int TweenSystem::KillTarget(const void* target, bool complete) {
  if (!target) return 0;
  int killed = 0;
  for (size_t i = 0; i < _tweens.size(); ++i) {
    std::shared_ptr<detail::TweenCore> core = _tweens[i];
    if (core->finished || core->target != target) continue;
    Kill(*core, complete);
    ++killed;
  }
  return killed;
}

int TweenSystem::KillAll(bool complete) {
  int killed = 0;
  for (size_t i = 0; i < _tweens.size(); ++i) {
    std::shared_ptr<detail::TweenCore> core = _tweens[i];
    if (core->finished) continue;
    Kill(*core, complete);
    ++killed;
  }
  return killed;
}

size_t TweenSystem::ActiveCount() const {
  return static_cast<size_t>(std::count_if(_tweens.begin(), _tweens.end(),
                                           [](const auto& core) { return !core->finished && core->TargetsAlive(); }));
}

float TweenSystem::Progress(const detail::TweenCore& core, double elapsed, int repetition) {
  const float p = core.duration > 0 ? static_cast<float>(elapsed / core.duration) : 1.0f;
  const bool backward = core.loopType == LoopType::Yoyo && repetition % 2 == 1;
  return Easing::Evaluate(core.ease, backward ? 1.0f - p : p);
}

bool TweenSystem::Start(detail::TweenCore& core) {
  core.started = true;
  if (!core.Begin()) {
    core.finished = true;
    return false;
  }
  return true;
}

void TweenSystem::Advance(detail::TweenCore& core, double deltaTime) {
  if (core.finished || core.paused) return;
  double t = deltaTime;
  if (core.delayLeft > 0) {
    if (t + TIME_EPSILON < core.delayLeft) {
      core.delayLeft -= t;
      return;
    }
    t = std::max(0.0, t - core.delayLeft);
    core.delayLeft = 0;
  }
  if (!core.started && !Start(core)) return;
  core.elapsed += t;
  while (core.elapsed + TIME_EPSILON >= core.duration) {
    const int repetition = core.completedLoops++;
    if (core.loops >= 0 && core.completedLoops >= core.loops) {
      // Finished before the handlers run, so a Kill from inside them does nothing.
      core.finished = true;
      if (!core.Apply(Progress(core, core.duration, repetition))) return;
      if (core.onUpdate) core.onUpdate();
      if (core.onComplete) core.onComplete();
      return;
    }
    core.elapsed = std::max(0.0, core.elapsed - core.duration);
    if (core.duration <= 0) break;  // an endless loop of nothing repeats once a frame
  }
  if (!core.Apply(Progress(core, core.elapsed, core.completedLoops))) {
    core.finished = true;
    return;
  }
  if (core.onUpdate) core.onUpdate();
}

void TweenSystem::Kill(detail::TweenCore& core, bool complete) {
  if (core.finished) return;
  if (!complete || !core.TargetsAlive()) {
    core.finished = true;
    return;
  }
  if (!core.started && !Start(core)) return;
  const int repetition = core.loops >= 0 ? core.loops - 1 : core.completedLoops;
  core.finished = true;
  if (!core.Apply(Progress(core, core.duration, repetition))) return;
  if (core.onUpdate) core.onUpdate();
  if (core.onComplete) core.onComplete();
}

}  // namespace engine
