/*
 * Turns the text of the ads, consent and now options into settings for the simulated services,
 * installs those services in the application and passes what they record on to the trace. Each
 * parser returns false with a message in `error` on bad input. CheckServiceOptions is meant to run
 * first, as InstallSimServices parses the same texts again without looking at the results.
 * TraceServices attaches to the services the application has when it is called, so it has to come
 * after the installation.
 */
#include "app/sim/sim_services.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "app/sim/options.h"
#include "app/sim/trace.h"
#include "app/sim/trace_events.h"
#include "engine/core/application.h"
#include "engine/services/simulated_services.h"

namespace sim {

namespace {

// The whole text must be one finite number. from_chars ignores the locale and takes neither
// leading spaces nor a plus sign; the check on `ptr` turns down leftovers such as the "s" of "5s",
// and isfinite turns down "inf" and "nan".
bool Number(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// `out` may already hold the parsed number when the range check fails, so after a false result the
// caller should not use it.
bool Rate(const std::string& key, const std::string& value, double& out, std::string& error) {
  if (Number(value, out) && out >= 0 && out <= 1) return true;
  error = "--ads " + key + " needs a share from 0 to 1, not '" + value + "'";
  return false;
}

// An advertisement's timings: up to a day.
constexpr double MAX_AD_SECONDS = 86400;
// The message for the revenue key spells this limit as 1e6, so the two change together.
constexpr double MAX_REVENUE = 1e6;

bool Seconds(const std::string& key, const std::string& value, double& out, std::string& error) {
  if (Number(value, out) && out >= 0 && out <= MAX_AD_SECONDS) return true;
  // The limit is written out in this text, so it has to follow MAX_AD_SECONDS.
  error = "--ads " + key + " needs seconds from 0 to 86400, not '" + value + "'";
  return false;
}

bool IsCountryCode(const std::string& text) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  return text.size() == 2 && letter(text[0]) && letter(text[1]);
}

// Each alternative of the variant is converted as its own type, so numbers stay numbers in the
// trace and are not turned into text.
Json ToJson(const engine::ServiceValue& value) {
  return std::visit([](const auto& v) { return Json(v); }, value);
}

}  // namespace

// Pairs apply from left to right and a later one wins: "fill=0.5,rv-fill=1" gives rewarded ads 1
// and the others 0.5, while the reverse order gives 0.5 to all three. On failure the pairs before
// the bad one have already been written to `ads`.
bool ParseAdsSettings(const std::string& text, engine::SimulatedAdSettings& ads, std::string& error) {
  std::stringstream parts(text);
  std::string part;
  while (std::getline(parts, part, ',')) {
    if (part.empty()) continue;
    const auto eq = part.find('=');
    if (eq == std::string::npos) {
      error = "--ads needs key=value pairs separated by commas, not '" + part + "'";
      return false;
    }
    const std::string key = part.substr(0, eq), value = part.substr(eq + 1);
    if (key == "fill") {
      // Parsed into a local first, so the three rates change together or not at all.
      double rate;
      if (!Rate(key, value, rate, error)) return false;
      ads.interstitialFillRate = ads.rewardedFillRate = ads.bannerFillRate = rate;
    } else if (key == "int-fill") {
      if (!Rate(key, value, ads.interstitialFillRate, error)) return false;
    } else if (key == "rv-fill") {
      if (!Rate(key, value, ads.rewardedFillRate, error)) return false;
    } else if (key == "banner-fill") {
      if (!Rate(key, value, ads.bannerFillRate, error)) return false;
    } else if (key == "latency") {
      if (!Seconds(key, value, ads.loadSeconds, error)) return false;
    } else if (key == "init") {
      if (!Seconds(key, value, ads.initializeSeconds, error)) return false;
    } else if (key == "display") {
      if (!Seconds(key, value, ads.displaySeconds, error)) return false;
    } else if (key == "viewer") {
      auto viewer = engine::AdViewerFromName(value);
      if (!viewer) {
        error = "--ads viewer must be watch, close or fail, not '" + value + "'";
        return false;
      }
      ads.viewer = *viewer;
    } else if (key == "revenue") {
      // -1 is the one negative value let through, standing for an unknown revenue; -0.5 is
      // refused.
      if (!Number(value, ads.revenue) || (ads.revenue < 0 && ads.revenue != -1) || ads.revenue > MAX_REVENUE) {
        error = "--ads revenue needs US dollars from 0 to 1e6, or -1 for unknown, not '" + value + "'";
        return false;
      }
    } else if (key == "rewards") {
      double n;
      // Read as a double, so "2.0" is accepted and 2.5 is not. The range and floor checks make the
      // cast below exact.
      if (!Number(value, n) || n < 0 || n > 10 || n != std::floor(n)) {
        error = "--ads rewards needs a whole number from 0 to 10, not '" + value + "'";
        return false;
      }
      ads.rewardReports = static_cast<int>(n);
    } else if (key == "country") {
      if (!IsCountryCode(value)) {
        error = "--ads country needs a two-letter country code (A to Z), not '" + value + "'";
        return false;
      }
      ads.countryCode = value;
    } else if (key == "seed") {
      const char* end = value.data() + value.size();
      auto [ptr, ec] = std::from_chars(value.data(), end, ads.seed);
      if (ec != std::errc() || ptr != end) {
        error = "--ads seed needs a whole number >= 0, not '" + value + "'";
        return false;
      }
    } else {
      error = "--ads: unknown key '" + key +
              "' (use fill, int-fill, rv-fill, banner-fill, latency, init, display, viewer, revenue, rewards, country, "
              "seed)";
      return false;
    }
  }
  return true;
}

bool ParseConsentAnswer(const std::string& text, engine::ConsentAnswer& answer, std::string& error) {
  auto parsed = engine::ConsentAnswerFromName(text);
  if (!parsed) {
    error =
        "--consent must be obtained, not-required, form-accept, form-decline, form-error or error, not '" + text + "'";
    return false;
  }
  answer = *parsed;
  return true;
}

bool ParseNow(const std::string& text, engine::DateTime& now, std::string& error) {
  // Looks for the offset by position: in 2024-05-01T14:03:07+03:00 the sixth character from the
  // end is '+', while without the offset it is ':' and the text is refused before parsing. The
  // size check keeps the index from running below zero.
  const bool hasOffset =
      text.size() > 6 && (text.back() == 'Z' || text[text.size() - 6] == '+' || text[text.size() - 6] == '-');
  auto parsed = hasOffset ? engine::DateTime::TryParseRoundTrip(text) : std::nullopt;
  if (!parsed) {
    error = "--now needs a date-time with its UTC offset, e.g. 2024-05-01T14:03:07+03:00, not '" + text + "'";
    return false;
  }
  now = *parsed;
  return true;
}

bool CheckServiceOptions(const SimOptions& options, std::string& error) {
  // Scratch values: only success or the first error matters here. Empty options are skipped, which
  // leaves the defaults in force.
  engine::SimulatedAdSettings ads;
  engine::ConsentAnswer answer;
  engine::DateTime now;
  if (!options.ads.empty() && !ParseAdsSettings(options.ads, ads, error)) return false;
  if (!options.consent.empty() && !ParseConsentAnswer(options.consent, answer, error)) return false;
  if (!options.now.empty() && !ParseNow(options.now, now, error)) return false;
  return true;
}

void InstallSimServices(engine::Application& app, const SimOptions& options) {
  engine::SimulatedServices::Settings settings;
  // Set before the ads text is parsed, so that a seed given there replaces the run's own.
  settings.ads.seed = options.seed;
  std::string error;
  // Checked at the command line already.
  if (!options.ads.empty()) ParseAdsSettings(options.ads, settings.ads, error);
  if (!options.consent.empty()) ParseConsentAnswer(options.consent, settings.consent.answer, error);
  if (!options.now.empty()) {
    engine::DateTime now;
    if (ParseNow(options.now, now, error)) settings.now = now;
  }
  engine::SimulatedServices::Install(app, settings);
}

// Does nothing when the application's ad service is not the simulated one or the viewer name is
// unknown.
void SetNextAdViewer(engine::Application& app, const std::string& viewer) {
  auto* ads = dynamic_cast<engine::SimulatedAdMediation*>(app.Service<engine::IAdMediation>());
  auto parsed = engine::AdViewerFromName(viewer);
  if (ads && parsed) ads->SetNextViewer(*parsed);
}

void TraceServices(engine::Application& app, Trace& trace) {
  // The listeners keep a reference to `trace`, so it must live for as long as the services can
  // still record. A service that is missing or not simulated arrives as null and is skipped.
  auto attach = [&trace](engine::SimulatedService* service) {
    if (!service) return;
    service->OnRecord.AddListener([&trace](const engine::ServiceRecord& record) {
      Json fields = Json::object();
      if (record.service == "analytics" && record.kind == engine::ServiceRecord::Kind::Event) {
        // Analytics parameters go into an object of their own, which is where ReportBuilder::Add
        // looks for the placement, and there they cannot clash with the event's name.
        Json params = Json::object();
        for (const auto& [key, value] : record.fields) params[key] = ToJson(value);
        trace.Write(TraceEvent::ANALYTICS, {{"name", record.name}, {"params", std::move(params)}});
        return;
      }
      fields["name"] = record.name;
      // Other records have their fields laid flat beside the name, so the report finds an ad
      // call's placement at the top level of the line. A field itself called "name" would replace
      // the record's.
      for (const auto& [key, value] : record.fields) fields[key] = ToJson(value);
      trace.Write(record.service + "_" + engine::KindName(record.kind), std::move(fields));
    });
  };
  attach(dynamic_cast<engine::SimulatedService*>(app.Service<engine::IAdMediation>()));
  attach(dynamic_cast<engine::SimulatedService*>(app.Service<engine::IAttribution>()));
  attach(dynamic_cast<engine::SimulatedService*>(app.Service<engine::IEventAnalytics>()));
  attach(dynamic_cast<engine::SimulatedService*>(app.Service<engine::ISocialNetwork>()));
  attach(dynamic_cast<engine::SimulatedService*>(app.Service<engine::IConsent>()));
  if (auto* log = dynamic_cast<engine::RecordingLog*>(app.Service<engine::ILog>()))
    log->OnError.AddListener([&trace](const std::string& message) {
      trace.Write(TraceEvent::LOG_ERROR, {{"message", message}});
    });
}

}  // namespace sim
