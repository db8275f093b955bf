// The C interface of the Detour peer module (DetourPeer.cpp), shared with the benchmark that opens it.
#pragma once

#include <cstdint>

struct DetourPeerMesh
{
    const unsigned short* verts; // x, y, z in cells
    int vertCount;
    const unsigned short* polys; // per polygon: vertex indices, then neighbour indices (0xFFFF: none)
    const unsigned short* polyFlags;
    const unsigned char* polyAreas;
    int polyCount;
    int verticesPerPolygon;
    float boundsMin[3];
    float boundsMax[3];
    float cellSize;
    float cellHeight;
    int nodeCount;
};

extern "C"
{
typedef void* (*DetourPeerCreateFn)(const DetourPeerMesh* mesh);
typedef void (*DetourPeerDestroyFn)(void* peer);
// The corner count of the straight path; the path's polygon indices into `indices` (may be null).
typedef int (*DetourPeerQueryFn)(void* peer, const float* a, const float* b, const float* extents, uint32_t* indices,
                                 int* count, int capacity);
}

extern "C"
{
// Detour's crowd on the peer's mesh: agents of one size, moved by one update per frame.
typedef void* (*DetourCrowdCreateFn)(void* peer, int maxAgents, float radius);
typedef void (*DetourCrowdDestroyFn)(void* crowd);
// The agent's index, -1 when it could not be placed.
typedef int (*DetourCrowdAddFn)(void* crowd, const float* position, float radius, float maxSpeed,
                                float maxAcceleration);
typedef int (*DetourCrowdMoveFn)(void* crowd, int agent, const float* target, const float* extents);
typedef void (*DetourCrowdUpdateFn)(void* crowd, float dt);
typedef void (*DetourCrowdPositionFn)(void* crowd, int agent, float* position);
}
