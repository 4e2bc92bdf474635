/*
 * Collects reported events and counts them as sent in batches. ReportEvent adds an event to
 * _received, which keeps the full history, and to _buffer, which SendBatch empties. A full buffer,
 * a timer or SendBufferedEvents leads to SendBatch.
 */
#include "engine/services/simulated_event_analytics.h"

namespace engine {

SimulatedEventAnalytics::SimulatedEventAnalytics(SimulatedAnalyticsSettings settings,
                                                 std::shared_ptr<ServiceDispatcher> dispatcher)
    : SimulatedService("analytics", std::move(dispatcher)), _settings(settings) {}

void SimulatedEventAnalytics::ReportEvent(const std::string& name, const AnalyticsParameters& parameters) {
  ServiceFields fields;
  for (const auto& [key, value] : parameters) {
    if (const int* i = std::get_if<int>(&value)) fields.emplace_back(key, int64_t{*i});
    else fields.emplace_back(key, std::get<std::string>(value));
  }
  Record(ServiceRecord::Kind::Event, name, std::move(fields));
  _received.push_back({name, parameters});
  _buffer.push_back({name, parameters});
  if (_buffer.size() >= _settings.batchSize) {
    SendBatch("full");
    return;
  }
  // Only the first event of a buffer starts a timer, so the wait is measured from the oldest one.
  // If a batch fills after 10 of its 30 seconds, the generation has moved on and the old timer
  // leaves the next buffer alone.
  if (_buffer.size() == 1) {
    const uint64_t generation = _bufferGeneration;
    Schedule(_settings.sendIntervalSeconds, [this, generation] {
      if (generation == _bufferGeneration && !_buffer.empty()) SendBatch("schedule");
    });
  }
}

void SimulatedEventAnalytics::SendBufferedEvents() {
  Record(ServiceRecord::Kind::Call, "SendBufferedEvents");
  if (!_buffer.empty()) SendBatch("asked");
}

void SimulatedEventAnalytics::SendBatch(const char* reason) {
  ++_bufferGeneration;
  ++_batches;
  _sent += _buffer.size();
  Record(ServiceRecord::Kind::Sent, "Batch", {{"events", int64_t(_buffer.size())}, {"reason", std::string(reason)}});
  _buffer.clear();
}

}  // namespace engine
