#pragma once
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class Application;
class MainThreadQueue;

// Hands work of the simulated services to the main thread after a delay of real time. The game
// sees every service callback only through the application's main-thread queue, drained at the
// start of a frame, whichever thread the work comes from.
//
// Frames: delays are counted in the application's unscaled frame time (deterministic; the
// ServiceDispatchSystem advances it). WorkerThread: a thread of its own waits out each delay on
// the steady clock and posts from there, as a real service's network thread would.
class ServiceDispatcher {
 public:
  enum class Mode { Frames, WorkerThread };

  // A dispatcher posting to `app`'s queue; in frames mode it is advanced by the app's frames.
  // It must not outlive the application (keep it in the services it serves).
  static std::shared_ptr<ServiceDispatcher> Create(Application& app, Mode mode = Mode::Frames);
  ServiceDispatcher(MainThreadQueue& queue, Mode mode);
  ~ServiceDispatcher();
  ServiceDispatcher(const ServiceDispatcher&) = delete;
  ServiceDispatcher& operator=(const ServiceDispatcher&) = delete;

  Mode GetMode() const { return _mode; }
  // Posts `work` to the main-thread queue once `seconds` of real time have passed (0: at once).
  // Work with equal due times is posted in the order it was given.
  void After(double seconds, std::function<void()> work);
  // Frames mode: `seconds` of real time have passed.
  void Advance(double seconds);
  // Work given and not yet posted.
  size_t Waiting() const;

 private:
  struct Item {
    double due;
    uint64_t order;
    std::function<void()> work;
  };
  void WorkerLoop();
  void PostDue(double now);

  MainThreadQueue& _queue;
  Mode _mode;
  mutable std::mutex _mutex;
  std::condition_variable _wake;
  std::vector<Item> _items;
  double _now = 0;  // frames mode: seconds advanced so far
  uint64_t _nextOrder = 0;
  bool _stopping = false;
  std::thread _worker;
};

}  // namespace engine
