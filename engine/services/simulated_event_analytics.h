#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/event_analytics.h"
#include "engine/services/simulated_service.h"

namespace engine {

struct SimulatedAnalyticsSettings {
  double sendIntervalSeconds = 30.0;  // real seconds a buffered event waits at most
  size_t batchSize = 20;              // a full buffer is sent at once
};

// An event-analytics service that buffers reported events and "sends" them in batches: when the
// buffer is full, when the oldest buffered event has waited the send interval, or when asked.
class SimulatedEventAnalytics : public IEventAnalytics, public SimulatedService {
 public:
  struct ReportedEvent {
    std::string name;
    AnalyticsParameters parameters;
  };

  SimulatedEventAnalytics(SimulatedAnalyticsSettings settings, std::shared_ptr<ServiceDispatcher> dispatcher);

  void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) override;
  void SendBufferedEvents() override;

  // Every event in the order it was received.
  const std::vector<ReportedEvent>& Received() const { return _received; }
  size_t Buffered() const { return _buffer.size(); }
  size_t Sent() const { return _sent; }
  int Batches() const { return _batches; }

 private:
  void SendBatch(const char* reason);

  SimulatedAnalyticsSettings _settings;
  std::vector<ReportedEvent> _received;
  std::vector<ReportedEvent> _buffer;
  size_t _sent = 0;
  int _batches = 0;
  uint64_t _bufferGeneration = 0;  // a send cancels the timer of the batch it sent
};

}  // namespace engine
