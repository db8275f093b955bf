// Tile writer for carved tiles: vertices and polygons from the mesh, border portals found again from the
// tile bounds, detail data carried over or rebuilt as fans, and the off-mesh links copied.
#include "Runtime/Navigation/CarvedTileData.h"

#include <cstring>

#include "Runtime/Navigation/CarvedTileMesh.h"
#include "Runtime/Navigation/NavAlloc.h"
#include "Runtime/Navigation/NavMeshGeometry.h"

// Counts all sections first so that the block can be allocated once, then fills them. Polygon i of
// the mesh becomes polygon i of the tile, which is why its neighbour indices are copied unchanged.
// source must be the tile the mesh was loaded from, since sources holds indices into its polygons
// and detail meshes.
uint8_t* BuildTileData(const CarvedTileMesh& mesh, const dtMeshTile* source, const Vector3f& centre, int* outSize)
{
    *outSize = 0;
    if (!source || !source->header)
        return nullptr;
    const dtTileHeader& sh = *source->header;
    const NavigationVector<CarvedPolygon>& polys = mesh.GetPolygons();
    const NavigationVector<Vector3f>& verts = mesh.GetVertices();
    const NavigationVector<int32_t>& sources = mesh.GetSources();
    const int64_t V = int64_t(verts.size());
    const int64_t P = int64_t(polys.size());
    const int64_t L = sh.offMeshLinkCount;
    const bool heightMesh = (sh.flags & kTileFlagHeightMesh) != 0;
    // S counts polygon corners, DV detail vertices, DT detail triangles. The branch below must
    // match the one in the fill loop, or the sections overrun. A cut pentagon without a height
    // mesh needs 3 fan triangles and no detail vertices; with one, each fragment carries a full
    // copy of its source's detail.
    int64_t S = 0, DV = 0, DT = 0;
    for (int64_t i = 0; i < P; ++i)
    {
        const CarvedPolygon& polygon = polys[i];
        const dtDetailSubMesh& detail = source->detailMeshes[sources[i]];
        S += polygon.vertCount;
        if (!heightMesh && polygon.cut)
            DT += polygon.vertCount - 2;
        else
        {
            DV += detail.vertCount;
            DT += detail.triCount;
        }
    }
    // Polygon vertex indices are 16 bits; the link end points come after the mesh vertices.
    if (V + 2 * L > 65535 || P + L > 65535 || int64_t(sh.vertCount) < 2 * L ||
        int64_t(sh.polyCount) < sh.offMeshBase + L)
        return nullptr;
    // Computed in 64 bits so that an oversized tile is refused instead of wrapping; the limit is
    // INT32_MAX because the size is handed back as an int.
    const uint64_t size = TileDataSize(V + 2 * L, P + L, S + 4 * L, P, DV, DT, 0, L);
    if (size > uint64_t(INT32_MAX))
        return nullptr;
    auto* data = static_cast<uint8_t*>(navAlloc(size_t(size)));
    if (!data)
        return nullptr;
    std::memset(data, 0, size_t(size));

    auto* header = reinterpret_cast<dtTileHeader*>(data);
    uint8_t* cursor = data + sizeof(dtTileHeader);
    auto* outVerts = reinterpret_cast<float*>(cursor);
    cursor += 12 * size_t(V + 2 * L);
    auto* outPolys = reinterpret_cast<dtPolygon*>(cursor);
    cursor += 36 * size_t(P + L);
    // The link records are stepped over and stay zeroed.
    cursor += 12 * size_t(S + 4 * L);
    auto* outDetail = reinterpret_cast<dtDetailSubMesh*>(cursor);
    cursor += 12 * size_t(P);
    auto* outDetailVerts = reinterpret_cast<float*>(cursor);
    cursor += 12 * size_t(DV);
    auto* outDetailTris = reinterpret_cast<uint16_t*>(cursor);
    cursor += 8 * size_t(DT);
    auto* outLinks = reinterpret_cast<dtTileOffMeshLink*>(cursor);

    for (int64_t i = 0; i < V; ++i)
    {
        const Vector3f world = verts[i] + centre;
        navSet(&outVerts[i * 3], world.x, world.y, world.z);
    }

    uint32_t detailVertCount = 0, detailTriCount = 0;
    for (int64_t i = 0; i < P; ++i)
    {
        const CarvedPolygon& polygon = polys[i];
        const dtPolygon& sourcePoly = source->polys[sources[i]];
        dtPolygon& out = outPolys[i];
        const int n = polygon.vertCount;
        out.firstLink = 0;
        out.vertCount = uint8_t(n);
        out.areaAndType = sourcePoly.areaAndType & 0x3F;
        out.areaMask = 1u << (out.areaAndType & 31);
        for (int k = 0; k < n; ++k)
        {
            out.verts[k] = polygon.verts[k];
            out.neis[k] = polygon.neis[k];
        }
        for (int k = 0; k < n; ++k)
        {
            // Edges shared inside the tile keep their neighbour. The rest, on the border or along
            // a cut, are compared with the world-space tile bounds, so the world vertices must be
            // written before this.
            if (out.neis[k])
                continue;
            out.neis[k] = portalCodeOfBorderEdge(&outVerts[out.verts[k] * 3], &outVerts[out.verts[(k + 1) % n] * 3],
                                                 sh.bmin, sh.bmax);
        }

        const dtDetailSubMesh& sd = source->detailMeshes[sources[i]];
        dtDetailSubMesh& od = outDetail[i];
        if (!heightMesh && polygon.cut)
        {
            od.vertBase = 0;
            od.vertCount = 0;
            od.triBase = detailTriCount;
            od.triCount = uint16_t(n - 2);
            for (int k = 0; k < n - 2; ++k)
            {
                uint16_t* tri = &outDetailTris[(detailTriCount + k) * 4];
                tri[0] = 0;
                tri[1] = uint16_t(k + 1);
                tri[2] = uint16_t(k + 2);
                // Two bits per triangle side mark polygon boundary. In a fan the middle side is
                // boundary in each triangle (4), the first side only in the first (1), the last
                // side only in the last (16): a pentagon gets 5, 4, 20 and a lone triangle 21.
                tri[3] = uint16_t(4 + (k == 0 ? 1 : 0) + (k == n - 3 ? 16 : 0));
            }
            detailTriCount += uint32_t(n - 2);
            continue;
        }
        od.vertBase = detailVertCount;
        od.vertCount = sd.vertCount;
        od.triBase = detailTriCount;
        od.triCount = sd.triCount;
        std::memcpy(&outDetailVerts[detailVertCount * 3], &source->detailVerts[sd.vertBase * 3],
                    12 * size_t(sd.vertCount));
        // Detail indices count the polygon's own corners first and the detail vertices after them,
        // so a different corner count moves them: from a 4-corner source to a 6-corner fragment,
        // index 4 becomes 6 and still names the first detail vertex.
        const int shift = heightMesh ? n - sourcePoly.vertCount : 0;
        for (int t = 0; t < sd.triCount; ++t)
        {
            const uint16_t* from = &source->detailTris[(sd.triBase + t) * 4];
            uint16_t* to = &outDetailTris[(detailTriCount + t) * 4];
            for (int k = 0; k < 3; ++k)
                to[k] = uint16_t(from[k] + shift);
            to[3] = heightMesh ? 0 : from[3];
        }
        detailVertCount += sd.vertCount;
        detailTriCount += sd.triCount;
    }

    if (L > 0)
    {
        // The link end points are the last 2 * L source vertices, already in world coordinates.
        // LoadTile read them too, but CompactVertices dropped them because no ground polygon uses
        // them.
        std::memcpy(&outVerts[V * 3], &source->verts[(int64_t(sh.vertCount) - 2 * L) * 3], 12 * size_t(2 * L));
        for (int64_t i = 0; i < L; ++i)
        {
            dtPolygon& out = outPolys[P + i];
            out = source->polys[sh.offMeshBase + i];
            out.verts[0] = uint16_t(V + 2 * i);
            out.verts[1] = uint16_t(V + 2 * i + 1);
            outLinks[i] = source->offMeshLinks[i];
            outLinks[i].poly = uint16_t(P + i);
        }
    }

    *header = sh;
    // The copied header supplies the bounds and agent sizes; the counts describe the source tile
    // and have to be replaced.
    header->polyCount = int32_t(P + L);
    header->vertCount = int32_t(V + 2 * L);
    header->linkCapacity = int32_t(S + 4 * L);
    header->detailMeshCount = int32_t(P);
    header->detailVertCount = int32_t(DV);
    header->detailTriCount = int32_t(DT);
    header->bvNodeCount = 0;
    header->offMeshLinkCount = int32_t(L);
    header->offMeshBase = int32_t(P);
    *outSize = int(size);
    return data;
}
