// The tile store: slots, the grid hash, references, tile install and removal and the links they build.
//
// Rules kept: a tile set's header and each entry's size are read through the `BoundedReader`; a tile count larger
// than the remaining bytes can hold (8 bytes an entry at least) is refused before any slot is allocated, an entry
// running past the set is refused ("Navmesh tile set is damaged: ..."); installing a tile checks it first
// (TileDataCheck.cpp).
#include "Runtime/Navigation/dtNavMesh.h"

#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/Log/Log.h"
#include "Runtime/Navigation/NavAlloc.h"
#include "Runtime/Navigation/NavMeshGeometry.h"
#include "Runtime/Core/BoundedReader.h"

// Keeps navigation tiles in a fixed array of slots, finds them by grid cell through hashed
// buckets, and joins their polygons with links. A set loader copies tile bytes out of the set and
// hands them to installTile, which checks them, takes a slot from the free list, points the slot
// into the bytes and then builds links inside the tile and to its neighbours in both directions.
// uninstallTile undoes this and changes the slot's salt, so that old references stop matching.
// Link records come from a per-tile free list, so a link lives in the tile it starts from. The
// store must be initialised before any install.
static_assert(sizeof(void*) == 8 || sizeof(void*) == 4);

namespace
{
// Position of the highest set bit: 10 gives 3, 1024 gives 10. Both 0 and 1 give 0, which is why
// initFromParams has to raise a zero tile width itself.
uint32_t log2Floor(uint32_t v)
{
    uint32_t r = 0;
    while (v > 1)
    {
        v >>= 1;
        ++r;
    }
    return r;
}

// The mask must be a power of two minus one. Negative cells wrap to large unsigned values, which
// is well defined. Different cells may share a bucket, so every walk of a bucket has to compare
// the header's x and y again.
uint32_t bucketOfCell(int x, int y, uint32_t mask)
{
    return (uint32_t(x) * 0x8DA6B343u + uint32_t(y) * 0xD8163841u) & mask;
}

// Sides run 0 to 7 around the cell, so the opposite is four steps on: 0 gives 4, 3 gives 7, and 6
// gives 10 & 7 = 2.
int oppositeSide(int side) { return (side + 4) & 7; }

void logDamagedTile(const char* reason)
{
    std::string message = "Navmesh tile data is damaged: ";
    message += reason;
    message += ".";
    LogMessage(message.c_str(), 0, "", 0, LogModeError, 0);
}

// Pops the head of the tile's own free list. kNullLink means the tile's link capacity is used up;
// callers then leave that link out and carry on.
uint32_t allocLink(dtMeshTile* tile)
{
    if (tile->linksFreeList == kNullLink)
        return kNullLink;
    const uint32_t index = tile->linksFreeList;
    tile->linksFreeList = tile->links[index].next;
    return index;
}

// Overwrites the record's next index, so the caller must first have unhooked the record from its
// polygon's list and saved what it needs from it.
void freeLink(dtMeshTile* tile, uint32_t index)
{
    tile->links[index].next = tile->linksFreeList;
    tile->linksFreeList = index;
}

// Puts the link at the front of the polygon's list, so later links are met first. The index must
// come from allocLink on the same tile, and polygon->firstLink must already be a valid list head
// or kNullLink.
void pushLink(dtMeshTile* tile, dtPolygon* polygon, uint32_t index, PolyRef neighbour, uint8_t edge, uint8_t side,
              uint8_t bmin, uint8_t bmax)
{
    dtPolyLink& link = tile->links[index];
    link.ref = neighbour;
    link.edge = edge;
    link.side = side;
    link.bmin = bmin;
    link.bmax = bmax;
    link.next = polygon->firstLink;
    polygon->firstLink = index;
}

// Maps 0..1 along an edge to a byte, clamping first so that rounding slightly outside the edge
// cannot wrap. The product is truncated: 0.5 gives 127.5 and so 127, while 1.0 gives 255.
uint8_t quantiseSpan(float t)
{
    if (t < 0.0f)
        return 0;
    if (t > 1.0f)
        return 255;
    return uint8_t(t * 255.0f);
}

// Span of a border edge in (u, y), ordered by u: u is x for sides 2 and 6, z for 0 and 4; other sides
// give (0, 0) for both ends.
void edgeSpan(const float* va, const float* vb, int side, float* spanMin, float* spanMax)
{
    const int axis = (side == 0 || side == 4) ? 2 : ((side == 2 || side == 6) ? 0 : -1);
    if (axis < 0)
    {
        spanMin[0] = spanMin[1] = spanMax[0] = spanMax[1] = 0.0f;
        return;
    }
    const bool ordered = va[axis] < vb[axis];
    const float* a = ordered ? va : vb;
    const float* b = ordered ? vb : va;
    spanMin[0] = a[axis];
    spanMin[1] = a[1];
    spanMax[0] = b[axis];
    spanMax[1] = b[1];
}

// The coordinate that stays constant along a border: x for sides 0 and 4, z for sides 2 and 6. Two
// edges can meet only if these agree, which findPartnerEdges tests to within 0.01.
float fixedCoordinate(const float* v, int side)
{
    if (side == 0 || side == 4)
        return v[0];
    if (side == 2 || side == 6)
        return v[2];
    return 0.0f;
}

// Tells whether two border edges share a stretch along u and come close enough in height there.
// Each argument is a (u, y) pair, with the min end holding the smaller u, as edgeSpan delivers
// them.
bool spansOverlap(const float* amin, const float* amax, const float* bmin, const float* bmax, float climb)
{
    // The shared stretch is shrunk by 0.01 at each end so that edges touching only at a corner do
    // not join. Spans 0..4 and 4..8 give minU 4.01 and maxU 3.99 and are refused. Corner sides,
    // whose spans are all zero, give 0.01 against -0.01 and are refused too.
    const float minU = (amin[0] > bmin[0] ? amin[0] : bmin[0]) + 0.01f;
    const float maxU = (amax[0] < bmax[0] ? amax[0] : bmax[0]) - 0.01f;
    if (minU > maxU)
        return false;
    // Each edge is treated as the line y = d * u + k. The early return above also protects these
    // divisions: an edge of zero width can never leave minU <= maxU.
    const float ad = (amax[1] - amin[1]) / (amax[0] - amin[0]);
    const float ak = amin[1] - ad * amin[0];
    const float bd = (bmax[1] - bmin[1]) / (bmax[0] - bmin[0]);
    const float bk = bmin[1] - bd * bmin[0];
    const float dmin = (bd * minU + bk) - (ad * minU + ak);
    const float dmax = (bd * maxU + bk) - (ad * maxU + ak);
    // Height differences of opposite sign at the two ends mean that the edges cross within the
    // stretch, so they meet whatever the climb is.
    if (dmin * dmax < 0.0f)
        return true;
    // Squares are compared to avoid taking absolute values. With a climb of 0.5 the limit is a
    // height difference of 1.0, and being within it at either end is enough.
    const float threshold = (climb * 2.0f) * (climb * 2.0f);
    return dmin * dmin <= threshold || dmax * dmax <= threshold;
}
} // namespace

dtNavMesh::dtNavMesh() = default;

dtNavMesh::~dtNavMesh()
{
    for (int i = 0; i < m_SlotCount; ++i)
    {
        if (m_RuntimeLinks)
        {
            dtTileRuntimeLinks& record = m_RuntimeLinks[i];
            navFree(record.firstLinkOfPoly);
            navFree(record.links);
            navFree(record.records);
        }
        // Only blocks installed with kTileFlagOwnsData belong to the store; the bytes of other
        // tiles remain the caller's to free.
        if (m_Tiles && (m_Tiles[i].flags & kTileFlagOwnsData))
            navFree(m_Tiles[i].data);
    }
    navFree(m_RuntimeLinks);
    navFree(m_Tiles);
    navFree(m_Buckets);
}

dtNavMesh* createNavMesh() { return navNew<dtNavMesh>(); }

void destroyNavMesh(dtNavMesh* store) { navDelete(store); }

NavStatus dtNavMesh::initFromParams(const dtMeshParams& params, int slotCount)
{
    // A store takes its slots once: when m_Tiles is already set, a second call is refused before
    // anything is changed.
    if (m_Tiles || slotCount <= 0)
        return kNavFailure | kNavInvalidParam;
    m_Params = params;
    // Aims at about four slots a bucket: 128 slots give a quarter of 32. Fewer than four slots
    // give a quarter of 0, which becomes one bucket. The count has to be a power of two because
    // bucketOfCell reduces by mask.
    const uint32_t quarter = uint32_t(slotCount) / 4;
    const uint32_t buckets = quarter == 0 ? 1 : navNextPowerOfTwo(quarter);

    auto* runtimeLinks = static_cast<dtTileRuntimeLinks*>(navAlloc(sizeof(dtTileRuntimeLinks) * slotCount));
    auto* tiles = static_cast<dtMeshTile*>(navAlloc(sizeof(dtMeshTile) * slotCount));
    auto* bucketHeads = static_cast<dtMeshTile**>(navAlloc(sizeof(dtMeshTile*) * buckets));
    // Nothing is stored in the members until all three blocks exist, so running out of memory
    // leaves the store uninitialised and able to be tried again.
    if (!runtimeLinks || !tiles || !bucketHeads)
    {
        navFree(runtimeLinks);
        navFree(tiles);
        navFree(bucketHeads);
        return kNavFailure | kNavOutOfMemory;
    }
    for (int i = 0; i < slotCount; ++i)
        new (&runtimeLinks[i]) dtTileRuntimeLinks();
    // Zeroed slots have a null header, which is how the rest of the code recognises an empty slot.
    std::memset(tiles, 0, sizeof(dtMeshTile) * slotCount);
    std::memset(bucketHeads, 0, sizeof(dtMeshTile*) * buckets);
    m_RuntimeLinks = runtimeLinks;
    m_Tiles = tiles;
    m_Buckets = bucketHeads;
    m_SlotCount = slotCount;
    m_BucketCount = int(buckets);
    m_BucketMask = buckets - 1;

    m_FreeList = nullptr;
    // Built from the last slot backwards so that slot 0 ends up at the head, and installs into a
    // fresh store fill slots in rising order. Salts start at 1 because salt 0 with tile 0 and
    // polygon 0 would encode as the null reference.
    for (int i = slotCount - 1; i >= 0; --i)
    {
        m_Tiles[i].salt = 1;
        m_Tiles[i].next = m_FreeList;
        m_FreeList = &m_Tiles[i];
    }

    // A reference shares 32 bits between salt, tile index and polygon index. With 10 tile bits and
    // 12 polygon bits, 10 remain for the salt, which is the least accepted below. The salt width
    // is capped at 31 so that 1u << m_SaltBits in uninstallTile stays a valid shift.
    m_TileBits = log2Floor(navNextPowerOfTwo(uint32_t(params.maxTiles)));
    if (m_TileBits == 0)
        m_TileBits = 1;
    m_PolyBits = log2Floor(navNextPowerOfTwo(uint32_t(params.maxPolys)));
    uint32_t salt = 32u - m_TileBits - m_PolyBits;
    m_SaltBits = salt > 31u ? 31u : salt;
    // A width sum above 32 wraps the unsigned difference; it cannot address anything either.
    if (m_TileBits + m_PolyBits > 22 || m_SaltBits < 10)
        return kNavFailure | kNavInvalidParam;
    return kNavSuccess;
}

namespace
{
// Reads a tile set's header; the status of a wrong magic or version, or of a header cut short.
NavStatus readTileSetHeader(BoundedReader& reader, int32_t& tileCount, dtMeshParams& params)
{
    // All fields are read before the single Failed check, so a header cut short is reported as
    // such and not as a wrong magic or version.
    const uint32_t magic = reader.Read<uint32_t>();
    const int32_t version = reader.Read<int32_t>();
    tileCount = reader.Read<int32_t>();
    reader.ReadBytes(&params, sizeof(params));
    if (reader.Failed())
    {
        LogMessage("Navmesh tile set is damaged: its header is cut short.", 0, "", 0, LogModeError, 0);
        return kNavFailure | kNavInvalidParam;
    }
    if (magic != kTileSetMagic)
        return kNavFailure | kNavWrongMagic;
    if (version != kTileSetVersion)
        return kNavFailure | kNavWrongVersion;
    return kNavSuccess;
}

// Reads the next entry of a tile set; false (logged) when it runs past the set's end.
bool readTileSetEntry(BoundedReader& reader, const uint8_t* set, uint32_t& reference, int32_t& dataSize,
                      const uint8_t*& bytes)
{
    // The size is tested for being negative before it is cast to size_t, where a negative value
    // would turn into a huge one. On success bytes points into the set itself and is good only as
    // long as the set is.
    reference = reader.Read<uint32_t>();
    dataSize = reader.Read<int32_t>();
    if (reader.Failed() || dataSize < 0 || size_t(dataSize) > reader.GetRemaining())
    {
        LogMessage("Navmesh tile set is damaged: a tile entry runs past the end of the set.", 0, "", 0, LogModeError,
                   0);
        return false;
    }
    bytes = set + reader.GetPosition();
    reader.Skip(size_t(dataSize));
    return true;
}

// An owned copy of tile bytes taken from a set; null when memory runs out.
uint8_t* copyTileBytes(const uint8_t* bytes, int32_t size)
{
    auto* block = static_cast<uint8_t*>(navAlloc(size_t(size)));
    if (block)
        std::memcpy(block, bytes, size_t(size));
    return block;
}
} // namespace

NavStatus dtNavMesh::initFromTileSet(const uint8_t* set, size_t size)
{
    // A null set is read as zero bytes, so it ends as a header cut short and is never
    // dereferenced.
    BoundedReader reader(set, set ? size : 0, false);
    int32_t tileCount = 0;
    dtMeshParams params;
    NavStatus status = readTileSetHeader(reader, tileCount, params);
    if (NavFailed(status))
        return status;
    // An empty set succeeds without creating slots, so m_Tiles stays as it was; on a new store,
    // installTile will keep refusing tiles.
    if (tileCount == 0)
    {
        m_LiveTiles = 0;
        return kNavSuccess;
    }
    if (tileCount < 0)
    {
        LogMessage("Navmesh tile set is damaged: its tile count is negative.", 0, "", 0, LogModeError, 0);
        return kNavFailure | kNavInvalidParam;
    }
    // Every entry takes at least its reference and size: a count the bytes cannot hold is refused before
    // the slots are allocated for it.
    if (uint64_t(tileCount) > reader.GetRemaining() / 8)
    {
        LogMessage("Navmesh tile set is damaged: its tile count exceeds the entries its bytes can hold.", 0, "", 0,
                   LogModeError, 0);
        return kNavFailure | kNavInvalidParam;
    }
    status = initFromParams(params, tileCount);
    if (NavFailed(status))
        return status;
    for (int32_t i = 0; i < tileCount; ++i)
    {
        uint32_t reference;
        int32_t dataSize;
        const uint8_t* bytes;
        if (!readTileSetEntry(reader, set, reference, dataSize, bytes))
            return kNavFailure | kNavInvalidParam;
        // An entry with no reference or no bytes stands for an empty slot and is passed over.
        // readTileSetEntry has already moved the reader past it.
        if (reference == 0 || dataSize == 0)
            continue;
        // Tiles are installed from a copy because installing needs 4-byte alignment, which a
        // position inside the set does not promise, and because it writes links and moved vertices
        // into the bytes. The copy also lets the caller release the set afterwards.
        uint8_t* block = copyTileBytes(bytes, dataSize);
        if (!block)
            return kNavFailure | kNavOutOfMemory;
        // Passing the stored reference puts the tile back in the same slot with the same salt, so
        // polygon references saved along with the set keep resolving. On failure the block has not
        // been taken over and must be freed here.
        status = installTile(block, dataSize, kTileFlagOwnsData, reference, nullptr);
        if (NavFailed(status))
        {
            navFree(block);
            return status;
        }
    }
    return kNavSuccess;
}

NavStatus dtNavMesh::reloadTileFromSet(const uint8_t* set, size_t size, int index)
{
    BoundedReader reader(set, set ? size : 0, false);
    int32_t tileCount = 0;
    dtMeshParams params;
    const NavStatus header = readTileSetHeader(reader, tileCount, params);
    if (NavFailed(header))
        return header;
    if (index < 0 || index >= tileCount || index >= m_SlotCount)
        return kNavFailure;

    // Find the entry first, so that a damaged set removes nothing.
    uint32_t reference = 0;
    int32_t dataSize = 0;
    const uint8_t* bytes = nullptr;
    for (int i = 0; i <= index; ++i)
        if (!readTileSetEntry(reader, set, reference, dataSize, bytes))
            return kNavFailure | kNavInvalidParam;

    // The reference is built from the slot's current salt, so it passes uninstallTile's salt test.
    // An empty slot is refused there for its null header, and that status is deliberately not
    // acted on.
    uninstallTile(referenceOfTile(&m_Tiles[index]), nullptr, nullptr);
    // By now the old tile is gone: an empty entry leaves its slot free and is reported as a plain
    // failure.
    if (reference == 0 || dataSize == 0)
        return kNavFailure;
    uint8_t* block = copyTileBytes(bytes, dataSize);
    if (!block)
        return kNavFailure | kNavOutOfMemory;
    // With no reference to reuse, installTile takes the head of the free list, which is the slot
    // uninstallTile has just put there if it held a tile. The tile returns under a new salt, so
    // references to its old polygons go stale.
    const NavStatus status = installTile(block, dataSize, kTileFlagOwnsData, 0, nullptr);
    if (NavFailed(status))
        navFree(block);
    return status;
}

// Makes every check and allocation that can fail before it changes the free list, so a failed call
// leaves the caller owning data and the slots as they were. Once installed, the tile points into
// data and writes to it, so a block without kTileFlagOwnsData must stay alive and writable until
// uninstallTile returns it.
NavStatus dtNavMesh::installTile(uint8_t* data, int size, uint32_t flags, TileRef reuse, TileRef* outReference)
{
    if (!m_Tiles)
        return kNavFailure | kNavInvalidParam;
    // The size is checked before the header is looked at, and the alignment because the block is
    // later used in place as floats and 32-bit integers.
    if (!data || size < int(sizeof(dtTileHeader)) || (reinterpret_cast<uintptr_t>(data) & 3) != 0)
    {
        logDamagedTile(data ? "it is shorter than its header or not 4-byte aligned" : "it has no bytes");
        return kNavFailure | kNavInvalidParam;
    }
    dtTileHeader* header = reinterpret_cast<dtTileHeader*>(data);
    if (header->magic != kTileMagic)
        return kNavFailure | kNavWrongMagic;
    if (header->version != kTileVersion)
        return kNavFailure | kNavWrongVersion;
    const char* reason = nullptr;
    if (!checkTileData(data, size_t(size), &reason))
    {
        logDamagedTile(reason);
        return kNavFailure | kNavInvalidParam;
    }
    // A cell may hold several tiles as long as their layers differ; a second tile with the same x,
    // y and layer is refused, so the old one must be uninstalled first.
    if (tileInCell(header->x, header->y, header->layer))
        return kNavFailure;
    // Polygon indices have to fit their part of a reference: 8 polygon bits allow 256 polygons,
    // indexed 0 to 255. A larger index would spill into the tile bits when combined with the base
    // reference.
    if (uint64_t(header->polyCount) > (uint64_t(1) << m_PolyBits))
        return kNavFailure;

    // Take the slot.
    dtMeshTile* tile = nullptr;
    if (reuse)
    {
        // The wanted slot must be on the free list. It is found by walking the list, keeping the
        // previous entry so that it can be unhooked from the middle. An occupied slot or one out
        // of range gives kNavOutOfMemory.
        const uint32_t index = decodeTile(reuse);
        if (index >= uint32_t(m_SlotCount))
            return kNavFailure | kNavOutOfMemory;
        dtMeshTile* target = &m_Tiles[index];
        dtMeshTile* previous = nullptr;
        dtMeshTile* cursor = m_FreeList;
        while (cursor && cursor != target)
        {
            previous = cursor;
            cursor = cursor->next;
        }
        if (!cursor)
            return kNavFailure | kNavOutOfMemory;
        // The runtime link array is made first, so that a failure leaves the slot on the free list.
        auto* polyLinks =
            static_cast<int32_t*>(navAlloc(sizeof(int32_t) * (header->polyCount ? header->polyCount : 1)));
        if (!polyLinks)
            return kNavFailure | kNavOutOfMemory;
        navFree(m_RuntimeLinks[index].firstLinkOfPoly);
        m_RuntimeLinks[index].firstLinkOfPoly = polyLinks;
        if (previous)
            previous->next = target->next;
        else
            m_FreeList = target->next;
        tile = target;
        // Taking over the salt makes the new tile's reference equal to the one asked for. It
        // replaces the salt the slot had reached through earlier removals.
        tile->salt = decodeSalt(reuse);
    }
    else
    {
        if (!m_FreeList)
            return kNavFailure | kNavOutOfMemory;
        const int index = tileIndexOf(m_FreeList);
        // At least one element is requested, so a tile without polygons does not ask for a block
        // of zero bytes and have a null result taken for lack of memory.
        auto* polyLinks =
            static_cast<int32_t*>(navAlloc(sizeof(int32_t) * (header->polyCount ? header->polyCount : 1)));
        if (!polyLinks)
            return kNavFailure | kNavOutOfMemory;
        navFree(m_RuntimeLinks[index].firstLinkOfPoly);
        m_RuntimeLinks[index].firstLinkOfPoly = polyLinks;
        tile = m_FreeList;
        m_FreeList = tile->next;
    }
    tile->next = nullptr;

    const uint32_t bucket = bucketOfCell(header->x, header->y, m_BucketMask);
    // The same next field threads the free list and the bucket chain, so the slot has to be off
    // the free list before it is entered here.
    tile->next = m_Buckets[bucket];
    m_Buckets[bucket] = tile;

    // The arrays follow the header without gaps, and each pointer is the previous one advanced by
    // count times record size. Order and sizes must match the data layout exactly: 2 vertices and
    // 3 polygons, for example, put the links 24 + 108 = 132 bytes after the header.
    uint8_t* cursor = data + sizeof(dtTileHeader);
    tile->verts = reinterpret_cast<float*>(cursor);
    cursor += 12 * size_t(header->vertCount);
    tile->polys = reinterpret_cast<dtPolygon*>(cursor);
    cursor += 36 * size_t(header->polyCount);
    tile->links = reinterpret_cast<dtPolyLink*>(cursor);
    cursor += 12 * size_t(header->linkCapacity);
    tile->detailMeshes = reinterpret_cast<dtDetailSubMesh*>(cursor);
    cursor += 12 * size_t(header->detailMeshCount);
    tile->detailVerts = reinterpret_cast<float*>(cursor);
    cursor += 12 * size_t(header->detailVertCount);
    tile->detailTris = reinterpret_cast<uint16_t*>(cursor);
    cursor += 8 * size_t(header->detailTriCount);
    tile->bvTree = header->bvNodeCount ? reinterpret_cast<dtBoundsNode*>(cursor) : nullptr;
    cursor += 16 * size_t(header->bvNodeCount);
    tile->offMeshLinks = reinterpret_cast<dtTileOffMeshLink*>(cursor);

    // Chains all link records into the free list, whatever their next fields held in the data. A
    // capacity of 3 gives 0, 1, 2, kNullLink.
    tile->linksFreeList = header->linkCapacity ? 0 : kNullLink;
    for (int i = 0; i < header->linkCapacity; ++i)
        tile->links[i].next = i + 1 < header->linkCapacity ? uint32_t(i + 1) : kNullLink;

    tile->header = header;
    tile->data = data;
    tile->dataSize = size;
    tile->flags = flags;

    // Must come before any other linking: it resets firstLink of each polygon, so links added
    // earlier would be lost. The header, array pointers and link free list set above are needed
    // from here on.
    connectInnerLinks(tile);
    connectInnerOffMeshLinks(tile);

    const dtMeshTile* neighbours[32];
    int count = tilesInCell(header->x, header->y, neighbours, 32);
    for (int j = 0; j < count; ++j)
    {
        dtMeshTile* other = mutableTile(neighbours[j]);
        // The tile is already in its bucket, so the search of its own cell returns it as well.
        if (other == tile)
            continue;
        // Links run one way and are stored in the tile they start from, so both directions are
        // built. The -1 accepts border edges of any side, since tiles stacked in one cell have no
        // side between them.
        connectBorderLinks(tile, other, -1);
        connectBorderLinks(other, tile, -1);
        connectOffMeshLinks(tile, other, -1);
        connectOffMeshLinks(other, tile, -1);
    }
    for (int side = 0; side < 8; ++side)
    {
        count = tilesAtNeighbourCell(header->x, header->y, side, neighbours, 32);
        for (int j = 0; j < count; ++j)
        {
            dtMeshTile* other = mutableTile(neighbours[j]);
            connectBorderLinks(tile, other, side);
            // The neighbour sees this tile from the other side: one found at side 0 links back
            // through its side 4.
            connectBorderLinks(other, tile, oppositeSide(side));
            connectOffMeshLinks(tile, other, side);
            connectOffMeshLinks(other, tile, oppositeSide(side));
        }
    }

    if (outReference)
        *outReference = referenceOfTile(tile);
    resetRuntimeLinkRecord(tileIndexOf(tile), header->polyCount);
    ++m_LiveTiles;
    // The bounds only widen here, and uninstallTile leaves them alone, so they cover every
    // installed cell but may be larger than the cells in use.
    if (header->x < m_MinCellX)
        m_MinCellX = header->x;
    if (header->y < m_MinCellY)
        m_MinCellY = header->y;
    if (header->x > m_MaxCellX)
        m_MaxCellX = header->x;
    if (header->y > m_MaxCellY)
        m_MaxCellY = header->y;
    return kNavSuccess;
}

NavStatus dtNavMesh::uninstallTile(TileRef reference, uint8_t** outData, int* outSize)
{
    if (!reference || !m_Tiles)
        return kNavFailure | kNavInvalidParam;
    const uint32_t index = decodeTile(reference);
    if (index >= uint32_t(m_SlotCount))
        return kNavFailure | kNavInvalidParam;
    dtMeshTile* tile = &m_Tiles[index];
    // A reference to a tile removed earlier fails on the salt, and one built for an empty slot
    // fails on the null header.
    if (tile->salt != decodeSalt(reference) || !tile->header)
        return kNavFailure | kNavInvalidParam;

    removeRuntimeLinksTowards(int(index));
    clearRuntimeLinkRecord(int(index));

    // The header lies inside the tile's data, so the bucket and neighbour work that reads the cell
    // has to finish before the data is freed.
    const dtTileHeader* header = tile->header;
    const uint32_t bucket = bucketOfCell(header->x, header->y, m_BucketMask);
    dtMeshTile* previous = nullptr;
    for (dtMeshTile* cursor = m_Buckets[bucket]; cursor; previous = cursor, cursor = cursor->next)
    {
        if (cursor == tile)
        {
            if (previous)
                previous->next = cursor->next;
            else
                m_Buckets[bucket] = cursor->next;
            break;
        }
    }

    const dtMeshTile* neighbours[32];
    int count = tilesInCell(header->x, header->y, neighbours, 32);
    for (int j = 0; j < count; ++j)
        if (neighbours[j] != tile)
            disconnectLinksTo(mutableTile(neighbours[j]), tile);
    for (int side = 0; side < 8; ++side)
    {
        count = tilesAtNeighbourCell(header->x, header->y, side, neighbours, 32);
        for (int j = 0; j < count; ++j)
            disconnectLinksTo(mutableTile(neighbours[j]), tile);
    }

    // Owned bytes are freed and the outputs cleared; otherwise the pointer and size are handed
    // back, and the caller is again free to release or reinstall the block.
    if (tile->flags & kTileFlagOwnsData)
    {
        navFree(tile->data);
        if (outData)
            *outData = nullptr;
        if (outSize)
            *outSize = 0;
    }
    else
    {
        if (outData)
            *outData = tile->data;
        if (outSize)
            *outSize = tile->dataSize;
    }

    tile->header = nullptr;
    tile->flags = 0;
    tile->linksFreeList = kNullLink;
    tile->polys = nullptr;
    tile->verts = nullptr;
    tile->links = nullptr;
    tile->detailMeshes = nullptr;
    tile->detailVerts = nullptr;
    tile->detailTris = nullptr;
    tile->bvTree = nullptr;
    tile->offMeshLinks = nullptr;
    tile->data = nullptr;
    tile->dataSize = 0;
    // The new salt makes references to the removed tile stale. It wraps within its width and skips
    // 0: with 10 bits, 1023 + 1 masks to 0 and becomes 1.
    tile->salt = (tile->salt + 1) & ((1u << m_SaltBits) - 1);
    if (tile->salt == 0)
        tile->salt = 1;
    tile->next = m_FreeList;
    m_FreeList = tile;
    --m_LiveTiles;
    return kNavSuccess;
}

TileRef dtNavMesh::referenceOfTile(const dtMeshTile* tile) const
{
    if (!tile)
        return 0;
    return encodeReference(tile->salt, uint32_t(tileIndexOf(tile)), 0);
}

// Checks neither slot index, salt nor whether the slot is in use, and an empty slot has a null
// polygon array. Use it only for references known to be live, for instance after isLiveReference.
void dtNavMesh::resolveReferenceUnchecked(PolyRef reference, const dtMeshTile** tile, const dtPolygon** polygon) const
{
    const dtMeshTile* t = &m_Tiles[decodeTile(reference)];
    *tile = t;
    *polygon = &t->polys[decodePoly(reference)];
}

bool dtNavMesh::isLiveReference(PolyRef reference) const
{
    const dtMeshTile* tile;
    const dtPolygon* polygon;
    return !NavFailed(resolveReference(reference, &tile, &polygon));
}

const dtMeshTile* dtNavMesh::tileInCell(int x, int y, int layer) const
{
    if (!m_Buckets)
        return nullptr;
    for (const dtMeshTile* tile = m_Buckets[bucketOfCell(x, y, m_BucketMask)]; tile; tile = tile->next)
        if (tile->header && tile->header->x == x && tile->header->y == y && tile->header->layer == layer)
            return tile;
    return nullptr;
}

// Returns the number stored, not the number found: tiles beyond capacity are left out without
// notice.
int dtNavMesh::tilesInCell(int x, int y, const dtMeshTile** tiles, int capacity) const
{
    if (!m_Buckets)
        return 0;
    int n = 0;
    for (const dtMeshTile* tile = m_Buckets[bucketOfCell(x, y, m_BucketMask)]; tile; tile = tile->next)
    {
        if (tile->header && tile->header->x == x && tile->header->y == y)
        {
            if (n < capacity)
                tiles[n++] = tile;
        }
    }
    return n;
}

int dtNavMesh::tilesAtNeighbourCell(int x, int y, int side, const dtMeshTile** tiles, int capacity) const
{
    // Side 0 is +x, 2 is +y, 4 is -x and 6 is -y, with the odd sides as corners between them. The
    // two tables must keep this order, because oppositeSide relies on entries four apart pointing
    // in opposite directions.
    static const int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static const int dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    if (side < 0 || side > 7)
        return 0;
    // A cell at the edge of the integer grid has no neighbour beyond it.
    const int64_t nx = int64_t(x) + dx[side], ny = int64_t(y) + dy[side];
    if (nx < INT32_MIN || nx > INT32_MAX || ny < INT32_MIN || ny > INT32_MAX)
        return 0;
    return tilesInCell(int(nx), int(ny), tiles, capacity);
}

void dtNavMesh::advanceChangeCounter()
{
    // Zero is skipped on wrap-around, so the counter is never 0 after a call.
    ++m_ChangeCounter;
    if (m_ChangeCounter == 0)
        m_ChangeCounter = 1;
}

void dtNavMesh::connectInnerLinks(dtMeshTile* tile)
{
    const PolyRef base = referenceOfTile(tile);
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        dtPolygon* polygon = &tile->polys[i];
        polygon->firstLink = kNullLink;
        if (polygon->GetType() == kPolygonOffMesh)
            continue;
        // Edges are visited from last to first because pushLink adds at the front; the finished
        // list then runs in rising edge order.
        for (int j = polygon->vertCount - 1; j >= 0; --j)
        {
            // Inner neighbours are stored as polygon index plus one, so 1 means polygon 0 and 0
            // means no neighbour. Values with the top bit set turn negative as int16_t and are
            // skipped. The index can simply be OR-ed into base, whose polygon part is 0.
            const int16_t code = int16_t(polygon->neis[j]);
            if (code <= 0)
                continue;
            const uint32_t index = allocLink(tile);
            if (index == kNullLink)
                continue;
            pushLink(tile, polygon, index, base | PolyRef(code - 1), uint8_t(j), kLinkInsideTile, 0, 0);
        }
    }
}

// Finds polygons in target whose border edge on the given side meets the edge va-vb. The side is
// as seen from target, so callers pass the opposite of their own. Each partner gets two entries in
// spans, the ends of the shared stretch in world units, so spans needs room for 2 * capacity
// floats.
int dtNavMesh::findPartnerEdges(const dtMeshTile* target, const float* va, const float* vb, int side, PolyRef* partners,
                                float* spans, int capacity) const
{
    float amin[2], amax[2];
    edgeSpan(va, vb, side, amin, amax);
    const float apos = fixedCoordinate(va, side);
    const uint16_t wanted = uint16_t(kPortalFlag | side);
    const PolyRef base = referenceOfTile(target);
    int n = 0;
    for (int i = 0; i < target->header->polyCount; ++i)
    {
        const dtPolygon* polygon = &target->polys[i];
        const int nv = polygon->vertCount;
        for (int j = 0; j < nv; ++j)
        {
            if (polygon->neis[j] != wanted)
                continue;
            const float* vc = &target->verts[polygon->verts[j] * 3];
            const float* vd = &target->verts[polygon->verts[(j + 1) % nv] * 3];
            if (std::fabs(apos - fixedCoordinate(vc, side)) > 0.01f)
                continue;
            float bmin[2], bmax[2];
            edgeSpan(vc, vd, side, bmin, bmax);
            if (!spansOverlap(amin, amax, bmin, bmax, target->header->walkableClimb))
                continue;
            // When the output is full, further partners are dropped. The break below lets a
            // polygon count once, even if several of its edges match.
            if (n < capacity)
            {
                partners[n] = base | PolyRef(i);
                spans[n * 2 + 0] = amin[0] > bmin[0] ? amin[0] : bmin[0];
                spans[n * 2 + 1] = amax[0] < bmax[0] ? amax[0] : bmax[0];
                ++n;
            }
            break;
        }
    }
    return n;
}

void dtNavMesh::connectBorderLinks(dtMeshTile* tile, dtMeshTile* target, int side)
{
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        dtPolygon* polygon = &tile->polys[i];
        const int nv = polygon->vertCount;
        for (int j = 0; j < nv; ++j)
        {
            if (!(polygon->neis[j] & kPortalFlag))
                continue;
            const int d = polygon->neis[j] & 0xFF;
            if (side != -1 && d != side)
                continue;
            const float* va = &tile->verts[polygon->verts[j] * 3];
            const float* vb = &tile->verts[polygon->verts[(j + 1) % nv] * 3];
            PolyRef partners[4];
            float spans[8];
            const int count = findPartnerEdges(target, va, vb, oppositeSide(d), partners, spans, 4);
            for (int k = 0; k < count; ++k)
            {
                const uint32_t index = allocLink(tile);
                if (index == kNullLink)
                    continue;
                uint8_t bmin = 0, bmax = 0;
                if (d == 0 || d == 4 || d == 2 || d == 6)
                {
                    const int axis = (d == 0 || d == 4) ? 2 : 0;
                    // Turns the shared stretch into fractions of this edge, measured from va. With
                    // va at 10, vb at 20 and a stretch of 12.5 to 15, this gives 0.25 and 0.5,
                    // stored as 63 and 127. The divisor is not zero, since an edge without width
                    // finds no partners.
                    float tmin = (spans[k * 2 + 0] - va[axis]) / (vb[axis] - va[axis]);
                    float tmax = (spans[k * 2 + 1] - va[axis]) / (vb[axis] - va[axis]);
                    // An edge running towards smaller coordinates gives the fractions in reverse:
                    // from 20 to 10 the same stretch gives 0.75 and 0.5, so they are swapped to
                    // keep bmin <= bmax.
                    if (tmin > tmax)
                    {
                        const float swap = tmin;
                        tmin = tmax;
                        tmax = swap;
                    }
                    bmin = quantiseSpan(tmin);
                    bmax = quantiseSpan(tmax);
                }
                pushLink(tile, polygon, index, partners[k], uint8_t(j), uint8_t(d), bmin, bmax);
            }
        }
    }
}

void dtNavMesh::connectInnerOffMeshLinks(dtMeshTile* tile)
{
    const PolyRef base = referenceOfTile(tile);
    for (int i = 0; i < tile->header->offMeshLinkCount; ++i)
    {
        dtTileOffMeshLink* link = &tile->offMeshLinks[i];
        dtPolygon* offPolygon = &tile->polys[link->poly];
        const float extents[3] = {link->radius, tile->header->walkableClimb, link->radius};
        for (int end = 0; end < 2; ++end)
        {
            // The far end is handled here only when it lies in this tile; otherwise
            // connectOffMeshLinks ties it once the tile on that side is present.
            if (end == 1 && link->side != kLinkInsideTile)
                continue;
            const float* point = &link->pos[end * 3];
            float nearest[3];
            const PolyRef found = findNearestPolyInTile(tile, point, extents, nearest);
            if (!found)
                continue;
            // The search uses a box, so its corners reach further than the radius; this check
            // trims the result to a circle on the ground plane.
            if (navDist2DSq(point, nearest) > link->radius * link->radius)
                continue;
            // Moves the connection's end vertex onto the polygon that was found, writing into the
            // tile's own data.
            navCopy(&tile->verts[offPolygon->verts[end] * 3], nearest);
            const uint32_t index = allocLink(tile);
            if (index != kNullLink)
                pushLink(tile, offPolygon, index, found, uint8_t(end), kLinkInsideTile, 0, 0);
            // The ground polygon at the start always gets a link onto the connection, so that it
            // can be entered. The one at the far end gets such a link only if the connection is
            // two-way.
            if (end == 0 || (link->flags & kOffMeshTwoWay))
            {
                const uint32_t back = allocLink(tile);
                if (back != kNullLink)
                    pushLink(tile, &tile->polys[decodePoly(found)], back, base | PolyRef(link->poly),
                             kLinkBackToOffMesh, kLinkInsideTile, 0, 0);
            }
        }
    }
}

// Works on connections that start in target and end in tile, the reverse of what the argument
// order suggests. The forward link is therefore taken from target's pool and only the link back
// from tile's.
void dtNavMesh::connectOffMeshLinks(dtMeshTile* tile, dtMeshTile* target, int side)
{
    const uint8_t wanted = uint8_t(oppositeSide(side));
    const PolyRef targetBase = referenceOfTile(target);
    for (int i = 0; i < target->header->offMeshLinkCount; ++i)
    {
        dtTileOffMeshLink* link = &target->offMeshLinks[i];
        if (link->side != wanted)
            continue;
        dtPolygon* offPolygon = &target->polys[link->poly];
        const float extents[3] = {link->radius, target->header->walkableClimb, link->radius};
        // The second point of the pair is the far end; the start was already tied by
        // connectInnerOffMeshLinks when target was installed.
        const float* point = &link->pos[3];
        float nearest[3];
        const PolyRef found = findNearestPolyInTile(tile, point, extents, nearest);
        if (!found)
            continue;
        if (navDist2DSq(point, nearest) > link->radius * link->radius)
            continue;
        navCopy(&target->verts[offPolygon->verts[1] * 3], nearest);
        const uint32_t index = allocLink(target);
        if (index != kNullLink)
            pushLink(target, offPolygon, index, found, 1, wanted, 0, 0);
        if (link->flags & kOffMeshTwoWay)
        {
            const uint32_t back = allocLink(tile);
            if (back != kNullLink)
                pushLink(tile, &tile->polys[decodePoly(found)], back, targetBase | PolyRef(link->poly),
                         kLinkBackToOffMesh, uint8_t(side), 0, 0);
        }
    }
}

void dtNavMesh::disconnectLinksTo(dtMeshTile* tile, dtMeshTile* target)
{
    const uint32_t targetIndex = uint32_t(tileIndexOf(target));
    for (int i = 0; i < tile->header->polyCount; ++i)
    {
        dtPolygon* polygon = &tile->polys[i];
        // Holds the address of the index that leads to the current link, so the head and the
        // middle of the list are unhooked in the same way.
        uint32_t* slot = &polygon->firstLink;
        while (*slot != kNullLink)
        {
            const uint32_t index = *slot;
            dtPolyLink& link = tile->links[index];
            // Links within the tile are kept. The others are matched by slot index alone, without
            // the salt, and their records return to this tile's pool for later installs.
            if (link.side != kLinkInsideTile && decodeTile(link.ref) == targetIndex)
            {
                *slot = link.next;
                // Has to follow the unhooking above, because freeLink overwrites link.next with
                // the free list's head.
                freeLink(tile, index);
            }
            else
            {
                slot = &link.next;
            }
        }
    }
}
