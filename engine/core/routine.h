#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/block_pool.h"

namespace engine {

class RoutineScheduler;
struct RoutineRecord;

// A delayed routine: a coroutine started on a component with Component::StartRoutine.
// Write routines as member functions taking their arguments by value, never as capturing lambdas.
class Routine {
 public:
  struct promise_type {
    RoutineRecord* record = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
    // Frames come from the block pool: routines start and end all through a steady game.
    static void* operator new(std::size_t bytes) { return block_pool::Allocate(bytes); }
    static void operator delete(void* frame, std::size_t bytes) noexcept { block_pool::Release(frame, bytes); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (_handle) _handle.destroy();
  }
  Handle Release() { return std::exchange(_handle, {}); }

 private:
  explicit Routine(Handle h) : _handle(h) {}
  Handle _handle;
};

// Identifies a started routine, to stop it.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

enum class RoutineWait { None, Seconds, UnscaledSeconds, NextFrame, EndOfFrame, NextPhysicsStep };

namespace detail {
void Park(RoutineRecord* record, RoutineWait wait, double seconds);
}

// Waits the given seconds of game time (frozen while the time scale is 0).
struct Seconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::Park(h.promise().record, RoutineWait::Seconds, seconds); }
  void await_resume() const noexcept {}
};
// Waits the given seconds of real time, which runs on while the game is paused.
struct UnscaledSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    detail::Park(h.promise().record, RoutineWait::UnscaledSeconds, seconds);
  }
  void await_resume() const noexcept {}
};
// Waits for the next frame's routine step.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::Park(h.promise().record, RoutineWait::NextFrame, 0); }
  void await_resume() const noexcept {}
};
// Waits until the end of the current frame.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::Park(h.promise().record, RoutineWait::EndOfFrame, 0); }
  void await_resume() const noexcept {}
};
// Waits for the next physics step.
struct NextPhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { detail::Park(h.promise().record, RoutineWait::NextPhysicsStep, 0); }
  void await_resume() const noexcept {}
};

}  // namespace engine
