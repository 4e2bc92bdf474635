#pragma once
#include <string>

#include "engine/services/date_time.h"
#include "engine/services/simulated_ad_mediation.h"
#include "engine/services/simulated_consent.h"

namespace engine {
class Application;
}

namespace sim {

class Trace;
struct SimOptions;

// `--ads LIST`: comma-separated key=value pairs (fill, int-fill, rv-fill, banner-fill, latency,
// init, display, viewer, revenue, rewards, country, seed). False with a reason naming the bad part.
bool ParseAdsSettings(const std::string& text, engine::SimulatedAdSettings& ads, std::string& error);
// `--consent ANSWER`: obtained, not-required, form-accept, form-decline(d), form-error, error.
bool ParseConsentAnswer(const std::string& text, engine::ConsentAnswer& answer, std::string& error);
// `--now DATE-TIME`: ISO 8601 with an offset, e.g. 2024-05-01T14:03:07+03:00.
bool ParseNow(const std::string& text, engine::DateTime& now, std::string& error);
// Checks all three options as given; false with a reason.
bool CheckServiceOptions(const SimOptions& options, std::string& error);

// Installs the simulated outside services and the device clock the options describe.
void InstallSimServices(engine::Application& app, const SimOptions& options);
// What the simulated viewer does with the next advertisement ("watch", "close", "fail").
void SetNextAdViewer(engine::Application& app, const std::string& viewer);
// Writes every analytics event, service call, callback, consent step and logged error to the trace.
void TraceServices(engine::Application& app, Trace& trace);

}  // namespace sim
