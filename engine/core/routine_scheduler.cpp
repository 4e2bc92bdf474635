/*
 * Start hands a coroutine frame to a record and runs it to its first wait; awaiting calls Park,
 * which notes on the record what it waits for. The three resume passes then wake the records whose
 * wait matches. Stopping or finishing only sets a flag, and the frame lives on until Collect or
 * the destructor destroys it; Collect also keeps the record for reuse.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include "engine/core/assert.h"

#include "engine/core/component.h"
#include "engine/core/time.h"

namespace engine {

namespace detail {
void Park(RoutineRecord* record, RoutineWait wait, double seconds) {
  ENGINE_ASSERT(record, "a routine must be started with Component::StartRoutine");
  record->scheduler->Park(record, wait, seconds);
}
}  // namespace detail

RoutineScheduler::~RoutineScheduler() {
  // Spare records are skipped: Collect has already destroyed their frames.
  for (auto& r : _records)
    if (r->handle) r->handle.destroy();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  std::unique_ptr<RoutineRecord> record;
  if (_spare.empty()) {
    record = std::make_unique<RoutineRecord>();
  } else {
    record = std::move(_spare.back());
    _spare.pop_back();
    *record = RoutineRecord{};
  }
  record->handle = routine.Release();
  record->owner = &owner;
  record->scheduler = this;
  record->id = ++_nextId;
  // Must be set before the first resume, since a wait reaches the scheduler through this pointer.
  record->handle.promise().record = record.get();
  RoutineRecord& r = *record;
  _records.push_back(std::move(record));
  Resume(r);
  return RoutineHandle{r.id};
}

void RoutineScheduler::Park(RoutineRecord* record, RoutineWait wait, double seconds) {
  record->wait = wait;
  record->parkedFrame = _time.FrameCount();
  if (wait == RoutineWait::Seconds) record->wakeAt = _time.GameTime() + seconds;
  if (wait == RoutineWait::UnscaledSeconds) record->wakeAt = _time.UnscaledTime() + seconds;
}

void RoutineScheduler::Resume(RoutineRecord& r) {
  if (r.finished) return;
  // Cleared first, because a wait reached inside resume writes the new one through Park.
  r.wait = RoutineWait::None;
  r.running = true;
  r.handle.resume();
  r.running = false;
  if (r.handle.done()) r.finished = true;
}

// A default handle has id 0 and matches nothing, as ids start at 1. A routine may stop itself: its
// frame stays until Collect.
void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& r : _records)
    if (r->id == handle.id) r->finished = true;
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (auto& r : _records)
    if (r->owner == &owner) r->finished = true;
}

template <class Due>
void RoutineScheduler::ResumeWhere(Due due) {
  // Routines started or re-parked during this pass wait for the next one.
  const size_t count = _records.size();
  // Indexed, as a resumed routine may start another and make the vector reallocate.
  for (size_t i = 0; i < count; ++i) {
    RoutineRecord& r = *_records[i];
    if (!r.finished && !r.running && due(r)) Resume(r);
  }
}

void RoutineScheduler::ResumeFrame() {
  const int64_t frame = _time.FrameCount();
  ResumeWhere([&](const RoutineRecord& r) {
    // A routine parked this frame is left for a later one, so even a wait of 0 seconds skips to
    // the next frame.
    if (r.parkedFrame >= frame) return false;
    switch (r.wait) {
      case RoutineWait::NextFrame: return true;
      // Due once the clock has reached the wake time, to the tick.
      case RoutineWait::Seconds: return !Time::IsLater(r.wakeAt, _time.GameTime());
      case RoutineWait::UnscaledSeconds: return !Time::IsLater(r.wakeAt, _time.UnscaledTime());
      default: return false;
    }
  });
}

void RoutineScheduler::ResumeEndOfFrame() {
  ResumeWhere([](const RoutineRecord& r) { return r.wait == RoutineWait::EndOfFrame; });
}

void RoutineScheduler::ResumePhysicsStep() {
  ResumeWhere([](const RoutineRecord& r) { return r.wait == RoutineWait::NextPhysicsStep; });
}

void RoutineScheduler::Collect() {
  // Finished records are kept for the next starts, in order.
  size_t kept = 0;
  for (auto& r : _records) {
    // A running routine keeps its frame even when stopped.
    if (!r->finished || r->running) {
      _records[kept++] = std::move(r);
      continue;
    }
    r->handle.destroy();
    _spare.push_back(std::move(r));
  }
  _records.resize(kept);
}

size_t RoutineScheduler::Running() const {
  return static_cast<size_t>(
      std::count_if(_records.begin(), _records.end(), [](const auto& r) { return !r->finished; }));
}

}  // namespace engine
