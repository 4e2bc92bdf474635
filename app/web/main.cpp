// kelvane in a browser: the page (index.html) passes the options it read from its address, as
// `kelvane play` takes them on a command line.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/play/play_options.h"
#include "app/web/web_front_end.h"

namespace {

std::unique_ptr<web::WebFrontEnd> front;

void Frame() {
  if (!front->Frame()) emscripten_cancel_main_loop();
}

}  // namespace

// For the browser test: where a control is, in CSS pixels (see WebFrontEnd::ControlRect).
extern "C" EMSCRIPTEN_KEEPALIVE const char* kelvane_control_rect(const char* name) {
  static std::string rect;
  rect = front ? front->ControlRect(name) : std::string();
  return rect.c_str();
}

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  bool help = false;
  auto options = play::ParsePlayOptions(args, error, help);
  if (help) {
    std::cout << play::PlayUsage();
    return 0;
  }
  if (!options) {
    std::cerr << "kelvane web: " << error << "\n";
    return 2;
  }
  if (!options->screenshot.empty()) {
    std::cerr << "kelvane web: --screenshot is for the window; the browser takes its own pictures\n";
    return 2;
  }
  front = std::make_unique<web::WebFrontEnd>(std::move(*options));
  if (!front->Start(error)) {
    std::cerr << "kelvane web: " << error << "\n";
    return 1;
  }
  // One step per animation frame of the page: the browser's pace, paused while the tab is hidden.
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
