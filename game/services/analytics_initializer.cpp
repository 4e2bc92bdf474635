/*
 * Starts the game's outside services in a fixed chain and passes the consent answer on to the
 * level buttons. Created settles which object survives, then records the registration, starts ad
 * mediation and the social network, and checks consent. Attribution and the ad front wait for the
 * mediation service's initialized callback, so without that service this class starts neither.
 * Consent is not delivered by a call: FrameStep watches the save data until it is stored as
 * accepted.
 */
#include "game/services/analytics_initializer.h"

#include <algorithm>
#include <climits>

#include "engine/core/application.h"
#include "engine/services/local_clock.h"
#include "engine/services/social_network.h"
#include "game/core/save_data.h"
#include "game/services/ad_manager.h"
#include "game/services/analytic_events.h"
#include "game/services/consent_manager.h"

using Kelvane::Core::SaveData;

namespace {
engine::ISocialNetwork* Social() { return engine::Application::Current().Service<engine::ISocialNetwork>(); }
bool IsSocialInitialized() {
  engine::ISocialNetwork* social = Social();
  return social && social->IsInitialized();
}
}  // namespace

AnalyticsInitializer* AnalyticsInitializer::Instance() {
  return engine::Application::Current().State<StartUpState>().instance.Get();
}

void AnalyticsInitializer::SetLevelButtons(const std::vector<Kelvane::UI::LevelSelectionButton*>& buttons) {
  _levelButtons.assign(buttons.begin(), buttons.end());
}

void AnalyticsInitializer::Created() {
  if (IsSocialInitialized()) RequestLoadForAllLevelButtons();
  const bool isFirst = SingletonLogic();
  if (IsSocialInitialized()) {
    Social()->ActivateApp();
    return;
  }
  if (!isFirst) {
    // The services were started by the surviving object: this copy only does the consent check.
    if (SaveData::ConsentAccepted()) {
      RequestLoadForAllLevelButtons();
    } else if (AnalyticsInitializer* first = Instance(); first && first->_isWaitingForApplyCMP) {
      // The answer is still awaited: the survivor wakes this menu's buttons when it comes.
      first->_levelButtons = _levelButtons;
    }
    return;
  }
  // Has to be found before mediation starts, because the initialized callback uses it to set up
  // the advertisements.
  _adManager = GetComponent<AdManager>();
  RecordRegistration();
  InitializeAdMediation();
  InitializeSocialNetwork();
  CheckConsent();
}

bool AnalyticsInitializer::SingletonLogic() {
  auto& state = App().State<StartUpState>();
  if (state.instance && state.instance.Get() != this) {
    // Created goes on using this copy's buttons after the false return, so it relies on Destroy
    // not freeing the object on the spot.
    Object().Destroy();
    return false;
  }
  state.instance = this;
  App().KeepAcrossLoads(Object());
  return true;
}

// The stored date is read only after both checks, once it is known to be set and readable.
void AnalyticsInitializer::RecordRegistration() {
  const engine::DateTime now = engine::ILocalClock::Of(App()).Now();
  if (!SaveData::IsRegistrationDateSet()) {
    // The first start: the days value stays as stored (0 on a fresh install).
    SaveData::SetRegistrationDate(now);
    return;
  }
  if (SaveData::IsRegistrationDateUnreadable()) {
    // An empty or damaged date cannot say how long ago it was: today becomes the registration day.
    SaveData::SetRegistrationDate(now);
    SaveData::SetDaysSinceRegistration(0);
    return;
  }
  // A clock set back before the registration counts no negative days.
  const int64_t days = now.WholeDaysSince(SaveData::RegistrationDate());
  // Clamped in 64 bits before narrowing: -3 days becomes 0, and 3,000,000,000 becomes INT_MAX
  // instead of being cut to a wrong int.
  SaveData::SetDaysSinceRegistration(static_cast<int>(std::clamp<int64_t>(days, 0, INT_MAX)));
}

void AnalyticsInitializer::InitializeAdMediation() {
  auto* ads = App().Service<engine::IAdMediation>();
  if (!ads) return;
  // Connected before Initialize, so that a service that finishes at once is still heard.
  ads->OnSdkInitialized.Add(this, &AnalyticsInitializer::OnAdMediationInitialized);
  ads->SetSdkKey(_settings.adMediationKey);
  ads->Initialize();
}

void AnalyticsInitializer::OnAdMediationInitialized(const engine::AdSdkConfiguration&) {
  // Goes first, so that attribution has been started before the advertisements that report revenue
  // to it are loaded.
  InitializeAttribution();
  if (AdManager* adManager = _adManager.Get()) adManager->InitializeAds();
}

void AnalyticsInitializer::InitializeAttribution() {
  auto* attribution = App().Service<engine::IAttribution>();
  if (!attribution) return;
  attribution->OnRequestResponse.Add(this, &AnalyticsInitializer::OnAttributionResponse);
  attribution->OnInAppResponse.Add(this, &AnalyticsInitializer::OnAttributionResponse);
  attribution->SetIsDebug(_settings.isDebug);
  // Without the conversion-data setting no listener is passed. The response handlers are already
  // attached, so the earliest status codes get logged too.
  attribution->InitSdk(_settings.attributionKey, _settings.appID, _settings.getConversionData ? this : nullptr);
  attribution->InitPurchaseObserver(this, engine::AppStore::GooglePlay);
  attribution->SetPurchaseObserverDebug(false);
  attribution->SetPurchaseObserverSandbox(true);
  attribution->SetAutoLogPurchaseRevenue(engine::PURCHASE_REVENUE_AUTO_RENEWABLE_SUBSCRIPTIONS |
                                         engine::PURCHASE_REVENUE_IN_APP_PURCHASES);
  attribution->SetPurchaseRevenueValidationListeners(true);
  attribution->BuildPurchaseObserver();
  attribution->StartObservingTransactions();
  attribution->Start();
  attribution->StartAdRevenue();
}

void AnalyticsInitializer::OnAttributionResponse(int statusCode) {
  if (auto* attribution = App().Service<engine::IAttribution>())
    attribution->Log(attribution->LogTag(), " status code " + std::to_string(statusCode));
}

void AnalyticsInitializer::InitializeSocialNetwork() {
  engine::ISocialNetwork* social = Social();
  if (!social) return;
  // The callback captures nothing and looks the service up again, so it does not depend on this
  // object still existing when it runs.
  social->Initialize([] {
    if (engine::ISocialNetwork* s = Social()) {
      s->ActivateApp();
      s->LogAppEvent(engine::ISocialNetwork::ACTIVATED_APP_EVENT);
    }
  });
}

void AnalyticsInitializer::CheckConsent() {
  if (SaveData::ConsentAccepted()) {
    RequestLoadForAllLevelButtons();
    return;
  }
  // Starts the polling in FrameStep, and tells a later menu copy to hand over its buttons. As long
  // as consent is not stored as accepted, the wait goes on.
  _isWaitingForApplyCMP = true;
  ConsentManager::RequestConsent();
}

void AnalyticsInitializer::RequestLoadForAllLevelButtons() {
  // This object outlives the menu its buttons came from, so handles that no longer yield a button
  // are skipped.
  for (auto& button : _levelButtons)
    if (auto* b = button.Get()) b->RequestLoad();
}

void AnalyticsInitializer::BeforeFirstFrame() {
  // Once per start of the game: a copy going away reports nothing.
  if (Instance() != this) return;
  AnalyticEvents::GameStart();
  // The reported count is the number of earlier sessions; this one counts from now on.
  const int sessions = SaveData::SessionCount();
  // With 4 stored, 4 has been reported and 5 is saved; a negative value counts as 0 and becomes 1.
  // INT_MAX stays as it is, because adding 1 would overflow.
  SaveData::SetSessionCount(sessions < INT_MAX ? std::max(sessions, 0) + 1 : INT_MAX);
}

void AnalyticsInitializer::FrameStep() {
  // The flag is tested first, so the save data is not consulted every frame once the wait is over.
  if (_isWaitingForApplyCMP && SaveData::ConsentAccepted()) {
    RequestLoadForAllLevelButtons();
    _isWaitingForApplyCMP = false;
  }
}

void AnalyticsInitializer::ApplicationResumed() {
  if (App().Scenes().ActiveSceneIndex() == 0) return;
  // A network that is not initialized yet gets another attempt on resume; with no service at all,
  // that call returns without effect.
  if (engine::ISocialNetwork* social = Social(); social && social->IsInitialized()) social->ActivateApp();
  else InitializeSocialNetwork();
}

// These results are ignored, but the object must remain a listener because InitSdk and
// InitPurchaseObserver are given it as one.
void AnalyticsInitializer::OnConversionDataSuccess(const std::string&) {}
void AnalyticsInitializer::OnConversionDataFail(const std::string&) {}
void AnalyticsInitializer::OnPurchaseRevenueValidated(const std::string&) {}
