/*
 * Turns each kind of animation into a core with two steps: Begin captures the start value and
 * Apply writes the value for a given progress. A factory builds the core, ties it to its target,
 * clamps the duration and passes it through Make to the application's TweenSystem; the returned
 * handle shares that core. Cores reach their objects through handles looked up on each step, and
 * report false once the object is gone. Values are computed from the captured start, not added up
 * frame by frame, so rounding does not accumulate. Settings go through Live and therefore do
 * nothing on an empty or finished tween.
 */
#include "engine/tween/tween.h"

#include <cmath>
#include <cstdio>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/color_target.h"
#include "engine/tween/tween_system.h"

namespace engine {

namespace {

// Exact at both ends, and not clamped: from 2 to 10, progress 0.25 gives 4 and 1.1 gives 10.8.
float Lerp(float a, float b, float t) { return std::lerp(a, b, t); }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)}; }

template <class Core>
std::unique_ptr<detail::TweenCore> Finish(std::unique_ptr<Core> core, float duration) {
  // A negative duration becomes 0, and so does NaN, because 0 is the first argument of max.
  core->duration = std::max(0.0f, duration);
  return core;
}

// A tween of a transform: `read` takes the start value, `write` sets the value at progress p.
template <class Value, class Read, class Write>
struct TransformTween final : detail::TweenCore {
  TransformTween(GameObject& object, Read read, Write write) : object(&object), read(read), write(write) {}
  bool Begin() override {
    GameObject* o = object.Get();
    if (!o) return false;
    start = read(o->GetTransform());
    return true;
  }
  // The transform is fetched anew from the object each time; no reference to it is kept between
  // steps.
  bool Apply(float p) override {
    GameObject* o = object.Get();
    if (!o) return false;
    write(o->GetTransform(), start, p);
    return true;
  }
  Handle<GameObject> object;
  Value start{};
  Read read;
  Write write;
};

template <class Value, class Read, class Write>
std::unique_ptr<detail::TweenCore> TransformCore(Transform& transform, float duration, Read read, Write write) {
  GameObject& object = transform.Object();
  auto core = std::make_unique<TransformTween<Value, Read, Write>>(object, read, write);
  // The key is the object's address, the same one TargetKey gives for a transform, so KillAll
  // matches through either. The link to that object makes the tween die with it.
  core->target = &object;
  core->link = Handle<GameObject>(&object);
  core->linked = true;
  return Finish(std::move(core), duration);
}

// `blend` gives the colour at progress p from the start colour and the current one.
template <class Blend>
struct ColorTween final : detail::TweenCore {
  ColorTween(IColorTarget& target, Blend blend) : handle(&target), blend(blend) {}
  bool Begin() override {
    IColorTarget* t = handle.Get();
    if (!t) return false;
    start = t->GetColor();
    return true;
  }
  bool Apply(float p) override {
    IColorTarget* t = handle.Get();
    if (!t) return false;
    // The blend also gets the colour as it is now, which lets Fade keep channels that other code
    // changed meanwhile.
    t->SetColor(blend(start, t->GetColor(), p));
    return true;
  }
  Handle<IColorTarget> handle;
  Color start;
  Blend blend;
};

template <class Blend>
std::unique_ptr<detail::TweenCore> ColorCore(IColorTarget& target, float duration, Blend blend) {
  auto core = std::make_unique<ColorTween<Blend>>(target, blend);
  // Takes the address of the complete object, as TargetKey does. The address of the IColorTarget
  // part alone may differ when a class has several bases, and KillAll would then miss the tween.
  core->target = dynamic_cast<const void*>(&target);
  // A target that is also a component is tied to its game object and to the component itself. For
  // other targets no link is set here, and only the colour handle tells whether they still exist.
  if (auto* component = dynamic_cast<Component*>(&target)) {
    core->link = Handle<GameObject>(&component->Object());
    core->linked = true;
    core->component = Handle<Component>(component);
    core->hasComponent = true;
  }
  return Finish(std::move(core), duration);
}

// Needs no Begin, since its start is given up front. It has no object to lose, so Apply returns
// true even with an empty callback.
struct FloatTween final : detail::TweenCore {
  FloatTween(float from, float to, InlineFunction<void(float)> onValue)
      : from(from), to(to), onValue(std::move(onValue)) {}
  bool Apply(float p) override {
    if (onValue) onValue(Lerp(from, to, p));
    return true;
  }
  // Drops the callback and whatever it captured; a Tween handle may keep the core itself alive
  // much longer.
  void Release() override {
    TweenCore::Release();
    onValue = nullptr;
  }
  float from, to;
  InlineFunction<void(float)> onValue;
};

struct ToTween final : detail::TweenCore {
  ToTween(InlineFunction<float()> getter, InlineFunction<void(float)> setter, float end)
      : getter(std::move(getter)), setter(std::move(setter)), end(end) {}
  bool Begin() override {
    // Read at the start, not at creation, so changes made during the delay count. Without a getter
    // the start stays 0.
    if (getter) start = getter();
    return true;
  }
  bool Apply(float p) override {
    if (setter) setter(Lerp(start, end, p));
    return true;
  }
  void Release() override {
    TweenCore::Release();
    getter = nullptr;
    setter = nullptr;
  }
  InlineFunction<float()> getter;
  InlineFunction<void(float)> setter;
  float start = 0, end;
};

}  // namespace

Application& Tween::App() { return Application::Current(); }

// A component's tween runs in that component's own application; other targets use the current one.
Application& Tween::AppOf(const IColorTarget& target) {
  const auto* component = dynamic_cast<const Component*>(&target);
  return component ? component->App() : App();
}

// Hands ownership of the core to the system; the handle holds a share of it.
Tween Tween::Make(Application& app, std::unique_ptr<detail::TweenCore> core) {
  return Tween(app.GetSystem<TweenSystem>().Add(std::move(core)));
}

int Tween::KillTarget(Application& app, const void* target, bool complete) {
  TweenSystem* system = app.FindSystem<TweenSystem>();
  // An application without a TweenSystem has no tweens to kill, so the count is 0.
  return system ? system->KillTarget(target, complete) : 0;
}

const void* Tween::TargetKey(const Transform& transform) { return &transform.Object(); }

// --- factories -------------------------------------------------------------------------------

Tween Tween::Float(float from, float to, float duration, InlineFunction<void(float)> onValue) {
  return Make(App(), Finish(std::make_unique<FloatTween>(from, to, std::move(onValue)), duration));
}

Tween Tween::To(InlineFunction<float()> getter, InlineFunction<void(float)> setter, float end, float duration) {
  return Make(App(), Finish(std::make_unique<ToTween>(std::move(getter), std::move(setter), end), duration));
}

Tween Tween::Fade(IColorTarget& target, float endAlpha, float duration) {
  // Only alpha comes from the captured start: fading from 1 to 0, progress 0.25 sets 0.75 on
  // whatever colour the target has then.
  auto core = ColorCore(target, duration, [endAlpha](Color start, Color now, float p) {
    return now.WithAlpha(Lerp(start.a, endAlpha, p));
  });
  return Make(AppOf(target), std::move(core));
}

Tween Tween::ColorTo(IColorTarget& target, Color end, float duration) {
  // Ignores the current colour and writes all four channels. With a Fade on the same target,
  // whichever is applied last decides alpha.
  auto core = ColorCore(target, duration, [end](Color start, Color, float p) {
    return Color(Lerp(start.r, end.r, p), Lerp(start.g, end.g, p), Lerp(start.b, end.b, p), Lerp(start.a, end.a, p));
  });
  return Make(AppOf(target), std::move(core));
}

Tween Tween::Move(Transform& transform, Vector3 end, float duration) {
  auto core = TransformCore<Vector3>(
      transform, duration, [](Transform& t) { return t.Position(); },
      [end](Transform& t, Vector3 start, float p) { t.SetPosition(Lerp(start, end, p)); });
  return Make(transform.Object().App(), std::move(core));
}

namespace {
// AXIS is the index into the position: 0 for x, 1 for y, 2 for z.
template <int AXIS>
std::unique_ptr<detail::TweenCore> MoveAxisCore(Transform& transform, float end, float duration) {
  return TransformCore<float>(
      transform, duration, [](Transform& t) { return t.Position()[AXIS]; },
      [end](Transform& t, float start, float p) {
        // Rereads the position and replaces one component, so MoveX and MoveY can run together on
        // one transform. Writing back a whole position saved at the start would undo the other
        // tween's work.
        Vector3 position = t.Position();
        position[AXIS] = Lerp(start, end, p);
        t.SetPosition(position);
      });
}
}  // namespace

Tween Tween::MoveX(Transform& transform, float end, float duration) {
  return Make(transform.Object().App(), MoveAxisCore<0>(transform, end, duration));
}
Tween Tween::MoveY(Transform& transform, float end, float duration) {
  return Make(transform.Object().App(), MoveAxisCore<1>(transform, end, duration));
}
Tween Tween::MoveZ(Transform& transform, float end, float duration) {
  return Make(transform.Object().App(), MoveAxisCore<2>(transform, end, duration));
}

Tween Tween::LocalMove(Transform& transform, Vector3 end, float duration) {
  auto core = TransformCore<Vector3>(
      transform, duration, [](Transform& t) { return t.LocalPosition(); },
      [end](Transform& t, Vector3 start, float p) { t.SetLocalPosition(Lerp(start, end, p)); });
  return Make(transform.Object().App(), std::move(core));
}

Tween Tween::Scale(Transform& transform, Vector3 end, float duration) {
  auto core = TransformCore<Vector3>(
      transform, duration, [](Transform& t) { return t.LocalScale(); },
      [end](Transform& t, Vector3 start, float p) { t.SetLocalScale(Lerp(start, end, p)); });
  return Make(transform.Object().App(), std::move(core));
}

// Shorthand for a uniform end; the start may still differ per axis, and each axis runs from its
// own value.
Tween Tween::Scale(Transform& transform, float end, float duration) {
  return Scale(transform, Vector3{end, end, end}, duration);
}

Tween Tween::LocalRotateBy(Transform& transform, Vector3 degrees, float duration) {
  auto core = TransformCore<Quaternion>(
      transform, duration, [](Transform& t) { return t.LocalRotation(); },
      [degrees](Transform& t, Quaternion start, float p) {
        // The angles are scaled before the quaternion is made, which keeps whole turns: 720
        // degrees at progress 0.5 is a turn of 360, whereas the quaternion for 720 equals no turn
        // at all. Multiplying on the right applies the turn about the object's own axes.
        t.SetLocalRotation(start * Quaternion::Euler(degrees * p));
      });
  return Make(transform.Object().App(), std::move(core));
}

Tween Tween::LocalRotateTo(Transform& transform, Vector3 eulerDegrees, float duration) {
  const Quaternion end = Quaternion::Euler(eulerDegrees);
  auto core = TransformCore<Quaternion>(
      transform, duration, [](Transform& t) { return t.LocalRotation(); },
      [end](Transform& t, Quaternion start, float p) {
        // From progress 1 on, the end rotation is set as it is, so no rounding from Slerp remains
        // and nothing turns past it.
        t.SetLocalRotation(p >= 1.0f ? end : Quaternion::Slerp(start, end, p));
      });
  return Make(transform.Object().App(), std::move(core));
}

// --- settings --------------------------------------------------------------------------------

detail::TweenCore* Tween::Live() const { return _core && !_core->finished ? _core.get() : nullptr; }

Tween& Tween::SetEase(Ease ease) {
  if (auto* core = Live()) core->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Once started, the delay can no longer change. Before that, a new call replaces the delay and
  // restarts its countdown; it does not add to it.
  if (auto* core = Live(); core && !core->started) {
    core->delay = std::max(0.0f, seconds);
    core->delayLeft = core->delay;
  }
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  if (auto* core = Live()) {
    // Any negative count means endless and 0 still plays once: -5 becomes -1, 0 becomes 1, 3 stays
    // 3.
    core->loops = loops < 0 ? -1 : std::max(1, loops);
    core->loopType = type;
  }
  return *this;
}

Tween& Tween::OnUpdate(TweenHandler handler) {
  // There is one handler, so a second call replaces the first; the same goes for OnComplete.
  if (auto* core = Live()) core->onUpdate = std::move(handler);
  return *this;
}

Tween& Tween::OnComplete(TweenHandler handler) {
  if (auto* core = Live()) core->onComplete = std::move(handler);
  return *this;
}

Tween& Tween::SetLink(const GameObject& object) {
  if (auto* core = Live()) {
    // Replaces the link a factory made, but not the core's own handle to its target, which Begin
    // and Apply still check. The cast only removes const, for the handle's type.
    core->link = Handle<GameObject>(const_cast<GameObject*>(&object));
    core->linked = true;
  }
  return *this;
}

Tween& Tween::SetPaused(bool paused) {
  if (auto* core = Live()) core->paused = paused;
  return *this;
}

void Tween::Kill(bool complete) {
  // Passes on the core even when it has finished, unlike the setters, which stop at Live.
  if (_core) TweenSystem::Kill(*_core, complete);
}

bool Tween::IsActive() const {
  auto* core = Live();
  // Asks about the targets too, so a tween whose object is gone reads as inactive even if it is
  // not yet marked finished.
  return core && core->TargetsAlive();
}

// This and the getters below bypass Live, so they can still be read after the tween has finished;
// an empty handle gives false or 0.
bool Tween::IsStarted() const { return _core && _core->started; }
float Tween::Elapsed() const { return _core ? static_cast<float>(_core->elapsed) : 0.0f; }
int Tween::CompletedLoops() const { return _core ? _core->completedLoops : 0; }
float Tween::Duration() const { return _core ? _core->duration : 0.0f; }

}  // namespace engine
