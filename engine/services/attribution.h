#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event.h"

namespace engine {

// Receives the attribution service's install conversion data (implemented by a component).
class IAttributionConversionListener {
 public:
  virtual ~IAttributionConversionListener() = default;
  virtual void OnConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void OnConversionDataFail(const std::string& error) = 0;
};

// Receives the purchase observer's revenue validation results (implemented by a component).
class IPurchaseRevenueListener {
 public:
  virtual ~IPurchaseRevenueListener() = default;
  virtual void OnPurchaseRevenueValidated(const std::string& result) = 0;
};

enum class AppStore { GooglePlay, AppleAppStore };

// Kinds of purchase whose revenue the observer logs by itself.
enum PurchaseRevenueKinds : unsigned {
  PURCHASE_REVENUE_NONE = 0,
  PURCHASE_REVENUE_AUTO_RENEWABLE_SUBSCRIPTIONS = 1,
  PURCHASE_REVENUE_IN_APP_PURCHASES = 2,
};

struct AdRevenueData {
  std::string monetizationNetwork;
  std::string mediationNetwork;
  std::string currency;
  double revenue = 0;
};

// Text parameters in the order they were added.
using AttributionParameters = std::vector<std::pair<std::string, std::string>>;

// The attribution service with its ad-revenue module and purchase observer. Notifications arrive
// on the main thread, at the start of a frame.
class IAttribution {
 public:
  virtual ~IAttribution() = default;

  virtual void SetIsDebug(bool debug) = 0;
  // `conversionListener` may be null: no conversion data is delivered then.
  virtual void InitSdk(const std::string& devKey, const std::string& appId,
                       IAttributionConversionListener* conversionListener) = 0;
  virtual void Start() = 0;

  virtual void StartAdRevenue() = 0;
  virtual void LogAdRevenue(const AdRevenueData& data, const AttributionParameters& additionalParameters) = 0;

  // Purchase observer: configure, then build, then start observing.
  virtual void InitPurchaseObserver(IPurchaseRevenueListener* listener, AppStore store) = 0;
  virtual void SetPurchaseObserverDebug(bool debug) = 0;
  virtual void SetPurchaseObserverSandbox(bool sandbox) = 0;
  virtual void SetAutoLogPurchaseRevenue(unsigned kinds) = 0;
  virtual void SetPurchaseRevenueValidationListeners(bool enabled) = 0;
  virtual void BuildPurchaseObserver() = 0;
  virtual void StartObservingTransactions() = 0;

  // The service's own log, under a tag.
  virtual const std::string& LogTag() const = 0;
  virtual void Log(const std::string& tag, const std::string& message) = 0;

  // Status codes of the service's answers to its requests and to in-app event reports.
  Event<int> OnRequestResponse;
  Event<int> OnInAppResponse;
};

}  // namespace engine
