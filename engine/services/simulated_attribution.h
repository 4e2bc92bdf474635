#pragma once
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/services/attribution.h"
#include "engine/services/simulated_service.h"

namespace engine {

struct SimulatedAttributionSettings {
  double responseSeconds = 0.3;  // real seconds from a request to its answer
  int statusCode = 200;
};

// An attribution service that answers its start and every ad-revenue report with the set status
// code, and hands organic conversion data to the listener given at initialisation.
class SimulatedAttribution : public IAttribution, public SimulatedService {
 public:
  static constexpr const char* LOG_TAG = "Attribution";

  SimulatedAttribution(SimulatedAttributionSettings settings, std::shared_ptr<ServiceDispatcher> dispatcher);

  SimulatedAttributionSettings& Settings() { return _settings; }
  bool IsStarted() const { return _started; }
  bool IsAdRevenueStarted() const { return _adRevenueStarted; }
  bool IsObservingTransactions() const { return _observing; }
  // Every line written to the service's log, as "tag: message".
  const std::vector<std::string>& LogLines() const { return _log; }

  void SetIsDebug(bool debug) override;
  void InitSdk(const std::string& devKey, const std::string& appId,
               IAttributionConversionListener* conversionListener) override;
  void Start() override;
  void StartAdRevenue() override;
  void LogAdRevenue(const AdRevenueData& data, const AttributionParameters& additionalParameters) override;
  void InitPurchaseObserver(IPurchaseRevenueListener* listener, AppStore store) override;
  void SetPurchaseObserverDebug(bool debug) override;
  void SetPurchaseObserverSandbox(bool sandbox) override;
  void SetAutoLogPurchaseRevenue(unsigned kinds) override;
  void SetPurchaseRevenueValidationListeners(bool enabled) override;
  void BuildPurchaseObserver() override;
  void StartObservingTransactions() override;
  const std::string& LogTag() const override { return _tag; }
  void Log(const std::string& tag, const std::string& message) override;

 private:
  SimulatedAttributionSettings _settings;
  Handle<IAttributionConversionListener> _conversionListener;
  Handle<IPurchaseRevenueListener> _purchaseListener;
  std::vector<std::string> _log;
  std::string _tag = LOG_TAG;
  bool _initialized = false;
  bool _started = false;
  bool _adRevenueStarted = false;
  bool _observerBuilt = false;
  bool _observing = false;
};

}  // namespace engine
