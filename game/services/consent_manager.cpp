/*
 * Runs the consent flow as a chain of callbacks: an information update is requested first, its
 * result either settles the answer or leads to the consent form, and dismissing the form can still
 * settle it afterwards. The outcome is passed on only through SaveData. Each step looks the
 * consent service up again and ends the chain quietly when there is none.
 */
#include "game/services/consent_manager.h"

#include <string>

#include "engine/core/application.h"
#include "engine/services/log.h"
#include "game/core/save_data.h"

using Kelvane::Core::SaveData;

namespace {
engine::IConsent* Consent() { return engine::Application::Current().Service<engine::IConsent>(); }
}  // namespace

void ConsentManager::RequestConsent() {
  if (engine::IConsent* consent = Consent())
    consent->RequestConsentInfoUpdate({}, &ConsentManager::OnConsentInfoUpdated);
}

void ConsentManager::OnConsentInfoUpdated(const std::optional<engine::ConsentError>& error) {
  if (error) {
    // Nothing is stored: start-up keeps waiting, and the next start asks again.
    LogError("consent information could not be updated", *error);
    return;
  }
  engine::IConsent* consent = Consent();
  if (!consent) return;
  const engine::ConsentStatus status = consent->Status();
  // Written on every successful update, so false is passed when the status is neither of these
  // two, even if an earlier run had stored an acceptance.
  SaveData::SetConsentAccepted(status == engine::ConsentStatus::Obtained ||
                               status == engine::ConsentStatus::NotRequired);
  if (SaveData::ConsentAccepted()) {
    if (consent->CanRequestAds()) consent->InitializeAdFramework([] {});
    return;
  }
  DisplayConsentForm();
}

void ConsentManager::DisplayConsentForm() {
  if (engine::IConsent* consent = Consent())
    consent->LoadAndShowConsentFormIfRequired(&ConsentManager::OnConsentFormDismissed);
}

void ConsentManager::OnConsentFormDismissed(const std::optional<engine::ConsentError>& error) {
  if (error) {
    LogError("consent form failed", *error);
    return;
  }
  // The form is reached only when the stored answer reads false, so any status other than Obtained
  // can leave the store untouched here.
  engine::IConsent* consent = Consent();
  // Start-up's frame step notices the stored answer.
  if (consent && consent->Status() == engine::ConsentStatus::Obtained) SaveData::SetConsentAccepted(true);
}

void ConsentManager::LogError(const char* what, const engine::ConsentError& error) {
  if (auto* log = engine::Application::Current().Service<engine::ILog>())
    log->Error(std::string("consent: ") + what + " (" + std::to_string(error.code) + "): " + error.message);
}
