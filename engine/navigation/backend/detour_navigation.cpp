/*
 * Bakes triangles and blocking volumes into a one-tile Detour mesh with Recast, answers
 * nearest-point and path queries on it, and steers a crowd of agents over it. Build clears the old
 * state, takes tile bytes from a process-wide cache or from BuildTileData, and Adopt gives a copy
 * of them to a new mesh and query. The source triangles lower the baked vertices to the ground and
 * later correct single mesh points. ResetCrowd must follow a successful Build, and agents can only
 * be added after it. Until then the calls report failure or empty answers.
 */
#include "engine/navigation/backend/detour_navigation.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <list>
#include <mutex>
#include <string>

namespace engine {

namespace {

// Upper limit on the nodes one search may visit. A path search that runs out of them gives the
// best partial path it has.
constexpr int MAX_QUERY_NODES = 2048;
// Sizes both the polygon and the corner buffers. RemainingDistance and RemainsFartherThan compare
// against it to tell when a way may have been cut off, so the buffers and those tests must change
// together.
constexpr int MAX_STRAIGHT_PATH = 256;
// Relative slack for comparing a sum of path segments with the straight line between its ends.
constexpr float STRAIGHT_LINE_SLACK = 1e-4f;
// Polygon flags: Detour finds nothing on polygons whose flags are zero.
constexpr uint16_t WALKABLE_FLAG = 1;

// Frees a Recast object at the end of its scope, so that each early return in BuildTileData
// releases what was allocated before it. A failed allocation leaves p null and frees nothing. It
// must not be copied, since both copies would free the same object.
template <class T, void (*Free)(T*)>
struct Owned {
  T* p = nullptr;
  ~Owned() {
    if (p) Free(p);
  }
};

// These wrappers give the free functions the exact signature that Owned takes as its template
// argument.
void FreeHeightfield(rcHeightfield* p) { rcFreeHeightField(p); }
void FreeCompact(rcCompactHeightfield* p) { rcFreeCompactHeightfield(p); }
void FreeContours(rcContourSet* p) { rcFreeContourSet(p); }
void FreePolyMesh(rcPolyMesh* p) { rcFreePolyMesh(p); }
void FreeDetail(rcPolyMeshDetail* p) { rcFreePolyMeshDetail(p); }

Vector3 V(const float* f) { return {f[0], f[1], f[2]}; }
// Point i of a packed array of x, y, z triples.
float* Point(float* points, int i) { return points + static_cast<ptrdiff_t>(i) * 3; }

// Ground is no steeper than the agent's slope limit: the least upward component of its normal.
float WalkableNormalY(const NavMeshBuildSettings& s) { return std::cos(s.agentMaxSlope * 3.14159265f / 180.0f); }

// The sign depends on the winding: a = (0, 0, 0), b = (0, 0, 1), c = (1, 0, 0) gives +1, and
// swapping b and c gives -1, which counts as a ceiling and not as ground. A triangle without area
// gives 0.
float TriangleNormalY(const NavTriangle& t) {
  const Vector3 n = Vector3::Cross(t.b - t.a, t.c - t.a);
  const float m = n.Magnitude();
  return m > 0 ? n.y / m : 0;
}

// Building a mesh is most of a scene's load, and a scene loaded again gives the same inputs: the
// finished tile data is kept per process, keyed by the exact bytes of the inputs (the hash only
// finds the candidates), and a hit hands Detour a copy of the very bytes a build would make.
class BuildCache {
 public:
  // The bounds travel with the bytes because a cache hit skips BuildTileData, which would
  // otherwise supply them.
  struct Built {
    std::vector<unsigned char> data;
    Vector3 min, max;
  };

  static BuildCache& Instance() {
    static BuildCache cache;
    return cache;
  }

  // A copy of the cached build for these inputs, if there is one.
  bool Find(const std::string& key, Built& out) {
    // Hashing a key of many triangles takes time and touches nothing shared, so it is done before
    // the lock is taken.
    const size_t hash = std::hash<std::string>{}(key);
    std::lock_guard lock(_mutex);
    for (auto it = _entries.begin(); it != _entries.end(); ++it) {
      if (it->hash != hash || it->key != key) continue;
      // splice relinks the node without moving its contents, so `it` stays valid for the copy
      // below.
      _entries.splice(_entries.begin(), _entries, it);
      out = it->built;
      return true;
    }
    return false;
  }

  // Two threads that both miss on the same key may both store it. Find then answers from the entry
  // nearer the front, and the other one ages out.
  void Store(std::string key, const Built& built) {
    const size_t hash = std::hash<std::string>{}(key);
    std::lock_guard lock(_mutex);
    _entries.push_front({hash, std::move(key), built});
    // One entry came in, so dropping one restores the limit; the last is the least recently used.
    if (_entries.size() > CAPACITY) _entries.pop_back();
  }

  void Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
  }

 private:
  // The game has a few scenes; tests build many small ones.
  static constexpr size_t CAPACITY = 8;
  // The stored hash lets a lookup pass over other entries without comparing their long keys.
  struct Entry {
    size_t hash;
    std::string key;
    Built built;
  };
  std::mutex _mutex;
  std::list<Entry> _entries;  // most recently used first
};

// Meant for plain values without padding: padding bytes have no fixed content, and equal inputs
// could then give different keys. That is why vectors, triangles and volumes are added member by
// member.
template <class T>
void Append(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void Append(std::string& key, Vector3 v) {
  Append(key, v.x);
  Append(key, v.y);
  Append(key, v.z);
}

// Every input a build reads, as bytes (floats by their bits).
static_assert(sizeof(NavMeshBuildSettings) == 12 * sizeof(float) + sizeof(uint32_t),
              "a new build setting belongs in BuildKey");
// Each list is preceded by its length, so that different inputs cannot run together into the same
// bytes, such as footprints of 3 and 4 points against 4 and 3. An input that changes the bake but
// is left out here would make the cache return the wrong mesh.
std::string BuildKey(const std::vector<NavTriangle>& triangles, const std::vector<NavVolume>& solids,
                     const NavMeshBuildSettings& s) {
  std::string key;
  // A triangle takes 37 bytes: nine 4-byte floats and one flag byte. The extra 256 cover the
  // settings, the counts and a few volumes.
  key.reserve(triangles.size() * (9 * sizeof(float) + 1) + 256);
  for (float f :
       {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope, s.regionMinSize,
        s.regionMergeSize, s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError})
    Append(key, f);
  Append(key, s.layerMask);
  Append(key, triangles.size());
  for (const NavTriangle& t : triangles) {
    Append(key, t.a);
    Append(key, t.b);
    Append(key, t.c);
    key.push_back(t.walkable ? 1 : 0);
  }
  Append(key, solids.size());
  for (const NavVolume& v : solids) {
    Append(key, v.footprint.size());
    for (const Vector3& p : v.footprint) Append(key, p);
    Append(key, v.minY);
    Append(key, v.maxY);
  }
  return key;
}

// Recast's heightfield rounds a surface up to the next whole cell height (a flat floor's span is
// at least one cell tall) and a corner takes the highest cell around it, so the finished mesh
// floats up to a cell height above level ground, more on slopes. Its vertices are put back onto
// the highest walkable surface just under them, and the bounding volumes widened downwards by as
// much so that queries still find the lowered polygons.
float RoundingDrop(const NavMeshBuildSettings& s) {
  // With 0.2 cells, 0.1 cell height and a 45 degree limit this is 0.1 + 2 * 0.2 * 1 = 0.5. The cap
  // at 60 degrees stops the tangent from growing without bound as the limit nears 90.
  return s.cellHeight + 2 * s.cellSize * std::tan(std::min(s.agentMaxSlope, 60.0f) * 3.14159265f / 180.0f);
}

// Edits the tile bytes in place, before Detour takes them over. The offsets must follow the order
// and 4-byte alignment in which dtCreateNavMeshData writes the sections; a skipped or reordered
// section would make the writes land in other data.
void SettleTile(unsigned char* data, const NavSurfaces& surfaces, float drop) {
  auto* header = reinterpret_cast<dtMeshHeader*>(data);
  // The tile layout as Detour reads it.
  unsigned char* at = data + dtAlign4(sizeof(dtMeshHeader));
  auto* verts = reinterpret_cast<float*>(at);
  at += dtAlign4(static_cast<int>(sizeof(float)) * 3 * header->vertCount);
  at += dtAlign4(static_cast<int>(sizeof(dtPoly)) * header->polyCount);
  at += dtAlign4(static_cast<int>(sizeof(dtLink)) * header->maxLinkCount);
  at += dtAlign4(static_cast<int>(sizeof(dtPolyDetail)) * header->detailMeshCount);
  auto* detailVerts = reinterpret_cast<float*>(at);
  at += dtAlign4(static_cast<int>(sizeof(float)) * 3 * header->detailVertCount);
  at += dtAlign4(4 * header->detailTriCount);
  auto* nodes = reinterpret_cast<dtBVNode*>(at);
  // A vertex a hair below its surface stands on it too.
  constexpr float BELOW = 1e-3f;
  // The search window reaches from `drop` below the vertex to a hair above it, and the minimum
  // means a vertex is only ever lowered. One with no surface in the window, for instance past the
  // edge of a triangle, keeps its height.
  auto settle = [&](float* p) {
    float h;
    if (surfaces.HighestAt(p[0], p[2], p[1] - drop, p[1] + BELOW, h)) p[1] = std::min(p[1], h);
  };
  for (int i = 0; i < header->vertCount; ++i) settle(Point(verts, i));
  for (int i = 0; i < header->detailVertCount; ++i) settle(Point(detailVerts, i));
  // The factor turns the drop into the tree's whole-number units: 0.5 at a factor of 5 is 2.5,
  // rounded up to 3, plus 1 to spare. Only the lower bounds move, and they stop at 0 because an
  // unsigned value would wrap round to the top.
  const int widen = static_cast<int>(std::ceil(drop * header->bvQuantFactor)) + 1;
  for (int i = 0; i < header->bvNodeCount; ++i)
    nodes[i].bmin[1] = static_cast<unsigned short>(std::max(0, static_cast<int>(nodes[i].bmin[1]) - widen));
}

}  // namespace

// Collects the walkable triangles and sorts them into a flat grid over x and z, so that HighestAt
// looks at one cell instead of at all of them.
NavSurfaces::NavSurfaces(const std::vector<NavTriangle>& triangles, float walkableNormalY) {
  float x1 = -1e30f, z1 = -1e30f;
  _x0 = _z0 = 1e30f;
  for (const NavTriangle& t : triangles) {
    // The same test by which BuildTileData marks walkable areas, so the lookup holds the ground
    // the mesh was baked from.
    if (!t.walkable || TriangleNormalY(t) <= walkableNormalY) continue;
    // Twice the signed area seen from above. A triangle standing on edge has next to none; it has
    // no single height at a point, and its inverse area would blow up.
    const float area = (t.b.x - t.a.x) * (t.c.z - t.a.z) - (t.b.z - t.a.z) * (t.c.x - t.a.x);
    if (std::fabs(area) < 1e-9f) continue;
    auto flat = [](Vector3 u, Vector3 v) { return std::hypot(u.x - v.x, u.z - v.z); };
    // A point this far past an edge still counts as on the surface: it may sit on the rim.
    constexpr float RIM = 1e-3f;
    const float longest = std::max({flat(t.a, t.b), flat(t.b, t.c), flat(t.c, t.a)});
    // The last value is the rim distance turned into a barycentric weight. For sides of 3, 4 and 5
    // the doubled area is 12, so the rim is 0.001 * 5 / 12, about 0.0004.
    _surfaces.push_back({t.a, t.b, t.c, 1 / area, RIM * longest / std::fabs(area)});
    for (const Vector3& v : {t.a, t.b, t.c}) {
      _x0 = std::min(_x0, v.x);
      _z0 = std::min(_z0, v.z);
      x1 = std::max(x1, v.x);
      z1 = std::max(z1, v.z);
    }
  }
  // The grid stays unbuilt here, which is why HighestAt checks for an empty list before it reads
  // any cell.
  if (_surfaces.empty()) return;
  // Cells of a few metres, at most MAX_CELLS a side.
  constexpr float CELL = 2.0f;
  constexpr int MAX_CELLS = 256;
  _x0 -= 0.01f;
  _z0 -= 0.01f;
  // Ground 100 m across keeps the 2 m cells; at 1024 m across they grow to about 4 m, which bounds
  // the memory of the grid.
  _cell = std::max({CELL, (x1 - _x0) / MAX_CELLS, (z1 - _z0) / MAX_CELLS});
  _nx = static_cast<int>((x1 - _x0) / _cell) + 1;
  _nz = static_cast<int>((z1 - _z0) / _cell) + 1;
  std::vector<std::vector<uint32_t>> cells(static_cast<size_t>(_nx) * static_cast<size_t>(_nz));
  for (size_t i = 0; i < _surfaces.size(); ++i) {
    const Surface& t = _surfaces[i];
    // The margin also enters a triangle in a neighbouring cell that it barely misses, so that a
    // point just past its edge still finds it there.
    const float lx = std::min({t.a.x, t.b.x, t.c.x}) - 0.01f, hx = std::max({t.a.x, t.b.x, t.c.x}) + 0.01f;
    const float lz = std::min({t.a.z, t.b.z, t.c.z}) - 0.01f, hz = std::max({t.a.z, t.b.z, t.c.z}) + 0.01f;
    for (int z = CellOf(lz, _z0, _nz); z <= CellOf(hz, _z0, _nz); ++z)
      for (int x = CellOf(lx, _x0, _nx); x <= CellOf(hx, _x0, _nx); ++x)
        cells[static_cast<size_t>(z) * static_cast<size_t>(_nx) + static_cast<size_t>(x)].push_back(
            static_cast<uint32_t>(i));
  }
  // The items of cell i are those from _cellStart[i] up to _cellStart[i + 1]. Cells with 2, 0 and
  // 3 items give the starts 0, 2, 2, 5; the closing entry lets the last cell be read like the
  // others.
  _cellStart.reserve(cells.size() + 1);
  for (const auto& c : cells) {
    _cellStart.push_back(static_cast<uint32_t>(_cellItems.size()));
    _cellItems.insert(_cellItems.end(), c.begin(), c.end());
  }
  _cellStart.push_back(static_cast<uint32_t>(_cellItems.size()));
}

// Clamping puts the margins that stick out of the grid into its border cells. HighestAt does not
// use it, because a point outside must find nothing.
int NavSurfaces::CellOf(float v, float origin, int count) const {
  return std::clamp(static_cast<int>(std::floor((v - origin) / _cell)), 0, count - 1);
}

// Finds the highest surface at (x, z) whose height lies in [lo, hi]. `height` is written only when
// the result is true.
bool NavSurfaces::HighestAt(float x, float z, float lo, float hi, float& height) const {
  // The comparison is negated so that NaN coordinates fail it too and never reach the casts to
  // int.
  if (_surfaces.empty() || !(x >= _x0 && z >= _z0)) return false;
  const int cx = static_cast<int>((x - _x0) / _cell), cz = static_cast<int>((z - _z0) / _cell);
  if (cx >= _nx || cz >= _nz) return false;
  const size_t cell = static_cast<size_t>(cz) * static_cast<size_t>(_nx) + static_cast<size_t>(cx);
  bool found = false;
  for (uint32_t k = _cellStart[cell]; k < _cellStart[cell + 1]; ++k) {
    const Surface& t = _surfaces[_cellItems[k]];
    // Barycentric weights of (x, z) in the triangle seen from above.
    const float wb = ((x - t.a.x) * (t.c.z - t.a.z) - (z - t.a.z) * (t.c.x - t.a.x)) * t.inverseArea;
    const float wc = ((t.b.x - t.a.x) * (z - t.a.z) - (t.b.z - t.a.z) * (x - t.a.x)) * t.inverseArea;
    const float wa = 1 - wb - wc;
    // A negative weight means the point lies beyond the edge opposite that corner; the rim allows
    // for points on a shared border.
    if (wa < -t.rim || wb < -t.rim || wc < -t.rim) continue;
    const float h = t.a.y * wa + t.b.y * wb + t.c.y * wc;
    // The first hit is taken whatever `height` held on entry; later ones must be higher.
    if (h < lo || h > hi || (found && h <= height)) continue;
    height = h;
    found = true;
  }
  return found;
}

// Meshes already built are not affected, as each holds its own copy of the bytes.
void DetourNavigation::ClearBuildCache() { BuildCache::Instance().Clear(); }

// Detour's objects come from its own allocator, so they must go back through its free functions
// and not through delete.
void DetourNavigation::MeshDeleter::operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
void DetourNavigation::QueryDeleter::operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
void DetourNavigation::CrowdDeleter::operator()(dtCrowd* p) const { dtFreeCrowd(p); }

DetourNavigation::DetourNavigation() = default;
DetourNavigation::~DetourNavigation() { Clear(); }

// The crowd and the query both hold plain pointers to the mesh, so the mesh goes last. Kept
// nearest answers describe the old mesh and are forgotten with it.
void DetourNavigation::Clear() {
  ForgetNearestAnswers();
  _crowd.reset();
  _capacity = 0;
  _clampedTargets.clear();
  _query.reset();
  _mesh.reset();
  _surfaces = NavSurfaces();
}

// Because everything is cleared first, a false result leaves no mesh at all, not the previous one.
// No crowd survives a Build either, so ResetCrowd has to be called again.
bool DetourNavigation::Build(const std::vector<NavTriangle>& triangles, const std::vector<NavVolume>& solids,
                             const NavMeshBuildSettings& s) {
  Clear();
  // Needed on a cache hit as well: the cached bytes hold no source triangles, and OnSurface reads
  // them for as long as the mesh lives.
  NavSurfaces surfaces(triangles, WalkableNormalY(s));
  std::string key = BuildKey(triangles, solids, s);
  BuildCache::Built built;
  const bool cached = BuildCache::Instance().Find(key, built);
  if (!cached) {
    if (!BuildTileData(triangles, solids, s, surfaces, built.data, built.min, built.max)) return false;
    // The key may be moved here because nothing reads it afterwards. `built` is copied and stays
    // usable for Adopt.
    BuildCache::Instance().Store(std::move(key), built);
  }
  if (!Adopt(built.data, built.min, built.max)) return false;
  _surfaces = std::move(surfaces);
  // A mesh point is off its surface by the rounding at most, or by a step it spans.
  _standBelow = s.agentMaxClimb + RoundingDrop(s);
  // The window is lopsided because rounding only lifts the mesh. With a climb of 0.4 and a drop of
  // 0.5 the ground is sought from 0.9 below the point to 0.4 above it.
  _standAbove = s.agentMaxClimb;
  return true;
}

// Changes only the height. A point with no surface inside the window comes back as it was; where
// several fit, the highest wins.
Vector3 DetourNavigation::OnSurface(Vector3 meshPoint) const {
  float h;
  if (_surfaces.HighestAt(meshPoint.x, meshPoint.z, meshPoint.y - _standBelow, meshPoint.y + _standAbove, h))
    meshPoint.y = h;
  return meshPoint;
}

// Runs Recast's stages in their fixed order, each reading what the one before it made: voxels,
// filters, open space, regions, contours, polygons, height detail. The outputs are written only at
// the very end, so a failure at any stage leaves them untouched.
bool DetourNavigation::BuildTileData(const std::vector<NavTriangle>& triangles, const std::vector<NavVolume>& solids,
                                     const NavMeshBuildSettings& s, const NavSurfaces& surfaces,
                                     std::vector<unsigned char>& tile, Vector3& min, Vector3& max) {
  // Bounds: around the walkable geometry; obstacles reaching beyond it are clipped.
  bool any = false;
  // The bounds start inside out, so the first vertex replaces both ends.
  Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  for (const NavTriangle& t : triangles) {
    if (!t.walkable) continue;
    any = true;
    for (const Vector3& v : {t.a, t.b, t.c}) {
      lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
      hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
  }
  if (!any) return false;
  lo = lo - Vector3{1, 1, 1};
  // The top needs more room than the sides: geometry above the highest floor must still be
  // voxelised to limit the headroom there. For an agent 2 high that is 5 above the highest
  // walkable vertex.
  hi = hi + Vector3{1, s.agentHeight * 2 + 1, 1};

  std::vector<float> verts;
  std::vector<int> tris;
  std::vector<unsigned char> areas;
  verts.reserve(triangles.size() * 9);
  const float walkableY = WalkableNormalY(s);
  for (const NavTriangle& t : triangles) {
    // Triangles share no vertices here, so the base index is just the number of vertices added so
    // far.
    const int base = static_cast<int>(verts.size() / 3);
    for (const Vector3& v : {t.a, t.b, t.c}) verts.insert(verts.end(), {v.x, v.y, v.z});
    tris.insert(tris.end(), {base, base + 1, base + 2});
    // Unwalkable triangles go in as well, with the null area: they carry nobody but still block
    // the way and take up headroom.
    areas.push_back(t.walkable && TriangleNormalY(t) > walkableY ? RC_WALKABLE_AREA : RC_NULL_AREA);
  }

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Sizes are rounded against the agent: height and radius up, climb down. With cells 0.25 high, a
  // height of 1.8 needs 8 cells, while a climb of 0.6 is worth only 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cfg.cs);
  cfg.maxSimplificationError = s.edgeMaxError;
  // The setting is the side of a square in cells, and Recast wants an area: 8 becomes 64 cells.
  cfg.minRegionArea = static_cast<int>(s.regionMinSize * s.regionMinSize);
  cfg.mergeRegionArea = static_cast<int>(s.regionMergeSize * s.regionMergeSize);
  // Six is the most corners Detour accepts in a polygon.
  cfg.maxVertsPerPoly = 6;
  // Spacings under 0.9 cells switch the height sampling off; others are turned from cells into
  // world units.
  cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0 : cfg.cs * s.detailSampleDistance;
  cfg.detailSampleMaxError = cfg.ch * s.detailSampleMaxError;
  const float bmin[3] = {lo.x, lo.y, lo.z}, bmax[3] = {hi.x, hi.y, hi.z};
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

  // false turns Recast's logging and timers off.
  rcContext ctx(false);
  Owned<rcHeightfield, FreeHeightfield> solid{rcAllocHeightfield()};
  if (!solid.p || !rcCreateHeightfield(&ctx, *solid.p, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
    return false;
  if (!rcRasterizeTriangles(&ctx, verts.data(), static_cast<int>(verts.size() / 3), tris.data(), areas.data(),
                            static_cast<int>(areas.size()), *solid.p, cfg.walkableClimb))
    return false;
  // The filters change which spans are walkable, so they must run before the compact field is made
  // from them. They let agents step over low obstacles, then remove the rims of drops and the
  // places with too little headroom.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid.p);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid.p);

  Owned<rcCompactHeightfield, FreeCompact> chf{rcAllocCompactHeightfield()};
  if (!chf.p || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid.p, *chf.p)) return false;
  // Volumes are cut out before the erosion below, so that the agent's radius is kept clear of them
  // as it is of walls. The footprint's own height is not used; minY and maxY give the vertical
  // extent.
  for (const NavVolume& v : solids) {
    std::vector<float> footprint;
    for (const Vector3& p : v.footprint) footprint.insert(footprint.end(), {p.x, 0, p.z});
    rcMarkConvexPolyArea(&ctx, footprint.data(), static_cast<int>(v.footprint.size()), v.minY, v.maxY, RC_NULL_AREA,
                         *chf.p);
  }
  // Shrinking the floor by the radius lets later stages and queries treat the agent as a point.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf.p)) return false;
  // The region builder floods outwards from the distance field and cannot run without it.
  if (!rcBuildDistanceField(&ctx, *chf.p)) return false;
  if (!rcBuildRegions(&ctx, *chf.p, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
  Owned<rcContourSet, FreeContours> cset{rcAllocContourSet()};
  if (!cset.p || !rcBuildContours(&ctx, *chf.p, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset.p)) return false;
  Owned<rcPolyMesh, FreePolyMesh> pmesh{rcAllocPolyMesh()};
  if (!pmesh.p || !rcBuildPolyMesh(&ctx, *cset.p, cfg.maxVertsPerPoly, *pmesh.p)) return false;
  Owned<rcPolyMeshDetail, FreeDetail> dmesh{rcAllocPolyMeshDetail()};
  if (!dmesh.p ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh.p, *chf.p, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh.p))
    return false;
  // Succeeding with no polygons would be of no use: the floor may have been eroded or filtered
  // away completely.
  if (pmesh.p->npolys == 0) return false;
  for (int i = 0; i < pmesh.p->npolys; ++i) {
    // Gives the polygon the flag that query filters match on, without which a search would pass
    // over it. Area 0 is the index under which a filter looks up the travel cost.
    if (pmesh.p->areas[i] == RC_WALKABLE_AREA) {
      pmesh.p->areas[i] = 0;
      pmesh.p->flags[i] = WALKABLE_FLAG;
    }
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh.p->verts;
  params.vertCount = pmesh.p->nverts;
  params.polys = pmesh.p->polys;
  params.polyAreas = pmesh.p->areas;
  params.polyFlags = pmesh.p->flags;
  params.polyCount = pmesh.p->npolys;
  params.nvp = pmesh.p->nvp;
  params.detailMeshes = dmesh.p->meshes;
  params.detailVerts = dmesh.p->verts;
  params.detailVertsCount = dmesh.p->nverts;
  params.detailTris = dmesh.p->tris;
  params.detailTriCount = dmesh.p->ntris;
  // These three are in world units, unlike the cell counts of the same names in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh.p->bmin);
  rcVcopy(params.bmax, pmesh.p->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) return false;
  // Settling before the copy means the cache keeps lowered vertices, and a hit needs no second
  // pass.
  SettleTile(data, surfaces, RoundingDrop(s));
  tile.assign(data, data + size);
  dtFree(data);
  min = V(pmesh.p->bmin);
  max = V(pmesh.p->bmax);
  return true;
}

// Replaces the mesh and query only after both are ready, so a failure here changes no member.
bool DetourNavigation::Adopt(const std::vector<unsigned char>& tile, Vector3 min, Vector3 max) {
  // Detour writes its links into the tile data: it gets a copy of its own.
  const int size = static_cast<int>(tile.size());
  auto* data = static_cast<unsigned char*>(dtAlloc(tile.size(), DT_ALLOC_PERM));
  if (!data) return false;
  std::memcpy(data, tile.data(), tile.size());
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh(dtAllocNavMesh());
  // On failure the mesh did not take the data over.
  if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return false;
  }
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query(dtAllocNavMeshQuery());
  // From a successful init on, the tile flag makes the mesh free the buffer itself, so this return
  // must not free it again.
  if (!query || dtStatusFailed(query->init(mesh.get(), MAX_QUERY_NODES))) return false;
  _mesh = std::move(mesh);
  _query = std::move(query);
  ForgetNearestAnswers();
  _min = min;
  _max = max;
  return true;
}

// Keeps recent answers in a small ring and compares questions by their exact bits, so a repeat
// gives the identical point. Although const, it writes to that ring, so calls on one object must
// not overlap. `nearest` is left alone when nothing is found.
bool DetourNavigation::FindNearest(Vector3 p, Vector3 halfExtents, uint16_t flags, Vector3& nearest) const {
  if (!_query) return false;
  const NearestQuestion question{std::bit_cast<uint32_t>(p.x),
                                 std::bit_cast<uint32_t>(p.y),
                                 std::bit_cast<uint32_t>(p.z),
                                 std::bit_cast<uint32_t>(halfExtents.x),
                                 std::bit_cast<uint32_t>(halfExtents.y),
                                 std::bit_cast<uint32_t>(halfExtents.z),
                                 flags};
  for (size_t i = 0; i < _nearestCount; ++i) {
    const NearestAnswer& a = _nearestAnswers[i];
    if (a.question != question) continue;
    if (a.found) nearest = a.nearest;
    return a.found;
  }
  dtQueryFilter filter;
  filter.setIncludeFlags(flags);
  const float center[3] = {p.x, p.y, p.z};
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  dtPolyRef ref = 0;
  float point[3];
  // Success with no polygon in the box comes back as ref 0.
  const bool found = !dtStatusFailed(_query->findNearestPoly(center, extents, &filter, &ref, point)) && ref != 0;
  NearestAnswer& kept = _nearestAnswers[_nearestNext];
  // Misses are kept as well, so asking again about a place off the mesh costs no search.
  kept = {question, found, found ? V(point) : Vector3{}};
  // The slot written next is the oldest once the ring is full; a hit does not renew an answer's
  // place.
  _nearestNext = (_nearestNext + 1) % NEAREST_ANSWERS;
  if (_nearestCount < NEAREST_ANSWERS) ++_nearestCount;
  if (found) nearest = kept.nearest;
  return found;
}

// Both ends are first moved to their nearest mesh points, then a polygon route is found and pulled
// tight into corners. True does not mean the target is reached: a partial way also succeeds, and
// only its last corner shows where it ends. On failure `corners` is empty.
bool DetourNavigation::FindPath(Vector3 from, Vector3 to, Vector3 halfExtents, uint16_t flags,
                                std::vector<Vector3>& corners) const {
  corners.clear();
  if (!_query) return false;
  dtQueryFilter filter;
  filter.setIncludeFlags(flags);
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  const float fromPoint[3] = {from.x, from.y, from.z}, toPoint[3] = {to.x, to.y, to.z};
  dtPolyRef start = 0, end = 0;
  float startOnMesh[3], endOnMesh[3];
  if (dtStatusFailed(_query->findNearestPoly(fromPoint, extents, &filter, &start, startOnMesh)) || start == 0)
    return false;
  if (dtStatusFailed(_query->findNearestPoly(toPoint, extents, &filter, &end, endOnMesh)) || end == 0) return false;
  // Buffers on the stack: a path is asked for often and must not allocate.
  dtPolyRef polys[MAX_STRAIGHT_PATH];
  int polyCount = 0;
  if (dtStatusFailed(
          _query->findPath(start, end, startOnMesh, endOnMesh, &filter, polys, &polyCount, MAX_STRAIGHT_PATH)) ||
      polyCount == 0)
    return false;
  // A partial path ends on the last polygon reached: aim for its point nearest the target.
  float target[3] = {endOnMesh[0], endOnMesh[1], endOnMesh[2]};
  if (polys[polyCount - 1] != end) _query->closestPointOnPoly(polys[polyCount - 1], endOnMesh, target, nullptr);
  float points[MAX_STRAIGHT_PATH * 3];
  int count = 0;
  if (dtStatusFailed(_query->findStraightPath(startOnMesh, target, polys, polyCount, points, nullptr, nullptr, &count,
                                              MAX_STRAIGHT_PATH)))
    return false;
  for (int i = 0; i < count; ++i) corners.push_back(V(Point(points, i)));
  return !corners.empty();
}

// Drops all agents, so indices handed out earlier become meaningless. Without a mesh, or when
// Detour cannot set the crowd up, no crowd is left and AddAgent answers -1.
void DetourNavigation::ResetCrowd(int capacity) {
  _crowd.reset();
  _capacity = 0;
  _clampedTargets.clear();
  if (!_mesh) return;
  _crowd.reset(dtAllocCrowd());
  // The second argument is the largest agent radius the crowd is laid out for.
  if (!_crowd || !_crowd->init(capacity, 2.0f, _mesh.get())) {
    _crowd.reset();
    return;
  }
  _capacity = capacity;
  // One slot for each possible agent index, used by ClampedEnd.
  _clampedTargets.resize(static_cast<size_t>(capacity));
  // Obstacle avoidance presets, from coarse to fine sampling.
  dtObstacleAvoidanceParams p = *_crowd->getObstacleAvoidanceParams(0);
  // Each row holds divisions, rings and depth. The other values come from Detour's own preset 0,
  // copied above. ToDetour maps avoidance levels 1 to 4 onto these rows.
  const unsigned char presets[4][3] = {{5, 2, 1}, {5, 2, 2}, {7, 2, 3}, {7, 3, 3}};
  for (int i = 0; i < 4; ++i) {
    p.velBias = 0.5f;
    p.adaptiveDivs = presets[i][0];
    p.adaptiveRings = presets[i][1];
    p.adaptiveDepth = presets[i][2];
    _crowd->setObstacleAvoidanceParams(i, &p);
  }
}

namespace {
dtCrowdAgentParams ToDetour(const CrowdAgentParams& p) {
  dtCrowdAgentParams d{};
  d.radius = p.radius;
  d.height = p.height;
  d.maxAcceleration = p.maxAcceleration;
  d.maxSpeed = p.maxSpeed;
  // Both ranges grow with the agent: a radius of 0.5 looks 6 ahead for neighbours and 15 along the
  // path for shortcuts.
  d.collisionQueryRange = p.radius * 12.0f;
  d.pathOptimizationRange = p.radius * 30.0f;
  d.separationWeight = 2.0f;
  d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  // Level 0 or less switches avoidance and separation off, leaving the separation weight without
  // effect. Level 1 picks preset 0, and 4 or more picks preset 3.
  if (p.avoidance > 0) {
    d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    d.obstacleAvoidanceType = static_cast<unsigned char>(std::clamp(p.avoidance - 1, 0, 3));
  }
  // RequestTarget searches with this same filter, so a target lands on a polygon that the agent's
  // path search accepts too.
  d.queryFilterType = 0;
  return d;
}
}  // namespace

// Returns the agent's index, which the other agent calls expect, or -1 when there is no crowd, no
// free slot or no mesh near the position.
int DetourNavigation::AddAgent(Vector3 position, const CrowdAgentParams& params) {
  if (!_crowd) return -1;
  const float pos[3] = {position.x, position.y, position.z};
  const dtCrowdAgentParams d = ToDetour(params);
  const int index = _crowd->addAgent(pos, &d);
  if (index < 0) return -1;
  // Placed off the mesh, an agent would stay invalid for good.
  if (_crowd->getAgent(index)->state == DT_CROWDAGENT_STATE_INVALID) {
    _crowd->removeAgent(index);
    return -1;
  }
  return index;
}

void DetourNavigation::RemoveAgent(int index) {
  if (_crowd && index >= 0) _crowd->removeAgent(index);
}

void DetourNavigation::SetAgentParams(int index, const CrowdAgentParams& params) {
  if (!_crowd || index < 0) return;
  const dtCrowdAgentParams d = ToDetour(params);
  _crowd->updateAgentParameters(index, &d);
}

// Only hands the request over: the path is worked out during later Update calls, and
// AgentPathPending is true until then. `placed` receives the mesh point actually aimed for and is
// written only on success.
bool DetourNavigation::RequestTarget(int index, Vector3 target, Vector3 halfExtents, Vector3& placed) {
  if (!_crowd || index < 0) return false;
  const float center[3] = {target.x, target.y, target.z};
  const float extents[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  dtPolyRef ref = 0;
  float point[3];
  const dtQueryFilter* filter = _crowd->getFilter(0);
  if (dtStatusFailed(_query->findNearestPoly(center, extents, filter, &ref, point)) || ref == 0) return false;
  if (!_crowd->requestMoveTarget(index, ref, point)) return false;
  placed = V(point);
  return true;
}

void DetourNavigation::ResetTarget(int index) {
  if (_crowd && index >= 0) _crowd->resetMoveTarget(index);
}

// Clears the actual, desired and adjusted velocities together, as a leftover one could carry into
// the next step. The target stays, so an agent that has one speeds up again on the next Update;
// ResetTarget drops it.
void DetourNavigation::Halt(int index) {
  if (!_crowd || index < 0) return;
  dtCrowdAgent* a = _crowd->getEditableAgent(index);
  dtVset(a->vel, 0, 0, 0);
  dtVset(a->dvel, 0, 0, 0);
  dtVset(a->nvel, 0, 0, 0);
}

// Advances the whole crowd by one step: path requests, steering, avoidance and movement. The null
// means no debug data is collected.
void DetourNavigation::Update(float dt) {
  if (_crowd) _crowd->update(dt, nullptr);
}

namespace {
// The stages between asking for a target and having a path to it.
bool IsPending(const dtCrowdAgent& a) {
  return a.targetState == DT_CROWDAGENT_TARGET_REQUESTING || a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         a.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}
}  // namespace

// The index must be one that AddAgent returned; -1 or a missing crowd gives the default state. The
// getters below read single values without filling the whole struct.
CrowdAgentState DetourNavigation::Agent(int index) const {
  CrowdAgentState s;
  if (!_crowd || index < 0) return s;
  const dtCrowdAgent* a = _crowd->getAgent(index);
  s.position = V(a->npos);
  s.velocity = V(a->vel);
  s.pathPending = IsPending(*a);
  s.hasPath = a->targetState == DT_CROWDAGENT_TARGET_VALID;
  s.partial = a->partial;
  return s;
}

Vector3 DetourNavigation::AgentPosition(int index) const {
  return _crowd && index >= 0 ? V(_crowd->getAgent(index)->npos) : Vector3{};
}

Vector3 DetourNavigation::AgentVelocity(int index) const {
  return _crowd && index >= 0 ? V(_crowd->getAgent(index)->vel) : Vector3{};
}

bool DetourNavigation::AgentPathPending(int index) const {
  return _crowd && index >= 0 && IsPending(*_crowd->getAgent(index));
}

bool DetourNavigation::AgentHasPath(int index) const {
  return _crowd && index >= 0 && _crowd->getAgent(index)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

void DetourNavigation::PrefetchAgent(int index) const {
  if (!_crowd || index < 0) return;
  const dtCrowdAgent* a = _crowd->getAgent(index);
  __builtin_prefetch(a->npos);
  // dtCrowdAgent holds its motion vectors in a row from npos to vel, 60 bytes in all, so fetching
  // the first and last float covers the block even when it straddles two cache lines.
  __builtin_prefetch(a->vel + 2);
}

// Pulls the agent's current corridor tight and adds up the pieces. 0 also stands for no path, a
// pending one or a failed query, so it means arrival only together with AgentHasPath.
float DetourNavigation::RemainingDistance(int index) const {
  if (!_crowd || index < 0) return 0;
  const dtCrowdAgent* a = _crowd->getAgent(index);
  if (a->targetState != DT_CROWDAGENT_TARGET_VALID) return 0;
  float points[MAX_STRAIGHT_PATH * 3];
  int count = 0;
  if (dtStatusFailed(_query->findStraightPath(a->npos, a->corridor.getTarget(), a->corridor.getPath(),
                                              a->corridor.getPathCount(), points, nullptr, nullptr, &count,
                                              MAX_STRAIGHT_PATH)))
    return 0;
  // Corners beyond the buffer are rare; the straight line to the target stands in for them.
  float total = 0;
  // Corners (0, 0, 0), (3, 0, 0), (3, 0, 4) give 3 + 4 = 7; a single corner gives 0.
  for (int i = 1; i < count; ++i) total += dtVdist(Point(points, i - 1), Point(points, i));
  if (count == MAX_STRAIGHT_PATH) total += dtVdist(Point(points, count - 1), a->corridor.getTarget());
  return total;
}

namespace {
// `p` clamped onto polygon `ref` as closestPointOnPolyBoundary clamps it. Detour finds a point
// inside the polygon (seen from above) to be its own answer by the same crossing test as
// dtPointInPolygon, so that cheap test answers first and the distances to the edges are worked
// out only for a point outside.
bool ClampOntoPolygon(const dtNavMesh& mesh, const dtNavMeshQuery& query, dtPolyRef ref, const float* p, float* out) {
  const dtMeshTile* tile = nullptr;
  const dtPoly* poly = nullptr;
  // A reference that no longer names a polygon falls through to Detour's own call, whose status
  // then decides the result.
  if (dtStatusSucceed(mesh.getTileAndPolyByRef(ref, &tile, &poly))) {
    float verts[DT_VERTS_PER_POLYGON * 3];
    const int count = poly->vertCount;
    for (int i = 0; i < count; ++i) dtVcopy(Point(verts, i), Point(tile->verts, poly->verts[i]));
    if (dtPointInPolygon(p, verts, count)) {
      dtVcopy(out, p);
      return true;
    }
  }
  return dtStatusSucceed(query.closestPointOnPolyBoundary(ref, p, out));
}
}  // namespace

// Keeps the last clamped target of each agent, since target and last polygon rarely change while
// it walks. The polygon is part of the key, so an index given to a new agent does not pick up an
// old answer for another place. The pointer refers to the agent's slot and holds until the next
// call for that agent or ResetCrowd.
const float* DetourNavigation::ClampedEnd(int index, uint64_t poly, const float* target) const {
  if (index < 0 || static_cast<size_t>(index) >= _clampedTargets.size()) return nullptr;
  ClampedTarget& c = _clampedTargets[static_cast<size_t>(index)];
  // The same target bit for bit: the kept answer is the one Detour would give.
  auto same = [&] {
    for (int i = 0; i < 3; ++i)
      if (std::bit_cast<uint32_t>(c.target[i]) != std::bit_cast<uint32_t>(target[i])) return false;
    return true;
  };
  if (c.poly != poly || !same()) {
    // The slot is marked empty first, because a failed call may leave `clamped` half written under
    // the old key.
    c.poly = 0;
    if (dtStatusFailed(_query->closestPointOnPolyBoundary(static_cast<dtPolyRef>(poly), target, c.clamped)))
      return nullptr;
    c.poly = poly;
    std::memcpy(c.target, target, sizeof c.target);
  }
  return c.clamped;
}

// Gives the answer of RemainingDistance(index) > distance, but tries a cheap lower bound first.
// With 10 in a straight line and a distance of 2, 9.999 > 2 settles it at once. A winding way of 8
// whose ends are 1 apart has to be measured.
bool DetourNavigation::RemainsFartherThan(int index, float distance) const {
  // RemainingDistance would be 0 here, so only a negative distance is exceeded.
  if (!_crowd || index < 0) return 0 > distance;
  const dtCrowdAgent* a = _crowd->getAgent(index);
  if (a->targetState != DT_CROWDAGENT_TARGET_VALID) return 0 > distance;
  // The way runs from the agent's point on its first polygon to the target's on the last, as
  // findStraightPath clamps them: it is no shorter than the straight line between the two (less a
  // little for the rounding of its sum). A way too long for the buffer ends elsewhere: measure it.
  const dtPolyRef* path = a->corridor.getPath();
  const int count = a->corridor.getPathCount();
  const float* target = a->corridor.getTarget();
  // A tight way has at most one corner for each crossing between polygons plus its two ends, so
  // this count cannot fill the buffer and the way really ends at the target.
  if (count > 0 && count + 2 < MAX_STRAIGHT_PATH && path[0] && dtVisfinite(a->npos) && dtVisfinite(target)) {
    float start[3];
    const float* end = ClampedEnd(index, path[count - 1], target);
    if (end && ClampOntoPolygon(*_mesh, *_query, path[0], a->npos, start) &&
        dtVdist(start, end) * (1 - STRAIGHT_LINE_SLACK) > distance)
      return true;
  }
  // The straight line can only prove that the way is longer, never that it is shorter, so every
  // other case is measured.
  return RemainingDistance(index) > distance;
}

int DetourNavigation::PolygonCount() const {
  if (!_mesh) return 0;
  // The whole mesh is one tile, stored at index 0. The cast selects the const overload of getTile,
  // which is the public one.
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(_mesh.get())->getTile(0);
  return tile && tile->header ? tile->header->polyCount : 0;
}

int DetourNavigation::VertexCount() const {
  if (!_mesh) return 0;
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(_mesh.get())->getTile(0);
  return tile && tile->header ? tile->header->vertCount : 0;
}

// Gives one outline per ground polygon, with shared corners repeated and heights as lowered by
// SettleTile. Links that are not ground are skipped.
void DetourNavigation::Polygons(std::vector<std::vector<Vector3>>& out) const {
  out.clear();
  if (!_mesh) return;
  const dtMeshTile* tile = static_cast<const dtNavMesh*>(_mesh.get())->getTile(0);
  if (!tile || !tile->header) return;
  for (int i = 0; i < tile->header->polyCount; ++i) {
    const dtPoly& poly = tile->polys[i];
    if (poly.getType() != DT_POLYTYPE_GROUND) continue;
    std::vector<Vector3> corners;
    corners.reserve(poly.vertCount);
    for (int j = 0; j < poly.vertCount; ++j) corners.push_back(V(Point(tile->verts, poly.verts[j])));
    out.push_back(std::move(corners));
  }
}

// The box Recast worked in, so it includes the padding around the walkable geometry. Adopt sets it
// and Clear does not reset it.
void DetourNavigation::Bounds(Vector3& min, Vector3& max) const {
  min = _min;
  max = _max;
}

}  // namespace engine
