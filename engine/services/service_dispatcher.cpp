/*
 * Holds delayed work until it is due, then posts it to the main-thread queue instead of running it
 * here. In frames mode Advance moves a counted clock and releases what is due; in worker mode a
 * thread sleeps until the earliest due time. One mutex guards the items, the counted clock and the
 * stop flag. Work still waiting at destruction is dropped unposted.
 */
#include "engine/services/service_dispatcher.h"

#include <algorithm>
#include <chrono>

#include "engine/core/application.h"
#include "engine/services/service_dispatch_system.h"

namespace engine {

namespace {
double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

std::shared_ptr<ServiceDispatcher> ServiceDispatcher::Create(Application& app, Mode mode) {
  auto dispatcher = std::make_shared<ServiceDispatcher>(app.MainThread(), mode);
  if (mode == Mode::Frames) app.GetSystem<ServiceDispatchSystem>().Add(dispatcher);
  return dispatcher;
}

ServiceDispatcher::ServiceDispatcher(MainThreadQueue& queue, Mode mode) : _queue(queue), _mode(mode) {
  // Started in the body, when the mutex, the item list and the flag the thread uses are already
  // constructed.
  if (_mode == Mode::WorkerThread) _worker = std::thread([this] { WorkerLoop(); });
}

ServiceDispatcher::~ServiceDispatcher() {
  {
    std::lock_guard lock(_mutex);
    // Set under the lock, so the worker cannot miss it between testing the flag and going to
    // sleep.
    _stopping = true;
  }
  _wake.notify_all();
  if (_worker.joinable()) _worker.join();
}

void ServiceDispatcher::After(double seconds, std::function<void()> work) {
  if (seconds < 0) seconds = 0;
  {
    std::lock_guard lock(_mutex);
    const double now = _mode == Mode::Frames ? _now : SteadySeconds();
    // Undelayed work skips the list; there it would wait for the next Advance.
    if (_mode == Mode::Frames && seconds == 0) {
      _queue.Post(std::move(work));
      return;
    }
    _items.push_back(Item{now + seconds, _nextOrder++, std::move(work)});
  }
  _wake.notify_all();
}

void ServiceDispatcher::PostDue(double now) {
  // Called with the lock held; due items go out in (due, order) order.
  std::vector<Item> due;
  for (auto it = _items.begin(); it != _items.end();) {
    // The tolerance absorbs rounding: ten advances of 0.1 sum to just under 1.0, yet work due at
    // 1.0 still goes out.
    if (it->due <= now + 1e-9) {
      due.push_back(std::move(*it));
      it = _items.erase(it);
    } else {
      ++it;
    }
  }
  std::sort(due.begin(), due.end(),
            [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (auto& item : due) _queue.Post(std::move(item.work));
}

void ServiceDispatcher::Advance(double seconds) {
  std::lock_guard lock(_mutex);
  _now += seconds;
  PostDue(_now);
}

size_t ServiceDispatcher::Waiting() const {
  std::lock_guard lock(_mutex);
  return _items.size();
}

void ServiceDispatcher::WorkerLoop() {
  std::unique_lock lock(_mutex);
  while (!_stopping) {
    PostDue(SteadySeconds());
    if (_items.empty()) {
      _wake.wait(lock);
      continue;
    }
    double next = _items.front().due;
    for (const auto& item : _items) next = std::min(next, item.due);
    // Waiting releases the lock, so After can add an item and wake the loop to work out the
    // earliest due time again.
    _wake.wait_for(lock, std::chrono::duration<double>(std::max(0.0, next - SteadySeconds())));
  }
}

}  // namespace engine
