/*
 * Takes work from any thread under the mutex, then swaps the batch out and runs it unlocked, so
 * work that posts more cannot deadlock.
 */
#include "engine/core/main_thread_queue.h"

namespace engine {

void MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(_mutex);
  _posted.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
  {
    std::lock_guard lock(_mutex);
    if (_posted.empty()) return;
    _running.swap(_posted);
  }
  for (auto& work : _running) work();
  _running.clear();
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(_mutex);
  return _posted.size();
}

}  // namespace engine
