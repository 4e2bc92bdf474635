// kelvane: the game's command-line program.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "app/balance/balance_runner.h"
#include "app/play/play_loop.h"
#include "app/play/play_options.h"
#include "app/sim/options.h"
#include "app/sim/simulator.h"

namespace {

const char* USAGE =
    "usage: kelvane <command> [options]\n"
    "\n"
    "commands:\n"
    "  sim    run a scene headless: fixed frame time, seeded, input scripts, trace (kelvane sim --help)\n"
    "  play   open the game in a window: mouse, touch and keys, in real time (kelvane play --help)\n"
    "  balance  play many seeded autopilot matches in parallel and chart the figures (kelvane balance --help)\n"
    "  help   this text\n";

// Exit codes tell a calling script what went wrong: 2 when the options or Prepare fail, before
// anything has run, 1 when the run itself fails or leaves values unstored, 0 for help or a full
// success. Help is tested before the options, so it wins even when parsing gave none.
int RunSim(const std::vector<std::string>& args) {
  std::string error;
  bool help = false;
  auto options = sim::ParseSimOptions(args, error, help);
  if (help) {
    std::cout << sim::SimUsage();
    return 0;
  }
  if (!options) {
    std::cerr << "kelvane sim: " << error << "\n";
    return 2;
  }
  sim::Simulator simulator(*options);
  if (!simulator.Prepare(error)) {
    std::cerr << "kelvane sim: " << error << "\n";
    return 2;
  }
  if (!simulator.Run(std::cerr, error)) {
    std::cerr << "kelvane sim: " << error << "\n";
    return 1;
  }
  // The summary goes out before the check for unsaved keys, so a run whose store fell short still
  // shows its figures and then returns 1.
  if (!options->quiet) simulator.PrintSummary(std::cout);
  if (const auto unsaved = simulator.UnsavedKeys(); !unsaved.empty()) {
    std::cerr << "kelvane sim: the store did not take every value; not stored: " << sim::JoinKeys(unsaved) << "\n";
    return 1;
  }
  return 0;
}

// Bad options return the loop's own BAD_INPUT, so that every exit code of this command comes from
// PlayLoop except the 0 for help.
int RunPlay(const std::vector<std::string>& args) {
  std::string error;
  bool help = false;
  auto options = play::ParsePlayOptions(args, error, help);
  if (help) {
    std::cout << play::PlayUsage();
    return 0;
  }
  if (!options) {
    std::cerr << "kelvane play: " << error << "\n";
    return play::PlayLoop::BAD_INPUT;
  }
  // The options are moved into the loop, so `options` must not be read after this line.
  play::PlayLoop loop(std::move(*options));
  return loop.Run();
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit should fail the write that passes it, which we report, not kill the program.
  std::signal(SIGXFSZ, SIG_IGN);
  // Drops the program name: "kelvane sim --help" becomes {"sim", "--help"}.
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
    std::cout << USAGE;
    // Asking for help is a success; giving no command at all is a usage error, although both print
    // the same text.
    return args.empty() ? 2 : 0;
  }
  const std::string command = args[0];
  // The command's parser gets its own options alone. The name was copied first, because the erase
  // destroys args[0].
  args.erase(args.begin());
  if (command == "sim") return RunSim(args);
  if (command == "play") return RunPlay(args);
  if (command == "balance") return balance::RunBalance(args);
  std::cerr << "kelvane: unknown command '" << command << "'\n" << USAGE;
  return 2;
}
