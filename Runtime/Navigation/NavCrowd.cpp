// The crowd's store: set-up, agents, obstacles and move requests. The per-frame update is in
// NavCrowdUpdate.cpp.
#include "Runtime/Navigation/NavCrowd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Keeps agents, their filters and traversal records in parallel arrays indexed by slot; free agent
// slots are chained through nextFree, while obstacles use a flag array. init discards everything,
// queries included, so setNavMesh has to follow it before createAgent can place an agent. The move
// calls search no path: they fill in a MoveRequest and flag the agent. Destroying an agent or
// clearing its path first ends any link traversal, so the link does not stay marked as in use.
// Growing reallocates the arrays, so pointers to agents must not be held across createAgent.
constexpr int kRelocateRay = 32;
} // namespace

// A capacity of zero or less is accepted and leaves the arrays empty; the first createAgent or
// addObstacle then grows them to one slot. A positive capacity is applied to agents and obstacles
// alike.
bool NavCrowd::init(int agentCapacity, int iterationBudget)
{
    release();
    m_IterationBudget = iterationBudget;
    m_SpareAvoidance.reset();
    for (AvoidanceParams& params : m_AvoidanceParams)
        params = AvoidanceParams();
    m_AgentCapacity = 0;
    m_FreeHead = 0;
    m_ObstacleCapacity = 0;
    m_PathBuffer.assign(kPathCapacity, 0);
    const int capacity = std::max(0, agentCapacity);
    if (capacity > 0 && (!growAgents(capacity) || !growObstacles(capacity)))
        return false;
    recreateGrid();
    return true;
}

// Can be called again to switch navmesh: each old query is destroyed before its replacement is
// made. On failure it returns at once, leaving the failed query null, which is why the other
// methods test m_MainQuery before using it.
bool NavCrowd::setNavMesh(const dtNavMesh* store, float maxAgentRadius)
{
    m_Store = store;
    if (!m_PathQueue.init(kPathCapacity, kQueueNodes, store))
        return false;
    if (m_MainQuery)
        destroyNavMeshQuery(m_MainQuery);
    m_MainQuery = createNavMeshQuery(store, kMainQueryNodes);
    if (!m_MainQuery)
        return false;
    for (dtNavMeshQuery*& worker : m_WorkerQueries)
    {
        if (worker)
            destroyNavMeshQuery(worker);
        worker = createNavMeshQuery(store, 0);
        if (!worker)
            return false;
    }
    // These are the search extents for createAgent and relocateAgent. A radius of 0.5 gives 1.0
    // sideways and 0.75 vertically.
    navSet(m_Extents, 2.0f * maxAgentRadius, 1.5f * maxAgentRadius, 2.0f * maxAgentRadius);
    return true;
}

// The hook is handed to the queries that exist now and is not remembered by the crowd, so it has
// to be set again after setNavMesh has created new ones.
void NavCrowd::setHeightQuery(const dtHeightQuery* heightQuery)
{
    if (m_MainQuery)
        m_MainQuery->setHeightQuery(heightQuery);
    for (dtNavMeshQuery* worker : m_WorkerQueries)
        if (worker)
            worker->setHeightQuery(heightQuery);
    if (m_PathQueue.query())
        m_PathQueue.query()->setHeightQuery(heightQuery);
}

void NavCrowd::setAvoidanceParams(int index, const AvoidanceParams& params)
{
    if (index >= 0 && index < kAvoidanceParamSets)
        m_AvoidanceParams[index] = params;
}

const AvoidanceParams* NavCrowd::avoidanceParams(int index) const
{
    return index >= 0 && index < kAvoidanceParamSets ? &m_AvoidanceParams[index] : nullptr;
}

// Snapshots and queries are owned here. Their pointers are dropped once destroyed, so a repeated
// call, such as the one init makes, does not free them twice.
void NavCrowd::release()
{
    m_Agents.clear();
    m_Traversals.clear();
    m_Filters.clear();
    m_MoveRequests.clear();
    m_MoveRequestCount = 0;
    m_ActiveAgents.clear();
    m_ActiveObstacles.clear();
    m_ActiveCount = m_ActiveObstacleCount = 0;
    m_Obstacles.clear();
    m_ObstacleInUse.clear();
    m_ObstaclesInUse = 0;
    m_AgentCapacity = m_ObstacleCapacity = 0;
    m_FreeHead = 0;
    m_LinksInUse.clear();
    m_PathBuffer.clear();
    for (SearchSnapshot* snapshot : m_Snapshots)
        delete snapshot;
    m_Snapshots.clear();
    m_PathQueue.release();
    if (m_MainQuery)
        destroyNavMeshQuery(m_MainQuery);
    m_MainQuery = nullptr;
    for (dtNavMeshQuery*& worker : m_WorkerQueries)
    {
        if (worker)
            destroyNavMeshQuery(worker);
        worker = nullptr;
    }
    m_Store = nullptr;
}

// A capacity that is not larger than the current one means "double it", with a minimum of one
// slot. createAgent calls this only when the free list is empty, and init only from zero, so in
// both cases m_FreeHead equals the old capacity.
bool NavCrowd::growAgents(int capacity)
{
    const int old = m_AgentCapacity;
    if (capacity <= old)
        capacity = std::max(1, old * 2);
    m_Agents.resize(size_t(capacity));
    m_Traversals.resize(size_t(capacity));
    m_Filters.resize(size_t(capacity));
    m_MoveRequests.resize(size_t(capacity));
    m_ActiveAgents.resize(size_t(capacity));
    // The new slots are chained in index order in front of the rest of the free list.
    for (int i = old; i < capacity; ++i)
    {
        m_Agents[size_t(i)].active = 0;
        // A link equal to the capacity ends the list. Growing from 4 to 8 with no free slot chains
        // 4, 5, 6, 7 and then 8; since the old end marker 4 is now a real slot, the last link must
        // be the new capacity instead.
        m_Agents[size_t(i)].nextFree = i + 1 < capacity ? i + 1 : m_FreeHead == old ? capacity : m_FreeHead;
    }
    m_AgentCapacity = capacity;
    m_FreeHead = old;
    recreateGrid();
    return true;
}

bool NavCrowd::growObstacles(int capacity)
{
    if (capacity <= m_ObstacleCapacity)
        capacity = std::max(1, m_ObstacleCapacity * 2);
    // New slots get an in-use flag of 0, while the flags of existing obstacles keep their values,
    // so obstacle indices stay valid across growth.
    m_Obstacles.resize(size_t(capacity));
    m_ObstacleInUse.resize(size_t(capacity), 0);
    m_ActiveObstacles.resize(size_t(capacity));
    m_ObstacleCapacity = capacity;
    recreateGrid();
    return true;
}

void NavCrowd::recreateGrid()
{
    // A local grid tries the size first, so if that fails m_Grid is not touched. The size is four
    // times the combined capacities: 4 agents and 4 obstacles give 32.
    ProximityHash grid;
    if (grid.init((m_AgentCapacity + m_ObstacleCapacity) * 4))
        m_Grid.init((m_AgentCapacity + m_ObstacleCapacity) * 4);
}

// Succeeds only if a polygon allowed by the agent's area mask lies within the search extents; the
// agent starts at the nearest point on it, not at the given position. The index stays -1 on every
// failure.
bool NavCrowd::createAgent(int* index, const float* position, const NavCrowdAgentParams& params)
{
    *index = -1;
    if (!m_MainQuery)
        return false;
    if (m_FreeHead >= m_AgentCapacity && !growAgents())
        return false;
    const int slot = m_FreeHead;
    // Taken after any growth, since growing can move the array and would leave an earlier
    // reference dangling.
    NavCrowdAgent& agent = m_Agents[size_t(slot)];
    dtQueryFilter placing;
    placing.areaMask = params.areaMask;
    PolyRef reference = 0;
    float nearest[3];
    if (NavFailed(m_MainQuery->findNearestPoly(position, m_Extents, placing, &reference, nearest)) || !reference)
        return false; // the slot is still the free head
    // The slot leaves the free list only after a polygon was found. If the corridor then cannot be
    // set up, the slot is pushed back, so a failed call uses up no slot.
    m_FreeHead = agent.nextFree;
    if (!agent.corridor.init(m_Store, kPathCapacity))
    {
        agent.nextFree = m_FreeHead;
        m_FreeHead = slot;
        return false;
    }
    agent.corridor.reset(reference, nearest);
    agent.boundary.reset();
    agent.params = params;
    m_Filters[size_t(slot)].areaMask = params.areaMask;
    agent.neighbourCount = 0;
    agent.cornerCount = 0;
    agent.state = kCrowdAgentNoPath;
    navSet(agent.velocity, 0, 0, 0);
    navSet(agent.measuredVelocity, 0, 0, 0);
    navSet(agent.desiredVelocity, 0, 0, 0);
    navSet(agent.newVelocity, 0, 0, 0);
    navSet(agent.displacement, 0, 0, 0);
    navCopy(agent.position, nearest);
    navCopy(agent.previousPosition, nearest);
    agent.topologyTimer = 0.0f;
    agent.desiredSpeed = 0.0f;
    // A negative value means "not known", and makes remainingDistance work it out on request.
    agent.remainingDistance = -1.0f;
    agent.active = 1;
    agent.stopped = 0;
    agent.braking = 0;
    agent.hasMoveRequest = 0;
    m_Traversals[size_t(slot)] = NavCrowdOffMeshTraversal();
    *index = slot;
    return true;
}

// The caller's index becomes -1 on both paths, so a second call with the same variable does
// nothing. The freed slot becomes the list head and is the next one handed out, so a copied index
// may later refer to a different agent.
void NavCrowd::destroyAgent(int* index)
{
    const int i = *index;
    if (i < 0 || i >= m_AgentCapacity || !m_Agents[size_t(i)].active)
    {
        *index = -1;
        return;
    }
    // Must run while the traversal record is intact, as the record names the link to take out of
    // m_LinksInUse.
    finishOffMeshTraversal(i);
    NavCrowdAgent& agent = m_Agents[size_t(i)];
    agent.active = 0;
    agent.hasMoveRequest = 0;
    agent.corridor.release();
    agent.nextFree = m_FreeHead;
    m_FreeHead = i;
    *index = -1;
}

// Only the range is checked. A free slot is returned too, so callers who care must look at its
// active field.
NavCrowdAgent* NavCrowd::agent(int index)
{
    return index >= 0 && index < m_AgentCapacity ? &m_Agents[size_t(index)] : nullptr;
}

const NavCrowdAgent* NavCrowd::agent(int index) const
{
    return index >= 0 && index < m_AgentCapacity ? &m_Agents[size_t(index)] : nullptr;
}

dtQueryFilter* NavCrowd::filter(int index)
{
    return index >= 0 && index < m_AgentCapacity ? &m_Filters[size_t(index)] : nullptr;
}

NavCrowdOffMeshTraversal* NavCrowd::offMeshTraversal(int index)
{
    return index >= 0 && index < m_AgentCapacity ? &m_Traversals[size_t(index)] : nullptr;
}

NavCrowd::MoveRequest* NavCrowd::requestOf(int index)
{
    // Only the first m_MoveRequestCount entries are live; later ones may hold old data.
    for (int i = 0; i < m_MoveRequestCount; ++i)
        if (m_MoveRequests[size_t(i)].agent == index)
            return &m_MoveRequests[size_t(i)];
    return nullptr;
}

NavCrowd::MoveRequest* NavCrowd::addRequest(int index)
{
    // The array has one entry per agent slot, and the callers look for an existing request before
    // adding one.
    if (m_MoveRequestCount >= int(m_MoveRequests.size()))
        return nullptr;
    MoveRequest& request = m_MoveRequests[size_t(m_MoveRequestCount++)];
    request = MoveRequest();
    request.agent = index;
    return &request;
}

void NavCrowd::setAgentParams(int index, const NavCrowdAgentParams& params)
{
    NavCrowdAgent* a = agent(index);
    if (!a)
        return;
    // Compared before the parameters are overwritten. Only a changed mask can make the present
    // path illegal, so other changes leave the corridor and any request alone.
    const bool maskChanged = a->params.areaMask != params.areaMask;
    a->params = params;
    if (!maskChanged)
        return;
    m_Filters[size_t(index)].areaMask = params.areaMask;
    if (a->cornerCount > 0 || a->corridor.count() > 1 || a->corridor.isPartial())
        a->corridor.setStale(true);
    // A search already under way was started with the old mask, so its handle is invalidated as
    // well.
    if (MoveRequest* request = requestOf(index))
        m_PathQueue.invalidate(request->handle);
}

// At most 32 costs are copied, and a shorter array leaves the remaining ones as they were. Unlike
// a mask change, this does not mark the corridor stale.
void NavCrowd::setAreaCosts(int index, const float* costs, int n)
{
    if (dtQueryFilter* f = filter(index))
        for (int i = 0; i < std::min(n, 32); ++i)
            f->areaCost[i] = costs[i];
}

void NavCrowd::setAgentPosition(int index, const float* position)
{
    NavCrowdAgent* a = agent(index);
    if (!a || !m_MainQuery)
        return;
    navCopy(a->position, position);
    a->remainingDistance = -1.0f;
    // With a path or a traversal in progress, only the position is replaced and the corridor is
    // left as it is. An agent without a path has its corridor moved along and cut to one polygon,
    // and then takes the corridor's position in place of the raw one.
    if (a->state != kCrowdAgentNoPath)
        return;
    a->corridor.followPosition(position, *m_MainQuery, m_Filters[size_t(index)]);
    a->corridor.reset(a->corridor.firstPolygon(), a->corridor.position());
    navCopy(a->position, a->corridor.position());
    a->cornerCount = 0;
}

// Replaces any earlier request of this agent completely, including its handle and adjusted target.
// It does not check that the target can be reached.
bool NavCrowd::requestMove(int index, PolyRef targetReference, const float* targetPosition)
{
    NavCrowdAgent* a = agent(index);
    if (!a)
        return false;
    MoveRequest* request = requestOf(index);
    if (!request && !(request = addRequest(index)))
        return false;
    request->state = 2;
    request->targetReference = targetReference;
    navCopy(request->targetPosition, targetPosition);
    request->handle = 0;
    request->adjustedReference = 0;
    request->localPath[0] = targetReference;
    request->localCount = 1;
    // An agent crossing a link keeps its state, so the new request does not interrupt the
    // crossing.
    if (a->state != kCrowdAgentOffMesh)
        a->state = kCrowdAgentWalking;
    a->hasMoveRequest = 1;
    return true;
}

// If a request exists, its original target and handle stay and only the adjusted target changes.
// Otherwise a new request is made with the same point as both original and adjusted target.
bool NavCrowd::retargetMove(int index, PolyRef targetReference, const float* targetPosition)
{
    NavCrowdAgent* a = agent(index);
    if (!a)
        return false;
    MoveRequest* request = requestOf(index);
    if (!request)
    {
        if (!(request = addRequest(index)))
            return false;
        request->state = 4;
        request->targetReference = targetReference;
        navCopy(request->targetPosition, targetPosition);
        request->localPath[0] = targetReference;
        request->localCount = 1;
    }
    request->adjustedReference = targetReference;
    navCopy(request->adjustedPosition, targetPosition);
    if (a->state != kCrowdAgentOffMesh)
        a->state = kCrowdAgentWalking;
    a->hasMoveRequest = 1;
    return true;
}

void NavCrowd::clearPath(int index)
{
    NavCrowdAgent* a = agent(index);
    if (!a)
        return;
    // Goes first because it may move the agent to the link's end and set it walking; the corridor
    // reset below needs that position, and the no-path state has to be written last.
    finishOffMeshTraversal(index);
    a->cornerCount = 0;
    a->hasMoveRequest = 0;
    a->corridor.reset(a->corridor.firstPolygon(), a->position);
    a->state = kCrowdAgentNoPath;
    a->remainingDistance = -1.0f;
    navSet(a->desiredVelocity, 0, 0, 0);
}

bool NavCrowd::relocateAgent(int index)
{
    NavCrowdAgent* a = agent(index);
    if (!a || !m_MainQuery)
        return false;
    PolyRef reference = 0;
    float found[3];
    if (NavFailed(m_MainQuery->findNearestPoly(a->corridor.position(), m_Extents, m_Filters[size_t(index)],
                                               &reference, found)) ||
        !reference)
    {
        clearPath(index);
        a->corridor.setValid(false);
        a->cornerCount = 0;
        return false;
    }
    navCopy(a->position, found);
    a->corridor.reset(reference, found);
    a->corridor.setStale(true);
    a->corridor.setPartial(true);
    if (a->cornerCount > 0)
    {
        float t = 0.0f, hit[3], normal[3];
        PolyRef polygons[kRelocateRay];
        int n = 0;
        // Casts towards the first old corner to salvage a short straight path. The polygons
        // crossed, at most kRelocateRay of them, become the new corridor.
        m_MainQuery->castRay(reference, found, a->cornerPoints, m_Filters[size_t(index)], &t, hit, normal, polygons,
                             &n, kRelocateRay);
        if (n == 0)
        {
            navCopy(a->cornerPoints, found);
            a->cornerFlags[0] = kStraightPathEnd;
            a->cornerReferences[0] = reference;
        }
        else
        {
            float target[3];
            // Clamping t keeps the target from passing the corner. From x = 0 towards a corner at
            // x = 10, a hit at t = 0.4 puts the target at x = 4.
            navLerp(target, found, a->cornerPoints, std::min(t, 1.0f));
            a->corridor.setPath(polygons, n);
            a->corridor.setTarget(target);
            a->corridor.setPartial(true);
            navCopy(a->cornerPoints, target);
            a->cornerFlags[0] = kStraightPathEnd;
            a->cornerReferences[0] = polygons[n - 1];
        }
        // Later corners belonged to the old path, so only the rewritten first one stays. It
        // carries the end flag, which lets a finite distance be computed from it.
        a->cornerCount = 1;
    }
    return true;
}

void NavCrowd::pauseAgent(int index)
{
    // Only the flag changes; path, request and velocities are kept for unpauseAgent.
    if (NavCrowdAgent* a = agent(index))
        a->stopped = 1;
}

void NavCrowd::unpauseAgent(int index)
{
    if (NavCrowdAgent* a = agent(index))
        a->stopped = 0;
}

void NavCrowd::setAgentOffMeshLink(int index, PolyRef reference)
{
    // A non-zero link is what finishOffMeshTraversal takes as a traversal in progress.
    if (NavCrowdOffMeshTraversal* record = offMeshTraversal(index))
        record->link = reference;
}

void NavCrowd::removeLinkInUse(PolyRef reference)
{
    auto it = std::find(m_LinksInUse.begin(), m_LinksInUse.end(), reference);
    // One erase is enough, because markLinkInUse does not add a reference twice.
    if (it != m_LinksInUse.end())
        m_LinksInUse.erase(it);
}

// Ends a crossing by placing the agent at the link's far end, so it is not left between the two
// sides. Clearing the record turns a second call into a no-op.
void NavCrowd::finishOffMeshTraversal(int index)
{
    NavCrowdOffMeshTraversal* record = offMeshTraversal(index);
    if (!record || !record->link)
        return;
    removeLinkInUse(record->link);
    NavCrowdAgent& a = m_Agents[size_t(index)];
    navCopy(a.position, record->linkEnd);
    *record = NavCrowdOffMeshTraversal();
    a.state = kCrowdAgentWalking;
}

bool NavCrowd::isLinkInUse(PolyRef reference) const
{
    return std::find(m_LinksInUse.begin(), m_LinksInUse.end(), reference) != m_LinksInUse.end();
}

void NavCrowd::markLinkInUse(PolyRef reference)
{
    if (!isLinkInUse(reference))
        m_LinksInUse.push_back(reference);
}

namespace
{
// The remaining distance from the agent's corners (or its one-polygon corridor).
float distanceFromCorners(const NavCrowdAgent& a, const float* points, const uint8_t* flags, int count)
{
    if (count > 0)
    {
        // If the last corner is not the path's end, the list was cut short and the length beyond
        // it is unknown, so the result is infinity rather than a value that is too small.
        if (!(flags[count - 1] & kStraightPathEnd))
            return std::numeric_limits<float>::infinity();
        // An agent at (0,0,0) with corners (3,0,0) and (3,0,4) gets 3 + 4 = 7.
        float sum = navDist(a.position, points);
        for (int i = 1; i < count; ++i)
            sum += navDist(&points[(i - 1) * 3], &points[i * 3]);
        return sum;
    }
    // Inside a single polygon the straight line to the target is the path.
    if (a.corridor.count() == 1)
        return navDist(a.position, a.corridor.target());
    return std::numeric_limits<float>::infinity();
}
} // namespace

float NavCrowd::remainingDistance(int index) const
{
    const NavCrowdAgent* a = agent(index);
    if (!a)
        return std::numeric_limits<float>::infinity();
    // A stored distance is used first, and infinity counts as stored. Otherwise the corners go
    // into local buffers, so this const call leaves the agent unchanged and caches nothing.
    if (a->remainingDistance >= 0.0f)
        return a->remainingDistance;
    if (a->state == kCrowdAgentOffMesh || !m_MainQuery)
        return std::numeric_limits<float>::infinity();
    float points[NavCrowdAgent::kMaxCorners * 3];
    uint8_t flags[NavCrowdAgent::kMaxCorners];
    PolyRef references[NavCrowdAgent::kMaxCorners];
    int count = 0;
    a->corridor.nextCorners(points, flags, references, &count, NavCrowdAgent::kMaxCorners, *m_MainQuery);
    return distanceFromCorners(*a, points, flags, count);
}

// Refreshes corners and distance together so that they describe the same path. The query is passed
// in, so the caller decides which one does the work.
void NavCrowd::computeCornersAndDistance(NavCrowdAgent& a, const dtNavMeshQuery& query)
{
    a.corridor.nextCorners(a.cornerPoints, a.cornerFlags, a.cornerReferences, &a.cornerCount,
                           NavCrowdAgent::kMaxCorners, query);
    a.remainingDistance = distanceFromCorners(a, a.cornerPoints, a.cornerFlags, a.cornerCount);
}

bool NavCrowd::addObstacle(int* index)
{
    *index = -1;
    int slot = -1;
    if (m_ObstaclesInUse >= m_ObstacleCapacity)
    {
        // Read before growing, when the old capacity is the index of the first new slot: with all
        // 4 slots in use, the obstacle gets slot 4 and the capacity becomes 8.
        slot = m_ObstacleCapacity;
        if (!growObstacles())
            return false;
    }
    else
    {
        // Takes the lowest free slot. One must exist, since m_ObstaclesInUse counts the set flags
        // and is below the capacity here.
        for (int i = 0; i < m_ObstacleCapacity && slot < 0; ++i)
            if (!m_ObstacleInUse[size_t(i)])
                slot = i;
    }
    m_ObstacleInUse[size_t(slot)] = 1;
    ++m_ObstaclesInUse;
    m_Obstacles[size_t(slot)] = NavCrowdObstacle();
    *index = slot;
    return true;
}

void NavCrowd::removeObstacle(int* index)
{
    const int i = *index;
    // The flag test keeps the count right when an index is removed twice. The obstacle's data
    // stays in place until addObstacle resets the slot.
    if (i >= 0 && i < m_ObstacleCapacity && m_ObstacleInUse[size_t(i)])
    {
        m_ObstacleInUse[size_t(i)] = 0;
        --m_ObstaclesInUse;
    }
    *index = -1;
}

void NavCrowd::setObstaclePosition(int index, const float* position)
{
    if (index >= 0 && index < m_ObstacleCapacity)
        navCopy(m_Obstacles[size_t(index)].position, position);
}

void NavCrowd::setObstacleVelocity(int index, const float* velocity)
{
    if (index >= 0 && index < m_ObstacleCapacity)
        navCopy(m_Obstacles[size_t(index)].velocity, velocity);
}

void NavCrowd::setObstacleSize(int index, float radius, float height)
{
    if (index >= 0 && index < m_ObstacleCapacity)
    {
        m_Obstacles[size_t(index)].radius = radius;
        m_Obstacles[size_t(index)].height = height;
    }
}

const NavCrowdObstacle* NavCrowd::obstacle(int index) const
{
    // Unlike agent(), this returns null for a free slot as well as for an index out of range.
    return index >= 0 && index < m_ObstacleCapacity && m_ObstacleInUse[size_t(index)] ? &m_Obstacles[size_t(index)]
                                                                                        : nullptr;
}
