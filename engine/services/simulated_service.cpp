/*
 * Turns a backend's calls into records and its delayed answers into dispatcher work, with
 * DeliverCallback built on Schedule.
 */
#include "engine/services/simulated_service.h"

namespace engine {

void SimulatedService::Record(ServiceRecord::Kind kind, std::string name, ServiceFields fields) {
  OnRecord.Raise(ServiceRecord{_serviceName, kind, std::move(name), std::move(fields)});
}

void SimulatedService::DeliverCallback(double seconds, std::string name, ServiceFields fields,
                                       std::function<void()> deliver) {
  Schedule(seconds, [this, name = std::move(name), fields = std::move(fields), deliver = std::move(deliver)]() mutable {
    Record(ServiceRecord::Kind::Callback, std::move(name), std::move(fields));
    if (deliver) deliver();
  });
}

void SimulatedService::Schedule(double seconds, std::function<void()> work) {
  // The lock also keeps the backend alive while work runs. weak_from_this() is empty until a
  // shared_ptr owns the object, so work scheduled from a constructor would be dropped.
  _dispatcher->After(seconds, [weak = weak_from_this(), work = std::move(work)] {
    // Runs on the main thread; the backend may have gone with its application.
    if (auto self = weak.lock()) work();
  });
}

}  // namespace engine
