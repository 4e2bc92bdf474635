#pragma once
#include "engine/services/date_time.h"

namespace Kelvane::Core {

// The game's memory between runs: every persisted value, each under its fixed key in the
// application's key-value store. No state of its own: a value written is read back at once.
class SaveData {
 public:
  static constexpr const char* CONSENT_ACCEPTED_KEY = "Consent_Accepted";
  static constexpr const char* CURRENT_MONEY_KEY = "Current_Money";
  static constexpr const char* SESSION_COUNT_KEY = "Session_Count";
  static constexpr const char* REGISTRATION_DATE_KEY = "Registration_Date";
  static constexpr const char* DAYS_SINCE_REGISTRATION_KEY = "Days_Since_Registration";

  // Stored as 1 or 0; only an exact 1 reads as true.
  static bool ConsentAccepted();
  static void SetConsentAccepted(bool accepted);
  static int CurrentMoney();
  static void SetCurrentMoney(int money);
  static int SessionCount();
  static void SetSessionCount(int count);
  static int DaysSinceRegistration();
  static void SetDaysSinceRegistration(int days);

  // The stored date-time as read on the device's clock now (converted to its current offset).
  // Absent, empty and unreadable texts read as the minimum date-time.
  static engine::DateTime RegistrationDate();
  // Stored in round-trip form, e.g. "2024-05-01T14:03:07.1234567+03:00".
  static void SetRegistrationDate(const engine::DateTime& date);
  // True when the key is stored, whatever its text.
  static bool IsRegistrationDateSet();
  // True when the key holds a text that is not a round-trip date-time, an empty one included.
  static bool IsRegistrationDateUnreadable();
};

}  // namespace Kelvane::Core
