/*
 * Runs Dear ImGui on top of the game's frame, for a status window and for any added panels. Init
 * has to succeed first; until then events and draws are ignored. Each frame, Draw refreshes the
 * figures and builds one ImGui frame if the status window or a panel is visible. Events go to
 * ImGui through ProcessEvent, which tells the caller whether the mouse belongs to the overlay.
 */
#include "app/play/debug_overlay.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "app/sim/simulator.h"
#include "game/economy/wallet.h"
#include "game/player/player.h"

namespace play {

// The backends are shut down before the ImGui context they store their data in. The OpenGL context
// must still exist here, since the renderer backend frees its GL objects.
DebugOverlay::~DebugOverlay() {
  if (!_ready) return;
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool DebugOverlay::Init(SDL_Window* window, void* glContext) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGui::GetIO().IniFilename = nullptr;  // nothing written next to the program
  ImGui::StyleColorsDark();
  if (!ImGui_ImplSDL2_InitForOpenGL(window, glContext) || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
    ImGui::DestroyContext();
    return false;
  }
  _ready = true;
  return true;
}

bool DebugOverlay::ProcessEvent(const SDL_Event& e) {
  if (!_ready) return false;
  // Passed on even while nothing is visible, so ImGui's view of buttons and cursor is current when
  // the overlay opens.
  ImGui_ImplSDL2_ProcessEvent(&e);
  const bool mouse = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
                     e.type == SDL_MOUSEWHEEL;
  bool panels = false;
  for (const auto* panel : _panels) panels = panels || panel->IsVisible();
  // WantCaptureMouse is worked out when an ImGui frame begins, and none begins while everything is
  // hidden, so an old true must not count then. Keys are never claimed.
  return (_visible || panels) && mouse && ImGui::GetIO().WantCaptureMouse;
}

void DebugOverlay::ReadTrace(sim::Simulator& simulator) {
  _kills = simulator.PlayerKills();
  _deaths = simulator.PlayerDeaths();
}

void DebugOverlay::Draw(sim::Simulator& simulator, double frameSeconds) {
  if (!_ready) return;
  ReadTrace(simulator);
  // A running average: the first frame sets the value, later ones weigh 5%. At 60 fps, one frame
  // of 1/30 s gives 57 + 1.5 = 58.5. A frame time of zero is skipped, as it would divide by zero.
  if (frameSeconds > 0) _fps = _fps == 0 ? 1.0 / frameSeconds : _fps * 0.95 + 0.05 / frameSeconds;
  bool panels = false;
  for (const auto* panel : _panels) panels = panels || panel->IsVisible();
  // Leaves before NewFrame, so that every ImGui frame begun is also rendered.
  if (!_visible && !panels) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  for (auto* panel : _panels)
    if (panel->IsVisible()) panel->Draw(simulator);
  if (_visible) DrawStatus(simulator);
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DebugOverlay::DrawStatus(sim::Simulator& simulator) {
  engine::Application& app = simulator.App();
  // Applies to the window's first appearance alone, so it can be dragged elsewhere afterwards.
  ImGui::SetNextWindowPos(ImVec2(10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.7f);
  if (ImGui::Begin("Debug (F1)", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing)) {
    const int scene = app.Scenes().ActiveSceneIndex();
    const std::string* name = app.Scenes().NameOf(scene);
    auto& time = app.GetTime();
    ImGui::Text("fps %.1f", _fps);
    ImGui::Text("scene %d (%s)", scene, name ? name->c_str() : "?");
    ImGui::Text("game time %.2f s  (scale %.2f)", time.GameTime(), static_cast<double>(time.TimeScale()));
    if (auto* player = app.ActiveScene().FindComponent<Kelvane::Player::Player>()) {
      const engine::Vector3 p = player->GetTransform().Position();
      ImGui::Text("player %.2f %.2f %.2f", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    } else {
      ImGui::TextUnformatted("player -");
    }
    ImGui::Text("kills %d  deaths %d  money %d", _kills, _deaths, Kelvane::Wallet::CurrentMoney());
  }
  // ImGui wants End for every Begin, also when Begin returned false for a collapsed window.
  ImGui::End();
}

}  // namespace play
