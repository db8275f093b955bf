// Detour behind a C interface, built as a module of its own and opened at run time: Detour's classes have
// the same names as the engine's navigation classes, so the two never share a symbol table.
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>

#include "benchmarks/Navigation/DetourPeer.h"

namespace
{
// Keeps a Detour mesh, its query object and one filter behind an opaque handle. DetourPeerCreate
// turns the caller's polygon arrays into a single tile, and DetourPeerQuery then runs two
// nearest-polygon look-ups, a path search and a straight path on it. A crowd handle borrows the
// peer it was created from: it steers on that mesh and looks up move targets through that query.
// Crowds must therefore be destroyed before their peer.
struct Peer
{
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;
};
} // namespace

extern "C" void* DetourPeerCreate(const DetourPeerMesh* m)
{
    dtNavMeshCreateParams p{};
    p.verts = m->verts;
    p.vertCount = m->vertCount;
    p.polys = m->polys;
    p.polyFlags = m->polyFlags;
    p.polyAreas = m->polyAreas;
    p.polyCount = m->polyCount;
    p.nvp = m->verticesPerPolygon;
    p.walkableHeight = 2.0f;
    p.walkableRadius = 0.5f;
    p.walkableClimb = 0.5f;
    for (int i = 0; i < 3; ++i)
    {
        p.bmin[i] = m->boundsMin[i];
        p.bmax[i] = m->boundsMax[i];
    }
    p.cs = m->cellSize;
    p.ch = m->cellHeight;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    // Nothing has been allocated for the peer yet, so input that Detour rejects ends here with a
    // null handle and no clean-up.
    if (!dtCreateNavMeshData(&p, &data, &size))
        return nullptr;
    auto* peer = new Peer;
    peer->mesh = dtAllocNavMesh();
    // DT_TILE_FREE_DATA hands the buffer to the mesh, which frees it with the tile; freeing it
    // here as well would be a double free.
    peer->mesh->init(data, size, DT_TILE_FREE_DATA);
    peer->query = dtAllocNavMeshQuery();
    peer->query->init(peer->mesh, m->nodeCount);
    // A polygon passes when it shares at least one bit with this mask, so one whose flags are 0 is
    // still refused.
    peer->filter.setIncludeFlags(0xFFFF);
    return peer;
}

extern "C" void DetourPeerDestroy(void* handle)
{
    auto* peer = static_cast<Peer*>(handle);
    dtFreeNavMeshQuery(peer->query);
    dtFreeNavMesh(peer->mesh);
    delete peer;
}

extern "C" int DetourPeerQuery(void* handle, const float* a, const float* b, const float* extents, uint32_t* indices,
                               int* count, int capacity)
{
    auto* peer = static_cast<Peer*>(handle);
    dtPolyRef start = 0, end = 0;
    float startPoint[3], endPoint[3];
    peer->query->findNearestPoly(a, extents, &peer->filter, &start, startPoint);
    peer->query->findNearestPoly(b, extents, &peer->filter, &end, endPoint);
    *count = 0;
    // A reference stays 0 when the search box holds no polygon. The capacity limit matches the
    // fixed arrays below.
    if (!start || !end || capacity > 256)
        return 0;
    dtPolyRef path[256];
    int n = 0;
    // When the end cannot be reached, Detour gives the path to the polygon nearest to it, so n > 0
    // does not prove arrival.
    peer->query->findPath(start, end, startPoint, endPoint, &peer->filter, path, &n, capacity);
    float points[3 * 256];
    unsigned char flags[256];
    dtPolyRef references[256];
    int corners = 0;
    peer->query->findStraightPath(startPoint, endPoint, path, n, points, flags, references, &corners, capacity);
    // Decoding drops the tile and salt bits and leaves the polygon's position in the input arrays.
    // The caller's array needs room for capacity entries.
    if (indices != nullptr)
        for (int i = 0; i < n; ++i)
            indices[i] = peer->mesh->decodePolyIdPoly(path[i]);
    *count = n;
    return corners;
}

namespace
{
struct CrowdPeer
{
    // Borrowed: DetourCrowdDestroy leaves it alone.
    Peer* peer = nullptr;
    dtCrowd* crowd = nullptr;
};
} // namespace

extern "C" void* DetourCrowdCreate(void* handle, int maxAgents, float radius)
{
    auto* peer = static_cast<Peer*>(handle);
    auto* crowd = new CrowdPeer;
    crowd->peer = peer;
    crowd->crowd = dtAllocCrowd();
    crowd->crowd->init(maxAgents, radius, peer->mesh);
    // Sampling like the engine's default set: 7 sectors, 3 rings, 3 refinement passes.
    dtObstacleAvoidanceParams params = *crowd->crowd->getObstacleAvoidanceParams(0);
    params.velBias = 0.7f;
    params.weightDesVel = 0.2f;
    params.weightCurVel = 0.1f;
    params.weightSide = 0.8f;
    params.weightToi = 1.0f;
    params.horizTime = 2.0f;
    params.adaptiveDivs = 7;
    params.adaptiveRings = 3;
    params.adaptiveDepth = 3;
    // Slot 0 is the one DetourCrowdAdd selects with obstacleAvoidanceType.
    crowd->crowd->setObstacleAvoidanceParams(0, &params);
    return crowd;
}

extern "C" void DetourCrowdDestroy(void* handle)
{
    auto* crowd = static_cast<CrowdPeer*>(handle);
    dtFreeCrowd(crowd->crowd);
    delete crowd;
}

extern "C" int DetourCrowdAdd(void* handle, const float* position, float radius, float maxSpeed,
                              float maxAcceleration)
{
    auto* crowd = static_cast<CrowdPeer*>(handle);
    dtCrowdAgentParams params{};
    params.radius = radius;
    params.height = 2.0f;
    params.maxAcceleration = maxAcceleration;
    params.maxSpeed = maxSpeed;
    // Both ranges grow with the agent: radius 0.4 gives 4.8 for neighbours and 12 for path
    // shortcuts.
    params.collisionQueryRange = radius * 12.0f;
    params.pathOptimizationRange = radius * 30.0f;
    params.updateFlags = DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS |
                         DT_CROWD_OPTIMIZE_TOPO;
    params.obstacleAvoidanceType = 0;
    params.separationWeight = 1.0f;
    return crowd->crowd->addAgent(position, &params);
}

extern "C" int DetourCrowdMove(void* handle, int agent, const float* target, const float* extents)
{
    auto* crowd = static_cast<CrowdPeer*>(handle);
    dtPolyRef reference = 0;
    float nearest[3];
    crowd->peer->query->findNearestPoly(target, extents, crowd->crowd->getFilter(0), &reference, nearest);
    // Gives 0 when no polygon is near the target or the crowd refuses the request.
    return reference && crowd->crowd->requestMoveTarget(agent, reference, nearest) ? 1 : 0;
}

extern "C" void DetourCrowdUpdate(void* handle, float dt)
{
    static_cast<CrowdPeer*>(handle)->crowd->update(dt, nullptr);
}

extern "C" void DetourCrowdPosition(void* handle, int agent, float* position)
{
    // The index must be one that DetourCrowdAdd returned, not its -1.
    const dtCrowdAgent* a = static_cast<CrowdPeer*>(handle)->crowd->getAgent(agent);
    for (int i = 0; i < 3; ++i)
        position[i] = a->npos[i];
}
