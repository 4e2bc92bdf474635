#pragma once
#include <string>

#include "app/balance/balance_summary.h"

namespace balance {

// One self-contained HTML page (inline SVG, no scripts, no outside files) showing the summary:
// kills and deaths per minute by fighter kind, rewarded-ad requests and grants by placement, every
// metric's spread over the seeds, and a table of all figures.
std::string BalancePage(const Json& summary);

}  // namespace balance
