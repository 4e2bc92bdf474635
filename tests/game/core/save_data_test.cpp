/*
 * Checks the saved values against the key-value store beneath them: the defaults when nothing is
 * stored, the key and form each value is written in, and how odd stored contents are read back.
 * Dates are kept as text with their offset and come back converted to the offset of the device's
 * clock, which the tests set through simulated services. A last test covers freezing and restoring
 * game time. Each test, and each table case, works on an `Application` of its own.
 */
#include "game/core/save_data.h"

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/services/simulated_services.h"
#include "engine/store/key_value_store.h"
#include "game/core/game_pause.h"

namespace {

using engine::DateTime;
using Kelvane::Core::SaveData;

// The result is dereferenced unchecked, so pass only texts that parse.
DateTime At(const char* text) { return *DateTime::TryParseRoundTrip(text); }

TEST(SaveData, FreshInstallReadsTheDefaults) {
  engine::Application app;
  EXPECT_EQ(SaveData::CurrentMoney(), 0);
  EXPECT_EQ(SaveData::SessionCount(), 0);
  EXPECT_EQ(SaveData::DaysSinceRegistration(), 0);
  EXPECT_FALSE(SaveData::ConsentAccepted());
  EXPECT_FALSE(SaveData::IsRegistrationDateSet());
  EXPECT_EQ(SaveData::RegistrationDate().LocalTicks(), 0);
}

TEST(SaveData, EachValueIsStoredUnderItsKeyInItsForm) {
  engine::Application app;
  engine::SimulatedServices::Settings settings;
  settings.now = At("2024-05-01T14:03:07.1234567+03:00");
  auto services = engine::SimulatedServices::Install(app, settings);
  auto& store = app.Store();
  SaveData::SetConsentAccepted(true);
  // The fallback of -1 differs from both stored forms, so a missing or misspelt key cannot pass
  // for true or false.
  EXPECT_EQ(store.GetInt("Consent_Accepted", -1), 1);
  SaveData::SetConsentAccepted(false);
  EXPECT_EQ(store.GetInt("Consent_Accepted", -1), 0);
  SaveData::SetCurrentMoney(12345);
  EXPECT_EQ(store.GetInt("Current_Money"), 12345);
  SaveData::SetSessionCount(4);
  EXPECT_EQ(store.GetInt("Session_Count"), 4);
  SaveData::SetDaysSinceRegistration(9);
  EXPECT_EQ(store.GetInt("Days_Since_Registration"), 9);
  SaveData::SetRegistrationDate(services.clock->Now());
  // The text keeps all seven decimals of the second and the offset, which is what lets the date
  // read back equal to the one written.
  EXPECT_EQ(store.GetString("Registration_Date"), "2024-05-01T14:03:07.1234567+03:00");
  EXPECT_TRUE(SaveData::IsRegistrationDateSet());
  EXPECT_EQ(SaveData::RegistrationDate(), services.clock->Now());
}

TEST(SaveData, ConsentReadsTrueOnlyForAnExactOne) {
  struct Case {
    const char* name;
    int stored;
    bool accepted;
  };
  const Case cases[] = {{"one", 1, true}, {"zero", 0, false}, {"two", 2, false}, {"minus one", -1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Application app;
    app.Store().SetInt("Consent_Accepted", c.stored);
    EXPECT_EQ(SaveData::ConsentAccepted(), c.accepted);
  }
  engine::Application app;
  app.Store().SetString("Consent_Accepted", "1");
  EXPECT_FALSE(SaveData::ConsentAccepted()) << "a text is not the integer 1";
}

TEST(SaveData, EmptyAndUnreadableRegistrationTextsReadAsTheMinimumDate) {
  struct Case {
    const char* text;
    bool unreadable;
  };
  const Case cases[] = {{"", true}, {"last tuesday", true}, {"2024-13-40T00:00:00", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    engine::Application app;
    app.Store().SetString("Registration_Date", c.text);
    // Being set depends on the entry, not on whether its text can be parsed. A date in month 13
    // therefore counts as set and unreadable at once, and reads as tick 0, just like a date that
    // was never stored.
    EXPECT_TRUE(SaveData::IsRegistrationDateSet());
    EXPECT_EQ(SaveData::IsRegistrationDateUnreadable(), c.unreadable);
    EXPECT_EQ(SaveData::RegistrationDate().LocalTicks(), 0);
  }
}

TEST(SaveData, DateWrittenAtOneOffsetIsReadOnTheClockAtAnotherMeasuringTheSameTime) {
  engine::Application app;
  engine::SimulatedServices::Settings settings;
  settings.now = At("2024-05-01T23:00:00.0000000+03:00");
  auto services = engine::SimulatedServices::Install(app, settings);
  const DateTime written = services.clock->Now();
  SaveData::SetRegistrationDate(written);
  // Two days and five hours later the device is in UTC-5.
  services.clock->Set(written.AddSeconds(2 * 86400 + 5 * 3600).ToOffset(-300));
  const DateTime read = SaveData::RegistrationDate();
  EXPECT_EQ(read.OffsetMinutes(), -300) << "converted to the device's current offset";
  // 23:00 at +03:00 is 20:00 UTC, which is 15:00 at -05:00 on the same day.
  EXPECT_EQ(read.ToRoundTrip(), "2024-05-01T15:00:00.0000000-05:00");
  EXPECT_EQ(services.clock->Now().TicksSince(read), services.clock->Now().TicksSince(written));
  // Two days and five hours make two whole days. Had the stored 23:00 been taken as local time at
  // -05:00, the date would lie eight hours later and only one whole day would have passed.
  EXPECT_EQ(services.clock->Now().WholeDaysSince(read), 2);
}

TEST(GamePause, PauseFreezesGameTimeAndUnpauseRestoresIt) {
  engine::Application app;
  Kelvane::Core::GamePause::Pause();
  // Ten frames are run, yet game time must still be exactly 0, because a time scale of 0 adds
  // nothing per frame.
  app.RunFrames(10);
  EXPECT_EQ(app.GetTime().TimeScale(), 0.0f);
  EXPECT_EQ(app.GetTime().GameTime(), 0.0);
  Kelvane::Core::GamePause::Unpause();
  EXPECT_EQ(app.GetTime().TimeScale(), 1.0f);
}

}  // namespace
