#pragma once
#include <string>
#include <vector>

namespace balance {

// `kelvane balance`: plays the seeds in worker processes (this program's `sim --report`), or
// prints their commands, or merges reports; then writes the summary. The process exit code.
int RunBalance(const std::vector<std::string>& args);

}  // namespace balance
