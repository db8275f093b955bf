// AgentBoundary: the few wall segments nearest a crowd agent, kept in ascending order of distance so that
// avoidance can steer clear of walls without asking the mesh every frame.
#pragma once

#include "Runtime/Navigation/dtNavMeshQuery.h"

class AgentBoundary
{
public:
    static constexpr int kMaxSegments = 8;

    AgentBoundary() { reset(); }
    void reset();
    void update(PolyRef reference, const float* position, float range, const dtNavMeshQuery& query,
                const dtQueryFilter& filter);
    void insertWall(const float* segment, float distanceSq);

    const float* centre() const { return m_Centre; }
    int segmentCount() const { return m_Count; }
    const float* segment(int i) const { return m_Segments[i].points; }
    float segmentDistanceSq(int i) const { return m_Segments[i].distanceSq; }

private:
    struct Segment
    {
        float points[6];
        float distanceSq;
    };
    float m_Centre[3];
    Segment m_Segments[kMaxSegments];
    int m_Count = 0;
};
