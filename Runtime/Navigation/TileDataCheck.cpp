// Checks a navmesh tile before the store reads it in place: the header's counts against the bytes, then
// every index the arrays hold, so that no later read can leave the block.
//
// Rules kept: before a tile is linked or read in place, every count in its header is checked against its size (the
// size must be exactly what its counts give) and every index its arrays hold (polygon vertices and neighbours,
// portal sides, detail sub-meshes and triangles, bounding-volume leaves, off-mesh polygons), bounds finite and
// ordered, vertices finite; a damaged tile is refused with "Navmesh tile data is damaged: <reason>." and status
// 0x80000008, the store unchanged.
#include <cmath>
#include <cstring>

#include "Runtime/Navigation/dtNavMesh.h"
#include "Runtime/Core/BoundedReader.h"

namespace
{
bool fail(const char** reason, const char* text)
{
    if (reason)
        *reason = text;
    return false;
}
} // namespace

bool checkTileData(const uint8_t* data, size_t size, const char** reason)
{
    BoundedReader reader(data, size, false);
    dtTileHeader header;
    reader.ReadBytes(&header, sizeof(header));
    if (reader.Failed())
        return fail(reason, "it is shorter than its header");

    const int32_t counts[] = {header.polyCount,       header.vertCount,       header.linkCapacity,
                              header.detailMeshCount, header.detailVertCount, header.detailTriCount,
                              header.bvNodeCount,     header.offMeshLinkCount};
    for (int32_t count : counts)
        if (count < 0)
            return fail(reason, "a count in its header is negative");
    const uint64_t needed =
        TileDataSize(header.vertCount, header.polyCount, header.linkCapacity, header.detailMeshCount,
                     header.detailVertCount, header.detailTriCount, header.bvNodeCount, header.offMeshLinkCount);
    if (needed != uint64_t(size))
        return fail(reason, "its size differs from the size its header counts give");
    if (header.offMeshBase < 0 || int64_t(header.offMeshBase) + header.offMeshLinkCount > header.polyCount)
        return fail(reason, "its off-mesh polygons lie outside its polygons");
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(header.bmin[i]) || !std::isfinite(header.bmax[i]) || header.bmin[i] > header.bmax[i])
            return fail(reason, "its bounds are not finite or not ordered");
    if (header.bvNodeCount > 0 && !(std::isfinite(header.bvQuantFactor) && header.bvQuantFactor >= 0.0f))
        return fail(reason, "its bounding-volume quantisation factor is not finite");

    // The arrays lie inside the block now; view them in place.
    const uint8_t* cursor = data + sizeof(dtTileHeader);
    // Vertices are quantised to integers (carving, border portals): each must be a finite number.
    for (size_t i = 0; i < 3 * size_t(header.vertCount); ++i)
    {
        float value;
        std::memcpy(&value, cursor + 4 * i, 4);
        if (!std::isfinite(value))
            return fail(reason, "a vertex is not finite");
    }
    cursor += 12 * size_t(header.vertCount);
    const auto* polys = reinterpret_cast<const dtPolygon*>(cursor);
    cursor += 36 * size_t(header.polyCount) + 12 * size_t(header.linkCapacity);
    const auto* detailMeshes = reinterpret_cast<const dtDetailSubMesh*>(cursor);
    cursor += 12 * size_t(header.detailMeshCount) + 12 * size_t(header.detailVertCount);
    const auto* detailTris = reinterpret_cast<const uint16_t*>(cursor);
    cursor += 8 * size_t(header.detailTriCount);
    const auto* nodes = reinterpret_cast<const dtBoundsNode*>(cursor);
    cursor += 16 * size_t(header.bvNodeCount);
    const auto* offMeshLinks = reinterpret_cast<const dtTileOffMeshLink*>(cursor);

    for (int32_t i = 0; i < header.polyCount; ++i)
    {
        const dtPolygon& polygon = polys[i];
        const bool offMesh = polygon.GetType() == kPolygonOffMesh;
        if (polygon.GetType() > kPolygonOffMesh)
            return fail(reason, "a polygon has an unknown type");
        if (offMesh ? polygon.vertCount != 2 : (polygon.vertCount < 3 || polygon.vertCount > kMaxPolygonVertices))
            return fail(reason, "a polygon has a vertex count its type does not allow");
        for (int j = 0; j < polygon.vertCount; ++j)
        {
            if (polygon.verts[j] >= header.vertCount)
                return fail(reason, "a polygon names a vertex past the vertex array");
            const uint16_t code = polygon.neis[j];
            if (code & kPortalFlag)
            {
                if ((code & 0x7FFF) > 7)
                    return fail(reason, "a portal edge names an unknown side");
            }
            else if (code > header.polyCount)
                return fail(reason, "an edge names a neighbour past the polygon array");
        }
        if (offMesh)
            continue;
        if (i >= header.detailMeshCount)
            return fail(reason, "a ground polygon has no detail sub-mesh");
        const dtDetailSubMesh& mesh = detailMeshes[i];
        if (uint64_t(mesh.vertBase) + mesh.vertCount > uint64_t(header.detailVertCount) ||
            uint64_t(mesh.triBase) + mesh.triCount > uint64_t(header.detailTriCount))
            return fail(reason, "a detail sub-mesh runs past the detail arrays");
        const uint32_t vertexLimit = uint32_t(polygon.vertCount) + mesh.vertCount;
        for (uint32_t t = 0; t < mesh.triCount; ++t)
        {
            const uint16_t* tri = &detailTris[(size_t(mesh.triBase) + t) * 4];
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= vertexLimit)
                    return fail(reason, "a detail triangle names a vertex past its sub-mesh");
        }
    }

    for (int32_t i = 0; i < header.bvNodeCount; ++i)
    {
        const int32_t index = nodes[i].i;
        if (index >= header.polyCount || index == INT32_MIN)
            return fail(reason, "a bounding-volume node names a polygon past the polygon array");
        if (index >= 0 && polys[index].GetType() != kPolygonGround)
            return fail(reason, "a bounding-volume leaf names an off-mesh polygon");
    }

    for (int32_t i = 0; i < header.offMeshLinkCount; ++i)
    {
        const dtTileOffMeshLink& link = offMeshLinks[i];
        if (link.poly >= header.polyCount || polys[link.poly].GetType() != kPolygonOffMesh)
            return fail(reason, "an off-mesh link names a polygon that is not an off-mesh polygon");
        if (link.side != kLinkInsideTile && link.side > 7)
            return fail(reason, "an off-mesh link names an unknown side");
    }
    return true;
}
