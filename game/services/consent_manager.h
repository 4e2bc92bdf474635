#pragma once
#include <optional>

#include "engine/services/consent.h"

// Asks the consent service for privacy consent and stores the answer as
// SaveData::ConsentAccepted. No state of its own: the answer lives only in the store.
class ConsentManager {
 public:
  static void RequestConsent();

 private:
  static void OnConsentInfoUpdated(const std::optional<engine::ConsentError>& error);
  static void DisplayConsentForm();
  static void OnConsentFormDismissed(const std::optional<engine::ConsentError>& error);
  static void LogError(const char* what, const engine::ConsentError& error);
};
