#pragma once
#include <memory>
#include <type_traits>

#include "engine/math/color.h"
#include "engine/math/easing.h"
#include "engine/math/vector3.h"
#include "engine/tween/tween_core.h"

namespace engine {

class Application;
class GameObject;
class IColorTarget;
class Transform;

// A handle to a value animation run by the TweenSystem in game time (frozen at time scale 0).
// Build one with a factory, then chain settings on the returned handle:
//   Tween::Fade(image, 0, 0.25f).SetEase(Ease::Flash).SetDelay(1).OnComplete([] { ... });
// Start values are read when the tween starts (after its delay), and a tween starts counting on
// the frame after it was made. A tween dies with its target object; an unlinked float tween
// lives until the scene unloads unless SetLink ties it to an object. An empty or finished
// handle ignores every call.
class Tween {
 public:
  Tween() = default;

  // from -> to, handing each new value to onValue.
  static Tween Float(float from, float to, float duration, InlineFunction<void(float)> onValue);
  // From getter() at the start to end, written through setter.
  static Tween To(InlineFunction<float()> getter, InlineFunction<void(float)> setter, float end, float duration);
  // The target's alpha to endAlpha; its colour channels are left alone.
  static Tween Fade(IColorTarget& target, float endAlpha, float duration);
  static Tween ColorTo(IColorTarget& target, Color end, float duration);
  // World position, or one world axis of it.
  static Tween Move(Transform& transform, Vector3 end, float duration);
  static Tween MoveX(Transform& transform, float end, float duration);
  static Tween MoveY(Transform& transform, float end, float duration);
  static Tween MoveZ(Transform& transform, float end, float duration);
  static Tween LocalMove(Transform& transform, Vector3 end, float duration);
  static Tween Scale(Transform& transform, Vector3 end, float duration);
  static Tween Scale(Transform& transform, float end, float duration);
  // Turns by `degrees` (Euler) about the object's own axes from the rotation it starts with.
  static Tween LocalRotateBy(Transform& transform, Vector3 degrees, float duration);
  static Tween LocalRotateTo(Transform& transform, Vector3 eulerDegrees, float duration);

  // Kills every tween of a target (a game object, its transform, a component or colour target);
  // returns how many. With complete, each jumps to its end and runs its completion handler.
  template <class T>
  static int KillAll(const T& target, bool complete = false) {
    return KillTarget(App(), TargetKey(target), complete);
  }

  Tween& SetEase(Ease ease);
  // Seconds of game time before the tween starts.
  Tween& SetDelay(float seconds);
  // Repetitions in all (-1: without end); completion comes after the last.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& OnUpdate(TweenHandler handler);
  Tween& OnComplete(TweenHandler handler);
  // The tween dies (without completing) when this object is destroyed.
  Tween& SetLink(const GameObject& object);
  Tween& SetPaused(bool paused);

  // Ends the tween: with complete it jumps to its end value and runs its completion handler,
  // else its value stays where it is.
  void Kill(bool complete = false);

  // Running or waiting for its delay.
  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }
  bool IsStarted() const;
  // Seconds into the current repetition.
  float Elapsed() const;
  int CompletedLoops() const;
  float Duration() const;

 private:
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : _core(std::move(core)) {}
  detail::TweenCore* Live() const;

  static Application& App();
  static Application& AppOf(const IColorTarget& target);
  static Tween Make(Application& app, std::unique_ptr<detail::TweenCore> core);
  static int KillTarget(Application& app, const void* target, bool complete);

  static const void* TargetKey(const GameObject& object) { return &object; }
  static const void* TargetKey(const Transform& transform);
  template <class T>
  static const void* TargetKey(const T& target) {
    if constexpr (std::is_base_of_v<Transform, T>) return TargetKey(static_cast<const Transform&>(target));
    else return dynamic_cast<const void*>(&target);
  }

  std::shared_ptr<detail::TweenCore> _core;
};

}  // namespace engine
