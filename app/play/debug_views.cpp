/*
 * Draws wireframes and lines over the game to show colliders, navigation and targeting, each
 * switched on by itself. Draw calls one method for each view that is on; each builds a Projection
 * from the scene's main camera, or from the given view pose, and turns world points into window
 * pixels. The lines go to ImGui's background list, which lies beneath its windows, so Draw must
 * run inside an ImGui frame. The views read the simulation's objects and keep just one thing
 * between frames, the navigation mesh's polygons.
 */
#include "app/play/debug_views.h"

#include <imgui.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/sim/simulator.h"
#include "engine/camera/camera.h"
#include "engine/core/application.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/navigation_system.h"
#include "engine/physics/collider.h"
#include "game/combat/damageable.h"
#include "game/combat/health.h"
#include "game/enemies/enemy_target_finder.h"
#include "game/player/fake/fake_player.h"
#include "game/player/player.h"
#include "game/player/player_attacker.h"
#include "game/weapons/weapon.h"

namespace play {

using engine::Quaternion;
using engine::Vector3;

namespace {

constexpr ImU32 SOLID = IM_COL32(200, 200, 210, 200);
constexpr ImU32 TRIGGER = IM_COL32(60, 220, 90, 220);
constexpr ImU32 NAV_MESH = IM_COL32(70, 150, 255, 120);
constexpr ImU32 PATH = IM_COL32(255, 200, 40, 230);
constexpr ImU32 AI_TARGET = IM_COL32(255, 70, 60, 230);
constexpr ImU32 AIM_RAY = IM_COL32(255, 255, 255, 230);
constexpr float AIM_RAY_LENGTH = 40;  // world units drawn when nothing is under the aim
constexpr int CIRCLE_SEGMENTS = 16;
const Vector3 CHEST{0, 1.2f, 0};  // where a fighter's target line starts, above its feet

// World points to window pixels through the main camera, as the renderer projects them (from
// `view` when given).
class Projection {
 public:
  // Taken afresh for each drawing, so it holds the camera's pose at that moment. With no camera
  // the constructor stops early, and callers must test Ready before projecting any point.
  Projection(engine::Application& app, const std::optional<ViewCamera::Pose>& view) {
    _camera = app.ActiveScene().FindComponent<engine::Camera>();
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    _width = size.x;
    _height = size.y;
    if (!_camera) return;
    const auto& t = _camera->GetTransform();
    _position = view ? view->eye : t.Position();
    _inverse = Quaternion::Inverse(view ? view->rotation : t.Rotation());
    // The distance at which the vertical field of view spans from -1 to 1: 90 degrees gives 1 /
    // tan(45) = 1, and 60 degrees gives about 1.73.
    _focal = 1.0f / std::tan(_camera->FieldOfView() * 0.5f * 3.14159265f / 180.0f);
  }
  bool Ready() const { return _camera && _height > 0; }
  // The camera looks along +z in its own space. A point nearer than the near plane, or behind the
  // camera, has no pixel: dividing by its z would mirror it or blow it up.
  std::optional<ImVec2> operator()(Vector3 world) const {
    const Vector3 v = _inverse * (world - _position);
    if (v.z < _camera->NearClip()) return std::nullopt;
    const float aspect = _width / _height;
    const float x = v.x * _focal / (aspect * v.z), y = v.y * _focal / v.z;
    // From -1..1 to pixels, with y turned over because ImGui counts down from the top. With 90
    // degrees on 1600 x 800, the camera-space point (2, 1, 2) gives x = 2 / (2 * 2) = 0.5 and y =
    // 0.5, which is pixel (1200, 200).
    return ImVec2((x + 1) * 0.5f * _width, (1 - y) * 0.5f * _height);
  }
  void Line(ImDrawList& list, Vector3 a, Vector3 b, ImU32 color, float thickness = 1.5f) const {
    const auto pa = (*this)(a), pb = (*this)(b);
    // Lines are not clipped at the near plane: with one end behind it, the whole line is left out.
    if (pa && pb) list.AddLine(*pa, *pb, color, thickness);
  }

 private:
  const engine::Camera* _camera = nullptr;
  Vector3 _position;
  Quaternion _inverse;
  float _focal = 1, _width = 0, _height = 0;
};

// The circle lies in the plane of the two axes, which should be perpendicular and of unit length,
// or it comes out skewed or at another size. The axes are in the shape's own space and are turned
// by `rotation`.
void DrawCircle(const Projection& p, ImDrawList& list, Vector3 centre, Quaternion rotation, Vector3 axisA,
                Vector3 axisB, float radius, ImU32 color) {
  // Each of the 16 steps covers 22.5 degrees, and the last ends at the full turn, which closes the
  // circle.
  for (int i = 0; i < CIRCLE_SEGMENTS; ++i) {
    const float a0 = 6.2831853f * static_cast<float>(i) / CIRCLE_SEGMENTS,
                a1 = 6.2831853f * static_cast<float>(i + 1) / CIRCLE_SEGMENTS;
    const Vector3 p0 = centre + rotation * ((axisA * std::cos(a0) + axisB * std::sin(a0)) * radius);
    const Vector3 p1 = centre + rotation * ((axisA * std::cos(a1) + axisB * std::sin(a1)) * radius);
    p.Line(list, p0, p1, color, 1.0f);
  }
}

void DrawShape(const Projection& p, ImDrawList& list, const engine::ColliderGeometry& g, ImU32 color) {
  const Vector3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  switch (g.shape) {
    case engine::ColliderShape::Box: {
      const Vector3 h = g.halfExtents;
      Vector3 corners[8];
      // The three bits of the index pick the sign on x, y and z: corner 5 (binary 101) is at +x,
      // -y, +z.
      for (int i = 0; i < 8; ++i)
        corners[i] = g.center + g.rotation * Vector3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
      // Two corners share an edge when their indices differ in one bit. Going only from a clear
      // bit to a set one draws each of the 12 edges once: corner 0 leads to 1, 2 and 4, corner 5
      // only to 7.
      for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
          if (!(i & bit)) p.Line(list, corners[i], corners[i | bit], color, 1.0f);
      break;
    }
    case engine::ColliderShape::Sphere:
      DrawCircle(p, list, g.center, g.rotation, x, y, g.radius, color);
      DrawCircle(p, list, g.center, g.rotation, x, z, g.radius, color);
      DrawCircle(p, list, g.center, g.rotation, y, z, g.radius, color);
      break;
    case engine::ColliderShape::Capsule: {
      // The height includes both round ends, so the straight part is what the two radii leave.
      // Height 2 with radius 0.5 gives 0.5 to either side of the centre; a height below two radii
      // gives 0, and both rings fall together.
      const float half = std::max(0.0f, g.height * 0.5f - g.radius);
      const Vector3 top = g.center + g.rotation * (y * half), bottom = g.center - g.rotation * (y * half);
      DrawCircle(p, list, top, g.rotation, x, z, g.radius, color);
      DrawCircle(p, list, bottom, g.rotation, x, z, g.radius, color);
      DrawCircle(p, list, g.center, g.rotation, x, y, g.radius, color);
      // Four straight lines join the two end rings, a quarter turn apart.
      for (const Vector3& side : {x, z, x * -1.0f, z * -1.0f})
        p.Line(list, top + g.rotation * (side * g.radius), bottom + g.rotation * (side * g.radius), color, 1.0f);
      break;
    }
  }
}

}  // namespace

void DebugViews::Toggle(View view) { _on[static_cast<int>(view)] = !_on[static_cast<int>(view)]; }

void DebugViews::Draw(sim::Simulator& simulator) {
  if (IsOn(View::Colliders)) DrawColliders(simulator);
  if (IsOn(View::Navigation)) DrawNavigation(simulator);
  if (IsOn(View::Targets)) DrawTargets(simulator);
}

void DebugViews::DrawColliders(sim::Simulator& simulator) {
  engine::Application& app = simulator.App();
  const Projection p(app, _view);
  if (!p.Ready()) return;
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  for (const auto& object : app.ActiveScene().Objects()) {
    // Objects switched off, themselves or through a parent, are passed over, as are disabled
    // colliders below, so the picture shows the active ones.
    if (!object->ActiveInHierarchy()) continue;
    for (const auto& component : object->Components()) {
      const auto* collider = dynamic_cast<const engine::Collider*>(component.get());
      if (!collider || !collider->IsEnabled()) continue;
      DrawShape(p, list, collider->WorldGeometry(), collider->IsTrigger() ? TRIGGER : SOLID);
    }
  }
}

void DebugViews::DrawNavigation(sim::Simulator& simulator) {
  engine::Application& app = simulator.App();
  const Projection p(app, _view);
  if (!p.Ready()) return;
  auto& navigation = app.GetSystem<engine::NavigationSystem>();
  const int scene = app.Scenes().ActiveSceneIndex();
  // Parsing the dump in every frame would be slow, so the polygons are kept until the scene's
  // index or the polygon count changes. A mesh that changed with both of these equal would still
  // be drawn in its old form.
  if (scene != _polygonsOfScene || navigation.PolygonCount() != _polygonCount) {
    // Read through the debug dump: the mesh's polygons change only with a new scene.
    _polygonsOfScene = scene;
    _polygonCount = navigation.PolygonCount();
    _polygons.clear();
    // The last argument turns exceptions off: a dump that does not parse comes back as a discarded
    // value, fails is_object and leaves the list empty. The keys are already stored by then, so
    // the parse is not tried again each frame.
    const auto dump = nlohmann::json::parse(navigation.DebugJson(), nullptr, false);
    if (dump.is_object() && dump.contains("polygons"))
      for (const auto& polygon : dump["polygons"]) {
        std::vector<Vector3> corners;
        for (const auto& c : polygon) corners.push_back({c[0].get<float>(), c[1].get<float>(), c[2].get<float>()});
        _polygons.push_back(std::move(corners));
      }
  }
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  // The modulo joins the last corner back to the first: with 4 corners, the edge from 3 goes to 0.
  for (const auto& polygon : _polygons)
    for (size_t i = 0; i < polygon.size(); ++i)
      p.Line(list, polygon[i], polygon[(i + 1) % polygon.size()], NAV_MESH, 1.0f);
  for (const auto* agent : navigation.Agents()) {
    if (!agent->Object().ActiveInHierarchy() || !agent->HasDestination()) continue;
    const Vector3 from = agent->GetTransform().Position(), to = agent->Destination();
    // A straight line from the agent to its destination, not the route it will walk, so it may
    // cross walls.
    p.Line(list, from, to, PATH, 2.0f);
    // Projected on its own, so the end mark can show even when the agent is behind the camera and
    // its line is dropped.
    if (const auto end = p(to)) list.AddCircleFilled(*end, 4, PATH);
  }
}

void DebugViews::DrawTargets(sim::Simulator& simulator) {
  engine::Application& app = simulator.App();
  const Projection p(app, _view);
  if (!p.Ready()) return;
  ImDrawList& list = *ImGui::GetBackgroundDrawList();
  auto& scene = app.ActiveScene();
  std::vector<Kelvane::Player::Fake::FakePlayer*> bots;
  scene.FindComponents(bots);
  for (const auto* bot : bots) {
    const Vector3 from = bot->GetTransform().Position() + CHEST;
    // An enemy comes before a weapon: the weapon's line is drawn only for a bot without a current
    // enemy. A bot with neither gets no line.
    if (const auto* target = bot->CurrentEnemyTarget())
      p.Line(list, from, target->GetTransform().Position() + CHEST, AI_TARGET, 2.0f);
    else if (const auto* weapon = bot->TargetWeapon())
      p.Line(list, from, weapon->GetTransform().Position(), PATH, 1.5f);
  }
  std::vector<Kelvane::Enemies::EnemyTargetFinder*> finders;
  scene.FindComponents(finders);
  for (const auto* finder : finders)
    for (const auto* target : finder->Targets())
      if (target)
        p.Line(list, finder->GetTransform().Position(), target->GetTransform().Position() + CHEST, AI_TARGET, 1.0f);
  // The aim ray: from the view's centre along the camera, to the hit box under it if any.
  auto* player = scene.FindComponent<Kelvane::Player::Player>();
  const auto* camera = scene.FindComponent<engine::Camera>();
  // Scenes without a player or a camera end here, with the bots' and finders' lines already drawn.
  if (!player || !camera) return;
  const auto& view = camera->GetTransform();
  const Vector3 start = player->GetTransform().Position() + CHEST;
  Vector3 end = view.Position() + view.Forward() * AIM_RAY_LENGTH;
  const auto* attacker = player->GetComponent<Kelvane::Player::PlayerAttacker>();
  const auto* target = attacker ? attacker->CurrentTarget() : nullptr;
  // A target replaces the far point on the camera's forward line, and the color below changes with
  // it. The line itself starts at the player's chest, not at the camera, so it can be seen from
  // behind the player.
  if (target) end = target->GetTransform().Position();
  p.Line(list, start, end, target ? AI_TARGET : AIM_RAY, 2.0f);
  const ImVec2 size = ImGui::GetIO().DisplaySize;
  // A small ring at the middle of the window marks where the camera points, whether or not there
  // is a target.
  list.AddCircle(ImVec2(size.x * 0.5f, size.y * 0.5f), 6, AIM_RAY, 12, 1.5f);
}

}  // namespace play
