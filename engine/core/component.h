#pragma once
#include <cstdint>

#include "engine/core/component_cast.h"
#include "engine/core/lifetime.h"
#include "engine/core/routine.h"

namespace engine {

class Application;
class Collider;
class GameObject;
class Transform;

// Base of every behaviour on a game object. Override only the hooks you use: the engine keeps
// per-hook lists and drops a component from a list the first time the base (empty) hook runs,
// so never call Component's own hook from an override. What the base hook learns holds for the
// component's type: later instances of that type never join that hook's list.
// Its memory (and its subclasses', through the virtual destructor) comes from the block pool:
// costume changes and pools build components all through a run.
class Component : public PoolAllocated {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& Object() const { return *_object; }
  Transform& GetTransform() const;
  Application& App() const;
  const Lifetime& Life() const { return _life; }

  template <class T>
  T* GetComponent() const;

  bool IsEnabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and past its creation hook.
  bool IsActiveAndEnabled() const { return _enabledCalled && !_destroyed; }
  bool IsDestroyed() const { return _destroyed; }
  // Removes this component at the end of the frame.
  void Destroy();

  // Runs the routine up to its first wait; it stops when this object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  uint64_t CreationSerial() const { return _serial; }

  // Idle, the component leaves the frame-step list until it is no longer idle, then comes back in
  // its place (creation order): for one whose frame step would have nothing to do until something
  // else changes it. Frame steps run in the order they would with it listed; no enabled or disabled
  // hook runs. Either way may happen at any time, in a frame step too (its own or another's): back
  // behind the running position, it steps from the next frame on. Deactivation keeps it idle.
  void SetFrameStepIdle(bool idle);
  bool IsFrameStepIdle() const { return (_hooksIdle & HOOK_FRAME) != 0; }

 protected:
  // When the component first exists on an active object (instances of templates: at once).
  virtual void Created() {}
  virtual void Enabled() {}
  virtual void Disabled() {}
  virtual void BeforeFirstFrame() {}
  virtual void FrameStep();
  virtual void AfterFrameSteps();
  virtual void PhysicsStep();
  // A collider entered or left a trigger volume of this object (or this object's collider entered one).
  virtual void TriggerEntered(Collider& other) { (void)other; }
  virtual void TriggerLeft(Collider& other) { (void)other; }
  virtual void ApplicationPaused() {}
  virtual void ApplicationResumed() {}
  virtual void Destroyed() {}

 private:
  friend class GameObject;
  friend class Application;
  friend struct HookDispatch;
  friend class ComponentCast;

  enum Hook : uint8_t { HOOK_FRAME = 1, HOOK_AFTER_FRAME = 2, HOOK_PHYSICS = 4 };
  // The hooks that the base ran for some instance of this concrete type (by type number).
  static uint8_t UnusedHooksOfType(uint32_t typeNumber);
  void NoteHookUnused(uint8_t hook);

  GameObject* _object = nullptr;
  uint64_t _serial = 0;
  Lifetime _life;
  uint32_t _typeNumber = 0;
  uint8_t _hooksUnused = 0;
  // The hooks it has nothing to do in for now (SetFrameStepIdle): out of those lists, not forever.
  uint8_t _hooksIdle = 0;
  // The hook lists it is in: a component leaves them while inactive and comes back on activation.
  uint8_t _inHookLists = 0;
  bool _enabled = true;
  bool _created = false;
  bool _started = false;
  bool _startQueued = false;
  bool _destroyed = false;
  bool _enabledCalled = false;
};

inline uint32_t ComponentCast::TypeNumber(const Component& c) { return c._typeNumber; }

// The single door through which engine modules (physics, interface, ...) call a component's hooks.
struct HookDispatch {
  static void TriggerEntered(Component& c, Collider& other) { c.TriggerEntered(other); }
  static void TriggerLeft(Component& c, Collider& other) { c.TriggerLeft(other); }
};

}  // namespace engine

#include "engine/core/game_object.h"

namespace engine {
inline Transform& Component::GetTransform() const { return _object->GetTransform(); }
template <class T>
T* Component::GetComponent() const {
  return _object->GetComponent<T>();
}
}  // namespace engine
