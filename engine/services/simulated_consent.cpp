/*
 * Plays a consent dialogue from the settings: an information update sets the status, a form may
 * change it, and both results reach the caller through DeliverCallback. The new status is worked
 * out when the call is made but stored in _status only inside the delivered callback, just before
 * the caller's handler runs, so CanRequestAds() keeps its old answer until then. An update has to
 * be delivered before a form can appear, because a form is shown only while _status is Required.
 * When a person answers, the handler is parked in _personForm until AnswerFormByPerson delivers
 * it.
 */
#include "engine/services/simulated_consent.h"

namespace engine {

namespace {

// The code and message fields exist only when error is true, so a reader of the record has to look
// at error first.
ServiceFields ErrorFields(const std::optional<ConsentError>& error) {
  if (!error) return {{"error", false}};
  return {{"error", true}, {"code", int64_t{error->code}}, {"message", error->message}};
}

struct AnswerName {
  ConsentAnswer answer;
  const char* name;
};
// Searched in both directions, so a name given by ConsentAnswerName reads back as the same answer.
// An answer without a row here would be named "?" and could not be parsed.
constexpr AnswerName ANSWER_NAMES[] = {
    {ConsentAnswer::Obtained, "obtained"},      {ConsentAnswer::NotRequired, "not-required"},
    {ConsentAnswer::FormAccept, "form-accept"}, {ConsentAnswer::FormDecline, "form-decline"},
    {ConsentAnswer::FormError, "form-error"},   {ConsentAnswer::Error, "error"},
};

}  // namespace

const char* ConsentStatusName(ConsentStatus status) {
  switch (status) {
    case ConsentStatus::Unknown: return "unknown";
    case ConsentStatus::Required: return "required";
    case ConsentStatus::NotRequired: return "not_required";
    case ConsentStatus::Obtained: return "obtained";
  }
  return "?";
}

const char* ConsentAnswerName(ConsentAnswer answer) {
  for (const auto& a : ANSWER_NAMES)
    if (a.answer == answer) return a.name;
  return "?";
}

std::optional<ConsentAnswer> ConsentAnswerFromName(const std::string& name) {
  // A second spelling for reading only: "form-declined" gives FormDecline, which is then named
  // "form-decline".
  if (name == "form-declined") return ConsentAnswer::FormDecline;
  for (const auto& a : ANSWER_NAMES)
    if (name == a.name) return a.answer;
  return std::nullopt;
}

SimulatedConsent::SimulatedConsent(SimulatedConsentSettings settings, std::shared_ptr<ServiceDispatcher> dispatcher)
    : SimulatedService("consent", std::move(dispatcher)), _settings(settings) {}

bool SimulatedConsent::CanRequestAds() const {
  return _status == ConsentStatus::Obtained || _status == ConsentStatus::NotRequired;
}

void SimulatedConsent::RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Completion onUpdated) {
  Record(ServiceRecord::Kind::Call, "RequestConsentInfoUpdate", {{"under_age", parameters.tagForUnderAgeOfConsent}});
  std::optional<ConsentError> error;
  ConsentStatus status = _status;
  switch (_settings.answer) {
    case ConsentAnswer::Obtained: status = ConsentStatus::Obtained; break;
    case ConsentAnswer::NotRequired: status = ConsentStatus::NotRequired; break;
    case ConsentAnswer::FormAccept:
    case ConsentAnswer::FormDecline:
    case ConsentAnswer::FormError:
      // Consent already obtained survives a new update, so no form is asked for; every other
      // status, NotRequired included, becomes Required.
      if (status != ConsentStatus::Obtained) status = ConsentStatus::Required;
      break;
    case ConsentAnswer::Error:
      error = ConsentError{2, "the consent information could not be updated (network error)"};
      break;
  }
  ServiceFields fields = ErrorFields(error);
  fields.emplace_back("status", std::string(ConsentStatusName(error ? _status : status)));
  DeliverCallback(_settings.updateSeconds, "ConsentInfoUpdated", std::move(fields),
                  [this, status, error, onUpdated = std::move(onUpdated)] {
                    if (!error) _status = status;
                    if (onUpdated) onUpdated(error);
                  });
}

void SimulatedConsent::LoadAndShowConsentFormIfRequired(Completion onDismissed) {
  Record(ServiceRecord::Kind::Call, "LoadAndShowConsentFormIfRequired",
         {{"status", std::string(ConsentStatusName(_status))}});
  std::optional<ConsentError> error;
  ConsentStatus after = _status;
  double seconds = 0;
  bool shown = false;
  // With any other status nothing is shown: the callback comes with zero delay, no error and the
  // status unchanged.
  if (_status == ConsentStatus::Required) {
    if (_settings.answer == ConsentAnswer::FormError) {
      // The status stays Required and _formsShown is not raised, so a later call can try the form
      // again.
      error = ConsentError{5, "the consent form could not be loaded"};
    } else {
      ++_formsShown;
      shown = true;
      Record(ServiceRecord::Kind::Event, "FormShown");
      seconds = _settings.formSeconds;
      if (_personAnswers) {
        // A form nobody answered yet dismisses nothing; the person's answer does.
        _personForm = onDismissed ? std::move(onDismissed) : Completion([](const std::optional<ConsentError>&) {});
        return;
      }
      // A declined form leaves the status at Required, so the next call shows it again.
      if (_settings.answer == ConsentAnswer::FormAccept) after = ConsentStatus::Obtained;
    }
  }
  // Lowered again in the callback, so IsFormShowing() holds for the whole delay. A count rather
  // than a flag keeps it true until the last of several overlapping forms is dismissed.
  if (shown) ++_simulatedFormsShowing;
  ServiceFields fields = ErrorFields(error);
  fields.emplace_back("status", std::string(ConsentStatusName(after)));
  DeliverCallback(seconds, "ConsentFormDismissed", std::move(fields),
                  [this, after, error, shown, onDismissed = std::move(onDismissed)] {
                    if (shown) --_simulatedFormsShowing;
                    _status = after;
                    if (onDismissed) onDismissed(error);
                  });
}

void SimulatedConsent::AnswerFormByPerson(bool accepted) {
  if (!_personForm) return;
  Completion onDismissed = std::move(_personForm);
  // A moved-from std::function is in an unspecified state, so it is cleared explicitly; a second
  // answer to the same form then returns at the top.
  _personForm = nullptr;
  const ConsentStatus after = accepted ? ConsentStatus::Obtained : _status;
  ServiceFields fields = ErrorFields(std::nullopt);
  fields.emplace_back("status", std::string(ConsentStatusName(after)));
  fields.emplace_back("by_person", std::string(accepted ? "accept" : "decline"));
  DeliverCallback(0, "ConsentFormDismissed", std::move(fields), [this, after, onDismissed = std::move(onDismissed)] {
    _status = after;
    // Needs no null test, because a missing handler was replaced by an empty one when the form was
    // parked.
    onDismissed(std::nullopt);
  });
  OnFormAnsweredByPerson.Raise(accepted);
}

// Shares updateSeconds with the consent update and does not look at the consent status, so the
// order of the two is up to the caller.
void SimulatedConsent::InitializeAdFramework(std::function<void()> onInitialized) {
  Record(ServiceRecord::Kind::Call, "InitializeAdFramework");
  DeliverCallback(_settings.updateSeconds, "AdFrameworkInitialized", {},
                  [this, onInitialized = std::move(onInitialized)] {
                    _adFrameworkInitialized = true;
                    if (onInitialized) onInitialized();
                  });
}

}  // namespace engine
