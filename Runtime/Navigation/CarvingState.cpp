/*
 * Cuts obstacle boxes out of the live navmesh, one tile at a time. Obstacles sit in a dense array
 * and are told their index in it; adding, moving and removing them just records work, which the
 * next update carries out. The update refreshes the boxes of changed obstacles, finds the tiles
 * touched by their old or new bounds, reloads those from the stored tile set and carves each again
 * with the obstacles reaching it. Carving turns the boxes into hulls, clips the tile's polygons
 * with them and swaps in a newly written tile.
 */
#include "Runtime/Navigation/CarvingState.h"

#include <algorithm>
#include <cstdio>
#include <cmath>

#include "Runtime/Log/Log.h"
#include "Runtime/Navigation/CarvedTileData.h"
#include "Runtime/Navigation/NavAlloc.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/NavMeshSettings.h"
#include "Runtime/Navigation/dtNavMesh.h"

namespace
{
Vector3f Column(const Matrix4x4f& m, int c) { return Vector3f(m[c * 4], m[c * 4 + 1], m[c * 4 + 2]); }

// Strictly overlapping on every axis (touching boxes do not).
bool Overlaps(const Vector3f& amin, const Vector3f& amax, const Vector3f& bmin, const Vector3f& bmax)
{
    const float a[2][3] = {{amin.x, amin.y, amin.z}, {amax.x, amax.y, amax.z}};
    const float b[2][3] = {{bmin.x, bmin.y, bmin.z}, {bmax.x, bmax.y, bmax.z}};
    for (int i = 0; i < 3; ++i)
    {
        const float ca = (a[0][i] + a[1][i]) * 0.5f, cb = (b[0][i] + b[1][i]) * 0.5f;
        const float ha = (a[1][i] - a[0][i]) * 0.5f, hb = (b[1][i] - b[0][i]) * 0.5f;
        if (!(std::fabs(ca - cb) < ha + hb))
            return false;
    }
    return true;
}

void BoundsOf(CarveEntry& entry)
{
    const Vector3f axes[3] = {Column(entry.localToWorld, 0), Column(entry.localToWorld, 1),
                              Column(entry.localToWorld, 2)};
    const Vector3f centre = Column(entry.localToWorld, 3);
    const float e[3] = {entry.halfExtents.x, entry.halfExtents.y, entry.halfExtents.z};
    Vector3f mn = centre, mx = centre;
    for (int corner = 0; corner < 8; ++corner)
    {
        Vector3f p = centre;
        // Bit i of corner picks the side on axis i: corner 5 is +x, -y, +z. The matrix columns
        // carry the scale.
        for (int i = 0; i < 3; ++i)
            p = p + axes[i] * (((corner >> i) & 1) ? e[i] : -e[i]);
        mn = Vector3f(std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z));
        mx = Vector3f(std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z));
    }
    entry.boundsMin = mn;
    entry.boundsMax = mx;
}

void AddPlane(CarveHull& hull, const Vector3f& normal, const Vector3f& point)
{
    if (hull.count >= kMaxHullPlanes)
        return;
    hull.planes[hull.count].normal = normal;
    // Makes the distance zero at point and positive ahead of the normal, which is the outside of
    // the hull.
    hull.planes[hull.count].d = -Dot(normal, point);
    ++hull.count;
}
} // namespace

void CarvingState::AddObstacle(NavMeshObstacle* obstacle, int& position)
{
    position = int(m_Entries.size());
    CarveEntry entry;
    for (float& v : entry.localToWorld.m_Data)
        v = 0.0f;
    entry.halfExtents = entry.boundsMin = entry.boundsMax = Vector3f(0, 0, 0);
    entry.obstacle = obstacle;
    m_Entries.push_back(entry);
}

// The last entry fills the gap: removing entry 1 of 4 moves entry 3 to slot 1, and its obstacle
// must learn the new position. The old bounds are queued so that the next update restores the
// tiles there. position becomes -1, so a second call does nothing.
void CarvingState::RemoveObstacle(int& position)
{
    if (position < 0 || size_t(position) >= m_Entries.size())
    {
        position = -1;
        return;
    }
    m_Dirty.push_back({m_Entries[size_t(position)].boundsMin, m_Entries[size_t(position)].boundsMax});
    m_Entries[size_t(position)] = m_Entries.back();
    m_Entries.pop_back();
    if (size_t(position) < m_Entries.size() && m_Entries[size_t(position)].obstacle)
        m_Entries[size_t(position)].obstacle->SetCarvingPosition(position);
    position = -1;
}

bool CarvingState::Update(NavMeshManager& manager)
{
    NavMeshSettings* settings = GetNavMeshSettings();
    NavMesh* asset = settings ? settings->GetNavMeshAsset() : nullptr;
    // Tiles are reloaded from the asset's bytes, so the live mesh must be the one belonging to
    // that asset.
    if (!asset || !asset->GetNavMesh() || asset->GetNavMesh() != manager.GetNavMesh())
        return false;
    return UpdateTiles(*asset->GetNavMesh(), asset->GetMeshData().data(), asset->GetMeshData().size());
}

bool CarvingState::UpdateTiles(dtNavMesh& navMesh, const uint8_t* tileSet, size_t tileSetSize)
{
    std::vector<int> changed;
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        CarveEntry& entry = m_Entries[i];
        if (!entry.obstacle || !entry.obstacle->NeedsCarveUpdate())
            continue;
        // The old bounds are queued before being overwritten, because tiles the obstacle has left
        // must be restored too.
        m_Dirty.push_back({entry.boundsMin, entry.boundsMax});
        CarveData data;
        entry.obstacle->GetCarveData(data);
        entry.localToWorld = data.localToWorld;
        entry.halfExtents = data.halfExtents;
        BoundsOf(entry);
        changed.push_back(int(i));
    }
    if (changed.empty() && m_Dirty.empty())
        return false;

    bool restored = false;
    const int tiles = navMesh.liveTileCount();
    for (int slot = 0; slot < tiles && slot < navMesh.slotCount(); ++slot)
    {
        const dtMeshTile* tile = navMesh.slotAt(slot);
        if (!tile || !tile->header)
            continue;
        const dtTileHeader& h = *tile->header;
        const float r = h.walkableRadius;
        // The sides are widened by the agent radius because BuildHull grows obstacles by it: a box
        // just outside the tile can still cut it.
        const Vector3f selMin(h.bmin[0] - r, h.bmin[1], h.bmin[2] - r);
        const Vector3f selMax(h.bmax[0] + r, h.bmax[1] + r, h.bmax[2] + r);
        // Collects all overlapping obstacles, moved or not, because the reload undoes their
        // earlier cuts as well. The pointers hold since m_Entries does not change size during the
        // loop.
        auto gather = [&]
        {
            std::vector<const CarveEntry*> found;
            for (const CarveEntry& entry : m_Entries)
                if (Overlaps(entry.boundsMin, entry.boundsMax, selMin, selMax))
                    found.push_back(&entry);
            // The order of hulls shapes the fragments, and removal shuffles m_Entries. Sorting by
            // position, then larger box first, keeps the result independent of slot order unless
            // all of these tie.
            std::stable_sort(found.begin(), found.end(),
                             [](const CarveEntry* a, const CarveEntry* b)
                             {
                                 const Vector3f ca = Column(a->localToWorld, 3), cb = Column(b->localToWorld, 3);
                                 if (ca.x != cb.x)
                                     return ca.x < cb.x;
                                 if (ca.z != cb.z)
                                     return ca.z < cb.z;
                                 if (ca.y != cb.y)
                                     return ca.y < cb.y;
                                 return SqrMagnitude(a->halfExtents) > SqrMagnitude(b->halfExtents);
                             });
            return found;
        };
        bool byChange = false;
        for (int i : changed)
            byChange = byChange || Overlaps(m_Entries[size_t(i)].boundsMin, m_Entries[size_t(i)].boundsMax, selMin,
                                            selMax);
        std::vector<const CarveEntry*> obstacles;
        bool touch = false;
        if (byChange)
        {
            obstacles = gather();
            touch = true;
        }
        else
        {
            for (const Region& region : m_Dirty)
                touch = touch || Overlaps(region.min, region.max, selMin, selMax);
            if (touch)
                obstacles = gather();
        }
        if (!touch)
            continue;
        // Carving starts from the stored tile, not from the last carved one, so cuts do not pile
        // up. With no obstacle left, the reloaded tile stays as it is.
        if (NavFailed(navMesh.reloadTileFromSet(tileSet, tileSetSize, slot)))
            continue;
        restored = true;
        if (!obstacles.empty())
            CarveTile(navMesh, slot, obstacles);
    }
    m_Dirty.clear();
    return restored;
}

// Builds the box grown by the agent's size, relative to c, so that the ground left over is where
// the agent's position may be. The entry's bounds must be current. At most 6 face planes and 6
// world-axis planes arise, exactly kMaxHullPlanes.
bool CarvingState::BuildHull(const CarveEntry& entry, const Vector3f& c, float r, float h, CarveHull& hull)
{
    hull.count = 0;
    const Vector3f axes[3] = {Column(entry.localToWorld, 0), Column(entry.localToWorld, 1),
                              Column(entry.localToWorld, 2)};
    const float e[3] = {entry.halfExtents.x, entry.halfExtents.y, entry.halfExtents.z};
    // An axis shorter than 1e-4 gives no usable normal; CarveTile then leaves this obstacle out.
    for (const Vector3f& a : axes)
        if (SqrMagnitude(a) < 1e-8f)
            return false;
    const Vector3f t = Column(entry.localToWorld, 3) - c;
    auto sigma = [](float v) { return v < 0.0f ? -1.0f : 1.0f; };
    Vector3f unit[3];
    for (int i = 0; i < 3; ++i)
    {
        const Vector3f n = axes[i] / Magnitude(axes[i]);
        unit[i] = n;
        for (int side = 0; side < 2; ++side)
        {
            const Vector3f m = side == 0 ? -n : n;
            const Vector3f face = side == 0 ? t - axes[i] * e[i] : t + axes[i] * e[i];
            // The farthest point of the agent's box along the face normal: r either way in x and
            // z, h downwards, nothing upwards. With r 0.5 and h 2, a face looking along +x moves
            // out by 0.5, the underside drops by 2 and the top stays.
            const Vector3f support(r * sigma(m.x), m.y < 0.0f ? -h : 0.0f, r * sigma(m.z));
            AddPlane(hull, m, face + support);
        }
    }
    const Vector3f b0 = entry.boundsMin - c, b1 = entry.boundsMax - c;
    // Tilted faces pushed outwards meet in long spikes, which the planes of the grown world-axis
    // bounds cut off. An axis is skipped when a box axis lies within 10 degrees of it (cosine
    // 0.9848), as the box faces already bound it. A box turned 45 degrees about y gets x and z
    // planes, 10 in all.
    for (int axis = 0; axis < 3; ++axis)
    {
        bool aligned = false;
        for (const Vector3f& n : unit)
        {
            const float component = axis == 0 ? n.x : axis == 1 ? n.y : n.z;
            aligned = aligned || std::fabs(component) > 0.9848077f;
        }
        if (aligned)
            continue;
        Vector3f lo(0, 0, 0), hi(0, 0, 0), minus(0, 0, 0), plus(0, 0, 0);
        if (axis == 0)
        {
            minus = Vector3f(-1, 0, 0);
            plus = Vector3f(1, 0, 0);
            lo = Vector3f(b0.x - r, 0, 0);
            hi = Vector3f(b1.x + r, 0, 0);
        }
        else if (axis == 1)
        {
            minus = Vector3f(0, -1, 0);
            plus = Vector3f(0, 1, 0);
            lo = Vector3f(0, b0.y - h, 0);
            hi = Vector3f(0, b1.y, 0);
        }
        else
        {
            minus = Vector3f(0, 0, -1);
            plus = Vector3f(0, 0, 1);
            lo = Vector3f(0, 0, b0.z - r);
            hi = Vector3f(0, 0, b1.z + r);
        }
        AddPlane(hull, minus, lo);
        AddPlane(hull, plus, hi);
    }
    return true;
}

// True when a carved tile was installed. The false returns before the uninstall leave the reloaded
// tile in place.
bool CarvingState::CarveTile(dtNavMesh& navMesh, int slot, const std::vector<const CarveEntry*>& obstacles)
{
    const dtMeshTile* tile = navMesh.slotAt(slot);
    if (obstacles.empty() || !tile || !tile->header)
        return false;
    const dtTileHeader& header = *tile->header;
    const Vector3f c((header.bmin[0] + header.bmax[0]) * 0.5f, (header.bmin[1] + header.bmax[1]) * 0.5f,
                     (header.bmin[2] + header.bmax[2]) * 0.5f);
    std::vector<CarveHull> hulls;
    for (const CarveEntry* entry : obstacles)
    {
        CarveHull hull;
        if (BuildHull(*entry, c, header.walkableRadius, header.walkableHeight, hull))
            hulls.push_back(hull);
    }
    // The grid has about 16384 cells across the tile's x width: 64 units give cells of 1/256.
    CarvedTileMesh mesh((header.bmax[0] - header.bmin[0]) * (1.0f / 16384.0f));
    if (!mesh.LoadTile(tile, c) || hulls.empty() || !mesh.ClipByHulls(hulls.data(), int(hulls.size())))
        return false;
    const int n = int(mesh.GetPolygons().size());
    // Polygon indices have polyBits bits in a reference, so 10 bits allow 1024 polygons.
    const int limit = 1 << navMesh.polyBits();
    if (n > limit)
    {
        char message[128];
        std::snprintf(message, sizeof(message),
                      "NavMesh carving failed. Too many polygons created (%i where maximum is %i)", n, limit);
        ErrorString(message);
        return false;
    }
    mesh.Finalize();
    int size = 0;
    // Has to run before the old tile is uninstalled, since it reads that tile's detail data and
    // links.
    uint8_t* data = BuildTileData(mesh, tile, c, &size);
    if (!data)
        return false;
    // Taken while the tile is still installed, then passed to installTile with the new data.
    const TileRef reference = navMesh.referenceOfTile(tile);
    navMesh.uninstallTile(reference, nullptr, nullptr);
    if (NavFailed(navMesh.installTile(data, size, kTileFlagOwnsData, reference, nullptr)))
    {
        // The install failed, so the block is still owned here.
        navFree(data);
        return false;
    }
    return true;
}
