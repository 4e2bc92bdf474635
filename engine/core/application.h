#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/input.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/system.h"
#include "engine/core/time.h"

namespace engine {

class IKeyValueStore;

// The running game: active scene, objects that survive loads, time, random numbers, the store,
// services, the main-thread queue and the frame loop. One exists at a time (Current()); static
// fronts of the game keep their state here, so each test starts from a fresh application.
//
// Frame order of Tick: (1) service callbacks and input, (2) fixed physics steps, (3) before-first-
// frame hooks, (4) frame steps, (5) systems' advance and routines, (6) after-frame hooks and late
// systems, (7) end-of-frame routines, deferred destroys and a requested scene load.
class Application {
 public:
  struct Settings {
    uint64_t seed = 1;
    int targetFrameRate = 60;
  };
  Application();
  explicit Application(Settings settings);
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;
  ~Application();

  static Application& Current();
  static Application* TryCurrent();

  Time& GetTime() { return _time; }
  Random& GetRandom() { return _random; }
  Input& GetInput() { return _input; }
  SceneManager& Scenes() { return _scenes; }
  MainThreadQueue& MainThread() { return _mainThread; }
  RoutineScheduler& Routines() { return _routines; }

  // The per-install store; an in-memory one until SetStore.
  IKeyValueStore& Store();
  void SetStore(std::unique_ptr<IKeyValueStore> store);

  // The active scene (an empty scene before the first load).
  Scene& ActiveScene() { return *_active; }
  // Objects that survive scene loads live here.
  Scene& PersistentScene() { return *_persistent; }
  // Moves a root object (and its tree) out of the active scene so later loads keep it.
  void KeepAcrossLoads(GameObject& object);

  // Loads at once (outside a frame): for start-up and tests.
  bool LoadSceneNow(int buildIndex);
  void Tick(double realDeltaSeconds);
  // Ticks `frames` frames of 1 / target frame rate real seconds each.
  void RunFrames(int frames);
  // Ticks fixed frames until `seconds` of real time have passed.
  void RunSeconds(double seconds);

  // Application sent to the background (true) or back (false): the paused / resumed hooks.
  void SetPaused(bool paused);
  bool IsPaused() const { return _paused; }

  // State of a static front, created on first use and kept until the application ends.
  template <class T>
  T& State() {
    auto& slot = _states[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }
  template <class T>
  void SetService(std::shared_ptr<T> service) {
    _services[std::type_index(typeid(T))] = std::move(service);
  }
  template <class T>
  T* Service() const {
    auto it = _services.find(std::type_index(typeid(T)));
    return it == _services.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  // The engine system of type T, created on first use. Components ask at every enable: the first
  // match is remembered in a slot of T's, since systems are only ever added after it.
  template <class T>
  T& GetSystem() {
    if (T* t = FindSystem<T>()) return *t;
    auto system = std::make_unique<T>(*this);
    T& ref = *system;
    AddSystem(std::move(system));
    return ref;
  }
  template <class T>
  T* FindSystem() const {
    const size_t slot = SystemSlot<T>();
    if (slot < _systemSlots.size() && _systemSlots[slot]) return static_cast<T*>(_systemSlots[slot]);
    for (auto& s : _systems)
      if (auto* t = dynamic_cast<T*>(s.get())) {
        if (slot >= _systemSlots.size()) _systemSlots.resize(slot + 1);
        _systemSlots[slot] = t;
        return t;
      }
    return nullptr;
  }
  void AddSystem(std::unique_ptr<System> system);

  // Raised after a scene has loaded (creation and enable hooks done), with its build index.
  Event<int> OnSceneLoaded;

  // Called by GameObject, Component and Scene; not for game code.
  void RegisterComponent(Component& c);
  void ChangeActivation(GameObject& root, bool nowActive);
  void SetComponentEnabled(Component& c, bool enabled);
  void SetHooksIdle(Component& c, uint8_t hooks, bool idle);
  void RequestDestroy(GameObject& object);
  void RequestDestroy(Component& component);
  bool IsBuilding() const { return _buildDepth > 0; }
  void BeginBuild() { ++_buildDepth; }
  // Ends a build pass: injects and runs creation hooks of everything built in it.
  void EndBuild(Scene& scene);
  uint64_t NextSerial() { return ++_serial; }
  // How many times an object was renamed: a list of objects found by name stays right while this
  // stays the same (new objects aside, which come last in their scene).
  uint64_t Renames() const { return _renames; }
  void NoteRename() { ++_renames; }
  void OnObjectCreated(GameObject& object);

 private:
  void Activate(Component& c);
  void Deactivate(Component& c);
  void Inject(Scene& scene, const PoolVector<GameObject*>& objects);
  void RunStarts();
  template <class Call>
  void RunHookList(std::vector<Component*>& list, uint8_t hook, Call call);
  void ProcessDestroys();
  void DestroyNow(GameObject& object);
  void UnloadActive();
  void DoLoad(int buildIndex);
  void CompactHookLists();
  // Puts an activated component back into the hook lists it left, in creation order.
  void ReturnToHookLists(Component& c);
  void ReturnToHookList(std::vector<Component*>& list, uint8_t hook, Component& c);
  // Takes the entry at `index` out of its list, leaving a hole for the next compaction.
  void DropFromHookList(std::vector<Component*>& list, size_t index, uint8_t hook);
  // Where a component of creation serial `serial` is or belongs in a hook list.
  static size_t HookListPlace(const std::vector<Component*>& list, uint64_t serial);
  // Takes a component out of every hook list it is in.
  void ForgetInHookLists(Component& c);

  Time _time;
  Random _random;
  Input _input;
  SceneManager _scenes;
  MainThreadQueue _mainThread;
  RoutineScheduler _routines{_time};
  std::unique_ptr<IKeyValueStore> _store;
  std::unique_ptr<Scene> _persistent;
  std::unique_ptr<Scene> _active;
  std::vector<std::unique_ptr<System>> _systems;
  // FindSystem's answers by type (SystemSlot), as the type's own pointer.
  mutable std::vector<void*> _systemSlots;
  static size_t NextSystemSlot();
  template <class T>
  static size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
  }
  // The systems in run order; replaced, never changed, when a system is added.
  std::shared_ptr<const std::vector<System*>> _ordered = std::make_shared<std::vector<System*>>();
  template <class F>
  void EachSystem(F f) {
    auto systems = _ordered;  // keeps this ordering alive while a system is added mid-loop
    for (System* s : *systems) f(*s);
  }
  std::unordered_map<std::type_index, std::shared_ptr<void>> _states;
  std::unordered_map<std::type_index, std::shared_ptr<void>> _services;

  std::vector<Component*> _frameList, _afterFrameList, _physicsList;
  PoolVector<Transform*> _subtreeStack;  // scratch of subtree walks, kept for its memory
  PoolVector<Handle<Component>> _startQueue;
  PoolVector<Handle<GameObject>> _destroyQueue;
  PoolVector<Handle<Component>> _componentDestroyQueue;
  PoolVector<GameObject*> _built;
  bool _hookListsDirty = false;
  // The scene whose objects UnloadActive is destroying, if any.
  Scene* _tearingDown = nullptr;
  // The hook list being run, and where: a component returning to it shifts the position.
  struct HookRun {
    std::vector<Component*>* list;
    size_t index, count;
    HookRun* outer;
  };
  HookRun* _hookRun = nullptr;
  int _buildDepth = 0;
  uint64_t _serial = 0;
  uint64_t _renames = 0;
  bool _paused = false;
  Application* _previous = nullptr;
};

}  // namespace engine
