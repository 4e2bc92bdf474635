/*
 * Turns static colliders into triangles and blocking volumes, has the Detour backend build a mesh
 * from them, and moves the registered agents over it as one crowd. An agent's _index is its place
 * in that crowd, -1 when off the mesh, so code that resets the crowd must also renew these
 * indices. Each frame places agents or follows objects moved by hand, then steps the crowd, then
 * writes the positions back to the objects. _meshAttempted keeps the frame step from building
 * again after a try, until the scene unloads.
 */
#include "engine/navigation/navigation_system.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <tuple>

#include "engine/core/application.h"
#include "engine/core/prefetch.h"
#include "engine/navigation/backend/detour_navigation.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Agents are put on the mesh within this box around their object (half extents, world units).
constexpr Vector3 PLACE_EXTENTS{2.0f, 4.0f, 2.0f};
// A destination snaps to the mesh within this box.
constexpr Vector3 DESTINATION_EXTENTS{4.0f, 8.0f, 4.0f};
constexpr uint16_t ALL_FLAGS = 0xFFFF;
constexpr int MIN_CROWD_CAPACITY = 64;
// Fewer agents than this stay in the caches from frame to frame: no prefetching.
constexpr size_t PREFETCH_FROM = 128;
// How many agents ahead an agent's own lines are asked for, and those reached through it.
constexpr size_t PREFETCH_AGENT_AHEAD = 8;
constexpr size_t PREFETCH_REACHED_AHEAD = 4;

// The convex hull of points seen from above (x, z), counter-clockwise.
std::vector<Vector3> Footprint(std::vector<Vector3> points) {
  // Sorting by x and then z lets one pass build each half of the hull, and puts equal points side
  // by side.
  std::sort(points.begin(), points.end(), [](Vector3 a, Vector3 b) { return a.x != b.x ? a.x < b.x : a.z < b.z; });
  // Positive when o, a, b make a left turn in the x, z plane, 0 when they lie in line or repeat.
  auto cross = [](Vector3 o, Vector3 a, Vector3 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); };
  std::vector<Vector3> hull(points.size() * 2);
  size_t k = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 1e-9f) --k;
    hull[k++] = points[i];
  }
  // The way back along the other half. t protects the finished first half: nothing is popped until
  // this pass has added a point of its own.
  for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
    while (k >= t && cross(hull[k - 2], hull[k - 1], points[i - 1]) <= 1e-9f) --k;
    hull[k++] = points[i - 1];
  }
  // The second pass ends on the starting point, so that repeated entry goes. The 24 corners
  // collected for an upright, axis-aligned box leave 4.
  hull.resize(k > 1 ? k - 1 : k);
  return hull;
}

// An oriented box: its six faces as outward-facing triangles (Recast takes a triangle's normal
// from (b - a) × (c - a), and only upward-facing ones can be ground), and the volume it fills.
// A walkable box's own top stays ground; an upright one fills the space below its top.
void AddBox(std::vector<NavTriangle>& triangles, std::vector<NavVolume>& solids, Vector3 center, Quaternion rotation,
            Vector3 half, bool walkable, float cellHeight) {
  auto corner = [&](int sx, int sy, int sz) {
    return center + rotation * Vector3{half.x * static_cast<float>(sx), half.y * static_cast<float>(sy),
                                       half.z * static_cast<float>(sz)};
  };
  std::vector<Vector3> corners;
  // Two faces per axis and two triangles per face give 12 triangles. Each of the 8 corners is
  // collected three times, which changes neither the height range nor the hull.
  for (int axis = 0; axis < 3; ++axis) {
    for (int side : {-1, 1}) {
      Vector3 quad[4];
      // u and v walk round the face, so quad[0] and quad[2] are opposite corners: their midpoint
      // is the face centre, and their diagonal splits the face.
      const int u[4] = {-1, 1, 1, -1}, v[4] = {-1, -1, 1, 1};
      for (int i = 0; i < 4; ++i) {
        int s[3];
        s[axis] = side;
        s[(axis + 1) % 3] = u[i];
        s[(axis + 2) % 3] = v[i];
        quad[i] = corner(s[0], s[1], s[2]);
        corners.push_back(quad[i]);
      }
      const Vector3 faceCenter = (quad[0] + quad[2]) * 0.5f;
      for (const auto& [i, j, k] : {std::tuple{0, 1, 2}, std::tuple{0, 2, 3}}) {
        NavTriangle t{quad[i], quad[j], quad[k], walkable};
        // The walk round the face runs the same way on both sides of an axis, so one of the two
        // comes out facing inward; swapping two vertices turns its normal outward.
        if (Vector3::Dot(Vector3::Cross(t.b - t.a, t.c - t.a), faceCenter - center) < 0) std::swap(t.b, t.c);
        triangles.push_back(t);
      }
    }
  }
  float lo = corners[0].y, hi = corners[0].y;
  for (const Vector3& c : corners) {
    lo = std::min(lo, c.y);
    hi = std::max(hi, c.y);
  }
  // With a cell height of 0.2 and an upright box from -0.5 to 0.5, a walkable one fills -0.6 to
  // 0.1, clear of its own ground, and an obstacle fills -0.6 to 0.7, enclosing its top.
  if (walkable) {
    // A tilted walkable box is a ramp: the ground under its slope is its own surface.
    if (std::fabs((rotation * Vector3::Up()).y) < 0.999f) return;
    hi -= cellHeight * 2;
  } else {
    hi += cellHeight;
  }
  // A thin walkable box has nothing left to fill: from -0.1 to 0.1 the top drops to -0.3, below
  // lo, and only its triangles count.
  if (hi > lo) solids.push_back({Footprint(std::move(corners)), lo - cellHeight * 0.5f, hi});
}

void AddCollider(std::vector<NavTriangle>& triangles, std::vector<NavVolume>& solids, const Collider& c,
                 float cellHeight) {
  const ColliderGeometry g = c.WorldGeometry();
  // Each shape is handed on as a box. A sphere of radius 1 becomes an upright cube of side 2; a
  // capsule keeps its rotation and gets a square section as wide as its diameter.
  switch (g.shape) {
    case ColliderShape::Box:
      AddBox(triangles, solids, g.center, g.rotation, g.halfExtents, c.IsWalkable(), cellHeight);
      break;
    case ColliderShape::Sphere:
      AddBox(triangles, solids, g.center, Quaternion::Identity(), {g.radius, g.radius, g.radius}, c.IsWalkable(),
             cellHeight);
      break;
    case ColliderShape::Capsule:
      AddBox(triangles, solids, g.center, g.rotation, {g.radius, g.height * 0.5f, g.radius}, c.IsWalkable(),
             cellHeight);
      break;
  }
}

// Speed and avoidance are passed in because a stopped or arrived agent runs with 0 for both while
// its own settings stay as they were.
CrowdAgentParams ParamsOf(const NavMeshAgent& a, float speed, int avoidance) {
  CrowdAgentParams p;
  p.radius = a.Radius();
  p.height = a.Height();
  p.maxSpeed = speed;
  p.maxAcceleration = a.Acceleration();
  p.avoidance = avoidance;
  return p;
}

nlohmann::json ToJson(Vector3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

std::string PathOf(const GameObject& o) {
  std::string path = o.Name();
  // Parents are put in front one by one, so the result reads from the root down, as in
  // Level/Guards/Guard.
  for (const Transform* t = o.GetTransform().Parent(); t; t = t->Parent()) path = t->Object().Name() + "/" + path;
  return path;
}

}  // namespace

NavigationSystem::NavigationSystem(Application& app) : _app(app), _nav(std::make_unique<DetourNavigation>()) {}

NavigationSystem::~NavigationSystem() {
  // Registered agents are not owned here and may outlive the system; with a null pointer their
  // later calls, such as the one in Disabled, do nothing.
  for (NavMeshAgent* a : _agents) {
    a->_system = nullptr;
    a->_index = -1;
  }
}

const NavMeshBuildSettings& NavigationSystem::ActiveSettings() const {
  return _surfaces.empty() ? _settings : _surfaces.front()->Settings();
}

bool NavigationSystem::HasNavMesh() const { return _nav->HasMesh(); }

int NavigationSystem::PolygonCount() const { return _nav->PolygonCount(); }

bool NavigationSystem::BuildNavMesh() {
  // Set before the work, so that a failed build is not tried again every frame.
  _meshAttempted = true;
  const NavMeshBuildSettings& settings = ActiveSettings();
  std::vector<NavTriangle> triangles;
  std::vector<NavVolume> solids;
  if (PhysicsWorld* physics = _app.FindSystem<PhysicsWorld>())
    for (const Collider* c : physics->Colliders())
      if (!c->IsTrigger() && c->IsStatic() && (settings.layerMask & LayerBit(c->Object().Layer())) != 0)
        AddCollider(triangles, solids, *c, settings.cellHeight);
  // Old indices mean nothing in a new crowd. They go before the build, so that a failed one leaves
  // no agent with a stale index.
  for (NavMeshAgent* a : _agents) a->_index = -1;
  if (!_nav->Build(triangles, solids, settings)) return false;
  // Leaves room for twice the registered agents: 32 still fit the minimum of 64, while 40 need 80
  // and get 128.
  int capacity = MIN_CROWD_CAPACITY;
  while (capacity < static_cast<int>(_agents.size()) * 2) capacity *= 2;
  _nav->ResetCrowd(capacity);
  // Agents with no mesh near them stay at -1 and are tried again by the frame step.
  for (NavMeshAgent* a : _agents) TryPlace(*a, a->GetTransform().Position());
  return true;
}

void NavigationSystem::ForgetBuiltMeshes() { DetourNavigation::ClearBuildCache(); }

void NavigationSystem::ClearNavMesh() {
  // Counts as a try, so the next frame does not build the mesh straight back. Destinations are
  // kept and requested again when a later build places the agents.
  _meshAttempted = true;
  _nav->Clear();
  for (NavMeshAgent* a : _agents) a->_index = -1;
}

std::optional<NavMeshHit> NavigationSystem::SamplePosition(Vector3 source, float maxDistance, int areaMask) const {
  // The negated comparison refuses NaN along with negative distances. The default mask of -1 has
  // all bits set and so includes the walkable area.
  if (!(maxDistance >= 0) || (areaMask & (1 << WALKABLE_AREA)) == 0) return std::nullopt;
  Vector3 nearest;
  // The box search finds the nearest polygon inside the box; the distance is checked as a sphere.
  if (!_nav->FindNearest(source, {maxDistance, maxDistance, maxDistance}, ALL_FLAGS, nearest)) return std::nullopt;
  // With a limit of 1, a point offset by 0.9 in both x and z is inside the box but about 1.27
  // away, so it is refused.
  const float distance = Vector3::Distance(source, nearest);
  if (distance > maxDistance) return std::nullopt;
  return NavMeshHit{nearest, distance};
}

bool NavigationSystem::CalculatePath(Vector3 from, Vector3 to, float maxDistance, std::vector<Vector3>& corners) const {
  corners.clear();
  if (!(maxDistance >= 0)) return false;
  return _nav->FindPath(from, to, {maxDistance, maxDistance, maxDistance}, ALL_FLAGS, corners);
}

// --- agents ----------------------------------------------------------------------------------

void NavigationSystem::Register(NavMeshAgent& agent) {
  // Kept sorted by creation serial, so the order in which agents are updated does not depend on
  // when they were enabled.
  auto at = std::lower_bound(_agents.begin(), _agents.end(), &agent, [](const NavMeshAgent* a, const NavMeshAgent* b) {
    return a->CreationSerial() < b->CreationSerial();
  });
  if (at != _agents.end() && *at == &agent) return;
  _agents.insert(at, &agent);
  agent._index = -1;
  TryPlace(agent, agent.GetTransform().Position());
}

void NavigationSystem::Unregister(NavMeshAgent& agent) {
  // The crowd place is freed while its index is still known. Clearing the destination below means
  // that an agent enabled again starts without a path.
  if (agent._index >= 0) _nav->RemoveAgent(agent._index);
  agent._index = -1;
  agent._hasDestination = false;
  agent._arrived = false;
  std::erase(_agents, &agent);
}

void NavigationSystem::Register(NavMeshSurface& surface) {
  auto at = std::lower_bound(
      _surfaces.begin(), _surfaces.end(), &surface,
      [](const NavMeshSurface* a, const NavMeshSurface* b) { return a->CreationSerial() < b->CreationSerial(); });
  if (at == _surfaces.end() || *at != &surface) _surfaces.insert(at, &surface);
}

void NavigationSystem::Unregister(NavMeshSurface& surface) { std::erase(_surfaces, &surface); }

// Callers pass an agent whose index is -1; one already placed would get a second entry in the
// crowd.
bool NavigationSystem::TryPlace(NavMeshAgent& agent, Vector3 near) {
  if (!_nav->HasMesh() || !agent.IsActiveAndEnabled()) return false;
  Vector3 point;
  if (!_nav->FindNearest(near, PLACE_EXTENTS, ALL_FLAGS, point)) return false;
  // A full crowd is enlarged before the agent is added. That renews the indices of the others, so
  // no index may be held across this call.
  const int placed =
      static_cast<int>(std::count_if(_agents.begin(), _agents.end(), [](auto* a) { return a->_index >= 0; }));
  if (placed >= _nav->CrowdCapacity()) GrowCrowd();
  agent._appliedSpeed = (agent._stopped || agent._arrived) ? 0 : agent._speed;
  agent._appliedAvoidance = agent._appliedSpeed > 0 ? static_cast<int>(agent._avoidance) : 0;
  agent._index = _nav->AddAgent(point, ParamsOf(agent, agent._appliedSpeed, agent._appliedAvoidance));
  if (agent._index < 0) return false;
  // The object is brought onto the mesh by the next update, not treated as moved by hand.
  agent._lastPosition = agent.GetTransform().Position();
  // A destination kept through a warp or a rebuild is requested again here, and dropped when no
  // mesh point lies near it.
  if (agent._hasDestination) {
    Vector3 target;
    if (!_nav->RequestTarget(agent._index, agent._destination, DESTINATION_EXTENTS, target))
      agent._hasDestination = false;
  }
  return true;
}

void NavigationSystem::GrowCrowd() {
  struct Placed {
    NavMeshAgent* agent;
    Vector3 position;
  };
  // Positions are copied out first, because the reset invalidates the indices they are read
  // through.
  std::vector<Placed> placed;
  for (NavMeshAgent* a : _agents)
    if (a->_index >= 0) placed.push_back({a, _nav->AgentPosition(a->_index)});
  _nav->ResetCrowd(std::max(MIN_CROWD_CAPACITY, _nav->CrowdCapacity() * 2));
  for (NavMeshAgent* a : _agents) a->_index = -1;
  for (const Placed& p : placed) {
    NavMeshAgent& a = *p.agent;
    // The values last applied are used again, so a halted agent comes back halted.
    a._index = _nav->AddAgent(p.position, ParamsOf(a, a._appliedSpeed, a._appliedAvoidance));
    Vector3 target;
    if (a._index >= 0 && a._hasDestination) _nav->RequestTarget(a._index, a._destination, DESTINATION_EXTENTS, target);
  }
}

// Without force, only a change of effective speed or avoidance reaches the crowd. Radius, height
// and acceleration are not compared, so their setters go through ParametersChanged, which forces
// the update.
void NavigationSystem::ApplyParameters(NavMeshAgent& agent, bool force) {
  if (agent._index < 0) return;
  const float speed = (agent._stopped || agent._arrived) ? 0 : agent._speed;
  // A halted agent needs no avoidance sampling.
  const int avoidance = speed > 0 ? static_cast<int>(agent._avoidance) : 0;
  if (!force && speed == agent._appliedSpeed && avoidance == agent._appliedAvoidance) return;
  agent._appliedSpeed = speed;
  agent._appliedAvoidance = avoidance;
  _nav->SetAgentParams(agent._index, ParamsOf(agent, speed, avoidance));
}

void NavigationSystem::ParametersChanged(NavMeshAgent& agent) { ApplyParameters(agent, true); }

void NavigationSystem::Halt(NavMeshAgent& agent) {
  // SetStopped has already set the flag, so this passes a top speed of 0 before the backend halts
  // the agent.
  ApplyParameters(agent, false);
  if (agent._index >= 0) _nav->Halt(agent._index);
}

void NavigationSystem::FollowExternalMove(NavMeshAgent& agent) {
  if (agent._index < 0) return;
  const Vector3 now = agent.GetTransform().Position();
  // The length is squared, so shifts of up to 0.001 units are not taken for a move by hand.
  if ((now - agent._lastPosition).SqrMagnitude() <= 1e-6f) return;
  // Put far from the mesh, the agent leaves it rather than drag its object back; it is placed
  // again once its object is near the mesh.
  if (!Warp(agent, now) && agent._index >= 0) {
    // Reached only when Warp gave up before removing the agent; a later failure has already left
    // -1.
    _nav->RemoveAgent(agent._index);
    agent._index = -1;
  }
}

bool NavigationSystem::SetDestination(NavMeshAgent& agent, Vector3 target) {
  if (agent._index < 0) TryPlace(agent, agent.GetTransform().Position());
  if (agent._index < 0) return false;
  FollowExternalMove(agent);
  Vector3 placed;
  if (!_nav->RequestTarget(agent._index, target, DESTINATION_EXTENTS, placed)) return false;
  // The snapped point is kept instead of the one asked for, so distances and repeated requests
  // refer to a place on the mesh.
  agent._destination = placed;
  agent._hasDestination = true;
  // Cleared before the parameters are applied: arrival had cut the speed to 0, and this gives it
  // back unless the agent is stopped.
  agent._arrived = false;
  ApplyParameters(agent, false);
  return true;
}

void NavigationSystem::ResetPath(NavMeshAgent& agent) {
  agent._hasDestination = false;
  agent._arrived = false;
  if (agent._index >= 0) _nav->ResetTarget(agent._index);
  ApplyParameters(agent, false);
}

bool NavigationSystem::Warp(NavMeshAgent& agent, Vector3 position) {
  if (!_nav->HasMesh() || !agent.IsActiveAndEnabled()) return false;
  Vector3 point;
  if (!_nav->FindNearest(position, PLACE_EXTENTS, ALL_FLAGS, point)) return false;
  // The search comes first, so a position far from the mesh leaves the agent in its place.
  // TryPlace then makes a new crowd entry and requests the kept destination anew.
  if (agent._index >= 0) _nav->RemoveAgent(agent._index);
  agent._index = -1;
  if (!TryPlace(agent, point)) return false;
  agent.GetTransform().SetPosition(_nav->OnSurface(point));
  // Recorded after the move, or the next update would take it for a move by hand and warp again.
  agent._lastPosition = agent.GetTransform().Position();
  return true;
}

bool NavigationSystem::PathPending(const NavMeshAgent& agent) const {
  return agent._index >= 0 && _nav->AgentPathPending(agent._index);
}

bool NavigationSystem::HasPath(const NavMeshAgent& agent) const {
  return agent._index >= 0 && agent._hasDestination && _nav->AgentHasPath(agent._index);
}

float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) const {
  if (agent._index < 0 || !agent._hasDestination) return 0;
  const CrowdAgentState s = _nav->Agent(agent._index);
  // Until the path is known, the straight line is the best guess.
  if (s.pathPending) return Vector3::Distance(s.position, agent._destination);
  // 0 also stands for having no path, so it does not by itself mean that the agent has arrived;
  // HasPath tells the two apart.
  return s.hasPath ? _nav->RemainingDistance(agent._index) : 0;
}

bool NavigationSystem::RemainsFartherThan(const NavMeshAgent& agent, float distance) const {
  // Matches comparing RemainingDistance with the limit: without a destination the distance is 0,
  // which exceeds only a negative limit.
  if (agent._index < 0 || !agent._hasDestination) return 0 > distance;
  if (_nav->AgentPathPending(agent._index))
    return Vector3::Distance(_nav->AgentPosition(agent._index), agent._destination) > distance;
  return _nav->AgentHasPath(agent._index) ? _nav->RemainsFartherThan(agent._index, distance) : 0 > distance;
}

Vector3 NavigationSystem::Velocity(const NavMeshAgent& agent) const {
  return agent._index >= 0 ? _nav->AgentVelocity(agent._index) : Vector3::Zero();
}

// --- frame and scenes ------------------------------------------------------------------------

void NavigationSystem::PrefetchAgents(size_t i, bool crowdRecords) const {
  if (i + PREFETCH_AGENT_AHEAD < _agents.size()) PrefetchBytes(_agents[i + PREFETCH_AGENT_AHEAD], sizeof(NavMeshAgent));
  // GetTransform reads the agent itself, hence the shorter lead. At i = 10 this asks for the
  // transform of agent 14, whose own memory was asked for at i = 6.
  if (i + PREFETCH_REACHED_AHEAD < _agents.size()) {
    const NavMeshAgent& a = *_agents[i + PREFETCH_REACHED_AHEAD];
    PrefetchBytes(&a.GetTransform(), sizeof(Transform));
    if (crowdRecords) _nav->PrefetchAgent(a._index);
  }
}

void NavigationSystem::FrameAdvance(float dt) {
  // Made after its scene loaded (its first agent came later): build for the scene as it stands.
  if (!_meshAttempted) BuildNavMesh();
  if (!_nav->HasMesh()) return;
  // Neither loop adds or removes agents. A crowd's agents, their objects and their crowd records
  // lie far apart: each loop asks for them a few agents ahead (the agent first, what is reached
  // through it later, once its own line has come).
  const size_t count = _agents.size();
  const bool prefetch = count >= PREFETCH_FROM;
  for (size_t i = 0; i < count; ++i) {
    if (prefetch) PrefetchAgents(i, false);
    NavMeshAgent* a = _agents[i];
    if (a->_index < 0) TryPlace(*a, a->GetTransform().Position());
    else FollowExternalMove(*a);
  }
  // A frame of 0.25 s moves the crowd by only 0.1 s; the rest is dropped, not caught up later.
  const float step = std::min(dt, MAX_CROWD_STEP);
  if (!(step > 0)) return;
  _nav->Update(step);
  for (size_t i = 0; i < count; ++i) {
    if (prefetch) PrefetchAgents(i, true);
    NavMeshAgent* a = _agents[i];
    if (a->_index < 0) continue;
    const Vector3 position = _nav->AgentPosition(a->_index);
    const Vector3 velocity = _nav->AgentVelocity(a->_index);
    Transform& t = a->GetTransform();
    t.SetPosition(_nav->OnSurface(position));
    // Read back from the transform, so that a difference made in storing the position is not seen
    // as a move by hand.
    a->_lastPosition = t.Position();
    // Only horizontal motion sets the heading, so slopes do not tilt the object, and at 0.01 units
    // per second or less it keeps its rotation. At 120 degrees per second, a frame of 0.02 s turns
    // it by up to 2.4 degrees.
    const Vector3 flat{velocity.x, 0, velocity.z};
    if (a->_updateRotation && flat.SqrMagnitude() > 1e-4f)
      t.SetRotation(Quaternion::RotateTowards(t.Rotation(), Quaternion::LookRotation(flat), a->_angularSpeed * dt));
    if (a->_hasDestination && !a->_arrived && a->_stoppingDistance > 0 && _nav->AgentHasPath(a->_index) &&
        _nav->RemainingDistance(a->_index) <= a->_stoppingDistance) {
      // Ends the check for this destination and makes the call below cut the top speed to 0; the
      // destination itself stays set.
      a->_arrived = true;
      ApplyParameters(*a, false);
    }
  }
}

void NavigationSystem::SceneUnloading(Scene&) {
  _nav->Clear();
  // Lets the next frame step build a mesh if nothing else has tried by then.
  _meshAttempted = false;
  for (NavMeshAgent* a : _agents) {
    a->_index = -1;
    // Unlike ClearNavMesh, this drops destinations, since they are points in the scene being left.
    a->_hasDestination = false;
    a->_arrived = false;
  }
}

void NavigationSystem::SceneLoaded(Scene&) { BuildNavMesh(); }

// --- debug dump ------------------------------------------------------------------------------

std::string NavigationSystem::DebugJson() const {
  using nlohmann::json;
  // These are the settings in force now, which differ from those the mesh was built with if they
  // were changed since.
  const NavMeshBuildSettings& s = ActiveSettings();
  json out{{"built", _nav->HasMesh()},
           {"settings",
            {{"cell_size", s.cellSize},
             {"cell_height", s.cellHeight},
             {"agent_height", s.agentHeight},
             {"agent_radius", s.agentRadius},
             {"agent_max_climb", s.agentMaxClimb},
             {"agent_max_slope", s.agentMaxSlope}}},
           {"polygon_count", _nav->PolygonCount()},
           {"vertex_count", _nav->VertexCount()}};
  // Without a mesh, the bounds and polygons keys are absent instead of empty.
  if (_nav->HasMesh()) {
    Vector3 lo, hi;
    _nav->Bounds(lo, hi);
    out["bounds"] = {{"min", ToJson(lo)}, {"max", ToJson(hi)}};
    std::vector<std::vector<Vector3>> polygons;
    _nav->Polygons(polygons);
    json list = json::array();
    for (const auto& poly : polygons) {
      json corners = json::array();
      for (const Vector3& v : poly) corners.push_back(ToJson(v));
      list.push_back(std::move(corners));
    }
    out["polygons"] = std::move(list);
  }
  json agents = json::array();
  for (const NavMeshAgent* a : _agents) {
    agents.push_back({{"object", PathOf(a->Object())},
                      {"position", ToJson(a->GetTransform().Position())},
                      {"on_mesh", a->IsOnNavMesh()},
                      {"has_destination", a->HasDestination()},
                      {"destination", ToJson(a->Destination())},
                      {"path_pending", PathPending(*a)},
                      {"remaining_distance", RemainingDistance(*a)},
                      {"velocity", ToJson(Velocity(*a))},
                      {"speed", a->Speed()},
                      {"stopped", a->IsStopped()},
                      {"avoidance", static_cast<int>(a->ObstacleAvoidance())}});
  }
  out["agents"] = std::move(agents);
  return out.dump(1);
}

}  // namespace engine
