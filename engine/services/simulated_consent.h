#pragma once
#include <optional>
#include <string>

#include "engine/services/consent.h"
#include "engine/services/simulated_service.h"

namespace engine {

// How the simulated person and region answer the consent request.
enum class ConsentAnswer {
  Obtained,     // consent was given in an earlier run of the service
  NotRequired,  // the region needs no consent
  FormAccept,   // the form is shown and accepted
  FormDecline,  // the form is shown and closed without consent
  FormError,    // the form is needed but cannot be shown
  Error,        // the consent information cannot be updated
};
const char* ConsentAnswerName(ConsentAnswer answer);
// Accepts the names above in lower case with dashes ("form-accept"), and "form-declined".
std::optional<ConsentAnswer> ConsentAnswerFromName(const std::string& name);

struct SimulatedConsentSettings {
  ConsentAnswer answer = ConsentAnswer::Obtained;
  double updateSeconds = 0.4;  // real seconds to update the consent information
  double formSeconds = 2.0;    // real seconds the person spends on the form
};

// A consent service whose answers come from the settings.
class SimulatedConsent : public IConsent, public SimulatedService {
 public:
  SimulatedConsent(SimulatedConsentSettings settings, std::shared_ptr<ServiceDispatcher> dispatcher);

  SimulatedConsentSettings& Settings() { return _settings; }
  bool IsAdFrameworkInitialized() const { return _adFrameworkInitialized; }
  int FormsShown() const { return _formsShown; }
  // With a person at the screen (a desktop window), a form the answer says is shown stays up until
  // the person answers it with AnswerFormByPerson.
  void SetPersonAnswers(bool on) { _personAnswers = on; }
  bool IsFormWaitingForPerson() const { return static_cast<bool>(_personForm); }
  // The form is on screen: waiting for the person, or for the simulated answer's time to pass.
  bool IsFormShowing() const { return IsFormWaitingForPerson() || _simulatedFormsShowing > 0; }
  void AnswerFormByPerson(bool accepted);
  // Raised after the person answered the form, with the answer (a recorder writes it down).
  Event<bool> OnFormAnsweredByPerson;

  void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Completion onUpdated) override;
  ConsentStatus Status() const override { return _status; }
  bool CanRequestAds() const override;
  void LoadAndShowConsentFormIfRequired(Completion onDismissed) override;
  void InitializeAdFramework(std::function<void()> onInitialized) override;

 private:
  SimulatedConsentSettings _settings;
  ConsentStatus _status = ConsentStatus::Unknown;
  int _formsShown = 0;
  bool _adFrameworkInitialized = false;
  bool _personAnswers = false;
  Completion _personForm;
  int _simulatedFormsShowing = 0;
};

}  // namespace engine
