#pragma once
#include <memory>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class Component;
class Time;

// Pooled: records are made as routines start, whenever a run is at its busiest.
struct RoutineRecord : PoolAllocated {
  Routine::Handle handle;
  RoutineScheduler* scheduler = nullptr;
  Component* owner = nullptr;
  uint64_t id = 0;
  RoutineWait wait = RoutineWait::None;
  double wakeAt = 0;
  int64_t parkedFrame = 0;
  bool running = false;
  bool finished = false;
};

// Owns the frames of running routines and resumes them at their frame-order points.
class RoutineScheduler {
 public:
  // Room for a busy scene's routines (every bolt in flight runs one), kept from then on.
  explicit RoutineScheduler(const Time& time) : _time(time) {
    _records.reserve(RECORD_ROOM);
    _spare.reserve(RECORD_ROOM);
  }
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine up to its first wait.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  // Resumes every routine parked on one of these waits whose time has come.
  void ResumeFrame();
  void ResumeEndOfFrame();
  void ResumePhysicsStep();
  // Frees the frames of finished and stopped routines; call where no routine is running.
  void Collect();
  size_t Running() const;

  void Park(RoutineRecord* record, RoutineWait wait, double seconds);

 private:
  void Resume(RoutineRecord& record);
  template <class Due>
  void ResumeWhere(Due due);

  const Time& _time;
  static constexpr size_t RECORD_ROOM = 256;
  std::vector<std::unique_ptr<RoutineRecord>> _records;
  std::vector<std::unique_ptr<RoutineRecord>> _spare;  // collected records, for reuse
  uint64_t _nextId = 0;
};

}  // namespace engine
