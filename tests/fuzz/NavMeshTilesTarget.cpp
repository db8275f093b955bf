// Navmesh tile sets from asset files: the set is loaded into a tile store, and each live tile is carved
// by a box at its centre and written back as a carved tile, as the carving pass does when an obstacle
// moves.
#include <string>

#include "Runtime/Navigation/CarvedTileData.h"
#include "Runtime/Navigation/CarvedTileMesh.h"
#include "Runtime/Navigation/NavAlloc.h"
#include "Runtime/Navigation/dtNavMesh.h"
#include "tests/fuzz/FuzzEnvironment.h"
#include "tests/fuzz/FuzzTargets.h"

namespace
{
// An axis-aligned box of half size 0.5 around the point.
CarveHull BoxAround(const Vector3f& centre)
{
    CarveHull hull;
    const Vector3f axes[3] = {Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)};
    for (const Vector3f& axis : axes)
    {
        hull.planes[hull.count++] = {axis, -(Dot(axis, centre) + 0.5f)};
        hull.planes[hull.count++] = {-axis, Dot(axis, centre) - 0.5f};
    }
    return hull;
}
} // namespace

std::string FuzzNavMeshTiles(const uint8_t* data, size_t size)
{
    EnsureFuzzEngine();
    dtNavMesh* store = createNavMesh();
    if (NavFailed(store->initFromTileSet(data, size)))
    {
        destroyNavMesh(store);
        return kFuzzRefused;
    }
    // The verdict: the live tiles, their polygons, and how many tiles the box cut.
    int polygons = 0, cut = 0;
    for (int i = 0; i < store->slotCount(); ++i)
    {
        const dtMeshTile* tile = store->slotAt(i);
        if (tile->header == nullptr)
            continue;
        polygons += tile->header->polyCount;
        const Vector3f low(tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]);
        const Vector3f high(tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]);
        const Vector3f centre = (low + high) * 0.5f;
        // The carving pass's grid: the tile's width in 16384 steps.
        CarvedTileMesh mesh((high.x - low.x) / 16384.0f);
        if (!mesh.LoadTile(tile, centre))
            continue;
        const CarveHull hull = BoxAround(Vector3f(0, 0, 0));
        if (!mesh.ClipByHulls(&hull, 1))
            continue;
        ++cut;
        mesh.Finalize();
        int written = 0;
        if (uint8_t* carved = BuildTileData(mesh, tile, centre, &written))
            navFree(carved);
    }
    const std::string verdict = FuzzAccepted(std::to_string(store->liveTileCount()) + " tiles, " +
                                             std::to_string(polygons) + " polygons, " + std::to_string(cut) + " cut");
    destroyNavMesh(store);
    return verdict;
}
