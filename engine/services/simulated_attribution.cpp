/*
 * Records each call the game makes and answers from settings, without contacting a network. Order
 * matters: Start does nothing until InitSdk has been called, logged revenue gets a response only
 * after Start, and observing takes effect only once the purchase observer is built. Calls made too
 * early are still recorded, so an observer can see them.
 */
#include "engine/services/simulated_attribution.h"

#include "engine/core/component.h"

namespace engine {

SimulatedAttribution::SimulatedAttribution(SimulatedAttributionSettings settings,
                                           std::shared_ptr<ServiceDispatcher> dispatcher)
    : SimulatedService("attribution", std::move(dispatcher)), _settings(settings) {}

void SimulatedAttribution::SetIsDebug(bool debug) {
  Record(ServiceRecord::Kind::Call, "SetIsDebug", {{"debug", debug}});
}

void SimulatedAttribution::InitSdk(const std::string& devKey, const std::string& appId,
                                   IAttributionConversionListener* conversionListener) {
  Record(ServiceRecord::Kind::Call, "InitSdk",
         {{"dev_key", devKey}, {"app_id", appId}, {"conversion_listener", conversionListener != nullptr}});
  _initialized = true;
  _conversionListener.Reset(conversionListener);
}

void SimulatedAttribution::Start() {
  Record(ServiceRecord::Kind::Call, "Start");
  // An early Start can be repeated after InitSdk, while a second successful one brings no further
  // response.
  if (!_initialized || _started) return;
  _started = true;
  // Copied once, so the recorded status and the raised event agree.
  const int code = _settings.statusCode;
  DeliverCallback(_settings.responseSeconds, "RequestResponse", {{"status_code", int64_t{code}}},
                  [this, code] { OnRequestResponse.Raise(code); });
  // Conversion data is scheduled only if a listener is set by now; one supplied after Start gets
  // none from this call.
  if (_conversionListener) {
    const std::string data = R"({"install_status":"organic","first_launch":true})";
    DeliverCallback(_settings.responseSeconds, "ConversionDataSuccess", {{"data", data}}, [this, data] {
      // Looked up again at delivery, because the listener may have been replaced or cleared during
      // the wait.
      if (auto* listener = _conversionListener.Get()) listener->OnConversionDataSuccess(data);
    });
  }
}

void SimulatedAttribution::StartAdRevenue() {
  Record(ServiceRecord::Kind::Call, "StartAdRevenue");
  _adRevenueStarted = true;
}

void SimulatedAttribution::LogAdRevenue(const AdRevenueData& data, const AttributionParameters& additionalParameters) {
  ServiceFields fields{{"monetization_network", data.monetizationNetwork},
                       {"mediation_network", data.mediationNetwork},
                       {"revenue", data.revenue},
                       {"currency", data.currency}};
  // Appended after the four fixed fields without merging: an extra parameter named "revenue"
  // becomes a second entry under that key.
  for (const auto& [key, value] : additionalParameters) fields.emplace_back(key, value);
  Record(ServiceRecord::Kind::Call, "LogAdRevenue", std::move(fields));
  // Before Start the revenue is recorded but brings no response.
  if (!_started) return;
  const int code = _settings.statusCode;
  DeliverCallback(_settings.responseSeconds, "InAppResponse", {{"status_code", int64_t{code}}},
                  [this, code] { OnInAppResponse.Raise(code); });
}

// Any store other than GooglePlay is recorded as "app_store".
void SimulatedAttribution::InitPurchaseObserver(IPurchaseRevenueListener* listener, AppStore store) {
  Record(ServiceRecord::Kind::Call, "InitPurchaseObserver",
         {{"listener", listener != nullptr},
          {"store", std::string(store == AppStore::GooglePlay ? "google_play" : "app_store")}});
  _purchaseListener.Reset(listener);
}

void SimulatedAttribution::SetPurchaseObserverDebug(bool debug) {
  Record(ServiceRecord::Kind::Call, "SetPurchaseObserverDebug", {{"debug", debug}});
}

void SimulatedAttribution::SetPurchaseObserverSandbox(bool sandbox) {
  Record(ServiceRecord::Kind::Call, "SetPurchaseObserverSandbox", {{"sandbox", sandbox}});
}

// The argument is a set of bits, each tested separately: with only the in-app bit set, the record
// says subscriptions false and in_app_purchases true.
void SimulatedAttribution::SetAutoLogPurchaseRevenue(unsigned kinds) {
  Record(ServiceRecord::Kind::Call, "SetAutoLogPurchaseRevenue",
         {{"subscriptions", (kinds & PURCHASE_REVENUE_AUTO_RENEWABLE_SUBSCRIPTIONS) != 0},
          {"in_app_purchases", (kinds & PURCHASE_REVENUE_IN_APP_PURCHASES) != 0}});
}

void SimulatedAttribution::SetPurchaseRevenueValidationListeners(bool enabled) {
  Record(ServiceRecord::Kind::Call, "SetPurchaseRevenueValidationListeners", {{"enabled", enabled}});
}

void SimulatedAttribution::BuildPurchaseObserver() {
  Record(ServiceRecord::Kind::Call, "BuildPurchaseObserver");
  _observerBuilt = true;
}

// Called before BuildPurchaseObserver, this leaves observing off, and building afterwards does not
// turn it on; it has to be called again.
void SimulatedAttribution::StartObservingTransactions() {
  Record(ServiceRecord::Kind::Call, "StartObservingTransactions");
  // No store is attached, so no purchase ever reaches the listener.
  _observing = _observerBuilt;
}

// Keeps a joined line, so tag "Ads" and message "ready" give "Ads: ready", while the record holds
// the two parts separately.
void SimulatedAttribution::Log(const std::string& tag, const std::string& message) {
  _log.push_back(tag + ": " + message);
  Record(ServiceRecord::Kind::Log, "Log", {{"tag", tag}, {"message", message}});
}

}  // namespace engine
