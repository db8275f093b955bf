// The editable polygon set in which carving cuts one tile: the tile's ground polygons in tile-centred
// coordinates, clipped against convex hulls into convex fragments whose vertices are snapped to a grid
// and welded through a hash. Built and destroyed within one carving of one tile; main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/Vector3.h"
#include "Runtime/Memory/StlAllocator.h"
#include "Runtime/Navigation/NavMeshTypes.h"

struct CarvedPolygon
{
    uint16_t neis[kMaxPolygonVertices]; // 0 none, else neighbour index + 1
    uint16_t verts[kMaxPolygonVertices];
    uint8_t vertCount;
    uint8_t cut; // 0 a tile polygon as loaded, 1 a fragment made by clipping
};

// A plane of a hull: a point p is outside when normal . p + d > 0.
struct CarveHullPlane
{
    Vector3f normal;
    float d;
};

constexpr int kMaxHullPlanes = 12;

struct CarveHull
{
    CarveHullPlane planes[kMaxHullPlanes];
    int count = 0;
};

template <class T>
using NavigationVector = std::vector<T, StlAllocator<T, kMemNavigationId>>;

class CarvedTileMesh
{
public:
    explicit CarvedTileMesh(float quantisation);

    void Reserve(int vertexCount, int polygonCount);
    // Both return the vertex index, or -1 when the mesh already holds 65535 vertices.
    int AddVertex(const Vector3f& p);
    int FindOrAddVertex(const Vector3f& p);
    void AddPolygon(const uint16_t* verts, int count, int source);
    bool LoadTile(const dtMeshTile* tile, const Vector3f& centre);
    // True when at least one polygon was cut. A cut that would need more than 65535 vertices stops
    // the clipping and reports false, so the tile is left as it was.
    bool ClipByHulls(const CarveHull* hulls, int hullCount);
    void Finalize();
    void CompactVertices();
    void LinkNeighbours();

    float GetCell() const { return m_Cell; }
    const NavigationVector<CarvedPolygon>& GetPolygons() const { return m_Polygons; }
    const NavigationVector<Vector3f>& GetVertices() const { return m_Vertices; }
    const NavigationVector<int32_t>& GetSources() const { return m_Sources; }
    Vector3f Snap(const Vector3f& p) const;

private:
    Vector3f SnapWithCell(const Vector3f& p, int& ix, int& iy, int& iz) const;
    int Append(const Vector3f& snapped, uint32_t bucket);

    NavigationVector<CarvedPolygon> m_Polygons;
    NavigationVector<Vector3f> m_Vertices;
    NavigationVector<int32_t> m_Sources;
    NavigationVector<uint16_t> m_Buckets; // 4096 heads
    NavigationVector<uint16_t> m_Chain;   // 65536 links
    float m_Cell;
    bool m_Overflow = false;
};
