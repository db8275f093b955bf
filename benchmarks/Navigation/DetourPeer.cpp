// Detour behind a C interface, built as a module of its own and opened at run time: Detour's classes have
// the same names as the engine's navigation classes, so the two never share a symbol table.
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>

#include "benchmarks/Navigation/DetourPeer.h"

namespace
{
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
    if (!dtCreateNavMeshData(&p, &data, &size))
        return nullptr;
    auto* peer = new Peer;
    peer->mesh = dtAllocNavMesh();
    peer->mesh->init(data, size, DT_TILE_FREE_DATA);
    peer->query = dtAllocNavMeshQuery();
    peer->query->init(peer->mesh, m->nodeCount);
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
    if (!start || !end || capacity > 256)
        return 0;
    dtPolyRef path[256];
    int n = 0;
    peer->query->findPath(start, end, startPoint, endPoint, &peer->filter, path, &n, capacity);
    float points[3 * 256];
    unsigned char flags[256];
    dtPolyRef references[256];
    int corners = 0;
    peer->query->findStraightPath(startPoint, endPoint, path, n, points, flags, references, &corners, capacity);
    if (indices != nullptr)
        for (int i = 0; i < n; ++i)
            indices[i] = peer->mesh->decodePolyIdPoly(path[i]);
    *count = n;
    return corners;
}
