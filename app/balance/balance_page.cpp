/*
 * Renders the summary made by Summarize as one HTML string. BalancePage picks metrics out by name,
 * lines them up in Series for the two bar charts, then hands the whole summary to the strip chart
 * and the table. The helpers pass around pointers into the summary instead of copies, so it has to
 * outlive them unchanged. Each chart maps values to pixels with a small lambda of its own and
 * builds its SVG as text, styled by the CSS classes in the page's head.
 */
#include "app/balance/balance_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace balance {

namespace {

constexpr int CHART_WIDTH = 760;
constexpr int BAR_CHART_HEIGHT = 260;
// With the 20 pixels kept free on the right, these leave a bar chart a plot of 680 by 170. The
// bottom margin holds the group labels and the legend.
constexpr int MARGIN_LEFT = 60, MARGIN_BOTTOM = 70, MARGIN_TOP = 20;
constexpr int STRIP_HEIGHT = 34, STRIP_LABEL_WIDTH = 250;
// Indexed with `s % 4` in the bars and again in the legend, so the 4 there has to follow the
// length of this list.
constexpr const char* COLORS[] = {"#3b6fb6", "#d9822b", "#3a9d5d", "#b13f3f"};

// Works for element text and for attributes in double quotes; a single quote passes through
// unchanged. Going character by character keeps the ampersands it adds from being escaped again.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// snprintf cuts the text at the buffer's size instead of writing past it.
std::string Fixed(double v, int decimals = 2) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  return buffer;
}

// Returns a pointer into `summary`, or null when no metric has that name. The loop has to bind by
// reference, as a copy would leave the pointer dangling.
const Json* Metric(const Json& summary, const std::string& name) {
  for (const auto& m : summary["metrics"])
    if (m["name"] == name) return &m;
  return nullptr;
}

// A null metric, a missing key and a value that is not a number all read as 0, so callers need no
// checks of their own.
double Value(const Json* metric, const char* key) {
  return metric && metric->contains(key) && (*metric)[key].is_number() ? (*metric)[key].get<double>() : 0;
}

// A round number at or above `v` for an axis's top.
double NiceTop(double v) {
  // Keeps log10 away from zero and gives a chart of nothing but zeros an axis it can divide by.
  if (v <= 0) return 1;
  // The power of ten at or below v. For 37 it is 10, and the tries 10, 20, 25 and 50 stop at 50;
  // for 0.3 it is 0.1 and the result is 0.5.
  const double step = std::pow(10.0, std::floor(std::log10(v)));
  for (double f : {1.0, 2.0, 2.5, 5.0, 10.0})
    if (f * step >= v) return f * step;
  // Normally 10 * step has already reached v; this covers rounding in log10 and pow.
  return 10 * step;
}

// One colour of bars in a chart. `metrics` needs an entry for every group, because BarChart
// indexes it by group without a check; a null entry keeps the later ones in place.
struct Series {
  std::string label;
  std::vector<const Json*> metrics;  // one per group, null where absent
};

// Grouped bars of the means, each with a whisker of one spread either side.
std::string BarChart(const std::string& title, const std::vector<std::string>& groups,
                     const std::vector<Series>& series) {
  // The highest whisker tip sets the axis, not the highest bar, so that no whisker leaves the
  // plot.
  double top = 0;
  for (const auto& s : series)
    for (const auto* m : s.metrics) top = std::max(top, Value(m, "mean") + Value(m, "spread"));
  top = NiceTop(top);
  const int plotWidth = CHART_WIDTH - MARGIN_LEFT - 20;
  const int plotHeight = BAR_CHART_HEIGHT - MARGIN_TOP - MARGIN_BOTTOM;
  // SVG's y grows downwards, so 0 lands at 190 and `top` at 20; with a top of 50, the value 25
  // lands at 105.
  const auto y = [&](double v) { return MARGIN_TOP + plotHeight - v / top * plotHeight; };
  std::ostringstream svg;
  svg << "<h2>" << Escape(title) << "</h2>\n<svg width=\"" << CHART_WIDTH << "\" height=\"" << BAR_CHART_HEIGHT
      << "\" viewBox=\"0 0 " << CHART_WIDTH << " " << BAR_CHART_HEIGHT << "\" role=\"img\" aria-label=\""
      << Escape(title) << "\">\n";
  for (int i = 0; i <= 4; ++i) {
    // Five lines, from 0 to the top in quarters. A top of 1 gives steps of 0.25, which is why
    // small axes get two decimals.
    const double v = top * i / 4;
    svg << "<line x1=\"" << MARGIN_LEFT << "\" x2=\"" << MARGIN_LEFT + plotWidth << "\" y1=\"" << Fixed(y(v))
        << "\" y2=\"" << Fixed(y(v)) << "\" class=\"grid\"/><text x=\"" << MARGIN_LEFT - 6 << "\" y=\""
        << Fixed(y(v) + 4) << "\" class=\"tick\" text-anchor=\"end\">" << Fixed(v, top < 4 ? 2 : 1) << "</text>\n";
  }
  // Bars fill the middle 80% of a group. Four groups are 170 wide each, so two series get slots of
  // 68, of which 92% is drawn to leave a gap.
  const double groupWidth =
      groups.empty() ? plotWidth : static_cast<double>(plotWidth) / static_cast<double>(groups.size());
  const double barWidth = groupWidth * 0.8 / std::max<size_t>(1, series.size());
  for (size_t g = 0; g < groups.size(); ++g) {
    const double x0 = MARGIN_LEFT + groupWidth * static_cast<double>(g) + groupWidth * 0.1;
    for (size_t s = 0; s < series.size(); ++s) {
      // An absent metric leaves its slot empty; the other bars do not move up.
      const Json* m = series[s].metrics[g];
      if (!m) continue;
      const double mean = Value(m, "mean"), spread = Value(m, "spread");
      const double x = x0 + barWidth * static_cast<double>(s);
      // An SVG rectangle hangs down from its top edge, so y is the mean's and the height reaches
      // to the zero line. The nested title shows as a tooltip.
      svg << "<rect x=\"" << Fixed(x) << "\" y=\"" << Fixed(y(mean)) << "\" width=\"" << Fixed(barWidth * 0.92)
          << "\" height=\"" << Fixed(y(0) - y(mean)) << "\" fill=\"" << COLORS[s % 4] << "\"><title>"
          << Escape(series[s].label) << ", " << Escape(groups[g]) << ": mean " << Fixed(mean) << ", spread "
          << Fixed(spread) << "</title></rect>\n";
      // Half of the 0.92 that is drawn, so the whisker stands in the middle of the bar.
      const double cx = x + barWidth * 0.46;
      // The lower end stops at zero: a mean of 1 with a spread of 3 is drawn from 0 to 4, not
      // below the axis.
      svg << "<line x1=\"" << Fixed(cx) << "\" x2=\"" << Fixed(cx) << "\" y1=\""
          << Fixed(y(std::max(0.0, mean - spread))) << "\" y2=\"" << Fixed(y(mean + spread))
          << "\" class=\"whisker\"/>\n";
    }
    // x0 is already 10% into the group, and half of the 80% for bars brings the label to the
    // group's centre.
    svg << "<text x=\"" << Fixed(x0 + groupWidth * 0.4) << "\" y=\"" << BAR_CHART_HEIGHT - MARGIN_BOTTOM + 18
        << "\" class=\"label\" text-anchor=\"middle\">" << Escape(groups[g]) << "</text>\n";
  }
  for (size_t s = 0; s < series.size(); ++s) {
    const int x = MARGIN_LEFT + static_cast<int>(s) * 170;
    svg << "<rect x=\"" << x << "\" y=\"" << BAR_CHART_HEIGHT - 30 << "\" width=\"14\" height=\"14\" fill=\""
        << COLORS[s % 4] << "\"/><text x=\"" << x + 20 << "\" y=\"" << BAR_CHART_HEIGHT - 18 << "\" class=\"label\">"
        << Escape(series[s].label) << "</text>\n";
  }
  svg << "</svg>\n";
  return svg.str();
}

// One row per metric: every seed's value as a dot on the metric's own scale, the mean as a bar,
// one spread either side shaded, the worst seed ringed.
std::string StripChart(const Json& summary) {
  // Metrics without a list of values have nothing to plot and appear only in the table. The rows
  // are collected first because the height depends on their number.
  std::vector<const Json*> rows;
  for (const auto& m : summary["metrics"])
    if (m.contains("values")) rows.push_back(&m);
  const int height = static_cast<int>(rows.size()) * STRIP_HEIGHT + 30;
  // Leaves 420 pixels for the scale, from 250 to 670, with the names to its left and the least and
  // most figures to its right.
  const int plotLeft = STRIP_LABEL_WIDTH, plotWidth = CHART_WIDTH - STRIP_LABEL_WIDTH - 90;
  std::ostringstream svg;
  svg << "<h2>Every metric over the seeds</h2>\n<p class=\"note\">A dot per seed on the metric's own scale (least to "
         "most); the dark bar is the mean, the shade one spread either side, the ring the worst seed.</p>\n<svg "
         "width=\""
      << CHART_WIDTH << "\" height=\"" << height << "\" viewBox=\"0 0 " << CHART_WIDTH << " " << height
      << "\" role=\"img\" aria-label=\"every metric over the seeds\">\n";
  for (size_t r = 0; r < rows.size(); ++r) {
    const Json& m = *rows[r];
    const double least = Value(&m, "min"), most = Value(&m, "max");
    // When every seed gave the same value, a span of 1 avoids dividing by zero and puts the dots
    // at the left end.
    const double span = most > least ? most - least : 1;
    // With least 2 and most 6, the value 3 lands at 250 + 0.25 * 420 = 355. The clamp is for the
    // band, whose ends can lie beyond the measured values.
    const auto x = [&](double v) { return plotLeft + (std::clamp(v, least, least + span) - least) / span * plotWidth; };
    const double cy = 20 + static_cast<double>(r) * STRIP_HEIGHT;
    const double mean = Value(&m, "mean"), spread = Value(&m, "spread");
    svg << "<text x=\"" << plotLeft - 10 << "\" y=\"" << Fixed(cy + 4) << "\" class=\"label\" text-anchor=\"end\">"
        << Escape(m["name"].get<std::string>()) << "</text>\n";
    // SVG paints in document order: scale line, band and mean come before the dots, so the dots
    // stay visible and can be hovered over.
    svg << "<line x1=\"" << plotLeft << "\" x2=\"" << plotLeft + plotWidth << "\" y1=\"" << Fixed(cy) << "\" y2=\""
        << Fixed(cy) << "\" class=\"grid\"/>\n";
    // At mean 4 and spread 3 on a scale from 2 to 6, the ends 1 and 7 are held to the scale's
    // ends. A spread of 0 still gets one pixel.
    const double bandFrom = x(mean - spread), bandTo = x(mean + spread);
    svg << "<rect x=\"" << Fixed(bandFrom) << "\" y=\"" << Fixed(cy - 9) << "\" width=\""
        << Fixed(std::max(1.0, bandTo - bandFrom)) << "\" height=\"18\" class=\"band\"/>\n";
    svg << "<line x1=\"" << Fixed(x(mean)) << "\" x2=\"" << Fixed(x(mean)) << "\" y1=\"" << Fixed(cy - 11) << "\" y2=\""
        << Fixed(cy + 11) << "\" class=\"mean\"/>\n";
    // Summarize refuses a seed that comes twice, so at most one dot in a row gets the ring.
    const uint64_t worst = m.value("worst_seed", uint64_t{0});
    for (const auto& v : m["values"]) {
      const double px = x(v["value"].get<double>());
      const uint64_t seed = v["seed"].get<uint64_t>();
      svg << "<circle cx=\"" << Fixed(px) << "\" cy=\"" << Fixed(cy) << "\" r=\"4\" class=\"dot\"><title>seed " << seed
          << ": " << Fixed(v["value"].get<double>()) << "</title></circle>\n";
      if (seed == worst)
        svg << "<circle cx=\"" << Fixed(px) << "\" cy=\"" << Fixed(cy) << "\" r=\"8\" class=\"worst\"/>\n";
    }
    svg << "<text x=\"" << plotLeft + plotWidth + 8 << "\" y=\"" << Fixed(cy + 4) << "\" class=\"tick\">"
        << Fixed(least) << " – " << Fixed(most) << "</text>\n";
  }
  svg << "</svg>\n";
  return svg.str();
}

std::string Table(const Json& summary) {
  std::ostringstream out;
  out << "<h2>All figures</h2>\n<table>\n<tr><th>metric</th><th>runs</th><th>mean</th><th>spread</th><th>least</th>"
         "<th>most</th><th>worst seed</th></tr>\n";
  for (const auto& m : summary["metrics"]) {
    out << "<tr><td>" << Escape(m["name"].get<std::string>()) << "</td><td>" << m.value("runs", 0) << "</td>";
    // Summarize gives no mean to a metric without values; the one wide cell then stands in for the
    // five columns after "runs".
    if (!m.contains("mean")) {
      out << "<td colspan=\"5\">never measured</td></tr>\n";
      continue;
    }
    out << "<td>" << Fixed(Value(&m, "mean")) << "</td><td>" << Fixed(Value(&m, "spread")) << "</td><td>"
        << Fixed(Value(&m, "min")) << "</td><td>" << Fixed(Value(&m, "max")) << "</td><td>"
        << m.value("worst_seed", uint64_t{0}) << "</td></tr>\n";
  }
  out << "</table>\n";
  return out.str();
}

}  // namespace

std::string BalancePage(const Json& summary) {
  // `kinds`, `kills.metrics` and `deaths.metrics` grow together, one entry per kind, so that an
  // index means the same kind in all three.
  std::vector<std::string> kinds;
  Series kills{"kills per minute", {}}, deaths{"deaths per minute", {}};
  for (const char* kind : {"player", "bot", "enemy", "other"}) {
    const Json* k = Metric(summary, std::string("kills_per_minute.") + kind);
    const Json* d = Metric(summary, std::string("deaths_per_minute.") + kind);
    // Past this test at least one of k and d is not null, as Value reads a null metric as 0;
    // BarChart copes with the other being null.
    if (Value(k, "max") == 0 && Value(d, "max") == 0) continue;  // a kind the level does not have
    kinds.push_back(kind);
    kills.metrics.push_back(k);
    deaths.metrics.push_back(d);
  }
  std::vector<std::string> placements;
  Series asked{"rewarded ads asked", {}}, granted{"rewarded ads granted", {}};
  // The placements are found from the names FiguresOf builds: "ad_requests.x" yields x, and
  // "ad_grants.x" is looked up to pair with it. Changing either prefix there empties this chart.
  for (const auto& m : summary["metrics"]) {
    const std::string name = m["name"];
    const std::string prefix = "ad_requests.";
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string placement = name.substr(prefix.size());
    placements.push_back(placement);
    asked.metrics.push_back(&m);
    granted.metrics.push_back(Metric(summary, "ad_grants." + placement));
  }

  std::ostringstream seeds;
  const auto& list = summary["seeds"];
  // Summarize lists the seeds in ascending order, so the first and the last are the least and the
  // greatest.
  if (!list.empty()) seeds << list.front().get<uint64_t>() << " to " << list.back().get<uint64_t>();
  std::ostringstream levels;
  // tellp is above 0 once something is written, so the comma goes only between levels: 1 and 3
  // become "1, 3".
  for (const auto& l : summary["levels"]) levels << (levels.tellp() > 0 ? ", " : "") << l.get<int>();

  std::ostringstream page;
  // The SVG is inline, so these rules reach into it; the class names have to match those the
  // charts write.
  page << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Kelvane balance: level "
       << Escape(levels.str()) << "</title>\n<style>\n"
       << "body{font-family:sans-serif;margin:24px;color:#1d2330;max-width:800px}\n"
       << "h1{font-size:22px}h2{font-size:17px;margin-top:28px}.note{color:#5a6275;font-size:13px}\n"
       << ".grid{stroke:#dde1e8;stroke-width:1}.tick{font-size:11px;fill:#5a6275}.label{font-size:12px;fill:#1d2330}\n"
       << ".whisker{stroke:#1d2330;stroke-width:1.5}.band{fill:#3b6fb6;opacity:.18}.mean{stroke:#1d2330;stroke-width:2."
          "5}\n"
       << ".dot{fill:#3b6fb6;opacity:.75}.worst{fill:none;stroke:#b13f3f;stroke-width:2}\n"
       << "table{border-collapse:collapse;font-size:13px}td,th{border-bottom:1px solid #dde1e8;padding:3px "
          "10px;text-align:right}\n"
       << "td:first-child,th:first-child{text-align:left}\n</style>\n</head>\n<body>\n";
  page << "<h1>Balance: level " << Escape(levels.str()) << "</h1>\n<p>" << summary.value("runs", 0)
       << " autopilot matches, seeds " << seeds.str();
  // Null when no report gave its seconds, and then the phrase is left out.
  if (summary["seconds"].is_number())
    page << ", " << Fixed(summary["seconds"].get<double>(), 0) << " s of game time each";
  page
      << ". Means with one spread (sample standard deviation) either side; per minute of game time in the level.</p>\n";
  if (!kinds.empty()) page << BarChart("Kills and deaths per minute by fighter kind", kinds, {kills, deaths});
  if (!placements.empty())
    page << BarChart("Rewarded advertisements by placement (per match)", placements, {asked, granted});
  page << StripChart(summary) << Table(summary) << "</body>\n</html>\n";
  return page.str();
}

}  // namespace balance
