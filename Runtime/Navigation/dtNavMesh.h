// dtNavMesh, the tile store of one navigation mesh: tile slots and their grid hash, polygon references,
// the links inside and between tiles, the polygon queries by position and the runtime off-mesh links.
// One thread changes tiles (the main thread); queries on other threads only read and must not overlap
// tile changes.
#pragma once

#include "Runtime/Navigation/NavMeshTypes.h"

// Receives the polygons a box query finds, in batches of 1 to 32, all from one tile.
class dtQueryCallback
{
public:
    virtual ~dtQueryCallback() = default;
    virtual void handleBatch(const dtMeshTile* tile, const PolyRef* references, const dtPolygon* const* polygons,
                             int count) = 0;
};

// A runtime off-mesh link; the first eight fields are those of dtTileOffMeshLink, so code that reads
// start, end, radius, cost override or user value serves both kinds.
struct dtRuntimeOffMeshLink
{
    float pos[6];
    float radius;
    float costOverride;
    uint16_t poly;
    uint8_t twoWay;
    uint8_t side;
    uint32_t userId;
    int32_t firstLink; // -1: none; also marks a removed record
    float snappedStart[3];
    float snappedEnd[3];
    uint32_t area;
    int32_t next;
};

// Runtime off-mesh links of one tile slot: per-polygon link lists and two growable pools.
struct dtTileRuntimeLinks
{
    int32_t polyCount = 0;
    int32_t* firstLinkOfPoly = nullptr; // owned, polyCount entries
    int32_t linkFreeList = -1;
    int32_t linkCapacity = 0;
    dtPolyLink* links = nullptr; // owned; `next` is an index, 0xFFFFFFFF ends
    int32_t recordFreeList = -1;
    int32_t recordCapacity = 0;
    dtRuntimeOffMeshLink* records = nullptr; // owned
    int32_t activeList = -1;
};

class dtNavMesh
{
public:
    dtNavMesh();
    ~dtNavMesh();
    dtNavMesh(const dtNavMesh&) = delete;
    dtNavMesh& operator=(const dtNavMesh&) = delete;

    // Creation and loading.
    NavStatus initFromParams(const dtMeshParams& params, int slotCount);
    // `set` and `size` bound the whole tile set; every entry is checked against them.
    NavStatus initFromTileSet(const uint8_t* set, size_t size);
    NavStatus reloadTileFromSet(const uint8_t* set, size_t size, int index);

    // Tiles. A tile is checked against its bytes before anything changes; a damaged one is refused.
    NavStatus installTile(uint8_t* data, int size, uint32_t flags, TileRef reuse, TileRef* outReference);
    NavStatus uninstallTile(TileRef reference, uint8_t** outData, int* outSize);

    // Lookups.
    TileRef referenceOfTile(const dtMeshTile* tile) const;
    const dtMeshTile* slotAt(int index) const { return &m_Tiles[index]; }
    dtMeshTile* slotAt(int index) { return &m_Tiles[index]; }
    const dtMeshTile* tileOfReference(PolyRef reference) const;
    NavStatus resolveReference(PolyRef reference, const dtMeshTile** tile, const dtPolygon** polygon) const;
    void resolveReferenceUnchecked(PolyRef reference, const dtMeshTile** tile, const dtPolygon** polygon) const;
    bool isLiveReference(PolyRef reference) const;
    const dtMeshTile* tileInCell(int x, int y, int layer) const;
    int tilesInCell(int x, int y, const dtMeshTile** tiles, int capacity) const;
    int tilesAtNeighbourCell(int x, int y, int side, const dtMeshTile** tiles, int capacity) const;

    int slotCount() const { return m_SlotCount; }
    int liveTileCount() const { return m_LiveTiles; }
    const dtMeshParams& params() const { return m_Params; }
    uint32_t saltBits() const { return m_SaltBits; }
    uint32_t tileBits() const { return m_TileBits; }
    uint32_t polyBits() const { return m_PolyBits; }
    uint32_t changeCounter() const { return m_ChangeCounter; }
    // The most polygons the store's references can address: slots x (1 << polygon bits).
    uint64_t polygonCapacity() const { return uint64_t(m_SlotCount) << m_PolyBits; }

    PolyRef encodeReference(uint32_t salt, uint32_t tileIndex, uint32_t polyIndex) const
    {
        return (salt << (m_PolyBits + m_TileBits)) | (tileIndex << m_PolyBits) | polyIndex;
    }
    uint32_t decodeSalt(PolyRef r) const { return (r >> (m_PolyBits + m_TileBits)) & ((1u << m_SaltBits) - 1); }
    uint32_t decodeTile(PolyRef r) const { return (r >> m_PolyBits) & ((1u << m_TileBits) - 1); }
    uint32_t decodePoly(PolyRef r) const { return r & ((1u << m_PolyBits) - 1); }

    // Spatial queries.
    void tileCellOf(const float* point, int& x, int& y) const;
    void collectPolygonsInTile(const dtMeshTile* tile, const float* centre, const float* extents,
                               dtQueryCallback& callback) const;
    NavStatus collectPolygons(const float* centre, const float* extents, dtQueryCallback& callback) const;
    PolyRef findNearestPolyInTile(const dtMeshTile* tile, const float* centre, const float* extents,
                                  float* nearestPoint) const;
    void closestPointInTile(const dtMeshTile* tile, const dtPolygon* polygon, const float* point, float* closest) const;

    // Runtime off-mesh links.
    PolyRef addRuntimeOffMeshLink(const float* start, const float* end, uint32_t userValue, bool twoWay, uint8_t area);
    void removeRuntimeOffMeshLink(PolyRef reference);
    const dtRuntimeOffMeshLink* runtimeLinkOf(PolyRef reference) const;
    NavStatus offMeshEndPoints(PolyRef previous, PolyRef reference, float* start, float* end) const;
    // Iterate the runtime links of a ground polygon or of a runtime link; null at the end.
    const dtPolyLink* firstRuntimeLinkOf(const dtMeshTile* tile, PolyRef reference) const;
    const dtPolyLink* nextRuntimeLinkOf(const dtMeshTile* tile, const dtPolyLink* link) const;
    bool isRuntimeLinkConnected(PolyRef polygon, PolyRef link) const;
    void resetAllRuntimeLinks();
    // Baked off-mesh links.
    bool tileOffMeshLinkOf(PolyRef reference, const dtTileOffMeshLink** record, const dtPolygon** polygon) const;
    int tileOffMeshIndexOf(PolyRef reference) const;
    PolyRef tileOffMeshRefOf(int tileIndex, int index) const;
    NavStatus setOffMeshUserValue(PolyRef reference, uint32_t value);
    NavStatus setOffMeshActive(PolyRef reference, bool active);
    NavStatus setOffMeshCostOverride(PolyRef reference, float cost);
    NavStatus getOffMeshUserValue(PolyRef reference, uint32_t* value) const;

private:
    dtMeshTile* mutableTile(const dtMeshTile* tile) { return const_cast<dtMeshTile*>(tile); }
    int tileIndexOf(const dtMeshTile* tile) const { return int(tile - m_Tiles); }
    void advanceChangeCounter();

    void connectInnerLinks(dtMeshTile* tile);
    void connectBorderLinks(dtMeshTile* tile, dtMeshTile* target, int side);
    void connectInnerOffMeshLinks(dtMeshTile* tile);
    void connectOffMeshLinks(dtMeshTile* tile, dtMeshTile* target, int side);
    void disconnectLinksTo(dtMeshTile* tile, dtMeshTile* target);
    int findPartnerEdges(const dtMeshTile* target, const float* va, const float* vb, int side, PolyRef* partners,
                         float* spans, int capacity) const;

    // Runtime link plumbing.
    void resetRuntimeLinkRecord(int tileIndex, int polyCount);
    void clearRuntimeLinkRecord(int tileIndex);
    // Removes the runtime links that the tiles around a slot hold towards it.
    void removeRuntimeLinksTowards(int tileIndex);
    int32_t takeRuntimeLink(dtTileRuntimeLinks& record);
    void freeRuntimeLink(dtTileRuntimeLinks& record, int32_t index);
    void unlinkRuntimeLinksTo(dtTileRuntimeLinks& record, int32_t* head, PolyRef target);

    dtMeshParams m_Params{};
    int m_SlotCount = 0;
    int m_BucketCount = 0;
    uint32_t m_BucketMask = 0;
    int m_LiveTiles = 0;
    dtMeshTile** m_Buckets = nullptr;
    dtMeshTile* m_FreeList = nullptr;
    dtMeshTile* m_Tiles = nullptr;
    uint32_t m_SaltBits = 0;
    uint32_t m_TileBits = 0;
    uint32_t m_PolyBits = 0;
    uint32_t m_ChangeCounter = 1;
    int m_MinCellX = 2147483647;
    int m_MinCellY = 2147483647;
    int m_MaxCellX = -2147483647 - 1;
    int m_MaxCellY = -2147483647 - 1;
    dtTileRuntimeLinks* m_RuntimeLinks = nullptr;
};

// The three corners of detail triangle j of a ground polygon's sub-mesh: an index below the polygon's
// vertex count names the polygon's own vertex, a higher one a detail vertex of the sub-mesh.
inline void detailTriangleVertices(const dtMeshTile* tile, const dtPolygon* polygon, const dtDetailSubMesh& mesh, int j,
                                   const float** v)
{
    const uint16_t* tri = &tile->detailTris[(mesh.triBase + uint32_t(j)) * 4];
    const unsigned vertCount = polygon->vertCount;
    const float* verts = tile->verts;
    const float* detailVerts = tile->detailVerts;
    for (int k = 0; k < 3; ++k)
    {
        const unsigned index = tri[k];
        v[k] = index < vertCount ? &verts[polygon->verts[index] * 3]
                                 : &detailVerts[(mesh.vertBase + (index - vertCount)) * 3];
    }
}

// The nearest of the polygons offered to it: only a strictly nearer one replaces, so the first of equal
// distances stays.
struct NearestPolygon
{
    PolyRef reference = 0;
    float distanceSq = kNavFloatMax;
    float point[3] = {0.0f, 0.0f, 0.0f};

    void offer(PolyRef candidate, const float* centre, const float* closest)
    {
        const float dx = closest[0] - centre[0], dy = closest[1] - centre[1], dz = closest[2] - centre[2];
        const float d = dx * dx + dy * dy + dz * dz;
        if (d < distanceSq)
        {
            distanceSq = d;
            reference = candidate;
            point[0] = closest[0];
            point[1] = closest[1];
            point[2] = closest[2];
        }
    }
};

// The reference look-ups every search step makes, inline.
inline const dtMeshTile* dtNavMesh::tileOfReference(PolyRef reference) const
{
    if (!reference)
        return nullptr;
    const uint32_t index = decodeTile(reference);
    if (index >= uint32_t(m_SlotCount))
        return nullptr;
    const dtMeshTile* tile = &m_Tiles[index];
    if (tile->salt != decodeSalt(reference))
        return nullptr;
    return tile;
}

inline NavStatus dtNavMesh::resolveReference(PolyRef reference, const dtMeshTile** tile,
                                             const dtPolygon** polygon) const
{
    if (!reference)
        return kNavFailure;
    const uint32_t index = decodeTile(reference);
    if (index >= uint32_t(m_SlotCount))
        return kNavFailure | kNavInvalidParam;
    const dtMeshTile* t = &m_Tiles[index];
    const uint32_t ip = decodePoly(reference);
    if (t->salt != decodeSalt(reference) || !t->header || ip >= uint32_t(t->header->polyCount))
        return kNavFailure | kNavInvalidParam;
    *tile = t;
    *polygon = &t->polys[ip];
    return kNavSuccess;
}

inline const dtRuntimeOffMeshLink* dtNavMesh::runtimeLinkOf(PolyRef reference) const
{
    const dtMeshTile* tile = tileOfReference(reference);
    if (!tile || !tile->header)
        return nullptr;
    const uint32_t ip = decodePoly(reference);
    if (ip < uint32_t(tile->header->polyCount))
        return nullptr;
    const dtTileRuntimeLinks& record = m_RuntimeLinks[tileIndexOf(tile)];
    const uint32_t index = ip - uint32_t(tile->header->polyCount);
    if (index >= uint32_t(record.recordCapacity))
        return nullptr;
    return &record.records[index];
}

// Inline: the path search asks for the runtime links of every polygon it expands.
inline const dtPolyLink* dtNavMesh::firstRuntimeLinkOf(const dtMeshTile* tile, PolyRef reference) const
{
    if (!tile || !tile->header)
        return nullptr;
    const dtTileRuntimeLinks& record = m_RuntimeLinks[tileIndexOf(tile)];
    const uint32_t ip = decodePoly(reference);
    int32_t first = -1;
    if (ip < uint32_t(record.polyCount))
    {
        first = record.firstLinkOfPoly[ip];
    }
    else
    {
        const uint32_t index = ip - uint32_t(tile->header->polyCount);
        if (ip < uint32_t(tile->header->polyCount) || index >= uint32_t(record.recordCapacity))
            return nullptr;
        first = record.records[index].firstLink;
    }
    return first == -1 ? nullptr : &record.links[first];
}

inline const dtPolyLink* dtNavMesh::nextRuntimeLinkOf(const dtMeshTile* tile, const dtPolyLink* link) const
{
    const dtTileRuntimeLinks& record = m_RuntimeLinks[tileIndexOf(tile)];
    const int32_t next = int32_t(link->next);
    return next == -1 ? nullptr : &record.links[next];
}

dtNavMesh* createNavMesh();
void destroyNavMesh(dtNavMesh* store);

// Checks a tile's header counts and sizes against its bytes and every index its arrays hold; false with a
// reason for a damaged tile. Magic and version are tested by the caller.
bool checkTileData(const uint8_t* data, size_t size, const char** reason);
