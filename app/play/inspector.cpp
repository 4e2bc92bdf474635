/*
 * Draws one ImGui window with a tree of the active scene's objects on the left and the picked
 * object's transform and components on the right. Draw hands each root object to DrawTree, which
 * recurses through the children and stores a clicked object's name in _selected. Draw then looks
 * that name up in the scene and passes each component it finds to DrawComponent. The two panes
 * share just the name, not a pointer, so an object destroyed between frames leaves nothing
 * dangling. The tree is drawn first, so a click shows its components in the same frame.
 */
#include "app/play/inspector.h"

#include <cxxabi.h>
#include <imgui.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "app/sim/simulator.h"
#include "engine/animation/animator.h"
#include "engine/core/application.h"
#include "engine/services/simulated_ad_mediation.h"
#include "game/combat/character_info.h"
#include "game/combat/damageable.h"
#include "game/combat/health.h"
#include "game/drones/player_drones_controller.h"
#include "game/gates/stay_in_reward_zone_timer.h"
#include "game/match/flag.h"
#include "game/match/flag_money_sender_by_time.h"
#include "game/player/clone/player_clones_controller.h"
#include "game/player/player_attacker.h"
#include "game/services/ad_manager.h"

namespace play {

namespace {

constexpr float TREE_WIDTH = 260;
const ImVec2 WINDOW_SIZE{640, 460};
// Indexed by the weapon type's number, so the order must follow that enum: a value past the end
// shows as "?", but a reordered enum would show wrong names unnoticed.
constexpr const char* WEAPON_NAMES[] = {"Pistol", "AssaultRifle", "Flamethrower", "Smg1",
                                        "Smg2",   "Smg3",         "Smg4",         "Smg5"};
constexpr const char* FLAG_COLORS[] = {"gray", "red", "yellow", "blue", "dark blue"};

// The component's class name without its namespaces, read from the type itself.
std::string ClassName(const engine::Component& component) {
  // On a reference to a polymorphic class, typeid gives the type of the actual object, not
  // engine::Component.
  const char* mangled = typeid(component).name();
  int status = 0;
  // Given no buffer, __cxa_demangle allocates the result with malloc, so it has to be released
  // with free, not delete.
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  std::string full = status == 0 && name ? name.get() : mangled;
  // Cuts after the last "::": "Kelvane::Player::PlayerAttacker" has it at 15, so the text from 17
  // on, "PlayerAttacker", is returned.
  const size_t colons = full.rfind("::");
  return colons == std::string::npos ? full : full.substr(colons + 2);
}

const char* FlagColorName(Kelvane::FlagColor color) {
  // A negative value becomes a huge size_t, so the one upper bound check covers both ends.
  const auto i = static_cast<size_t>(color);
  return i < std::size(FLAG_COLORS) ? FLAG_COLORS[i] : "?";
}

void Vector(const char* label, engine::Vector3 v) {
  ImGui::Text("%s %.2f %.2f %.2f", label, static_cast<double>(v.x), static_cast<double>(v.y), static_cast<double>(v.z));
}

}  // namespace

void Inspector::Draw(sim::Simulator& simulator) {
  engine::Application& app = simulator.App();
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  // Position and size are defaults for the first use, so a window the user has moved stays put. At
  // a display width of 1280 the left edge is 1280 - 640 - 10 = 630.
  ImGui::SetNextWindowPos(ImVec2(display.x - WINDOW_SIZE.x - 10, 10), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize(WINDOW_SIZE, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.85f);
  // The close button clears _visible, the flag that Toggle flips. Begin returns false for a
  // collapsed window, and End is still due then.
  if (!ImGui::Begin("Inspector (F2)", &_visible)) {
    ImGui::End();
    return;
  }
  auto& scene = app.ActiveScene();
  const int index = app.Scenes().ActiveSceneIndex();
  const std::string* name = app.Scenes().NameOf(index);
  ImGui::Text("scene %d (%s), %zu objects", index, name ? name->c_str() : "?", scene.Objects().size());
  // The cast gives null when the service is absent or of another class, and the line is then left
  // out.
  if (auto* ads = dynamic_cast<engine::SimulatedAdMediation*>(app.Service<engine::IAdMediation>()))
    ImGui::Text(
        "ad front: %s%s, retries rewarded %d interstitial %d",
        ads->IsShowingFullScreen() ? "full-screen ad showing" : "no ad on screen",
        ads->IsWaitingForPerson() ? " (waiting for the person)" : "",
        scene.FindComponent<AdManager>(true) ? scene.FindComponent<AdManager>(true)->RewardedRetryAttempt() : 0,
        scene.FindComponent<AdManager>(true) ? scene.FindComponent<AdManager>(true)->InterstitialRetryAttempt() : 0);
  // ImGui edits a plain char array. std::string::copy adds no terminator, so the array starts
  // zeroed and at most 63 characters are copied, which leaves the last zero in place.
  char filter[64] = {};
  _filter.copy(filter, sizeof filter - 1);
  if (ImGui::InputText("filter", filter, sizeof filter)) _filter = filter;

  ImGui::BeginChild("objects", ImVec2(TREE_WIDTH, 0), true);
  // Roots only: DrawTree reaches the rest, and starting from each object would list children
  // twice.
  for (const auto& object : scene.Objects())
    if (!object->GetTransform().Parent()) DrawTree(*object);
  ImGui::EndChild();
  ImGui::SameLine();
  ImGui::BeginChild("components", ImVec2(0, 0), true);
  // If several objects share the name, the tree highlights them all, while this pane shows the one
  // that Find returns.
  const engine::GameObject* selected = _selected.empty() ? nullptr : scene.Find(_selected);
  if (!selected) {
    ImGui::TextUnformatted(_selected.empty() ? "pick an object" : "(gone)");
  } else {
    ImGui::Text("%s  %s  layer %d", selected->Name().c_str(), selected->ActiveInHierarchy() ? "active" : "inactive",
                selected->Layer());
    const auto& t = selected->GetTransform();
    Vector("position", t.Position());
    Vector("rotation", t.EulerAngles());
    Vector("scale", t.LossyScale());
    for (const auto& component : selected->Components()) DrawComponent(*component);
  }
  ImGui::EndChild();
  ImGui::End();
}

// An object that fails the filter gets no node, and its matching descendants appear at the level
// where it would have stood: with Level > Wall > Gate1 and the filter "Gate", Gate1 is listed as a
// root. The filter applies below a match too, so a matching parent hides its children that don't
// match. Case counts.
void Inspector::DrawTree(const engine::GameObject& object) {
  const bool matches = _filter.empty() || object.Name().find(_filter) != std::string::npos;
  const auto& children = object.GetTransform().Children();
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (children.empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (object.Name() == _selected) flags |= ImGuiTreeNodeFlags_Selected;
  if (!matches && !_filter.empty()) {
    // Filtered out itself: its children may still match.
    for (const auto* child : children) DrawTree(child->Object());
    return;
  }
  if (!object.ActiveInHierarchy())
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  // The object's address is the node's ID, so objects with equal names open and close separately.
  // The name goes through "%s" so that a percent sign in it is not read as a format.
  const bool open = ImGui::TreeNodeEx(static_cast<const void*>(&object), flags, "%s", object.Name().c_str());
  // Must test the same condition as the push to keep the style stack balanced. Popping before the
  // recursion lets each child choose its own colour.
  if (!object.ActiveInHierarchy()) ImGui::PopStyleColor();
  // Refers to the last item drawn, so it has to stand before the children are drawn.
  if (ImGui::IsItemClicked()) _selected = object.Name();
  // TreePop is due only for an open node. Leaves count as open, so they are popped here too.
  if (open) {
    for (const auto* child : children) DrawTree(child->Object());
    ImGui::TreePop();
  }
}

// The first cast that succeeds decides the branch, so a class derived from another one listed must
// be tested before its base. A component of any other type shows just its name and whether it is
// disabled.
void Inspector::DrawComponent(const engine::Component& component) {
  ImGui::Separator();
  ImGui::Text("%s%s", ClassName(component).c_str(), component.IsEnabled() ? "" : " (disabled)");
  ImGui::Indent();
  if (const auto* info = dynamic_cast<const Kelvane::CharacterInfo*>(&component)) {
    ImGui::Text("name %s%s", info->CharacterName().c_str(), info->IsMain() ? " (the player)" : "");
  } else if (const auto* health = dynamic_cast<const Health*>(&component)) {
    ImGui::Text("health %.1f / %.1f%s", static_cast<double>(health->CurrentHealth()),
                static_cast<double>(health->StartHealth()), health->CurrentHealth() <= 0 ? "  dead" : "");
  } else if (const auto* attacker = dynamic_cast<const Kelvane::Player::PlayerAttacker*>(&component)) {
    if (attacker->IsHasWeapon()) {
      const auto type = static_cast<size_t>(attacker->CurrentWeaponType());
      ImGui::Text("weapon %s, rounds %d", type < std::size(WEAPON_NAMES) ? WEAPON_NAMES[type] : "?",
                  attacker->CurrentWeaponAmoCount());
    } else {
      ImGui::TextUnformatted(attacker->IsUnarmed() ? "unarmed" : "no weapon");
    }
    const auto* target = attacker->CurrentTarget();
    ImGui::Text("target %s, damage x%d", target ? target->Object().Name().c_str() : "-", attacker->DamageMultiplier());
  } else if (const auto* clones = dynamic_cast<const Kelvane::Player::Clone::PlayerClonesController*>(&component)) {
    ImGui::Text("clones %d, reserved %d", clones->ClonesCount(), clones->ReservedClonesCount());
  } else if (const auto* drones = dynamic_cast<const Kelvane::Drones::PlayerDronesController*>(&component)) {
    ImGui::Text("drones %d", drones->DronesCount());
  } else if (const auto* timer = dynamic_cast<const Kelvane::Gates::StayInRewardZoneTimer*>(&component)) {
    // The normalized time is a fraction: 0.25 with a waiting time of 4 shows as "stay 25% of 4.0
    // s".
    if (timer->IsStaying())
      ImGui::Text("stay %.0f%% of %.1f s", static_cast<double>(timer->NormalizedTime() * 100),
                  static_cast<double>(timer->WaitingTime()));
    else ImGui::TextUnformatted("no stay");
  } else if (const auto* flag = dynamic_cast<const Kelvane::Flag*>(&component)) {
    ImGui::Text("held by %s, invaders %s, progress %.2f", FlagColorName(flag->CurrentFlagColor()),
                FlagColorName(flag->CurrentInvadersTeamColor()), static_cast<double>(flag->TotalProgress()));
    const auto strengths = flag->TeamStrengths();
    ImGui::Text("in the zone %zu, clones %d, strengths", flag->InvadersInZoneCount(), flag->ClonesCount());
    // The index into the strengths is the flag colour's number, so entry 1 is printed under "red".
    for (size_t i = 0; i < strengths.size(); ++i) {
      ImGui::SameLine();
      ImGui::Text("%s %d", FlagColorName(static_cast<Kelvane::FlagColor>(i)), strengths[i]);
    }
  } else if (const auto* sender = dynamic_cast<const Kelvane::FlagMoneySenderByTime*>(&component)) {
    ImGui::Text("%s, %.1f of %.1f s to the next payment", sender->IsActive() ? "paying" : "idle",
                static_cast<double>(sender->Timer()), static_cast<double>(sender->CapturedTimeForGetMoney()));
  } else if (const auto* animator = dynamic_cast<const engine::Animator*>(&component)) {
    if (animator->HasController()) {
      const auto state = animator->GetCurrentStateInfo(0);
      // The name is printed by its length, so it needs no terminating zero.
      ImGui::Text("state %.*s at %.2f", static_cast<int>(state.name.size()), state.name.data(),
                  static_cast<double>(state.normalizedTime));
    }
  }
  // Pairs with Indent above, so no branch may return early.
  ImGui::Unindent();
}

}  // namespace play
