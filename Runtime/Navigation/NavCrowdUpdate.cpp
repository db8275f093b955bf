// The crowd's frame: move requests through the path queue, topology optimisation, the proximity grid,
// then the simulation in phases. Each phase finishes for every agent before the next starts, and a phase
// writes only its own agents, so the result is the same whether it runs as one slice or as sixteen on
// the job scheduler.
//
// Rules kept: avoidance and integration, and steering and separation, are separate phases (not one job per slice
// each), since each reads what the other writes and results depended on the slice split; an agent's measured
// velocity is kept beside the steered one (integration moves by the previous steered velocity, which the measurement
// would reset to zero on the first frame); an off-mesh traversal that completes leaves the agent at the link's end.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Navigation/NavCrowd.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
// Upper bound on the grid ids fetched for one agent. The list kept from them is much shorter,
// kMaxNeighbours.
constexpr int kNeighbourQuery = 64;
// rebuildGrid has the same 2 seconds written as a literal in its cell size. Raising this value
// alone would make the swept boxes wider than the cells.
constexpr float kSweepSeconds = 2.0f;
constexpr int kCollisionPasses = 4;
constexpr int kSurfaceVisited = 16;
// Priority given to obstacles in the collision passes. An agent at the default 49 is below it and
// so takes the full push.
constexpr int kObstaclePriority = 255;

float length2D(const float* v) { return std::sqrt(v[0] * v[0] + v[2] * v[2]); }
float dist2D(const float* a, const float* b) { return std::sqrt(navDist2DSq(a, b)); }

// Twice the signed area of the triangle a, b, c on the ground plane; the sign tells on which side
// of the line from a to b the point c lies. With a at the origin, b at z = 1 and c at x = 1 the
// result is 1, and swapping b and c gives -1.
float signedArea2D(const float* a, const float* b, const float* c)
{
    return (c[0] - a[0]) * (b[2] - a[2]) - (b[0] - a[0]) * (c[2] - a[2]);
}

// The share of avoidance or separation this agent takes against another by their priority values.
float shareOf(int32_t own, int32_t other, float equal, float lower)
{
    // With equal 0.5 and lower 1, two agents of priority 49 take half each. For 49 against 60 the
    // first takes all and the second nothing, so a pair's shares add up to 1.
    return own == other ? equal : own < other ? lower : 0.0f;
}

// Writes min x, min z, max x, max z of the ground covered in the next two seconds at constant
// velocity, grown by the radius. For p = (1, 0, 1), v = (3, 0, -1) and r = 0.5 the box is 0.5,
// -1.5, 7.5, 1.5.
void sweepBox(const float* p, const float* v, float r, float* box)
{
    box[0] = std::min(p[0], p[0] + kSweepSeconds * v[0]) - r;
    box[1] = std::min(p[2], p[2] + kSweepSeconds * v[2]) - r;
    box[2] = std::max(p[0], p[0] + kSweepSeconds * v[0]) + r;
    box[3] = std::max(p[2], p[2] + kSweepSeconds * v[2]) + r;
}

// Moves `v` towards `target` by at most `maxDelta` (3D).
void approach(float* v, const float* target, float maxDelta)
{
    float dv[3];
    navSub(dv, target, v);
    const float length = std::sqrt(navDot(dv, dv));
    // A shorter difference is applied whole, so the target is reached and not passed. From rest
    // towards (3, 0, 4) with maxDelta 1, the result is (0.6, 0, 0.8).
    if (length > maxDelta && length > 0.0f)
        for (float& c : dv)
            c *= maxDelta / length;
    navAdd(v, v, dv);
}
} // namespace

int NavCrowd::sliceCountFor(int workers, int active)
{
    // Below 50 agents, or without workers, everything runs in one slice on the calling thread.
    if (workers <= 0 || active < kAgentsPerSlice)
        return 1;
    // The smallest of three limits wins. Three workers and 500 agents give min(16, 16, 10) = 10
    // slices; with 5000 agents it is 16, which is also the size of m_Slices and m_WorkerQueries.
    return std::max(1, std::min({4 * workers + 4, kMaxSlices, active / kAgentsPerSlice}));
}

void NavCrowd::update(float dt)
{
    m_LastSliceCount = 0;
    m_ActiveCount = 0;
    // Walking the slots in order gives the same list for the same set of agents, which the
    // repeatable results depend on.
    for (int i = 0; i < m_AgentCapacity; ++i)
        if (m_Agents[size_t(i)].active)
            m_ActiveAgents[size_t(m_ActiveCount++)] = i;
    // With nobody active the whole frame is skipped, so the path queue does no work either.
    if (m_ActiveCount == 0 || !m_MainQuery)
        return;
    // Grid ids are uint16_t, so agents and obstacles together stop at 65535 items, ids 0 to 65534.
    // Agents past the limit are left out of this update, and obstacles get the room the agents
    // leave.
    m_ActiveCount = std::min(m_ActiveCount, 65535);

    m_ActiveObstacleCount = 0;
    for (int i = 0; i < m_ObstacleCapacity && m_ActiveObstacleCount < 65535 - m_ActiveCount; ++i)
        if (m_ObstacleInUse[size_t(i)])
            m_ActiveObstacles[size_t(m_ActiveObstacleCount++)] = i;
    // Rebuilt from the traversal records, so a link whose agent has finished or is no longer
    // active becomes free without further bookkeeping. It must be complete before
    // triggerOffMeshLinks lets new agents in.
    m_LinksInUse.clear();
    for (int i = 0; i < m_ActiveCount; ++i)
        if (const PolyRef link = m_Traversals[size_t(m_ActiveAgents[size_t(i)])].link)
            markLinkInUse(link);

    serveMoveRequests();
    optimiseTopology(dt);
    // Comes after the active lists are fixed, because item ids are positions in them, and before
    // the first phase, which queries the grid from several threads and must not find it changing.
    rebuildGrid();

    JobScheduler* scheduler = m_Scheduler ? m_Scheduler : GetJobScheduler();
    m_SliceCount = sliceCountFor(scheduler ? scheduler->GetWorkerCount() : 0, m_ActiveCount);
    m_LastSliceCount = m_SliceCount;
    int offset = 0;
    for (int s = 0; s < m_SliceCount; ++s)
    {
        // Dividing what is left by the slices left spreads the remainder and gives the last slice
        // all that remains. 103 agents in 2 slices become 51 and 52.
        const int count = (m_ActiveCount - offset) / (m_SliceCount - s);
        m_Slices[s].offset = offset;
        m_Slices[s].count = count;
        offset += count;
    }

    runPhase(Phase::NeighboursAndCorners, dt);
    // Runs on one thread between the phases, since it reads and extends the shared list of links
    // in use and works with the main query. If two agents reach a free link in the same frame, the
    // one earlier in the active list gets it.
    triggerOffMeshLinks();
    runPhase(Phase::Steering, dt);
    runPhase(Phase::Separation, dt);
    runPhase(Phase::Avoidance, dt);
    runPhase(Phase::Integration, dt);
    // Also on one thread, and after integration, so that overlaps are measured at the new
    // positions. The follow-up phase must come after it and the off-mesh animation, because it
    // takes the pushed positions back to the corridor.
    resolveCollisions();
    animateOffMesh(dt);
    runPhase(Phase::FollowUp, dt);
}

void NavCrowd::runPhase(Phase phase, float dt)
{
    JobScheduler* scheduler = m_Scheduler ? m_Scheduler : GetJobScheduler();
    const int group = m_SliceCount > 1 && scheduler ? scheduler->OpenGroup(m_SliceCount) : -1;
    // No group, whether for lack of a need, a scheduler or a group id, means the slices run here
    // one after the other with the same outcome.
    if (group < 0)
    {
        for (int s = 0; s < m_SliceCount; ++s)
            runSlice(s, phase, dt);
        return;
    }
    SliceJob jobs[kMaxSlices];
    for (int s = 0; s < m_SliceCount; ++s)
    {
        jobs[s] = SliceJob{this, s, phase, dt};
        scheduler->QueueJob(group, &NavCrowd::runSliceJob, &jobs[s], nullptr);
    }
    // Acts as the barrier between phases and keeps the jobs array alive until the last job has
    // read its entry.
    scheduler->AwaitGroup(group);
}

void* NavCrowd::runSliceJob(void* job)
{
    const SliceJob& slice = *static_cast<SliceJob*>(job);
    slice.crowd->runSlice(slice.slice, slice.phase, slice.dt);
    return nullptr;
}

void NavCrowd::runSlice(int slice, Phase phase, float dt)
{
    const dtNavMeshQuery& query = *m_WorkerQueries[slice];
    // One object serves the whole slice; avoid resets it for each agent, so nothing carries over
    // from the agent before.
    AvoidanceQuery avoidance;
    const int begin = m_Slices[slice].offset, end = begin + m_Slices[slice].count;
    for (int i = begin; i < end; ++i)
    {
        const int a = m_ActiveAgents[size_t(i)];
        switch (phase)
        {
        case Phase::NeighboursAndCorners:
            findNeighbours(a);
            updateBoundary(a, query);
            break;
        case Phase::Steering:
            steer(a, dt);
            break;
        case Phase::Separation:
            separate(a);
            break;
        case Phase::Avoidance:
            avoid(a, avoidance);
            break;
        case Phase::Integration:
            integrate(a, dt);
            break;
        case Phase::FollowUp:
            followUp(a, dt, query);
            break;
        }
    }
    // A second loop over the slice. updateBoundary above therefore looks at the corners left from
    // the previous frame, and updateCorners replaces them only now. checkCorridor needs the fresh
    // corners, so it follows updateCorners for each agent.
    if (phase == Phase::NeighboursAndCorners)
        for (int i = begin; i < end; ++i)
        {
            const int a = m_ActiveAgents[size_t(i)];
            updateCorners(a, query);
            checkCorridor(a, query);
        }
}

// Works in three passes: apply moved targets and hand new requests to the queue, advance the queue
// and collect finished paths, then drop the settled requests. Because the queue runs between the
// first two, a short search can be asked for and answered in the same frame.
void NavCrowd::serveMoveRequests()
{
    for (int r = 0; r < m_MoveRequestCount; ++r)
    {
        MoveRequest& request = m_MoveRequests[size_t(r)];
        NavCrowdAgent* a = agent(request.agent);
        // The agent went away or its request was cancelled. State 0 lets the last pass remove the
        // entry.
        if (!a || !a->active || !a->hasMoveRequest)
        {
            request.state = 0;
            continue;
        }
        const dtQueryFilter& filter = m_Filters[size_t(request.agent)];
        if (request.adjustedReference)
        {
            // The corridor already has a path, so its end is moved to the new target without a
            // search.
            if (request.state == 4)
            {
                a->corridor.followTarget(request.adjustedPosition, *m_MainQuery, filter);
                request.state = 1;
            }
            else
            {
                float result[3];
                PolyRef visited[kSurfaceVisited];
                int nvisited = 0;
                const PolyRef last = request.localPath[request.localCount - 1];
                // A search is still needed or under way, so the goal slides along the surface from
                // its old place to the new one, and the polygons crossed extend localPath. If the
                // slide fails, the request keeps its old target.
                if (!NavFailed(m_MainQuery->slideAlongSurface(last, request.targetPosition, request.adjustedPosition,
                                                              filter, result, visited, &nvisited, kSurfaceVisited)))
                {
                    request.localCount = mergeCorridorEnd(request.localPath, request.localCount, kLocalPathCapacity,
                                                          visited, nvisited);
                    navCopy(request.targetPosition, result);
                    request.targetReference = request.localPath[request.localCount - 1];
                }
            }
            // Cleared whether or not the move worked, so one adjustment is not tried again on the
            // next frame.
            request.adjustedReference = 0;
        }
        if (request.state == 2)
        {
            const PolyRef first = a->corridor.firstPolygon();
            const uint32_t handle = m_PathQueue.request(first, request.targetReference, a->position,
                                                        request.targetPosition, filter, m_KeepSearchNodes);
            // A zero handle means the queue did not take the request. It stays in state 2 and is
            // offered again on the next update.
            if (handle)
            {
                request.handle = handle;
                // While the search runs, the corridor is cut to the polygon the search starts from
                // and the target is the agent's own position. The agent thus drops its old path
                // and does not walk away from the start of the new one.
                a->corridor.setPath(&first, 1);
                a->corridor.setTarget(a->position);
                a->corridor.setPartial(false);
                request.state = 3;
            }
        }
    }

    // All waiting searches share this one budget per frame, so long searches spread over several
    // updates.
    m_PathQueue.update(m_IterationBudget);

    for (int r = 0; r < m_MoveRequestCount; ++r)
    {
        MoveRequest& request = m_MoveRequests[size_t(r)];
        if (request.state != 3)
            continue;
        NavCrowdAgent& a = m_Agents[size_t(request.agent)];
        const NavStatus status = m_PathQueue.requestStatus(request.handle);
        if (status == PathRequestQueue::kUnknownHandle)
        {
            request.state = 0;
            continue;
        }
        if (NavFailed(status))
        {
            // A failed search ends the request and marks the corridor invalid, leaving the agent
            // with the one-polygon path set above.
            request.handle = 0;
            request.state = 0;
            a.corridor.setValid(false);
            continue;
        }
        // Still in progress: the request stays in state 3 and is looked at again on the next
        // update.
        if (!NavSucceeded(status))
            continue;
        PolyRef* path = m_PathBuffer.data();
        int n = 0;
        uint32_t snapshotValue = 0;
        SearchSnapshot* snapshot = nullptr;
        const NavStatus result =
            m_PathQueue.takeResult(request.handle, path, &n, &snapshotValue, &snapshot, kPathCapacity);
        request.handle = 0;
        a.corridor.setChangeSnapshot(snapshotValue);
        if (snapshot)
        {
            // The snapshot now belongs to m_Snapshots. An older one for the same agent is deleted
            // first, which keeps one entry for each agent.
            snapshot->agentIndex = request.agent;
            auto it = std::find_if(m_Snapshots.begin(), m_Snapshots.end(),
                                   [&](const SearchSnapshot* s) { return s->agentIndex == request.agent; });
            if (it != m_Snapshots.end())
            {
                delete *it;
                *it = snapshot;
            }
            else
                m_Snapshots.push_back(snapshot);
        }
        // The search went to the goal as it was when asked for. If the goal has moved to other
        // polygons since, those are joined on here.
        if (request.localCount > 1)
            n = mergeCorridorEnd(path, n, kPathCapacity, request.localPath, request.localCount);
        // The agent may have crossed into other polygons while waiting. If the new path begins
        // where the corridor ends, the corridor's earlier part is put in front. A corridor A, B, C
        // and a path C, D give prefix 2, kept 2 and the result A, B, C, D.
        if (n > 0 && path[0] == a.corridor.lastPolygon() && a.corridor.count() > 1)
        {
            const int prefix = std::min(a.corridor.count() - 1, kPathCapacity);
            const int kept = std::min(n, kPathCapacity - prefix);
            // The path moves up before the prefix is written, because both use the same buffer.
            // memmove is needed since source and destination can overlap.
            std::memmove(path + prefix, path, sizeof(PolyRef) * size_t(kept));
            std::memcpy(path, a.corridor.path(), sizeof(PolyRef) * size_t(prefix));
            n = prefix + kept;
        }
        float target[3];
        navCopy(target, request.targetPosition);
        // The path ends in another polygon than the goal's, as with a partial result or a path cut
        // at capacity. The target becomes the closest point on the last polygon, so that it lies
        // inside the corridor; if none is found, the request is dropped.
        if (n > 0 && path[n - 1] != request.targetReference &&
            NavFailed(m_MainQuery->closestPointOnPolygon(path[n - 1], request.targetPosition, target)))
        {
            request.state = 0;
            continue;
        }
        a.corridor.assignPath(target, *m_MainQuery, path, n, NavHasDetail(result, kNavPartialResult));
        a.corridor.setChangeSnapshot(snapshotValue);
        request.state = 1;
    }

    int kept = 0;
    for (int r = 0; r < m_MoveRequestCount; ++r)
    {
        MoveRequest& request = m_MoveRequests[size_t(r)];
        // Unfinished requests slide down over the settled ones and keep their order. For a settled
        // one the agent's flag is cleared instead, which marks it as having nothing pending.
        if (request.state == 2 || request.state == 3)
        {
            if (kept != r)
                m_MoveRequests[size_t(kept)] = request;
            ++kept;
        }
        else if (NavCrowdAgent* a = agent(request.agent))
            a->hasMoveRequest = 0;
    }
    m_MoveRequestCount = kept;
}

void NavCrowd::optimiseTopology(float dt)
{
    int best = -1;
    // At most one agent is served in a frame, the one that has waited longest, and only after half
    // a second. With timers at 0.6 and 0.9 the second goes now, restarts from 0, and the first
    // gets its turn later.
    float bestTime = 0.5f;
    for (int i = 0; i < m_ActiveCount; ++i)
    {
        NavCrowdAgent& a = m_Agents[size_t(m_ActiveAgents[size_t(i)])];
        // A corridor of one or two polygons has nothing in between to shorten. The timer rests
        // while the agent is not walking.
        if (a.state != kCrowdAgentWalking || a.corridor.count() <= 2)
            continue;
        a.topologyTimer += dt;
        if (a.topologyTimer > bestTime)
        {
            bestTime = a.topologyTimer;
            best = m_ActiveAgents[size_t(i)];
        }
    }
    if (best < 0)
        return;
    NavCrowdAgent& a = m_Agents[size_t(best)];
    a.corridor.shortcutBySearch(*m_MainQuery, m_Filters[size_t(best)]);
    a.topologyTimer = 0.0f;
    if (m_KeepSearchNodes)
    {
        auto it = std::find_if(m_Snapshots.begin(), m_Snapshots.end(),
                               [&](const SearchSnapshot* s) { return s->agentIndex == best; });
        if (it == m_Snapshots.end())
        {
            m_Snapshots.push_back(new SearchSnapshot());
            it = m_Snapshots.end() - 1;
            (*it)->agentIndex = best;
        }
        // Must directly follow the corridor search, because it reads the nodes that search left in
        // the main query.
        PathRequestQueue::takeSnapshot(**it, a.corridor.firstPolygon(), a.corridor.lastPolygon(), a.corridor.position(),
                                       a.corridor.target(), *m_MainQuery);
    }
}

void NavCrowd::rebuildGrid()
{
    float cellX = 0.0f, cellZ = 0.0f;
    for (int i = 0; i < m_ActiveCount; ++i)
    {
        const NavCrowdAgent& a = m_Agents[size_t(m_ActiveAgents[size_t(i)])];
        // This is the width of the agent's swept box: its diameter plus two seconds of movement.
        // With the largest such width as the cell size, no item's box is wider than a cell.
        cellX = std::max(cellX, 2.0f * a.params.radius + 2.0f * std::fabs(a.velocity[0]));
        cellZ = std::max(cellZ, 2.0f * a.params.radius + 2.0f * std::fabs(a.velocity[2]));
    }
    for (int i = 0; i < m_ActiveObstacleCount; ++i)
    {
        const NavCrowdObstacle& o = m_Obstacles[size_t(m_ActiveObstacles[size_t(i)])];
        cellX = std::max(cellX, 2.0f * o.radius + 2.0f * std::fabs(o.velocity[0]));
        cellZ = std::max(cellZ, 2.0f * o.radius + 2.0f * std::fabs(o.velocity[2]));
    }
    // Items of no size that stand still still need cells of some size.
    m_Grid.clear(std::max(cellX, 0.01f), std::max(cellZ, 0.01f));
    float box[4];
    for (int i = 0; i < m_ActiveCount; ++i)
    {
        const NavCrowdAgent& a = m_Agents[size_t(m_ActiveAgents[size_t(i)])];
        sweepBox(a.position, a.velocity, a.params.radius, box);
        m_Grid.insertItem(uint16_t(i), box[0], box[1], box[2], box[3]);
    }
    for (int i = 0; i < m_ActiveObstacleCount; ++i)
    {
        const NavCrowdObstacle& o = m_Obstacles[size_t(m_ActiveObstacles[size_t(i)])];
        sweepBox(o.position, o.velocity, o.radius, box);
        m_Grid.insertItem(uint16_t(m_ActiveCount + i), box[0], box[1], box[2], box[3]);
    }
}

// Collects what the agent could touch within two seconds, soonest first, for separation, avoidance
// and the collision passes. It reads other agents' positions and velocities, which no step of this
// phase writes.
void NavCrowd::findNeighbours(int index)
{
    NavCrowdAgent& a = m_Agents[size_t(index)];
    a.neighbourCount = 0;
    if (a.state == kCrowdAgentOffMesh || !(a.params.updateFlags & kCrowdObstacleAvoidance))
        return;
    float box[4];
    sweepBox(a.position, a.velocity, a.params.radius, box);
    uint16_t ids[kNeighbourQuery];
    // The direction of travel as two bits, 1 for negative x and 2 for negative z, handed to the
    // grid as the order of its search. Moving towards negative x and negative z gives 3.
    const int order = (a.velocity[0] < 0.0f ? 1 : 0) | (a.velocity[2] < 0.0f ? 2 : 0);
    const int n = m_Grid.itemsInBox(box[0], box[1], box[2], box[3], ids, kNeighbourQuery, order);
    for (int k = 0; k < n; ++k)
    {
        const int id = ids[k];
        const float* position;
        const float* velocity;
        float radius, height;
        if (neighbourIsAgent(id))
        {
            const int other = m_ActiveAgents[size_t(id)];
            if (other == index)
                continue;
            const NavCrowdAgent& b = m_Agents[size_t(other)];
            if (b.params.priority < a.params.priority)
                continue;
            position = b.position;
            velocity = b.velocity;
            radius = b.params.radius;
            height = b.params.height;
        }
        else
        {
            const NavCrowdObstacle& o = m_Obstacles[size_t(m_ActiveObstacles[size_t(id - m_ActiveCount)])];
            position = o.position;
            velocity = o.velocity;
            radius = o.radius;
            height = o.height;
        }
        // The two height spans do not meet, as with agents on different floors.
        if (a.position[1] > position[1] + height || position[1] > a.position[1] + a.params.height)
            continue;
        const float distance = dist2D(a.position, position);
        const float gap = distance - a.params.radius - radius;
        float time = 0.0f;
        if (gap > 0.00001f)
        {
            // This dot product is the closing speed times the distance, which is why the distance
            // appears again in the next step. At distance 5, gap 4 and closing speed 4 it is 20,
            // and the time is 5 * 4 / 20 = 1 second.
            const float closing = (a.velocity[0] - velocity[0]) * (position[0] - a.position[0]) +
                                  (a.velocity[2] - velocity[2]) * (position[2] - a.position[2]);
            time = distance * gap / closing;
            // The negated test also rejects what division by zero gives when the two keep their
            // distance. A pair moving apart has a negative time and is dropped too.
            if (!(time >= 0.0f && time <= kSweepSeconds))
                continue;
        }
        // Insert by time, after equal times.
        int at = a.neighbourCount;
        while (at > 0 && a.neighbours[at - 1].time > time)
            --at;
        // The list is full and this one comes no sooner than the last entry.
        if (at >= NavCrowdAgent::kMaxNeighbours)
            continue;
        // Entries after the insertion point shift up by one. In a full list the latest one falls
        // off the end.
        const int last = std::min(a.neighbourCount, NavCrowdAgent::kMaxNeighbours - 1);
        for (int j = last; j > at; --j)
            a.neighbours[j] = a.neighbours[j - 1];
        a.neighbours[at] = NavCrowdNeighbour{id, time};
        a.neighbourCount = std::min(a.neighbourCount + 1, NavCrowdAgent::kMaxNeighbours);
    }
}

void NavCrowd::updateBoundary(int index, const dtNavMeshQuery& query)
{
    NavCrowdAgent& a = m_Agents[size_t(index)];
    if (a.state == kCrowdAgentOffMesh || !(a.params.updateFlags & kCrowdObstacleAvoidance))
        return;
    const AgentCorridor& corridor = a.corridor;
    // On a single-polygon corridor, or with the path's end or an off-mesh link as the next corner,
    // walls are not gathered, so they cannot steer the agent away from a point it has to reach.
    if (corridor.count() == 0 || corridor.lastPolygon() == corridor.firstPolygon() ||
        (a.cornerCount > 0 && (a.cornerFlags[0] & (kStraightPathEnd | kStraightPathOffMeshLink))))
    {
        a.boundary.reset();
        return;
    }
    const float range = a.params.radius + 2.0f * std::sqrt(navDot(a.velocity, a.velocity));
    const float moved = navDist2DSq(a.position, a.boundary.centre());
    // Gathering walls is repeated only after the agent has moved a quarter of the range. With
    // radius 0.5 and speed 3.5 the range is 7.5, so the walls stay in use for 1.875 units of
    // movement.
    if (!(moved < (range * 0.25f) * (range * 0.25f)))
        a.boundary.update(corridor.firstPolygon(), a.position, range, query, m_Filters[size_t(index)]);
}

void NavCrowd::updateCorners(int index, const dtNavMeshQuery& query)
{
    NavCrowdAgent& a = m_Agents[size_t(index)];
    if (a.state != kCrowdAgentWalking)
        return;
    const dtQueryFilter& filter = m_Filters[size_t(index)];
    const NavStatus status =
        a.corridor.nextCorners(a.cornerPoints, a.cornerFlags, a.cornerReferences, &a.cornerCount, 3, query);
    // One corner means the path ends or leaves the mesh there, or that no more could be found. A
    // partial result marks the corridor invalid; otherwise a ray tries to shorten the way, unless
    // the agent is within 0.01 of the corner.
    if (a.cornerCount == 1)
    {
        if (NavHasDetail(status, kNavPartialResult))
            a.corridor.setValid(false);
        else if (navDist2DSq(a.position, a.cornerPoints) >= 0.0001f)
            a.corridor.shortcutByRay(a.cornerPoints, query, filter);
    }
    else if (a.cornerCount >= 2)
    {
        // Tries to skip the first corner. A clear line is not enough, because the straight way may
        // cross costly ground: direct cost 10 against 6 + 5 by way of the first corner takes the
        // shortcut, direct cost 20 does not.
        const float* second = &a.cornerPoints[3];
        if (navDist2DSq(a.position, second) < 0.0001f)
            return;
        float t = 0.0f, normal[3], height;
        float direct = 0.0f, viaFirst = 0.0f, onward = 0.0f;
        uint32_t mask = 0;
        query.walkCost(a.corridor.firstPolygon(), a.position, second, filter, &t, normal, &mask, &direct, &height);
        // The ray stopped before the second corner, so there is no straight way to it.
        if (t < 1.0f)
            return;
        query.walkCost(a.corridor.firstPolygon(), a.position, a.cornerPoints, filter, &t, normal, &mask, &viaFirst,
                       &height);
        query.walkCost(a.cornerReferences[0], a.cornerPoints, second, filter, &t, normal, &mask, &onward, &height);
        if (direct < viaFirst + onward)
            a.corridor.shortcutByRay(second, query, filter);
    }
}

void NavCrowd::checkCorridor(int index, const dtNavMeshQuery& query)
{
    NavCrowdAgent& a = m_Agents[size_t(index)];
    AgentCorridor& corridor = a.corridor;
    if (!corridor.isValid() || corridor.count() == 0)
        return;
    PolyRef lookAhead;
    // The check reaches as far as the polygon of the next corner or, without corners, the second
    // polygon of the corridor. If that polygon is not in the corridor, the loop covers the whole
    // path.
    if (a.cornerCount > 0 && a.cornerReferences[0])
        lookAhead = a.cornerReferences[0];
    else
        lookAhead = corridor.path()[corridor.count() > 1 ? 1 : 0];
    if (!lookAhead)
        return;
    const dtQueryFilter& filter = m_Filters[size_t(index)];
    for (int i = 0; i < corridor.count(); ++i)
    {
        const PolyRef polygon = corridor.path()[i];
        if (!query.passesFilter(polygon, filter))
        {
            corridor.setValid(false);
            return;
        }
        if (polygon == lookAhead)
        {
            // A link added at run time can lose its connection to the polygon before it while the
            // path still lists both. The test needs that earlier polygon, hence i > 0.
            if (i > 0 && m_Store->runtimeLinkOf(polygon) &&
                !m_Store->isRuntimeLinkConnected(corridor.path()[i - 1], polygon))
                corridor.setValid(false);
            return;
        }
    }
}

void NavCrowd::triggerOffMeshLinks()
{
    for (int i = 0; i < m_ActiveCount; ++i)
    {
        const int index = m_ActiveAgents[size_t(i)];
        NavCrowdAgent& a = m_Agents[size_t(index)];
        if (a.state == kCrowdAgentOffMesh)
            continue;
        const int last = a.cornerCount - 1;
        // Close means 2.25 radii on the ground plane, 1.125 for a radius of 0.5. The last corner
        // is the one to test, because a link ends the list of corners.
        const bool near = a.cornerCount > 0 && (a.cornerFlags[last] & kStraightPathOffMeshLink) &&
                          dist2D(a.position, &a.cornerPoints[last * 3]) < 2.25f * a.params.radius;
        if (!near)
        {
            if (a.state == kCrowdAgentWaitingAtLink)
                a.state = kCrowdAgentWalking;
            continue;
        }
        // Waiting is set first and replaced below if the link can be entered. An agent that finds
        // the link taken keeps this state and tries again on the next update.
        a.state = kCrowdAgentWaitingAtLink;
        const PolyRef link = a.cornerReferences[last];
        if (isLinkInUse(link))
            continue;
        NavCrowdOffMeshTraversal& record = m_Traversals[size_t(index)];
        float start[3], end[3];
        if (!a.corridor.stepOverOffMeshLink(link, start, end, *m_MainQuery))
        {
            a.corridor.setValid(false);
            continue;
        }
        // Marked at once, so agents later in this loop already see the link as taken.
        markLinkInUse(link);
        navCopy(record.agentStart, a.position);
        navCopy(record.linkStart, start);
        navCopy(record.linkEnd, end);
        record.link = link;
        record.elapsed = 0.0f;
        record.total = dist2D(start, end);
        a.state = kCrowdAgentOffMesh;
        // The corners and neighbours were gathered for the walk up to the link and mean nothing
        // during the traversal.
        a.cornerCount = 0;
        a.neighbourCount = 0;
    }
}

void NavCrowd::steer(int index, float dt)
{
    NavCrowdAgent& a = m_Agents[size_t(index)];
    a.braking = 0;
    if (a.state == kCrowdAgentNoPath || a.state == kCrowdAgentOffMesh)
    {
        a.desiredSpeed = 0.0f;
        navSet(a.desiredVelocity, 0, 0, 0);
        return;
    }
    float direction[3] = {0, 0, 0};
    if (a.state == kCrowdAgentWalking)
    {
        // Heads for the next corner, or for the corridor's target when there is none. The y part
        // stays 0, so steering is on the ground plane.
        const float* towards = a.cornerCount > 0 ? a.cornerPoints : a.corridor.count() > 0 ? a.corridor.target()
                                                                                             : nullptr;
        if (towards)
        {
            direction[0] = towards[0] - a.position[0];
            direction[2] = towards[2] - a.position[2];
            const float length = length2D(direction);
            if (length > 0.0f)
            {
                direction[0] /= length;
                direction[2] /= length;
            }
        }
    }
    a.desiredSpeed = a.stopped || a.state == kCrowdAgentWaitingAtLink ? 0.0f : a.params.maxSpeed;

    if (a.params.updateFlags & kCrowdBraking)
    {
        // Braking starts within one diameter of the goal. If the last known corner is not the
        // path's end, toGoal is d itself, and since slowing down needs l below d, a bend or a link
        // does not slow the agent.
        const float d = 2.0f * a.params.radius;
        float toGoal;
        if (a.cornerCount > 0)
            toGoal = (a.cornerFlags[a.cornerCount - 1] & kStraightPathEnd)
                         ? dist2D(a.position, &a.cornerPoints[(a.cornerCount - 1) * 3])
                         : d;
        else
            toGoal = dist2D(a.position, a.corridor.target());
        const float l = std::min(toGoal, d);
        const float s = std::sqrt(navDot(a.velocity, a.velocity));
        const float step = s * dt;
        // The first test catches a step that would reach or pass a goal nearer than d. With radius
        // 0.5, speed 3.5 and dt 0.02 the step is 0.07, so a goal 0.05 away is taken at once: the
        // agent is put on the target and stopped.
        if ((l < step + 0.0001f && l < d) || (d < step && step > std::min(toGoal, step)))
        {
            a.desiredSpeed = 0.0f;
            a.corridor.setToTarget();
            navCopy(a.position, a.corridor.target());
            navSet(a.velocity, 0, 0, 0);
            a.boundary.reset();
            a.braking = 1;
        }
        else if (d > l && l * a.params.maxSpeed < d * s)
        {
            // Loses speed at the constant rate that stops the agent within l. With l = 0.5, speed
            // 3 and dt 0.02 the result is 3 - 9 * 0.02 / 1 = 2.82. The arrival test has already
            // taken smaller distances, so l is above zero here.
            a.desiredSpeed = s - s * s * dt / (2.0f * l);
            a.boundary.reset();
            a.braking = 1;
        }
    }
    for (int k = 0; k < 3; ++k)
        a.desiredVelocity[k] = direction[k] * a.desiredSpeed;
}

// Adds to the desired velocity the mean push away from agents within 2.5 radii. It reads their
// positions, which steer may have changed on arrival, so steering must be finished for everyone
// first.
void NavCrowd::separate(int index)
{
    NavCrowdAgent& a = m_Agents[size_t(index)];
    if (a.state == kCrowdAgentNoPath || a.state == kCrowdAgentOffMesh)
        return;
    const float range = 2.5f * a.params.radius;
    float push[3] = {0, 0, 0};
    int counted = 0;
    for (int k = 0; k < a.neighbourCount; ++k)
    {
        if (!neighbourIsAgent(a.neighbours[k].id))
            continue;
        const NavCrowdAgent& b = m_Agents[size_t(m_ActiveAgents[size_t(a.neighbours[k].id)])];
        const float distanceSq = navDist2DSq(a.position, b.position);
        // Agents on the same spot give no direction to push in; the collision passes handle that
        // case.
        if (distanceSq < 0.00001f || distanceSq > range * range)
            continue;
        const float distance = std::sqrt(distanceSq);
        const float share = shareOf(a.params.priority, b.params.priority, 1.0f, 2.0f);
        // The push fades from 0.7 at contact of centres to 0 at the edge of the range; dividing by
        // distance turns the offset used below into a unit direction. With radius 0.5 and distance
        // 0.625 it is 0.7 * 0.75 = 0.525, or twice that against a more important agent.
        const float weight = 0.7f * (1.0f - (distance / range) * (distance / range)) * share / distance;
        push[0] += (a.position[0] - b.position[0]) * weight;
        push[2] += (a.position[2] - b.position[2]) * weight;
        ++counted;
    }
    if (counted == 0)
        return;
    a.desiredVelocity[0] += push[0] / float(counted);
    a.desiredVelocity[2] += push[2] / float(counted);
    const float speedSq = navDot(a.desiredVelocity, a.desiredVelocity);
    // With a desired speed of 0 the limit and the scale are both 0, so the push cannot set a
    // stopped or waiting agent moving.
    const float limitSq = a.desiredSpeed * a.desiredSpeed;
    if (speedSq > limitSq && speedSq > 0.0f)
    {
        const float scale = limitSq / speedSq;
        for (float& c : a.desiredVelocity)
            c *= scale;
    }
}

void NavCrowd::avoid(int index, AvoidanceQuery& avoidance)
{
    NavCrowdAgent& a = m_Agents[size_t(index)];
    if (a.state == kCrowdAgentOffMesh)
        return;
    if (!(a.params.updateFlags & kCrowdObstacleAvoidance))
    {
        navCopy(a.newVelocity, a.desiredVelocity);
        return;
    }
    avoidance.reset();
    for (int k = 0; k < a.neighbourCount; ++k)
    {
        const int id = a.neighbours[k].id;
        if (neighbourIsAgent(id))
        {
            const NavCrowdAgent& b = m_Agents[size_t(m_ActiveAgents[size_t(id)])];
            // Equal agents take half of the avoidance each, while against a more important one
            // this agent takes all of it. Since the other's velocity and desired velocity are read
            // here, integration must wait until all slices are done.
            avoidance.addCircleObstacle(b.position, b.velocity, b.desiredVelocity, b.params.radius,
                                        shareOf(a.params.priority, b.params.priority, 0.5f, 1.0f));
        }
        else
        {
            const NavCrowdObstacle& o = m_Obstacles[size_t(m_ActiveObstacles[size_t(id - m_ActiveCount)])];
            // An obstacle does not give way, so its present velocity also stands for the desired
            // one and this agent takes the full share.
            avoidance.addCircleObstacle(o.position, o.velocity, o.velocity, o.radius, 1.0f);
        }
    }
    for (int s = 0; s < a.boundary.segmentCount(); ++s)
    {
        const float* segment = a.boundary.segment(s);
        // Only walls with the agent on this side of them are passed on. Those seen from behind
        // would block directions that are free.
        if (signedArea2D(a.position, segment, segment + 3) >= 0.0f)
            avoidance.addWallSegment(segment, segment + 3);
    }
    const int type = std::min<int>(a.params.avoidanceType, kAvoidanceParamSets - 1);
    avoidance.sampleVelocity(a.position, a.velocity, a.desiredVelocity, a.newVelocity, m_AvoidanceParams[type],
                             a.params.radius, a.desiredSpeed);
}

void NavCrowd::integrate(int index, float dt)
{
    NavCrowdAgent& a = m_Agents[size_t(index)];
    if (a.state == kCrowdAgentOffMesh)
        return;
    // Taken after steering, so being put on the target by steer does not count as movement in the
    // measured velocity.
    navCopy(a.previousPosition, a.position);
    // Moves by the velocity of the frame before; the newly chosen one takes effect in the next
    // update.
    for (int k = 0; k < 3; ++k)
        a.position[k] += a.velocity[k] * dt;
    const float maxDelta = a.params.maxAcceleration * dt;
    if (a.braking)
    {
        // Speeding up keeps to the acceleration limit, but slowing down is taken over at once,
        // since a limited stop could carry the agent past its target.
        if (navDot(a.desiredVelocity, a.desiredVelocity) > navDot(a.velocity, a.velocity))
            approach(a.velocity, a.desiredVelocity, maxDelta);
        else
            navCopy(a.velocity, a.desiredVelocity);
        // Both are set to the velocity really used, which also discards what avoidance chose for
        // this frame.
        navCopy(a.desiredVelocity, a.velocity);
        navCopy(a.newVelocity, a.velocity);
    }
    else
        approach(a.velocity, a.newVelocity, maxDelta);
}

void NavCrowd::resolveCollisions()
{
    // A pass works out all displacements before applying any, so the result does not depend on the
    // order of agents. The neighbour lists stay those from the start of the frame.
    for (int pass = 0; pass < kCollisionPasses; ++pass)
    {
        for (int i = 0; i < m_ActiveCount; ++i)
        {
            const int index = m_ActiveAgents[size_t(i)];
            NavCrowdAgent& a = m_Agents[size_t(index)];
            navSet(a.displacement, 0, 0, 0);
            if (a.state == kCrowdAgentOffMesh)
                continue;
            int pushes = 0;
            for (int k = 0; k < a.neighbourCount; ++k)
            {
                const int id = a.neighbours[k].id;
                const float* position;
                float radius;
                int32_t priority;
                int order;
                if (neighbourIsAgent(id))
                {
                    const int other = m_ActiveAgents[size_t(id)];
                    const NavCrowdAgent& b = m_Agents[size_t(other)];
                    position = b.position;
                    radius = b.params.radius;
                    priority = b.params.priority;
                    order = other;
                }
                else
                {
                    const NavCrowdObstacle& o = m_Obstacles[size_t(m_ActiveObstacles[size_t(id - m_ActiveCount)])];
                    position = o.position;
                    radius = o.radius;
                    priority = kObstaclePriority;
                    order = m_ActiveCount;
                }
                const float radii = a.params.radius + radius;
                const float distance = dist2D(a.position, position);
                if (distance >= radii)
                    continue;
                if (distance < 0.0001f)
                {
                    // Without a direction between the centres, the agent steps sideways to its
                    // desired velocity. The sign depends on which slot is lower, so two agents
                    // heading the same way move to opposite sides.
                    const float* dv = a.desiredVelocity;
                    const float sign = order < index ? 1.0f : -1.0f;
                    a.displacement[0] += -dv[2] * sign * 0.01f;
                    a.displacement[2] += dv[0] * sign * 0.01f;
                }
                else
                {
                    const float share = shareOf(a.params.priority, priority, 0.5f, 1.0f);
                    // Part of the overlap is left for the next pass, which keeps groups from
                    // jumping back and forth. For radii of 1.0 in sum and distance 0.8, each of
                    // two equal agents moves 0.2 * 0.5 * 0.7 = 0.07, so the distance becomes 0.94.
                    const float strength = (radii - distance) * share * 0.7f / distance;
                    a.displacement[0] += (a.position[0] - position[0]) * strength;
                    a.displacement[2] += (a.position[2] - position[2]) * strength;
                }
                ++pushes;
            }
            if (pushes > 0)
            {
                // The mean of the pushes, not their sum, so an agent in a dense group is not
                // thrown far.
                a.displacement[0] /= float(pushes);
                a.displacement[2] /= float(pushes);
            }
        }
        for (int i = 0; i < m_ActiveCount; ++i)
        {
            NavCrowdAgent& a = m_Agents[size_t(m_ActiveAgents[size_t(i)])];
            if (a.state != kCrowdAgentOffMesh)
                navAdd(a.position, a.position, a.displacement);
        }
    }
}

void NavCrowd::animateOffMesh(float dt)
{
    for (int i = 0; i < m_ActiveCount; ++i)
    {
        const int index = m_ActiveAgents[size_t(i)];
        NavCrowdAgent& a = m_Agents[size_t(index)];
        NavCrowdOffMeshTraversal& record = m_Traversals[size_t(index)];
        // A stopped agent, or one without automatic traversal, keeps its record and its place on
        // the link; it is not advanced from here.
        if (a.stopped || !record.link || !(a.params.updateFlags & kCrowdAutoTraverseOffMesh))
            continue;
        record.elapsed += 2.0f * a.params.maxSpeed * dt;
        if (record.elapsed > record.total)
        {
            // Completed: the agent stands at the link's end (no step past it).
            finishOffMeshTraversal(index);
            // integrate leaves previousPosition alone during a traversal. Without this copy, the
            // next measurement could count the whole link as the movement of one frame.
            navCopy(a.previousPosition, a.position);
            continue;
        }
        // The first stretch leads from where the agent stood to the link's start, the rest along
        // the link. With radius 0.5 and total 4, ta is min(1.125, 0.6) = 0.6; elapsed 0.3 is
        // halfway to the start, and 2.3 gives (2.3 - 0.6) / 3.4 = 0.5, halfway along the link.
        const float ta = std::min(2.25f * a.params.radius, 0.15f * record.total);
        const float* from;
        const float* to;
        float u;
        if (record.elapsed < ta)
        {
            from = record.agentStart;
            to = record.linkStart;
            u = record.elapsed / ta;
        }
        else
        {
            from = record.linkStart;
            to = record.linkEnd;
            // total equals ta only when both are 0, a link without length on the ground plane; 1
            // then puts the agent at its end and avoids dividing by zero.
            u = record.total > ta ? (record.elapsed - ta) / (record.total - ta) : 1.0f;
        }
        navLerp(a.position, from, to, u);
        float leg[3] = {to[0] - from[0], 0.0f, to[2] - from[2]};
        const float length = length2D(leg);
        // The position is set above, so this velocity does not move the agent now. Others read it
        // for the grid and avoidance, and it is where steering starts from after the link.
        navSet(a.velocity, 0, 0, 0);
        if (length > 0.0f)
        {
            a.velocity[0] = leg[0] / length * a.params.maxSpeed;
            a.velocity[2] = leg[2] / length * a.params.maxSpeed;
        }
    }
}

void NavCrowd::followUp(int index, float dt, const dtNavMeshQuery& query)
{
    NavCrowdAgent& a = m_Agents[size_t(index)];
    if (a.state == kCrowdAgentOffMesh)
    {
        // The way left is not known in the middle of a link, so it is reported as infinite.
        a.remainingDistance = std::numeric_limits<float>::infinity();
        return;
    }
    // With dt of 0 the last measured velocity is kept instead of dividing by zero.
    if (dt > 0.0f)
        for (int k = 0; k < 3; ++k)
            a.measuredVelocity[k] = (a.position[k] - a.previousPosition[k]) / dt;
    // The corridor follows the agent and its own position is then copied back, so both agree at
    // the end of the frame. The corners are worked out last because they start from that position.
    a.corridor.followPosition(a.position, query, m_Filters[size_t(index)]);
    navCopy(a.position, a.corridor.position());
    computeCornersAndDistance(a, query);
}
