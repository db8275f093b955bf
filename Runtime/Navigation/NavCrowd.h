// NavCrowd: everything the crowd simulation moves — agents with their corridors, boundaries, parameters
// and filters, moving obstacles, pending move requests, the path request queue and the query objects —
// and the per-frame update that moves them (NavCrowdUpdate.cpp).
#pragma once

#include <vector>

#include "Runtime/Navigation/AgentBoundary.h"
#include "Runtime/Navigation/AgentCorridor.h"
#include "Runtime/Navigation/NavAlloc.h"
#include "Runtime/Navigation/ObstacleAvoidance.h"
#include "Runtime/Navigation/PathRequestQueue.h"
#include "Runtime/Navigation/ProximityHash.h"

// Steers agents over a navigation mesh while they keep clear of each other, of moving obstacles
// and of walls. An agent's traversal record and query filter sit at the same slot index as the
// agent, in parallel arrays. update() packs the active slots into a list, and the grid and
// neighbour lists refer to positions in that list, not to slots. A move request waits until the
// path queue answers, then its path goes into the agent's corridor. The corridor yields corners,
// corners a desired velocity, avoidance a new velocity and integration a position, which the
// corridor then follows.
class JobScheduler;

enum NavCrowdUpdateFlags : uint8_t
{
    // Without this bit findNeighbours and updateBoundary return early and avoid copies
    // desiredVelocity straight to newVelocity. The neighbour list is then empty, so separation and
    // collision pushes do nothing for this agent either.
    kCrowdObstacleAvoidance = 1, // and the neighbour search
    kCrowdAutoTraverseOffMesh = 2,
    kCrowdBraking = 4,
};

enum NavCrowdAgentState : uint8_t
{
    // steer asks for zero velocity here, but the agent is still integrated, so it slows to rest
    // rather than freezing.
    kCrowdAgentNoPath = 0,
    kCrowdAgentWalking = 1,
    kCrowdAgentOffMesh = 2,
    // Close to an off-mesh link that it has not entered, for instance because another agent is on
    // it. The desired speed is 0 meanwhile.
    kCrowdAgentWaitingAtLink = 3,
};

struct NavCrowdAgentParams
{
    float radius = 0.5f;
    float height = 2.0f;
    float maxAcceleration = 8.0f;
    float maxSpeed = 3.5f;
    // findNeighbours skips agents with a smaller value, so an agent does not give way to a less
    // important one.
    int32_t priority = 49; // larger is more important
    uint8_t updateFlags = kCrowdObstacleAvoidance | kCrowdAutoTraverseOffMesh | kCrowdBraking;
    // Index into the crowd's avoidance parameter sets; avoid clamps it to the last one, so 9 acts
    // as 4.
    uint8_t avoidanceType = 0;
    uint32_t areaMask = 0xFFFFFFFFu;
};

struct NavCrowdNeighbour
{
    // Good for the current update only, since the list of active agents it points into is rebuilt
    // each time.
    int32_t id; // grid item id: agents first, then obstacles
    // Seconds until the two circles touch, from 0 (already overlapping) to 2. The list is sorted
    // by it, soonest first.
    float time;
};

struct NavCrowdAgent
{
    static constexpr int kMaxNeighbours = 8;
    static constexpr int kMaxCorners = 4;

    AgentCorridor corridor;
    AgentBoundary boundary;
    NavCrowdAgentParams params;
    NavCrowdNeighbour neighbours[kMaxNeighbours];
    int neighbourCount = 0;
    int nextFree = -1; // for a free slot
    PolyRef cornerReferences[kMaxCorners] = {};
    float cornerPoints[kMaxCorners * 3] = {};
    uint8_t cornerFlags[kMaxCorners] = {};
    int cornerCount = 0;
    float position[3] = {0, 0, 0};
    float displacement[3] = {0, 0, 0};
    // Set by steer, then changed by separate. Other agents read it during avoidance, so it must be
    // final before that phase starts.
    float desiredVelocity[3] = {0, 0, 0};
    float velocity[3] = {0, 0, 0};
    // What avoid chose. integrate moves velocity towards it by at most maxAcceleration * dt,
    // except when braking is set.
    float newVelocity[3] = {0, 0, 0};
    float previousPosition[3] = {0, 0, 0};
    // (position - previous position) / dt at the end of each update: how the agent really moved, with
    // collision pushes and corridor clamping. `velocity` is the steered velocity integration uses.
    float measuredVelocity[3] = {0, 0, 0};
    float remainingDistance = -1.0f;
    // Seconds of walking since the corridor was last optimised; past 0.5 the agent competes for
    // the one optimisation each frame.
    float topologyTimer = 0.0f;
    float desiredSpeed = 0.0f;
    uint8_t state = kCrowdAgentNoPath;
    uint8_t active = 0;
    uint8_t stopped = 0;
    // Set by steer on arrival or slow-down. It makes integrate follow desiredVelocity and ignore
    // the avoidance result.
    uint8_t braking = 0;
    uint8_t hasMoveRequest = 0;
};

struct NavCrowdOffMeshTraversal
{
    float agentStart[3] = {0, 0, 0};
    float linkStart[3] = {0, 0, 0};
    float linkEnd[3] = {0, 0, 0};
    // 0 means no traversal is running. update() reads this field to rebuild the list of links in
    // use.
    PolyRef link = 0;
    // A distance, not a time: it grows by 2 * maxSpeed * dt and is compared with total, the link's
    // length on the ground plane.
    float elapsed = 0.0f;
    float total = 0.0f;
};

struct NavCrowdObstacle
{
    float position[3] = {0, 0, 0};
    float velocity[3] = {0, 0, 0};
    float radius = 0.0f;
    float height = 0.0f;
};

class NavCrowd
{
public:
    static constexpr int kAvoidanceParamSets = 5;
    static constexpr int kMaxSlices = 16;
    static constexpr int kAgentsPerSlice = 50;
    static constexpr int kPathCapacity = 256;
    static constexpr int kLocalPathCapacity = 32;
    static constexpr int kQueueNodes = 4096;
    static constexpr int kMainQueryNodes = 512;

    NavCrowd() = default;
    ~NavCrowd() { release(); }
    // A copy would share the raw query and snapshot pointers with the original.
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Set-up.
    bool init(int agentCapacity, int iterationBudget);
    bool setNavMesh(const dtNavMesh* store, float maxAgentRadius);
    void setHeightQuery(const dtHeightQuery* heightQuery);
    void setAvoidanceParams(int index, const AvoidanceParams& params);
    const AvoidanceParams* avoidanceParams(int index) const;
    void release();
    // The scheduler the update's slices run on; null (the default) asks GetJobScheduler at each update.
    void setJobScheduler(JobScheduler* scheduler) { m_Scheduler = scheduler; }
    // When on, the crowd holds at most one search snapshot for an agent; a newer search replaces
    // or refills it.
    void setKeepSearchNodes(bool keep) { m_KeepSearchNodes = keep; }
    const std::vector<SearchSnapshot*, NavStlAllocator<SearchSnapshot*>>& searchSnapshots() const
    {
        return m_Snapshots;
    }

    // Agents.
    bool createAgent(int* index, const float* position, const NavCrowdAgentParams& params);
    void destroyAgent(int* index);
    NavCrowdAgent* agent(int index);
    const NavCrowdAgent* agent(int index) const;
    dtQueryFilter* filter(int index);
    NavCrowdOffMeshTraversal* offMeshTraversal(int index);
    void setAgentParams(int index, const NavCrowdAgentParams& params);
    void setAreaCosts(int index, const float* costs, int n);
    void setAgentPosition(int index, const float* position);
    bool requestMove(int index, PolyRef targetReference, const float* targetPosition);
    bool retargetMove(int index, PolyRef targetReference, const float* targetPosition);
    void clearPath(int index);
    bool relocateAgent(int index);
    void pauseAgent(int index);
    void unpauseAgent(int index);
    void setAgentOffMeshLink(int index, PolyRef reference);
    void finishOffMeshTraversal(int index);
    bool isLinkInUse(PolyRef reference) const;
    void markLinkInUse(PolyRef reference);
    float remainingDistance(int index) const;

    // Obstacles.
    bool addObstacle(int* index);
    void removeObstacle(int* index);
    void setObstaclePosition(int index, const float* position);
    void setObstacleVelocity(int index, const float* velocity);
    void setObstacleSize(int index, float radius, float height);
    const NavCrowdObstacle* obstacle(int index) const;

    // The frame's simulation.
    void update(float dt);

    int agentCapacity() const { return m_AgentCapacity; }
    int obstacleCapacity() const { return m_ObstacleCapacity; }
    int activeAgentCount() const { return m_ActiveCount; }
    int moveRequestCount() const { return m_MoveRequestCount; }
    int lastSliceCount() const { return m_LastSliceCount; }
    const ProximityHash& grid() const { return m_Grid; }
    const float* queryExtents() const { return m_Extents; }
    dtNavMeshQuery* mainQuery() const { return m_MainQuery; }
    const PathRequestQueue& pathQueue() const { return m_PathQueue; }
    const dtNavMesh* store() const { return m_Store; }

    // Slices for `active` agents with `workers` worker threads.
    static int sliceCountFor(int workers, int active);

private:
    struct MoveRequest
    {
        uint8_t state = 0; // 0 none, 1 done, 2 needs a path, 3 waiting for the queue, 4 only the target moved
        int agent = -1;
        PolyRef targetReference = 0;
        float targetPosition[3] = {0, 0, 0};
        uint32_t handle = 0;
        // Non-zero while a moved target waits to be applied. serveMoveRequests applies it at the
        // next update and sets it back to 0.
        PolyRef adjustedReference = 0;
        float adjustedPosition[3] = {0, 0, 0};
        // Polygons from the goal the search was asked for to where the goal has moved since. They
        // are joined to the end of the search result.
        PolyRef localPath[kLocalPathCapacity] = {};
        int localCount = 0;
    };
    struct Slice
    {
        int offset = 0;
        int count = 0;
    };
    enum class Phase
    {
        NeighboursAndCorners,
        Steering,
        Separation,
        Avoidance,
        Integration,
        FollowUp,
    };
    // Lives on runPhase's stack, so the group must be awaited before that method returns.
    struct SliceJob
    {
        NavCrowd* crowd;
        int slice;
        Phase phase;
        float dt;
    };

    // To `capacity`, or double (at least 1) when that is not more than now.
    bool growAgents(int capacity = 0);
    bool growObstacles(int capacity = 0);
    void recreateGrid();
    MoveRequest* requestOf(int index);
    MoveRequest* addRequest(int index);
    void removeLinkInUse(PolyRef reference);
    void computeCornersAndDistance(NavCrowdAgent& agent, const dtNavMeshQuery& query);

    // Update steps.
    void serveMoveRequests();
    void optimiseTopology(float dt);
    void rebuildGrid();
    void runPhase(Phase phase, float dt);
    static void* runSliceJob(void* job);
    void runSlice(int slice, Phase phase, float dt);
    void findNeighbours(int a);
    void updateBoundary(int a, const dtNavMeshQuery& query);
    void updateCorners(int a, const dtNavMeshQuery& query);
    void checkCorridor(int a, const dtNavMeshQuery& query);
    void triggerOffMeshLinks();
    void steer(int a, float dt);
    void separate(int a);
    void avoid(int a, AvoidanceQuery& avoidance);
    void integrate(int a, float dt);
    void resolveCollisions();
    void animateOffMesh(float dt);
    void followUp(int a, float dt, const dtNavMeshQuery& query);
    // A neighbour's position, radius and priority value by its grid id.
    bool neighbourIsAgent(int id) const { return id < m_ActiveCount; }

    const dtNavMesh* m_Store = nullptr;
    int m_AgentCapacity = 0;
    int m_FreeHead = 0;
    // Indexed by agent slot, as are m_Traversals and m_Filters; the three must keep the same size.
    std::vector<NavCrowdAgent, NavStlAllocator<NavCrowdAgent>> m_Agents;
    std::vector<NavCrowdOffMeshTraversal, NavStlAllocator<NavCrowdOffMeshTraversal>> m_Traversals;
    std::vector<dtQueryFilter, NavStlAllocator<dtQueryFilter>> m_Filters;
    int m_IterationBudget = 100;
    PathRequestQueue m_PathQueue;
    AvoidanceParams m_AvoidanceParams[kAvoidanceParamSets];
    AvoidanceQuery m_SpareAvoidance;
    ProximityHash m_Grid;
    std::vector<PolyRef, NavStlAllocator<PolyRef>> m_PathBuffer;
    std::vector<PolyRef, NavStlAllocator<PolyRef>> m_LinksInUse;
    // Slots of the active agents in ascending order. An agent's position in this list is its grid
    // id for the frame.
    std::vector<int, NavStlAllocator<int>> m_ActiveAgents;
    int m_ActiveCount = 0;
    std::vector<int, NavStlAllocator<int>> m_ActiveObstacles;
    int m_ActiveObstacleCount = 0;
    int m_ObstacleCapacity = 0;
    int m_ObstaclesInUse = 0;
    std::vector<uint8_t, NavStlAllocator<uint8_t>> m_ObstacleInUse;
    std::vector<NavCrowdObstacle, NavStlAllocator<NavCrowdObstacle>> m_Obstacles;
    bool m_KeepSearchNodes = false;
    std::vector<SearchSnapshot*, NavStlAllocator<SearchSnapshot*>> m_Snapshots;
    float m_Extents[3] = {0, 0, 0};
    std::vector<MoveRequest, NavStlAllocator<MoveRequest>> m_MoveRequests;
    int m_MoveRequestCount = 0;
    dtNavMeshQuery* m_MainQuery = nullptr;
    // One query object for each slice, so slices running at the same time do not share search
    // state.
    dtNavMeshQuery* m_WorkerQueries[kMaxSlices] = {};
    Slice m_Slices[kMaxSlices];
    int m_SliceCount = 1;
    int m_LastSliceCount = 0;
    JobScheduler* m_Scheduler = nullptr;
};
