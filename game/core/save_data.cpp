/*
 * Reads and writes the game's persisted values through the application's key-value store, going to
 * it on each call and caching nothing. Numbers read as 0 when their key is absent. The
 * registration date is kept as text and parsed on every read, so a key can be present and still
 * hold no usable date; the last two methods tell these cases apart.
 */
#include "game/core/save_data.h"

#include <optional>
#include <string>

#include "engine/core/application.h"
#include "engine/services/local_clock.h"
#include "engine/store/key_value_store.h"

namespace Kelvane::Core {

namespace {

engine::IKeyValueStore& Store() { return engine::Application::Current().Store(); }

int CurrentOffsetMinutes() { return engine::ILocalClock::Of(engine::Application::Current()).Now().OffsetMinutes(); }

std::optional<engine::DateTime> StoredDate(int offsetMinutes) {
  return engine::DateTime::TryParseRoundTrip(Store().GetString(SaveData::REGISTRATION_DATE_KEY), offsetMinutes);
}

}  // namespace

bool SaveData::ConsentAccepted() { return Store().GetInt(CONSENT_ACCEPTED_KEY, 0) == 1; }
void SaveData::SetConsentAccepted(bool accepted) { Store().SetInt(CONSENT_ACCEPTED_KEY, accepted ? 1 : 0); }

int SaveData::CurrentMoney() { return Store().GetInt(CURRENT_MONEY_KEY, 0); }
void SaveData::SetCurrentMoney(int money) { Store().SetInt(CURRENT_MONEY_KEY, money); }

int SaveData::SessionCount() { return Store().GetInt(SESSION_COUNT_KEY, 0); }
void SaveData::SetSessionCount(int count) { Store().SetInt(SESSION_COUNT_KEY, count); }

int SaveData::DaysSinceRegistration() { return Store().GetInt(DAYS_SINCE_REGISTRATION_KEY, 0); }
void SaveData::SetDaysSinceRegistration(int days) { Store().SetInt(DAYS_SINCE_REGISTRATION_KEY, days); }

engine::DateTime SaveData::RegistrationDate() {
  const int offset = CurrentOffsetMinutes();
  // A date stored as 14:03 at +03:00 reads as 12:03 when the device is now at +01:00.
  if (auto date = StoredDate(offset)) return date->ToOffset(offset);
  return engine::DateTime::MinValue(offset);
}

void SaveData::SetRegistrationDate(const engine::DateTime& date) {
  Store().SetString(REGISTRATION_DATE_KEY, date.ToRoundTrip());
}

bool SaveData::IsRegistrationDateSet() { return Store().HasKey(REGISTRATION_DATE_KEY); }

bool SaveData::IsRegistrationDateUnreadable() {
  if (!IsRegistrationDateSet()) return false;
  // The parsed date is thrown away; only whether parsing succeeded counts.
  return !StoredDate(0);
}

}  // namespace Kelvane::Core
