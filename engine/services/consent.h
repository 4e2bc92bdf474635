#pragma once
#include <functional>
#include <optional>
#include <string>

namespace engine {

enum class ConsentStatus { Unknown, Required, NotRequired, Obtained };
const char* ConsentStatusName(ConsentStatus status);

struct ConsentError {
  int code = 0;
  std::string message;
};

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

// The privacy-consent service and its provider's advertising framework. Completion handlers
// arrive on the main thread, at the start of a frame; an empty error means success.
class IConsent {
 public:
  using Completion = std::function<void(const std::optional<ConsentError>&)>;

  virtual ~IConsent() = default;
  virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Completion onUpdated) = 0;
  virtual ConsentStatus Status() const = 0;
  virtual bool CanRequestAds() const = 0;
  // Shows the form when the status asks for one; `onDismissed` runs when it closes (at once when none is needed).
  virtual void LoadAndShowConsentFormIfRequired(Completion onDismissed) = 0;
  virtual void InitializeAdFramework(std::function<void()> onInitialized) = 0;
};

}  // namespace engine
