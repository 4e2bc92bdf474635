#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/services/service_dispatcher.h"
#include "engine/services/service_record.h"

namespace engine {

// Common ground of the simulated backends: a dispatcher that brings their callbacks to the main
// thread, and a record of every call and callback for observers. Create them with
// std::make_shared; delivery is skipped once the backend is gone.
class SimulatedService : public std::enable_shared_from_this<SimulatedService> {
 public:
  SimulatedService(std::string serviceName, std::shared_ptr<ServiceDispatcher> dispatcher)
      : _serviceName(std::move(serviceName)), _dispatcher(std::move(dispatcher)) {}
  virtual ~SimulatedService() = default;
  SimulatedService(const SimulatedService&) = delete;
  SimulatedService& operator=(const SimulatedService&) = delete;

  const std::string& ServiceName() const { return _serviceName; }
  ServiceDispatcher& Dispatcher() const { return *_dispatcher; }

  // Raised on the main thread for every call, for every callback just before the game's
  // handler runs, and for what the service does on its own. Observation only.
  Event<const ServiceRecord&> OnRecord;

 protected:
  void Record(ServiceRecord::Kind kind, std::string name, ServiceFields fields = {});
  // After `seconds` of real time, on the main thread: records the callback, then runs `deliver`.
  void DeliverCallback(double seconds, std::string name, ServiceFields fields, std::function<void()> deliver);
  // After `seconds` of real time, on the main thread: runs `work` (no record).
  void Schedule(double seconds, std::function<void()> work);

 private:
  std::string _serviceName;
  std::shared_ptr<ServiceDispatcher> _dispatcher;
};

}  // namespace engine
