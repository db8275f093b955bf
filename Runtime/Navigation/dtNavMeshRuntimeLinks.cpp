// Off-mesh links added and removed at run time, kept in per-tile pools outside the tile data, and the
// store's operations on baked off-mesh links (activation, cost override, user value).
//
// Rules kept: a runtime link whose polygon index would not fit the reference's polygon bits is refused (0);
// `runtimeLinkOf` also checks the start tile's salt, so a reference kept across a tile removal is stale.
#include <cmath>
#include <cstring>

#include "Runtime/Navigation/NavAlloc.h"
#include "Runtime/Navigation/NavMeshGeometry.h"
#include "Runtime/Navigation/dtNavMesh.h"

namespace
{
// The eight sides are numbered round the tile, so adding 4 and wrapping with the mask gives the
// facing one: 1 becomes 5, and 6 becomes 10 & 7 = 2.
int oppositeSide(int side) { return (side + 4) & 7; }

// Grows a pool to 4 entries when empty, doubling when full; new entries go on the free list in order.
template <class T>
bool growPool(T*& entries, int32_t& capacity, int32_t& freeList, void (*setNext)(T&, int32_t))
{
    const int32_t newCapacity = capacity == 0 ? 4 : capacity * 2;
    if (newCapacity <= capacity)
        return false;
    // The result goes into a local first, so a null return leaves `entries`, the capacity and the
    // free list as they were. A successful growth may move the pool, so pointers into it must not
    // be kept across this call.
    T* grown = static_cast<T*>(navRealloc(entries, sizeof(T) * size_t(newCapacity)));
    if (!grown)
        return false;
    entries = grown;
    std::memset(entries + capacity, 0, sizeof(T) * size_t(newCapacity - capacity));
    // Walking down makes the lowest new index the head. Growing from 4 to 8 gives 4, 5, 6, 7 and
    // then whatever was still free, because `ensureFreeLinks` may grow a pool that is not yet
    // empty.
    for (int32_t i = newCapacity - 1; i >= capacity; --i)
    {
        setNext(entries[i], freeList);
        freeList = i;
    }
    capacity = newCapacity;
    return true;
}

// A link stores `next` unsigned while the list heads are signed. The end marker -1 is therefore
// stored as 0xFFFFFFFF and turns back into -1 through the int32_t casts wherever a list is walked.
void setLinkNext(dtPolyLink& link, int32_t next) { link.next = uint32_t(next); }
void setRecordNext(dtRuntimeOffMeshLink& record, int32_t next) { record.next = next; }

// Counts by walking the whole free list, so the cost grows with the number of free links.
int32_t freeCount(const dtTileRuntimeLinks& record)
{
    int32_t n = 0;
    for (int32_t i = record.linkFreeList; i != -1; i = int32_t(record.links[i].next))
        ++n;
    return n;
}

// Reserves links before an operation that must not stop halfway. With 1 of 4 links free and 3
// needed, one doubling leaves 5 free. Growth already done is kept if a later step refuses.
bool ensureFreeLinks(dtTileRuntimeLinks& record, int32_t needed)
{
    while (freeCount(record) < needed)
        if (!growPool(record.links, record.linkCapacity, record.linkFreeList, setLinkNext))
            return false;
    return true;
}

// Puts every entry of both pools back on its free list without giving up capacity. The per-polygon
// heads are not touched here, so the callers set them to -1 first; a head left behind would point
// into the free list.
void freeAllEntries(dtTileRuntimeLinks& record)
{
    record.linkFreeList = -1;
    for (int32_t i = record.linkCapacity - 1; i >= 0; --i)
    {
        record.links[i].next = uint32_t(record.linkFreeList);
        record.linkFreeList = i;
    }
    record.recordFreeList = -1;
    for (int32_t i = record.recordCapacity - 1; i >= 0; --i)
    {
        // A `firstLink` of -1 marks a record as not in use; `removeRuntimeOffMeshLink` does
        // nothing when it finds one.
        record.records[i].firstLink = -1;
        record.records[i].next = record.recordFreeList;
        record.recordFreeList = i;
    }
    record.activeList = -1;
}
} // namespace

// Pops the head of the free list, growing the pool if it is empty, and returns -1 if that fails.
// `addRuntimeOffMeshLink` uses the result as an index unchecked, which holds only because it
// reserves enough links beforehand.
int32_t dtNavMesh::takeRuntimeLink(dtTileRuntimeLinks& record)
{
    if (record.linkFreeList == -1 && !growPool(record.links, record.linkCapacity, record.linkFreeList, setLinkNext))
        return -1;
    const int32_t index = record.linkFreeList;
    record.linkFreeList = int32_t(record.links[index].next);
    return index;
}

// The caller must have unhooked the link from its list already, since `next` is overwritten here
// to chain it into the free list.
void dtNavMesh::freeRuntimeLink(dtTileRuntimeLinks& record, int32_t index)
{
    record.links[index].next = uint32_t(record.linkFreeList);
    record.linkFreeList = index;
}

// Removes every link to `target` from one list, duplicates included. `slot` points at the place
// that holds the current index, either the head or the previous link's `next`, so removing the
// first link needs no special case. In 5, 2, 7 with the match at 2, the `next` of 5 is set to 7.
void dtNavMesh::unlinkRuntimeLinksTo(dtTileRuntimeLinks& record, int32_t* head, PolyRef target)
{
    int32_t* slot = head;
    while (*slot != -1)
    {
        const int32_t index = *slot;
        dtPolyLink& link = record.links[index];
        if (link.ref == target)
        {
            *slot = int32_t(link.next);
            // The successor was copied into `*slot` before this call, which overwrites
            // `link.next`. `slot` stays where it is, so the successor is examined next.
            freeRuntimeLink(record, index);
        }
        else
        {
            slot = reinterpret_cast<int32_t*>(&link.next);
        }
    }
}

// Prepares a slot's record for a tile with `polyCount` polygons. `firstLinkOfPoly` must already
// have room for that many heads, as nothing is allocated here. The pools keep the capacity they
// had grown to.
void dtNavMesh::resetRuntimeLinkRecord(int tileIndex, int polyCount)
{
    dtTileRuntimeLinks& record = m_RuntimeLinks[tileIndex];
    record.polyCount = polyCount;
    for (int i = 0; i < polyCount; ++i)
        record.firstLinkOfPoly[i] = -1;
    freeAllEntries(record);
}

// Frees only the array of heads; both pools stay allocated with the slot. The zero count keeps
// loops over the polygons from reading the null array, and `addRuntimeOffMeshLink` refuses a tile
// whose array is null.
void dtNavMesh::clearRuntimeLinkRecord(int tileIndex)
{
    dtTileRuntimeLinks& record = m_RuntimeLinks[tileIndex];
    record.polyCount = 0;
    navFree(record.firstLinkOfPoly);
    record.firstLinkOfPoly = nullptr;
    record.activeList = -1;
}

// Drops the links that polygons of neighbouring tiles hold towards this tile. It reads the tile's
// cell from its header, so it has to run while the header is still set.
void dtNavMesh::removeRuntimeLinksTowards(int tileIndex)
{
    const dtTileHeader* header = m_Tiles[tileIndex].header;
    const dtMeshTile* neighbours[32];
    for (int side = 0; side < 8; ++side)
    {
        const int count = tilesAtNeighbourCell(header->x, header->y, side, neighbours, 32);
        // Seen from the neighbour, this tile lies on the opposite side: for a neighbour on side 2,
        // the links stamped with side 6 are removed.
        const uint8_t wanted = uint8_t(oppositeSide(side));
        for (int n = 0; n < count; ++n)
        {
            dtTileRuntimeLinks& record = m_RuntimeLinks[tileIndexOf(neighbours[n])];
            // Only the polygons' own lists are searched. The two links hanging from a runtime
            // record's `firstLink` are not visited here.
            for (int p = 0; p < record.polyCount; ++p)
            {
                int32_t* slot = &record.firstLinkOfPoly[p];
                while (*slot != -1)
                {
                    const int32_t index = *slot;
                    dtPolyLink& link = record.links[index];
                    if (link.side == wanted)
                    {
                        *slot = int32_t(link.next);
                        freeRuntimeLink(record, index);
                    }
                    else
                    {
                        slot = reinterpret_cast<int32_t*>(&link.next);
                    }
                }
            }
        }
    }
}

// Snaps both ends to polygons, reserves all the memory needed, and only then changes any list, so
// that no failure leaves a half-made link. Returns the new reference, or 0 on refusal.
PolyRef dtNavMesh::addRuntimeOffMeshLink(const float* start, const float* end, uint32_t userValue, bool twoWay,
                                         uint8_t area)
{
    if (m_LiveTiles == 0)
        return 0;
    int cx, cy;
    tileCellOf(start, cx, cy);
    const dtMeshTile* startTile = tileInCell(cx, cy, 0);
    if (!startTile)
        return 0;
    // 0xFF means the end point lies in the start tile's own box. For any other value only the
    // neighbouring cell on that side is searched, and there only a tile of layer 0 is accepted.
    const uint8_t side = sideOfPointOutsideBox(end, startTile->header->bmin, startTile->header->bmax);
    const dtMeshTile* endTile = startTile;
    if (side != 0xFF)
    {
        endTile = nullptr;
        const dtMeshTile* candidates[32];
        const int count = tilesAtNeighbourCell(startTile->header->x, startTile->header->y, side, candidates, 32);
        for (int i = 0; i < count && !endTile; ++i)
            if (candidates[i]->header->layer == 0)
                endTile = candidates[i];
        if (!endTile)
            return 0;
    }

    const float r = startTile->header->walkableRadius;
    const float c = startTile->header->walkableClimb;
    const float extents[3] = {r, c, r};
    float snappedStart[3], snappedEnd[3];
    const PolyRef startPoly = findNearestPolyInTile(startTile, start, extents, snappedStart);
    const PolyRef endPoly = findNearestPolyInTile(endTile, end, extents, snappedEnd);
    if (!startPoly || !endPoly)
        return 0;
    // The search box only selects candidate polygons, so the snapped point can still be too far
    // away. With a radius of 0.5, a point off by 0.4 along both horizontal axes fits the box, yet
    // 0.32 exceeds 0.25 and the link is refused.
    if (navDist2DSq(start, snappedStart) > r * r || navDist2DSq(end, snappedEnd) > r * r)
        return 0;
    if (std::fabs(start[1] - snappedStart[1]) > c || std::fabs(end[1] - snappedEnd[1]) > c)
        return 0;

    const int startIndex = tileIndexOf(startTile);
    const int endIndex = tileIndexOf(endTile);
    dtTileRuntimeLinks& startRecord = m_RuntimeLinks[startIndex];
    dtTileRuntimeLinks& endRecord = m_RuntimeLinks[endIndex];
    if (!startRecord.firstLinkOfPoly || !endRecord.firstLinkOfPoly)
        return 0;
    // Make room first, so that a refusal changes nothing but the pools' capacity.
    if (startRecord.recordFreeList == -1 &&
        !growPool(startRecord.records, startRecord.recordCapacity, startRecord.recordFreeList, setRecordNext))
        return 0;
    // The index is only read here. The record leaves the free list further down, once nothing can
    // fail any more.
    const int32_t recordIndex = startRecord.recordFreeList;
    // The reference must fit the polygon bits; past them the add is refused.
    const uint64_t polyIndex = uint64_t(startTile->header->polyCount) + uint64_t(recordIndex);
    // Runtime links are numbered after the tile's own polygons. With 10 polygon bits and 1020
    // polygons, records 0 to 3 become 1020 to 1023, and record 4 would need 1024 and is refused.
    if (polyIndex >= (uint64_t(1) << m_PolyBits))
        return 0;
    const bool backLink = twoWay;
    // Three links come from the start tile: two from the record to its end polygons and one from
    // the start polygon to the record. A two-way link adds one in the end tile, which is a fourth
    // from the same pool when both ends share a tile.
    const int32_t startNeeded = 3 + ((backLink && endIndex == startIndex) ? 1 : 0);
    if (!ensureFreeLinks(startRecord, startNeeded))
        return 0;
    if (backLink && endIndex != startIndex && !ensureFreeLinks(endRecord, 1))
        return 0;

    // The successor has to be read before the memset below clears the record.
    startRecord.recordFreeList = startRecord.records[recordIndex].next;
    dtRuntimeOffMeshLink& link = startRecord.records[recordIndex];
    std::memset(&link, 0, sizeof(link));
    navCopy(&link.pos[0], start);
    navCopy(&link.pos[3], end);
    link.radius = r;
    // Negative means no override, the same value `setOffMeshCostOverride` stores for a negative
    // cost.
    link.costOverride = -1.0f;
    link.poly = 0;
    link.twoWay = twoWay ? 1 : 0;
    link.side = side;
    link.userId = userValue;
    link.firstLink = -1;
    navCopy(link.snappedStart, snappedStart);
    navCopy(link.snappedEnd, snappedEnd);
    link.area = area;
    // `next` serves both the free list and the active list, so a record may be on only one of them
    // at a time.
    link.next = startRecord.activeList;
    startRecord.activeList = recordIndex;

    const PolyRef reference = encodeReference(startTile->salt, uint32_t(startIndex), uint32_t(polyIndex));
    // Fills a link and puts it at the front of the list behind `head`. `edge` tells the ends
    // apart, 0 for the start and 1 for the end, and `offMeshEndPoints` derives the direction of
    // travel from it.
    auto push =
        [](dtTileRuntimeLinks& record, int32_t* head, PolyRef target, uint8_t edge, uint8_t linkSide, int32_t index)
    {
        dtPolyLink& l = record.links[index];
        l.ref = target;
        l.edge = edge;
        l.side = linkSide;
        l.bmin = 0;
        l.bmax = 0;
        l.next = uint32_t(*head);
        *head = index;
    };
    push(startRecord, &link.firstLink, startPoly, 0, kLinkInsideTile, takeRuntimeLink(startRecord));
    push(startRecord, &link.firstLink, endPoly, 1, kLinkInsideTile, takeRuntimeLink(startRecord));
    push(startRecord, &startRecord.firstLinkOfPoly[decodePoly(startPoly)], reference, 0, kLinkInsideTile,
         takeRuntimeLink(startRecord));
    // A one-way link gets no entry in the end polygon's list, so it cannot be entered from there.
    // Between two tiles the stored side points back at the start tile, which is what
    // `removeRuntimeLinksTowards` matches when that tile goes.
    if (backLink)
        push(endRecord, &endRecord.firstLinkOfPoly[decodePoly(endPoly)], reference, 1, uint8_t(oppositeSide(side)),
             takeRuntimeLink(endRecord));
    advanceChangeCounter();
    return reference;
}

// Unhooks the link from the polygons at its ends, then frees its own links, then moves the record
// from the active to the free list. A reference that no longer resolves, or a record already
// freed, is ignored.
void dtNavMesh::removeRuntimeOffMeshLink(PolyRef reference)
{
    const dtMeshTile* tile = tileOfReference(reference);
    if (!tile || !tile->header)
        return;
    dtRuntimeOffMeshLink* link = const_cast<dtRuntimeOffMeshLink*>(runtimeLinkOf(reference));
    if (!link || link->firstLink == -1)
        return;
    dtTileRuntimeLinks& record = m_RuntimeLinks[tileIndexOf(tile)];
    // The record's own links must stay intact during this walk, because they name the polygons to
    // clean up. They are freed in the loop after it.
    for (int32_t i = link->firstLink; i != -1; i = int32_t(record.links[i].next))
    {
        const PolyRef target = record.links[i].ref;
        const dtMeshTile* targetTile;
        const dtPolygon* targetPolygon;
        // An end whose tile has been removed no longer resolves. It is skipped, and the other end
        // is still cleaned up.
        if (NavFailed(resolveReference(target, &targetTile, &targetPolygon)))
            continue;
        dtTileRuntimeLinks& targetRecord = m_RuntimeLinks[tileIndexOf(targetTile)];
        const uint32_t ip = decodePoly(target);
        if (targetRecord.firstLinkOfPoly && ip < uint32_t(targetRecord.polyCount))
            unlinkRuntimeLinksTo(targetRecord, &targetRecord.firstLinkOfPoly[ip], reference);
    }
    // Each pass reads the successor before freeing the link. The loop ends with `firstLink` at -1,
    // which also marks the record as free.
    while (link->firstLink != -1)
    {
        const int32_t index = link->firstLink;
        link->firstLink = int32_t(record.links[index].next);
        freeRuntimeLink(record, index);
    }
    const int32_t recordIndex = int32_t(link - record.records);
    // The active list is singly linked, so the record's predecessor has to be found by walking
    // from the head. `link->next` is read to close the gap before it is reused for the free list.
    int32_t* slot = &record.activeList;
    while (*slot != -1 && *slot != recordIndex)
        slot = &record.records[*slot].next;
    if (*slot == recordIndex)
        *slot = link->next;
    link->next = record.recordFreeList;
    record.recordFreeList = recordIndex;
    advanceChangeCounter();
}

// Gives the two end points in the order of travel when the link is entered from `previous`.
NavStatus dtNavMesh::offMeshEndPoints(PolyRef previous, PolyRef reference, float* start, float* end) const
{
    if (const dtRuntimeOffMeshLink* link = runtimeLinkOf(reference))
    {
        const dtMeshTile* tile = tileOfReference(reference);
        for (const dtPolyLink* l = firstRuntimeLinkOf(tile, reference); l; l = nextRuntimeLinkOf(tile, l))
        {
            // For a runtime link, `previous` has to be one of its two end polygons, otherwise the
            // call fails. The points returned are the ones snapped to the mesh, not those passed
            // when the link was added.
            if (l->ref != previous)
                continue;
            if (l->edge == 0)
            {
                navCopy(start, link->snappedStart);
                navCopy(end, link->snappedEnd);
            }
            else
            {
                navCopy(start, link->snappedEnd);
                navCopy(end, link->snappedStart);
            }
            return kNavSuccess;
        }
        return kNavFailure;
    }
    const dtMeshTile* tile;
    const dtPolygon* polygon;
    if (NavFailed(resolveReference(reference, &tile, &polygon)) || polygon->GetType() != kPolygonOffMesh)
        return kNavFailure;
    // For a baked link only the link with edge 0 is compared with `previous`. If it leads
    // elsewhere, travel is taken to begin at the second vertex; without such a link the stored
    // order is kept.
    int first = 0, second = 1;
    for (uint32_t i = polygon->firstLink; i != kNullLink; i = tile->links[i].next)
    {
        if (tile->links[i].edge == 0)
        {
            if (tile->links[i].ref != previous)
            {
                first = 1;
                second = 0;
            }
            break;
        }
    }
    navCopy(start, &tile->verts[polygon->verts[first] * 3]);
    navCopy(end, &tile->verts[polygon->verts[second] * 3]);
    return kNavSuccess;
}

// Answers false in one case only: `link` is a runtime link, `polygon` is an ordinary polygon, and
// its list has no entry for the link. That is so for the end polygon of a one-way link. Other
// pairs are not judged here and give true.
bool dtNavMesh::isRuntimeLinkConnected(PolyRef polygon, PolyRef link) const
{
    if (!runtimeLinkOf(link) || runtimeLinkOf(polygon))
        return true;
    const dtMeshTile* tile = tileOfReference(polygon);
    for (const dtPolyLink* l = firstRuntimeLinkOf(tile, polygon); l; l = nextRuntimeLinkOf(tile, l))
        if (l->ref == link)
            return true;
    return false;
}

// Drops the runtime links of all slots but keeps the heads' arrays, polygon counts and pools, so
// new links can be added at once. A slot emptied by `clearRuntimeLinkRecord` has a count of 0, so
// its null array is not touched.
void dtNavMesh::resetAllRuntimeLinks()
{
    for (int i = 0; i < m_SlotCount; ++i)
    {
        dtTileRuntimeLinks& record = m_RuntimeLinks[i];
        for (int p = 0; p < record.polyCount; ++p)
            record.firstLinkOfPoly[p] = -1;
        freeAllEntries(record);
    }
}

// Finds the baked record behind a reference; either output may be null if not wanted.
bool dtNavMesh::tileOffMeshLinkOf(PolyRef reference, const dtTileOffMeshLink** record, const dtPolygon** polygon) const
{
    const dtMeshTile* tile;
    const dtPolygon* p;
    if (NavFailed(resolveReference(reference, &tile, &p)) || p->GetType() != kPolygonOffMesh)
        return false;
    // Off-mesh polygons are numbered from `offMeshBase` in the same order as their records. With
    // base 40 and 3 links, polygon 42 is record 2, and polygon 43 is rejected.
    const int index = int(decodePoly(reference)) - tile->header->offMeshBase;
    if (index < 0 || index >= tile->header->offMeshLinkCount)
        return false;
    if (record)
        *record = &tile->offMeshLinks[index];
    if (polygon)
        *polygon = p;
    return true;
}

int dtNavMesh::tileOffMeshIndexOf(PolyRef reference) const
{
    if (!tileOffMeshLinkOf(reference, nullptr, nullptr))
        return -1;
    return int(decodePoly(reference)) - tileOfReference(reference)->header->offMeshBase;
}

// The reverse of `tileOffMeshIndexOf`: base 40 and index 2 give polygon 42. An empty slot gives 0;
// both indices must already be in range.
PolyRef dtNavMesh::tileOffMeshRefOf(int tileIndex, int index) const
{
    const dtMeshTile* tile = &m_Tiles[tileIndex];
    if (!tile->header)
        return 0;
    return encodeReference(tile->salt, uint32_t(tileIndex), uint32_t(tile->header->offMeshBase + index));
}

NavStatus dtNavMesh::setOffMeshUserValue(PolyRef reference, uint32_t value)
{
    const dtTileOffMeshLink* record;
    if (!tileOffMeshLinkOf(reference, &record, nullptr))
        return kNavFailure;
    const_cast<dtTileOffMeshLink*>(record)->userId = value;
    return kNavSuccess;
}

NavStatus dtNavMesh::setOffMeshActive(PolyRef reference, bool active)
{
    const dtPolygon* polygon;
    if (!tileOffMeshLinkOf(reference, nullptr, &polygon))
        return kNavFailure;
    // Switching off clears the mask and leaves the links in place. Switching on rebuilds the
    // single bit from the low five bits of `areaAndType`, for example 5 gives 0x20, so no earlier
    // mask needs to be remembered.
    const_cast<dtPolygon*>(polygon)->areaMask = active ? (1u << (polygon->areaAndType & 31)) : 0u;
    advanceChangeCounter();
    return kNavSuccess;
}

NavStatus dtNavMesh::setOffMeshCostOverride(PolyRef reference, float cost)
{
    // Zero is a valid override. A NaN fails the comparison and so clears the override just as a
    // negative cost does.
    const float stored = cost >= 0.0f ? cost : -1.0f;
    if (const dtRuntimeOffMeshLink* link = runtimeLinkOf(reference))
    {
        const_cast<dtRuntimeOffMeshLink*>(link)->costOverride = stored;
        advanceChangeCounter();
        return kNavSuccess;
    }
    const dtTileOffMeshLink* record;
    if (!tileOffMeshLinkOf(reference, &record, nullptr))
        return kNavFailure;
    const_cast<dtTileOffMeshLink*>(record)->costOverride = stored;
    advanceChangeCounter();
    return kNavSuccess;
}

// Looks for a runtime link first, then a baked one. On failure `*value` is left unwritten.
NavStatus dtNavMesh::getOffMeshUserValue(PolyRef reference, uint32_t* value) const
{
    if (const dtRuntimeOffMeshLink* link = runtimeLinkOf(reference))
    {
        *value = link->userId;
        return kNavSuccess;
    }
    const dtTileOffMeshLink* record;
    if (!tileOffMeshLinkOf(reference, &record, nullptr))
        return kNavFailure;
    *value = record->userId;
    return kNavSuccess;
}
