/*
 * Turns the JSON lines of a trace into totals for one run and writes them out as text tables or as
 * a single JSON object. Lines go one at a time through ReportBuilder::Add, which updates maps
 * keyed by name, flag or placement along with figures kept directly in the report. Build copies
 * that state, fills in the lists and sorts them. Lines must be added in trace order, because the
 * current time, the level being played and the last stored money depend on what came before.
 * PrintReport and ReportJson read just the finished MatchReport.
 */
#include "app/sim/report.h"
#include "app/sim/trace_events.h"
#include "content/object_names.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>
#include <utility>

namespace sim {
namespace {

// Trace lines come from our own writers, but a report must survive a hand-edited or truncated
// file: a missing or mistyped field reads as empty or zero.
// Read in place, for a value looked at while the line is at hand (most frames write a line).
std::string_view TextView(const Json& line, const char* key) {
  // The view points into the string held by `line`, so it must not outlive that line; Text makes a
  // copy for values that are kept.
  auto it = line.find(key);
  if (it == line.end() || !it->is_string()) return {};
  const JsonString& text = it->get_ref<const JsonString&>();
  return {text.data(), text.size()};
}

std::string Text(const Json& line, const char* key) { return std::string(TextView(line, key)); }

int64_t Number(const Json& line, const char* key) {
  auto it = line.find(key);
  if (it == line.end() || !it->is_number()) return 0;
  // A float is rounded to the nearest whole number, halves away from zero: 2.5 reads as 3 and -2.5
  // as -3.
  if (it->is_number_float()) return std::llround(it->get<double>());
  return it->get<int64_t>();
}

// Tells an absent or mistyped field apart from a real 0, which Number alone cannot do.
std::optional<int64_t> OptionalNumber(const Json& line, const char* key) {
  auto it = line.find(key);
  if (it == line.end() || !it->is_number()) return std::nullopt;
  return Number(line, key);
}

// std::sort does not keep the order of equal items, so the name has to settle ties. Names must
// therefore be unique within the list for the order to be fixed; the lists sorted here come from
// maps keyed by that same name.
template <typename T, typename Count, typename Name>
void SortByCountThenName(std::vector<T>& items, Count count, Name name) {
  std::sort(items.begin(), items.end(), [&](const T& a, const T& b) {
    const auto ca = count(a), cb = count(b);
    if (ca != cb) return ca > cb;
    return name(a) < name(b);
  });
}

// Drops the keys, which is harmless because the stored values carry their own name, flag or
// placement. The result is in key order until it is sorted.
template <typename Map, typename T = typename Map::mapped_type>
std::vector<T> Values(const Map& byName) {
  std::vector<T> out;
  out.reserve(byName.size());
  for (const auto& [name, value] : byName) out.push_back(value);
  return out;
}

// The '-' lets negative amounts count as figures. An empty cell is not a figure, so a single blank
// value makes its whole column left-aligned.
bool IsFigure(const std::string& cell) {
  return !cell.empty() &&
         std::all_of(cell.begin(), cell.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

// The first row is the header. Columns of figures are right-aligned, names left-aligned, with two
// spaces between columns.
void PrintTable(std::ostream& out, const std::string& title, const std::vector<std::vector<std::string>>& rows) {
  // A first pass over all the rows settles widths and alignment, since a row cannot be padded
  // before the widest cell of its column is known. Rows may differ in length: both vectors grow to
  // the longest one.
  std::vector<size_t> widths;
  std::vector<bool> figures;
  for (size_t r = 0; r < rows.size(); ++r) {
    widths.resize(std::max(widths.size(), rows[r].size()), 0);
    figures.resize(widths.size(), true);
    for (size_t i = 0; i < rows[r].size(); ++i) {
      widths[i] = std::max(widths[i], rows[r][i].size());
      // The header is left out of this test, as its words would make every column left-aligned.
      // With rows {fighter, kills} and {Bob, 12}, the second column stays a figure column of width
      // 5, so 12 prints with three spaces before it.
      if (r > 0 && !IsFigure(rows[r][i])) figures[i] = false;
    }
  }
  out << title << '\n';
  for (const auto& row : rows) {
    std::string line;
    for (size_t i = 0; i < row.size(); ++i) {
      // Cannot go below zero, because the first pass made the width at least the size of this
      // cell. Sizes are in bytes, not in characters shown.
      const std::string pad(widths[i] - row[i].size(), ' ');
      line += "  ";
      line += figures[i] ? pad + row[i] : row[i] + pad;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << '\n';
  }
}

std::string Str(int64_t n) { return std::to_string(n); }

// Whole seconds: hundredths would make the column look like noise.
std::string Seconds(double s) { return std::to_string(std::llround(s)); }

// The map is a template parameter because it has the pooled allocator of TotalsMap, which is
// declared further down.
template <typename Map>
void AddPlacement(Map& byPlacement, const std::string& placement, bool granted) {
  auto& p = byPlacement[placement];
  p.placement = placement;
  // The conditional picks which counter to raise, so one event adds to one column only. Two starts
  // and one completion at a placement give asked 2, granted 1.
  ++(granted ? p.granted : p.asked);
}

void PrintPlacements(std::ostream& out, const std::string& title, const std::vector<MatchReport::Placement>& items) {
  if (items.empty()) return;
  std::vector<std::vector<std::string>> rows = {{"placement", "asked", "granted"}};
  for (const auto& p : items) rows.push_back({p.placement, Str(p.asked), Str(p.granted)});
  PrintTable(out, title, rows);
}

Json PlacementsJson(const std::vector<MatchReport::Placement>& items) {
  Json out = Json::array();
  // A braced list whose items are all pairs starting with a string becomes a JSON object, so this
  // appends one object per placement.
  for (const auto& p : items) out.push_back({{"placement", p.placement}, {"asked", p.asked}, {"granted", p.granted}});
  return out;
}

}  // namespace

// Leaves out the run settings and the game seconds on purpose of the test: a trace holding only a
// sim_start and a sim_end line still counts as empty. A stored balance of 0 does not, since the
// optional is then set.
bool MatchReport::Empty() const {
  return fighters.empty() && playerDeaths == 0 && moneyEarned == 0 && !storedMoney && rewards.empty() &&
         fakeInterstitials.empty() && analytics.empty() && adsShown.empty() && captures.empty() && payouts.empty() &&
         finalBoard.empty() && mostClones == 0 && mostDrones == 0 && levels.empty();
}

// A first kill, payout or analytics event comes any time in a run: the running totals' nodes are
// pooled.
template <class K, class V>
using TotalsMap = std::map<K, V, std::less<>, engine::PoolAllocator<std::pair<const K, V>>>;

// What has been gathered so far. `report` holds the figures that need no grouping, together with
// the levels and the final board; the maps hold the grouped ones and reach a report only in Build.
struct ReportBuilder::State {
  MatchReport report;
  TotalsMap<std::string, MatchReport::Fighter> fighters;
  TotalsMap<std::string, MatchReport::Placement> rewards, fakes;
  TotalsMap<std::string, MatchReport::Count> analytics;
  TotalsMap<std::string, MatchReport::AdsShown> shown;
  TotalsMap<std::pair<std::string, std::string>, MatchReport::Capture> captures;
  TotalsMap<std::string, MatchReport::Payout> payouts;
  // The level being played now (an index into report.levels), if any; closed at the next scene
  // load or when the report is built.
  int visit = -1;
  // Time of the latest line that carried a numeric "t". Lines without one are taken to happen at
  // this time.
  double lastTime = 0;
  // The player's entry is there from the start, and later names go in with try_emplace, so the
  // first kind given to a name stays and the player can never turn into a bot or an enemy.
  TotalsMap<std::string, std::string> kinds{{content::ObjectNames::PLAYER_CHARACTER, "player"}};
  std::optional<double> firstLevelAt;

  // The lookup creates a fighter with zero kills and deaths on first mention, so someone who was
  // only ever a victim is listed too.
  MatchReport::Fighter& Fighter(const std::string& name) {
    auto& f = fighters[name];
    f.name = name;
    return f;
  }
  // Null while no level is being played. The pointer is into report.levels, so it must not be kept
  // across the push_back of the next level; that is also why the state stores an index.
  MatchReport::LevelVisit* Visit() { return visit < 0 ? nullptr : &report.levels[static_cast<size_t>(visit)]; }
  // Writes into the report passed in, not into the state, so that Build can close the open level
  // in its copy while the run goes on. Seconds are rounded to hundredths: a stay from 12.5 to
  // 47.128 lasts 34.628 and is stored as 34.63.
  void CloseVisit(MatchReport& into, double at) const {
    if (visit >= 0) {
      auto& v = into.levels[static_cast<size_t>(visit)];
      v.seconds = std::round((at - v.from) * 100.0) / 100.0;
    }
  }
};

ReportBuilder::ReportBuilder() : _state(std::make_unique<State>()) {}
// Destructor and moves are defined here, where State is a complete type, as unique_ptr needs it to
// delete the old state. A builder that has been moved from holds no state, so it must not be used
// for Add or Build until it is assigned again.
ReportBuilder::~ReportBuilder() = default;
ReportBuilder::ReportBuilder(ReportBuilder&&) noexcept = default;
ReportBuilder& ReportBuilder::operator=(ReportBuilder&&) noexcept = default;

void ReportBuilder::Add(const Json& line) {
  State& st = *_state;
  MatchReport& report = st.report;
  if (!line.is_object()) return;
  const std::string_view event = TextView(line, "event");
  // Comes before the events are handled, since a level's start, its end and the first kill are all
  // measured with this time.
  if (auto t = line.find("t"); t != line.end() && t->is_number()) st.lastTime = t->get<double>();
  if (event.starts_with("bot_") && !Text(line, "who").empty()) st.kinds.try_emplace(Text(line, "who"), "bot");
  if (event.starts_with("enemy_") && !Text(line, "enemy").empty()) st.kinds.try_emplace(Text(line, "enemy"), "enemy");
  if (event == TraceEvent::SIM_START) {
    MatchReport::Run run;
    run.scene = static_cast<int>(Number(line, "scene"));
    // Number goes through int64_t, so a seed above the signed range turns negative there and this
    // cast brings back the original value.
    run.seed = static_cast<uint64_t>(Number(line, "seed"));
    if (auto seconds = line.find("seconds"); seconds != line.end() && seconds->is_number())
      run.seconds = seconds->get<double>();
    run.fps = static_cast<int>(Number(line, "fps"));
    report.run = run;
  } else if (event == TraceEvent::SIM_END) {
    if (auto seconds = line.find("game_seconds"); seconds != line.end() && seconds->is_number())
      report.gameSeconds = seconds->get<double>();
  }
  if (event == TraceEvent::SCENE_LOAD) {
    // Set once, by the first scene with an index above 0. Later levels do not move the starting
    // point of firstKillSeconds.
    if (Number(line, "index") > 0 && !st.firstLevelAt) st.firstLevelAt = st.lastTime;
    // The level being left is closed at this line's time before the index is reset. Loading scene
    // 0 then leaves no level open, so kills and money recorded there enter the run totals but no
    // level.
    st.CloseVisit(report, st.lastTime);
    st.visit = -1;
    const int scene = static_cast<int>(Number(line, "index"));
    if (scene > 0) {
      report.levels.push_back({scene, Text(line, "name"), st.lastTime, 0, 0, 0, 0});
      st.visit = static_cast<int>(report.levels.size()) - 1;
    }
  } else if (event == TraceEvent::KILL) {
    const std::string killer = Text(line, "killer"), victim = Text(line, "victim");
    // The two sides are counted independently: a line without a killer still gives the victim a
    // death.
    if (!killer.empty()) ++st.Fighter(killer).kills;
    if (!victim.empty()) ++st.Fighter(victim).deaths;
    if (auto* visit = st.Visit(); visit && killer == content::ObjectNames::PLAYER_CHARACTER) ++visit->kills;
    // Kept for the first kill only, and only once a level has loaded. With the level loaded at 3.5
    // and the kill at 10.25 the result is 6.75, rounded to four decimals.
    if (killer == content::ObjectNames::PLAYER_CHARACTER && st.firstLevelAt && !report.firstKillSeconds)
      report.firstKillSeconds = std::round((st.lastTime - *st.firstLevelAt) * 10000.0) / 10000.0;
  } else if (event == TraceEvent::PLAYER_DIED) {
    // Taken from its own kind of line, separately from the deaths that `kill` lines add to the
    // player's fighter entry.
    ++report.playerDeaths;
    if (auto* visit = st.Visit()) ++visit->deaths;
  } else if (event == TraceEvent::MONEY) {
    report.moneyEarned += Number(line, "paid");
    if (auto* visit = st.Visit()) visit->money += Number(line, "paid");
  } else if (event == TraceEvent::STORE) {
    if (Text(line, "key") == "Current_Money") {
      // A line without a numeric value leaves the earlier balance in place, while a stored 0
      // replaces it.
      if (auto value = OptionalNumber(line, "value")) report.storedMoney = value;
    }
  } else if (event == TraceEvent::ANALYTICS) {
    const std::string name = Text(line, "name");
    if (name.empty()) return;
    auto& c = st.analytics[name];
    c.name = name;
    ++c.count;
    // contains() must come first: operator[] on a const JSON object requires the key to exist.
    // Without usable params the empty object makes the placement read as empty text, and the event
    // is then grouped under that.
    const Json params = line.contains("params") && line["params"].is_object() ? line["params"] : Json::object();
    const std::string placement = Text(params, "placement");
    // These events have already been counted in the analytics list above, so they show up in both
    // sections.
    if (name == "rv_started" || name == "rv_completed") AddPlacement(st.rewards, placement, name == "rv_completed");
    else if (name == "fake_int_started" || name == "fake_int_completed")
      AddPlacement(st.fakes, placement, name == "fake_int_completed");
  } else if (event == TraceEvent::ADS_CALL) {
    const std::string name = Text(line, "name");
    // Other calls to the ad service are passed over, so the table counts shows alone.
    if (name != "ShowRewardedAd" && name != "ShowInterstitial") return;
    const std::string placement = Text(line, "placement");
    auto& s = st.shown[placement];
    s.placement = placement;
    ++(name == "ShowRewardedAd" ? s.rewarded : s.interstitial);
  } else if (event == TraceEvent::FLAG_CAPTURED) {
    // Flag and team together form the key, so the same flag taken by two teams gives two rows.
    const auto key = std::make_pair(Text(line, "flag"), Text(line, "team"));
    auto& c = st.captures[key];
    c.flag = key.first;
    c.team = key.second;
    ++c.count;
  } else if (event == TraceEvent::FLAG_PAID) {
    const std::string flag = Text(line, "flag");
    auto& p = st.payouts[flag];
    p.flag = flag;
    ++p.count;
    p.amount += Number(line, "amount");
  } else if (event == TraceEvent::LEADERBOARD) {
    if (Text(line, "reason") != "end" || !line.contains("rows") || !line["rows"].is_array()) return;
    // Only a well-formed "end" board gets this far, and it replaces the previous one entirely, so
    // rows from two boards never mix.
    report.finalBoard.clear();
    for (const Json& row : line["rows"]) {
      if (!row.is_object()) continue;
      auto player = row.find("player");
      report.finalBoard.push_back({Text(row, "name"), static_cast<int>(Number(row, "place")),
                                   static_cast<int>(Number(row, "kills")), Number(row, "money"),
                                   player != row.end() && player->is_boolean() && player->get<bool>()});
    }
  } else if (event == TraceEvent::GROUP_COUNT) {
    // Keeps the highest count seen. The two peaks are tracked apart and may come from different
    // moments.
    report.mostClones = std::max(report.mostClones, static_cast<int>(Number(line, "clones")));
    report.mostDrones = std::max(report.mostDrones, static_cast<int>(Number(line, "drones")));
  }
}

MatchReport ReportBuilder::Build() const {
  const State& st = *_state;
  // Works on a copy and leaves the state alone, so it can be called in the middle of a run and
  // again after more lines.
  MatchReport report = st.report;
  st.CloseVisit(report, st.lastTime);
  report.fighters = Values(st.fighters);
  for (auto& f : report.fighters) {
    // Kinds are looked up here and not at the kill, so a line that reveals a fighter as a bot
    // counts even when it comes after that fighter's first kill.
    const auto kind = st.kinds.find(f.name);
    f.kind = kind != st.kinds.end() ? kind->second : "other";
  }
  SortByCountThenName(
      report.fighters, [](const auto& f) { return f.kills; }, [](const auto& f) { return f.name; });
  report.rewards = Values(st.rewards);
  SortByCountThenName(
      report.rewards, [](const auto& p) { return p.asked; }, [](const auto& p) { return p.placement; });
  report.fakeInterstitials = Values(st.fakes);
  SortByCountThenName(
      report.fakeInterstitials, [](const auto& p) { return p.asked; }, [](const auto& p) { return p.placement; });
  report.analytics = Values(st.analytics);
  SortByCountThenName(
      report.analytics, [](const auto& c) { return c.count; }, [](const auto& c) { return c.name; });
  report.adsShown = Values(st.shown);
  SortByCountThenName(
      report.adsShown, [](const auto& s) { return s.rewarded + s.interstitial; },
      [](const auto& s) { return s.placement; });
  for (const auto& [key, c] : st.captures) report.captures.push_back(c);
  // The newline joins flag and team into one text for the tie-break, keeping the end of one apart
  // from the start of the other.
  SortByCountThenName(
      report.captures, [](const auto& c) { return c.count; }, [](const auto& c) { return c.flag + '\n' + c.team; });
  report.payouts = Values(st.payouts);
  SortByCountThenName(
      report.payouts, [](const auto& p) { return p.count; }, [](const auto& p) { return p.flag; });
  return report;
}

MatchReport BuildReport(const std::vector<Json>& lines) {
  ReportBuilder builder;
  for (const Json& line : lines) builder.Add(line);
  return builder.Build();
}

void PrintReport(const MatchReport& report, std::ostream& out) {
  out << "Match report\n";
  if (report.Empty()) {
    out << "  (nothing happened)\n";
    return;
  }
  if (!report.fighters.empty()) {
    std::vector<std::vector<std::string>> rows = {{"fighter", "kills", "deaths"}};
    for (const auto& f : report.fighters) rows.push_back({f.name, Str(f.kills), Str(f.deaths)});
    PrintTable(out, "Fighters", rows);
  }
  if (report.playerDeaths > 0) out << "Player deaths  " << report.playerDeaths << '\n';
  // A stored balance is printed even when it is 0 and nothing was earned.
  if (report.moneyEarned != 0 || report.storedMoney) {
    out << "Money  earned " << report.moneyEarned;
    if (report.storedMoney) out << "  stored " << *report.storedMoney;
    out << '\n';
  }
  PrintPlacements(out, "Rewarded ads", report.rewards);
  PrintPlacements(out, "Interstitials in a reward's place", report.fakeInterstitials);
  if (!report.adsShown.empty()) {
    std::vector<std::vector<std::string>> rows = {{"placement", "rewarded", "interstitial"}};
    for (const auto& s : report.adsShown) rows.push_back({s.placement, Str(s.rewarded), Str(s.interstitial)});
    PrintTable(out, "Ads shown", rows);
  }
  if (!report.analytics.empty()) {
    std::vector<std::vector<std::string>> rows = {{"event", "count"}};
    for (const auto& c : report.analytics) rows.push_back({c.name, Str(c.count)});
    PrintTable(out, "Analytics", rows);
  }
  if (!report.captures.empty()) {
    std::vector<std::vector<std::string>> rows = {{"flag", "team", "captures"}};
    for (const auto& c : report.captures) rows.push_back({c.flag, c.team, Str(c.count)});
    PrintTable(out, "Flags captured", rows);
  }
  if (!report.payouts.empty()) {
    std::vector<std::vector<std::string>> rows = {{"flag", "payouts", "amount"}};
    for (const auto& p : report.payouts) rows.push_back({p.flag, Str(p.count), Str(p.amount)});
    PrintTable(out, "Flag payouts", rows);
  }
  if (!report.finalBoard.empty()) {
    std::vector<std::vector<std::string>> rows = {{"place", "name", "kills", "money"}};
    for (const auto& r : report.finalBoard)
      rows.push_back({Str(r.place), r.player ? r.name + " *" : r.name, Str(r.kills), Str(r.money)});
    PrintTable(out, "Final board", rows);
  }
  if (report.mostClones > 0 || report.mostDrones > 0)
    out << "Most clones " << report.mostClones << "  drones " << report.mostDrones << '\n';
  if (!report.levels.empty()) {
    std::vector<std::vector<std::string>> rows = {{"scene", "level", "from", "seconds", "kills", "deaths", "money"}};
    for (const auto& v : report.levels)
      rows.push_back(
          {Str(v.scene), v.name, Seconds(v.from), Seconds(v.seconds), Str(v.kills), Str(v.deaths), Str(v.money)});
    PrintTable(out, "Levels (the figures above are totals over all of them)", rows);
  }
}

Json ReportJson(const MatchReport& report) {
  Json fighters = Json::array();
  for (const auto& f : report.fighters)
    fighters.push_back({{"name", f.name}, {"kind", f.kind}, {"kills", f.kills}, {"deaths", f.deaths}});
  Json analytics = Json::object();
  // An object keyed by event name, unlike the arrays around it, so the sorted order of the list
  // need not survive here.
  for (const auto& c : report.analytics) analytics[c.name] = c.count;
  Json shown = Json::array();
  for (const auto& s : report.adsShown)
    shown.push_back({{"placement", s.placement}, {"rewarded", s.rewarded}, {"interstitial", s.interstitial}});
  Json captures = Json::array();
  for (const auto& c : report.captures) captures.push_back({{"flag", c.flag}, {"team", c.team}, {"count", c.count}});
  Json payouts = Json::array();
  for (const auto& p : report.payouts) payouts.push_back({{"flag", p.flag}, {"count", p.count}, {"amount", p.amount}});
  Json board = Json::array();
  for (const auto& r : report.finalBoard)
    board.push_back(
        {{"name", r.name}, {"place", r.place}, {"kills", r.kills}, {"money", r.money}, {"player", r.player}});

  Json out = Json::object();
  out["fighters"] = std::move(fighters);
  out["player_deaths"] = report.playerDeaths;
  // Absent optionals are written as null, which keeps "nothing was stored" distinct from a balance
  // of 0.
  out["money"] = {{"earned", report.moneyEarned},
                  {"stored", report.storedMoney ? Json(*report.storedMoney) : Json(nullptr)}};
  out["rewards"] = PlacementsJson(report.rewards);
  out["fake_interstitials"] = PlacementsJson(report.fakeInterstitials);
  out["ads_shown"] = std::move(shown);
  out["analytics"] = std::move(analytics);
  out["flags_captured"] = std::move(captures);
  out["flag_payouts"] = std::move(payouts);
  out["final_board"] = std::move(board);
  out["most"] = {{"clones", report.mostClones}, {"drones", report.mostDrones}};
  Json levels = Json::array();
  for (const auto& v : report.levels)
    levels.push_back({{"scene", v.scene},
                      {"name", v.name},
                      {"from", v.from},
                      {"seconds", v.seconds},
                      {"kills", v.kills},
                      {"deaths", v.deaths},
                      {"money", v.money}});
  out["levels"] = std::move(levels);
  // The key appears only when a sim_start line was read; readers must allow for its absence.
  if (report.run)
    out["run"] = {{"scene", report.run->scene},
                  {"seed", report.run->seed},
                  {"seconds", report.run->seconds ? Json(*report.run->seconds) : Json(nullptr)},
                  {"fps", report.run->fps}};
  out["game_seconds"] = report.gameSeconds;
  out["first_kill_seconds"] = report.firstKillSeconds ? Json(*report.firstKillSeconds) : Json(nullptr);
  return out;
}

}  // namespace sim
