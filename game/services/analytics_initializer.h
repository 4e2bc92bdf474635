#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/services/ad_mediation.h"
#include "engine/services/attribution.h"
#include "game/ui/level_selection_button.h"

class AdManager;

// The main menu's start-up object. The first one survives every scene load: it records the
// registration date, starts the ad-mediation, attribution and social-network services and the
// ad front, makes sure privacy consent has been asked for, reports "game_start", and lets the
// menu's level buttons load once consent is stored as accepted. A copy that comes with a later
// load of the main menu only wakes its own menu's level buttons and removes itself.
class AnalyticsInitializer : public engine::Component,
                             public engine::IAttributionConversionListener,
                             public engine::IPurchaseRevenueListener {
 public:
  // Scene settings.
  struct Settings {
    std::string attributionKey;
    std::string appID;
    bool isDebug = false;
    bool getConversionData = false;
    std::string adMediationKey;
  };
  void Configure(Settings settings) { _settings = std::move(settings); }
  void SetLevelButtons(const std::vector<Kelvane::UI::LevelSelectionButton*>& buttons);

  // The surviving start-up object, if any.
  static AnalyticsInitializer* Instance();
  bool IsWaitingForApplyCMP() const { return _isWaitingForApplyCMP; }

  void OnConversionDataSuccess(const std::string& conversionData) override;
  void OnConversionDataFail(const std::string& error) override;
  void OnPurchaseRevenueValidated(const std::string& result) override;

 protected:
  void Created() override;
  void BeforeFirstFrame() override;
  void FrameStep() override;
  void ApplicationResumed() override;

 private:
  struct StartUpState {
    engine::Handle<AnalyticsInitializer> instance;
  };
  // False when another start-up object survives already (this one then removes itself).
  bool SingletonLogic();
  void RecordRegistration();
  void InitializeAttribution();
  void InitializeAdMediation();
  void InitializeSocialNetwork();
  void CheckConsent();
  void RequestLoadForAllLevelButtons();
  void OnAdMediationInitialized(const engine::AdSdkConfiguration& configuration);
  void OnAttributionResponse(int statusCode);

  Settings _settings;
  std::vector<engine::Handle<Kelvane::UI::LevelSelectionButton>> _levelButtons;
  engine::Handle<AdManager> _adManager;
  bool _isWaitingForApplyCMP = false;
};
