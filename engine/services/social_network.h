#pragma once
#include <functional>
#include <string>

namespace engine {

// The social network's app-event service. Completion handlers arrive on the main thread.
class ISocialNetwork {
 public:
  // The service's standard event for an activation of the app.
  static constexpr const char* ACTIVATED_APP_EVENT = "activated_app";

  virtual ~ISocialNetwork() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Initialize(std::function<void()> onInitialized) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& name) = 0;
};

}  // namespace engine
