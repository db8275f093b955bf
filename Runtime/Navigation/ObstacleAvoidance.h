// Obstacle avoidance: for one agent and one frame, a velocity near the desired one that keeps clear of
// nearby agents, moving obstacles and walls. Candidates lie on rings around a biased centre, refined over
// a few passes; each is scored by its distance from the desired and current velocity, a side preference
// and the predicted time to the first impact.
#pragma once

#include <cstdint>

struct AvoidanceParams
{
    float velocityBias = 0.7f;
    float desiredVelocityWeight = 0.2f;
    float currentVelocityWeight = 0.1f;
    float sideWeight = 0.8f;
    float impactTimeWeight = 1.0f;
    float timeHorizon = 2.0f;
    uint8_t sectors = 7;
    uint8_t rings = 3;
    uint8_t passes = 3;
};

class AvoidanceQuery
{
public:
    static constexpr int kMaxCircles = 8;
    static constexpr int kMaxSegments = 8;
    static constexpr int kMaxPatternPoints = 1 + 32 * 4;

    void reset()
    {
        m_CircleCount = 0;
        m_SegmentCount = 0;
    }
    void addCircleObstacle(const float* position, const float* velocity, const float* desiredVelocity, float radius,
                           float weight);
    void addWallSegment(const float* start, const float* end);
    int sampleVelocity(const float* position, const float* velocity, const float* desiredVelocity, float* newVelocity,
                       const AvoidanceParams& params, float radius, float maxSpeed);

    int circleCount() const { return m_CircleCount; }
    int segmentCount() const { return m_SegmentCount; }

private:
    struct Circle
    {
        float position[3];
        float velocity[3];
        float radius;
        float weight;
        float desiredVelocity[3];
        float direction[3];
        float normal[3];
    };
    struct Segment
    {
        float start[3];
        float end[3];
        bool touching;
    };
    void prepare(const float* position, const float* desiredVelocity);
    float penalty(const float* candidate, const float* position, const float* velocity,
                  const float* desiredVelocity, float radius) const;

    AvoidanceParams m_Params;
    float m_InverseHorizon = 0.0f;
    float m_InverseMaxSpeed = 0.0f;
    Circle m_Circles[kMaxCircles];
    Segment m_Segments[kMaxSegments];
    int m_CircleCount = 0;
    int m_SegmentCount = 0;
};
