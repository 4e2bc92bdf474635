#pragma once
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

using AnalyticsValue = std::variant<int, std::string>;
// Event parameters: keys with integer or text values, kept in the order they were added.
using AnalyticsParameters = std::vector<std::pair<std::string, AnalyticsValue>>;

// The event-analytics service: named events with parameters, buffered and sent on the service's
// own schedule unless asked to send now. Reports are fire and forget.
class IEventAnalytics {
 public:
  virtual ~IEventAnalytics() = default;
  virtual void ReportEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
  virtual void SendBufferedEvents() = 0;
};

}  // namespace engine
