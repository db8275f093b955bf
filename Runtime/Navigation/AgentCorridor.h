// AgentCorridor: a crowd agent's route — its position, its target and the polygons joining them —
// edited in place as the agent and its target move, when paths arrive or shortcuts are found, and when
// the agent steps onto an off-mesh link. Between edits it tells the next corners.
#pragma once

#include "Runtime/Navigation/NavMeshTypes.h"
#include "Runtime/Navigation/dtNavMeshQuery.h"

class AgentCorridor
{
public:
    enum Flags : uint8_t
    {
        kValid = 1,
        kPartial = 2,
    };

    AgentCorridor() = default;
    ~AgentCorridor() { release(); }
    AgentCorridor(const AgentCorridor&) = delete;
    AgentCorridor& operator=(const AgentCorridor&) = delete;
    // Moving hands the path over (the crowd's agent array grows by moving).
    AgentCorridor(AgentCorridor&& other) noexcept { *this = static_cast<AgentCorridor&&>(other); }
    AgentCorridor& operator=(AgentCorridor&& other) noexcept;

    bool init(const dtNavMesh* store, int capacity);
    void release();
    void reset(PolyRef reference, const float* position);
    void assignPath(const float* target, const dtNavMeshQuery& query, const PolyRef* path, int count, bool partial);
    void setToTarget();

    void setValid(bool valid) { m_Flags = valid ? (m_Flags | kValid) : (m_Flags & ~kValid); }
    void setPartial(bool partial) { m_Flags = partial ? (m_Flags | kPartial) : (m_Flags & ~kPartial); }
    bool isValid() const { return (m_Flags & kValid) != 0; }
    bool isPartial() const { return (m_Flags & kPartial) != 0; }
    bool isStale() const;
    void setStale(bool stale);
    void setChangeSnapshot(uint32_t snapshot) { m_ChangeSnapshot = snapshot; }
    uint32_t changeSnapshot() const { return m_ChangeSnapshot; }

    NavStatus nextCorners(float* points, uint8_t* flags, PolyRef* references, int* count, int capacity,
                          const dtNavMeshQuery& query) const;
    void followPosition(const float* position, const dtNavMeshQuery& query, const dtQueryFilter& filter);
    void followTarget(const float* target, const dtNavMeshQuery& query, const dtQueryFilter& filter);
    void shortcutByRay(const float* next, const dtNavMeshQuery& query, const dtQueryFilter& filter);
    bool shortcutBySearch(dtNavMeshQuery& query, const dtQueryFilter& filter);
    bool stepOverOffMeshLink(PolyRef link, float* start, float* end, const dtNavMeshQuery& query);

    // Replaces the path (count clipped to the capacity); the position and target stay.
    void setPath(const PolyRef* path, int count);
    void setTarget(const float* target) { navCopy(m_Target, target); }
    void setPosition(const float* position) { navCopy(m_Position, position); }

    const float* position() const { return m_Position; }
    const float* target() const { return m_Target; }
    const PolyRef* path() const { return m_Path; }
    int count() const { return m_Count; }
    int capacity() const { return m_Capacity; }
    PolyRef firstPolygon() const { return m_Count > 0 ? m_Path[0] : 0; }
    PolyRef lastPolygon() const { return m_Count > 0 ? m_Path[m_Count - 1] : 0; }
    uint8_t flags() const { return m_Flags; }
    const dtNavMesh* store() const { return m_Store; }

private:
    float m_Position[3] = {0, 0, 0};
    float m_Target[3] = {0, 0, 0};
    const dtNavMesh* m_Store = nullptr;
    PolyRef* m_Path = nullptr;
    int m_Count = 0;
    int m_Capacity = 0;
    uint8_t m_Flags = 0;
    uint32_t m_ChangeSnapshot = 0;
};

// The path merges, in place on `path` (n entries, capacity m) with a visited list v of k entries as the
// surface walks return it (from their start). Each returns the new count.
int mergeCorridorStart(PolyRef* path, int n, int m, const PolyRef* v, int k);
int mergeCorridorEnd(PolyRef* path, int n, int m, const PolyRef* v, int k);
int mergeCorridorShortcut(PolyRef* path, int n, int m, const PolyRef* v, int k);
