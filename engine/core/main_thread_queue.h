#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work posted from any thread, run on the main thread at the start of the next frame.
class MainThreadQueue {
 public:
  void Post(std::function<void()> work);
  // Runs everything posted so far, in posting order; work posted while draining waits for the next drain.
  void Drain();
  size_t Pending() const;

 private:
  mutable std::mutex _mutex;
  std::vector<std::function<void()>> _posted;
  std::vector<std::function<void()>> _running;
};

}  // namespace engine
