// The corridor's edits: path merges after surface walks, shortcuts, off-mesh steps and the next corners.
#include "Runtime/Navigation/AgentCorridor.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Navigation/NavAlloc.h"

namespace
{
constexpr int kFollowVisited = 16;
constexpr int kRayPolygons = 32;
constexpr int kSearchBudget = 8;
constexpr int kSearchPath = 8;

// The lowest index of v holding `reference`, -1 when none.
int lowestIndexIn(const PolyRef* v, int k, PolyRef reference)
{
    for (int j = 0; j < k; ++j)
        if (v[j] == reference)
            return j;
    return -1;
}
} // namespace

// Joins a walk `v` of k polygons to the front of a path of n, with room for m. The last path
// polygon also found in the walk is the joint; the walk from there on is put in front in reverse,
// as the agent now stands on its last polygon. Path A B C D and walk A B E meet at B and give E B
// C D. Without a common polygon the path stays as it is.
int mergeCorridorStart(PolyRef* path, int n, int m, const PolyRef* v, int k)
{
    int i = n - 1, j = -1;
    for (; i >= 0; --i)
        if ((j = lowestIndexIn(v, k, path[i])) >= 0)
            break;
    if (i < 0)
        return n;
    const int head = std::min(k - j, m);
    const int tail = std::max(0, std::min(n - (i + 1), m - head));
    // The tail moves before the head is written, since a head longer than the part it replaces
    // would overwrite it.
    std::memmove(path + head, path + i + 1, size_t(tail) * sizeof(PolyRef));
    for (int e = 0; e < head; ++e)
        path[e] = v[k - 1 - e];
    return head + tail;
}

// The counterpart for a moved target: the first path polygon also found in the walk is the joint,
// and what the walk visited after it replaces the rest of the path. Path A B C and walk C B D give
// A B D. At capacity m the far end is cut.
int mergeCorridorEnd(PolyRef* path, int n, int m, const PolyRef* v, int k)
{
    int i = 0, j = -1;
    for (; i < n; ++i)
        if ((j = lowestIndexIn(v, k, path[i])) >= 0)
            break;
    if (i >= n)
        return n;
    const int kept = std::min(i + 1, m);
    const int added = std::max(0, std::min(k - (j + 1), m - kept));
    std::memmove(path + kept, v + j + 1, size_t(added) * sizeof(PolyRef));
    return kept + added;
}

// Here `v` runs forward from the agent, so it is copied unreversed up to the joint, and the path
// continues from the joint itself. Path A B C D and route A E D give A E D. A joint at index 0 of
// `v` has nothing to put before it, so the path is left alone.
int mergeCorridorShortcut(PolyRef* path, int n, int m, const PolyRef* v, int k)
{
    int i = n - 1, j = -1;
    for (; i >= 0; --i)
        if ((j = lowestIndexIn(v, k, path[i])) >= 0)
            break;
    if (i < 0 || j == 0)
        return n;
    const int head = std::min(j, m);
    const int tail = std::max(0, std::min(n - i, m - head));
    std::memmove(path + head, path + i, size_t(tail) * sizeof(PolyRef));
    std::memcpy(path, v, size_t(head) * sizeof(PolyRef));
    return head + tail;
}

AgentCorridor& AgentCorridor::operator=(AgentCorridor&& other) noexcept
{
    // Self-assignment must stop here, because release would free the very path about to be taken
    // over.
    if (this == &other)
        return *this;
    release();
    navCopy(m_Position, other.m_Position);
    navCopy(m_Target, other.m_Target);
    m_Store = other.m_Store;
    m_Path = other.m_Path;
    m_Count = other.m_Count;
    m_Capacity = other.m_Capacity;
    m_Flags = other.m_Flags;
    m_ChangeSnapshot = other.m_ChangeSnapshot;
    // The buffer now has one owner; clearing the source keeps its own release from freeing it
    // again.
    other.m_Path = nullptr;
    other.m_Count = 0;
    other.m_Capacity = 0;
    return *this;
}

bool AgentCorridor::init(const dtNavMesh* store, int capacity)
{
    release();
    if (capacity <= 0)
        return false;
    m_Path = static_cast<PolyRef*>(navAlloc(sizeof(PolyRef) * size_t(capacity)));
    if (!m_Path)
        return false;
    m_Store = store;
    m_Capacity = capacity;
    m_Count = 0;
    m_Flags = kValid;
    m_ChangeSnapshot = store ? store->changeCounter() : 0;
    return true;
}

void AgentCorridor::release()
{
    navFree(m_Path);
    m_Path = nullptr;
    m_Count = 0;
    m_Capacity = 0;
}

void AgentCorridor::reset(PolyRef reference, const float* position)
{
    navCopy(m_Position, position);
    navCopy(m_Target, position);
    m_Count = 0;
    if (m_Capacity > 0)
    {
        m_Path[0] = reference;
        m_Count = 1;
    }
    m_Flags = kValid;
    m_ChangeSnapshot = m_Store ? m_Store->changeCounter() : 0;
}

void AgentCorridor::setPath(const PolyRef* path, int count)
{
    // A path longer than the buffer keeps its beginning, the part nearest the agent.
    m_Count = std::max(0, std::min(count, m_Capacity));
    if (m_Count > 0 && path != m_Path)
        std::memmove(m_Path, path, size_t(m_Count) * sizeof(PolyRef));
}

void AgentCorridor::assignPath(const float* target, const dtNavMeshQuery& query, const PolyRef* path, int count,
                               bool partial)
{
    setPath(path, count);
    navCopy(m_Target, target);
    m_Flags = uint8_t((m_Count > 0 ? kValid : 0) | (partial ? kPartial : 0));
    float height;
    // The target takes the height of the last polygon's surface; if the height query fails, the
    // caller's height stays. The change snapshot is not renewed here.
    if (m_Count > 0 && !NavFailed(query.polygonHeight(m_Path[m_Count - 1], m_Target, &height)))
        m_Target[1] = height;
}

void AgentCorridor::setToTarget()
{
    // The path shrinks to its last polygon along with the move, so that the first polygon still
    // belongs to the position.
    navCopy(m_Position, m_Target);
    if (m_Count > 0)
    {
        m_Path[0] = m_Path[m_Count - 1];
        m_Count = 1;
    }
}

bool AgentCorridor::isStale() const
{
    // Snapshot 0 is the mark for stale, which setStale writes; a corridor without a mesh store is
    // therefore stale at all times.
    return m_ChangeSnapshot == 0 || !m_Store || m_ChangeSnapshot != m_Store->changeCounter();
}

void AgentCorridor::setStale(bool stale)
{
    m_ChangeSnapshot = stale || !m_Store ? 0 : m_Store->changeCounter();
}

NavStatus AgentCorridor::nextCorners(float* points, uint8_t* flags, PolyRef* references, int* count, int capacity,
                                     const dtNavMeshQuery& query) const
{
    *count = 0;
    int n = 0;
    const NavStatus status =
        query.buildStraightPath(m_Position, m_Target, m_Path, m_Count, points, flags, references, &n, capacity);
    if (NavFailed(status))
        return status;
    if (n == 0)
        return kNavSuccess;
    int first = 0;
    // Corners within 0.01 units of the agent on the ground plane (0.0001 squared) are already
    // reached and give no direction to steer in. An off-mesh link corner is kept however close,
    // since the caller has to see it to start the crossing.
    while (first < n && !(flags[first] & kStraightPathOffMeshLink) &&
           navDist2DSq(&points[first * 3], m_Position) <= 0.0001f)
        ++first;
    if (first > 0)
    {
        std::memmove(points, points + first * 3, sizeof(float) * 3 * size_t(n - first));
        std::memmove(flags, flags + first, size_t(n - first));
        if (references)
            std::memmove(references, references + first, sizeof(PolyRef) * size_t(n - first));
        n -= first;
    }
    // Nothing past the first off-mesh link is reported: with the link at index 1 of 4 corners, 2
    // remain. The link's own corner is the last.
    for (int i = 0; i < n; ++i)
        if (flags[i] & kStraightPathOffMeshLink)
        {
            n = i + 1;
            break;
        }
    *count = n;
    return kNavSuccess | (status & kNavPartialResult);
}

void AgentCorridor::followPosition(const float* position, const dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    if (m_Count == 0)
        return;
    // Only x and z count as movement; a change in height alone is ignored, as the height comes
    // from the mesh.
    if (position[0] == m_Position[0] && position[2] == m_Position[2])
        return;
    float result[3];
    PolyRef visited[kFollowVisited];
    int nvisited = 0;
    if (NavFailed(query.slideAlongSurface(m_Path[0], m_Position, position, filter, result, visited, &nvisited,
                                          kFollowVisited)))
    {
        // A failed slide leaves path and position untouched and only marks the corridor invalid.
        setValid(false);
        return;
    }
    // The merge comes before the height query, which needs the polygon under the new position at
    // the front of the path. If that query fails, the old height is kept.
    m_Count = mergeCorridorStart(m_Path, m_Count, m_Capacity, visited, nvisited);
    const float oldHeight = m_Position[1];
    navCopy(m_Position, result);
    float height;
    m_Position[1] = m_Count > 0 && !NavFailed(query.polygonHeight(m_Path[0], result, &height)) ? height : oldHeight;
}

void AgentCorridor::followTarget(const float* target, const dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    if (m_Count == 0)
        return;
    float result[3];
    PolyRef visited[kFollowVisited];
    int nvisited = 0;
    // The slide starts from the last polygon and the old target, so these two must belong
    // together, just as the first polygon and the position do in followPosition.
    if (NavFailed(query.slideAlongSurface(m_Path[m_Count - 1], m_Target, target, filter, result, visited, &nvisited,
                                          kFollowVisited)))
    {
        setValid(false);
        return;
    }
    m_Count = mergeCorridorEnd(m_Path, m_Count, m_Capacity, visited, nvisited);
    const float oldHeight = m_Target[1];
    navCopy(m_Target, result);
    float height;
    m_Target[1] =
        m_Count > 0 && !NavFailed(query.polygonHeight(m_Path[m_Count - 1], result, &height)) ? height : oldHeight;
}

void AgentCorridor::shortcutByRay(const float* next, const dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    if (m_Count == 0)
        return;
    float t = 0.0f, hit[3], normal[3];
    PolyRef polygons[kRayPolygons];
    int n = 0;
    if (NavFailed(query.castRay(m_Path[0], m_Position, next, filter, &t, hit, normal, polygons, &n, kRayPolygons)))
        return;
    // Only a ray that got practically all the way to `next` proves the straight line walkable; one
    // stopped at t 0.6 changes nothing. With a single polygon crossed there is nothing to shorten.
    if (n > 1 && t > 0.99f)
        m_Count = mergeCorridorShortcut(m_Path, m_Count, m_Capacity, polygons, n);
}

bool AgentCorridor::shortcutBySearch(dtNavMeshQuery& query, const dtQueryFilter& filter)
{
    // With fewer than three polygons there is none between the two ends to cut out.
    if (m_Count < 3)
        return false;
    if (NavFailed(query.startSlicedSearch(m_Path[0], m_Path[m_Count - 1], m_Position, m_Target, &filter)))
        return false;
    int done = 0;
    // The search gets a few steps and need not reach the target: the partial finish takes the
    // existing path and returns a route towards it, which the merge joins to the remainder.
    query.stepSlicedSearch(kSearchBudget, &done);
    PolyRef result[kSearchPath];
    int n = 0;
    const NavStatus status = query.finishSlicedSearchPartial(m_Path, m_Count, result, &n, kSearchPath);
    if (!NavSucceeded(status) || n <= 0)
        return false;
    m_Count = mergeCorridorShortcut(m_Path, m_Count, m_Capacity, result, n);
    return true;
}

bool AgentCorridor::stepOverOffMeshLink(PolyRef link, float* start, float* end, const dtNavMeshQuery& query)
{
    PolyRef previous = 0;
    int at = -1;
    for (int i = 0; i < m_Count; ++i)
    {
        if (m_Path[i] == link)
        {
            at = i;
            break;
        }
        // The polygon before the link is remembered because the end points are looked up from it;
        // it stays 0 when the link comes first.
        previous = m_Path[i];
    }
    // A link in last place has no polygon behind it to land on, so the step is refused with the
    // path unchanged.
    if (at < 0 || at == m_Count - 1)
        return false;
    const int rest = m_Count - (at + 1);
    // Everything up to and including the link is dropped: A B L C D becomes C D, and the position
    // then moves to the link's far end to match.
    std::memmove(m_Path, m_Path + at + 1, sizeof(PolyRef) * size_t(rest));
    m_Count = rest;
    if (!query.store() || NavFailed(query.store()->offMeshEndPoints(previous, link, start, end)))
        return false;
    navCopy(m_Position, end);
    return true;
}
