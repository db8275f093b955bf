/*
 * Picks a velocity by scoring sampled candidates against circles and wall segments, with motion
 * treated in the xz plane. A caller resets the query, adds obstacles and then calls
 * sampleVelocity, which has prepare derive per-obstacle data for the agent's position and then
 * calls penalty for the candidates. The best candidate of one pass becomes the centre of the next,
 * narrower one. The parameters and inverse scales stay in members for penalty to read, so a query
 * serves one agent at a time.
 */
#include "Runtime/Navigation/ObstacleAvoidance.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Navigation/NavMeshGeometry.h"
#include "Runtime/Navigation/NavMeshTypes.h"

namespace
{
float dot2D(const float* a, const float* b) { return a[0] * b[0] + a[2] * b[2]; }
float lengthSq2D(const float* a) { return a[0] * a[0] + a[2] * a[2]; }

// Time when a point starting at `position` moving with `velocity` enters the circle (centre, radius);
// false when it never meets it.
bool sweepCircle(const float* centre, float radius, const float* position, const float* velocity, float& t0,
                 float& t1)
{
    // Solves a*t*t - 2*b*t + c = 0, where the distance to the centre equals the radius. A centre
    // 10 ahead, radius 2 and speed 4 give a = 16, b = 40, c = 96 and d = 64, so t0 = 2 and t1 = 3.
    // Both times are negative when the circle lies behind, which the caller has to filter out. The
    // velocity must not be zero, as a is a divisor.
    const float s[3] = {centre[0] - position[0], 0.0f, centre[2] - position[2]};
    const float a = lengthSq2D(velocity);
    const float b = dot2D(velocity, s);
    const float c = lengthSq2D(s) - radius * radius;
    const float d = b * b - a * c;
    if (d < 0.0f)
        return false;
    const float inverse = 1.0f / a;
    const float root = std::sqrt(d);
    t0 = (b - root) * inverse;
    t1 = (b + root) * inverse;
    return true;
}

// The ray position + t * direction against the segment (2D); true with t when it hits.
bool raySegment(const float* position, const float* direction, const float* start, const float* end, float& t)
{
    const float v[3] = {end[0] - start[0], 0.0f, end[2] - start[2]};
    const float w[3] = {position[0] - start[0], 0.0f, position[2] - start[2]};
    // Near zero for parallel lines and for a zero direction; both count as no hit. From (0, 0)
    // with direction (2, 0), a segment from (4, -1) to (4, 1) gives d = 4, t = 2 and s = 0.5, the
    // middle of the segment.
    const float d = direction[0] * v[2] - direction[2] * v[0];
    if (std::fabs(d) < 0.000001f)
        return false;
    const float inverse = 1.0f / d;
    t = (v[0] * w[2] - v[2] * w[0]) * inverse;
    if (t < 0.0f)
        return false;
    const float s = (direction[0] * w[2] - direction[2] * w[0]) * inverse;
    return s >= 0.0f && s <= 1.0f;
}
} // namespace

void AvoidanceQuery::addCircleObstacle(const float* position, const float* velocity, const float* desiredVelocity,
                                       float radius, float weight)
{
    // Obstacles past the capacity are dropped silently, so the order of the calls decides which
    // ones count.
    if (m_CircleCount >= kMaxCircles)
        return;
    Circle& circle = m_Circles[m_CircleCount++];
    navCopy(circle.position, position);
    navCopy(circle.velocity, velocity);
    navCopy(circle.desiredVelocity, desiredVelocity);
    circle.radius = radius;
    circle.weight = weight;
}

void AvoidanceQuery::addWallSegment(const float* start, const float* end)
{
    if (m_SegmentCount >= kMaxSegments)
        return;
    Segment& segment = m_Segments[m_SegmentCount++];
    navCopy(segment.start, start);
    navCopy(segment.end, end);
    segment.touching = false;
}

void AvoidanceQuery::prepare(const float* position, const float* desiredVelocity)
{
    for (int i = 0; i < m_CircleCount; ++i)
    {
        Circle& circle = m_Circles[i];
        float d[3];
        navSub(d, circle.position, position);
        // An obstacle at the agent's own position has no direction; setting x to 1 avoids a
        // division by zero.
        if (navDot(d, d) < 0.00001f)
            d[0] = 1.0f;
        const float length = std::sqrt(navDot(d, d));
        for (float& c : d)
            c /= length;
        navCopy(circle.direction, d);
        float dv[3];
        navSub(dv, circle.desiredVelocity, desiredVelocity);
        // The normal points to the side the obstacle wants to move to relative to the agent, and
        // penalty charges for moving that way. For two agents head-on the cross product is 0 and
        // both take the first branch; their directions are opposite, so their normals are too and
        // they favour different sides.
        if (dv[0] * d[2] - dv[2] * d[0] < 0.01f)
            navSet(circle.normal, -d[2], 0.0f, d[0]);
        else
            navSet(circle.normal, d[2], 0.0f, -d[0]);
    }
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        Segment& segment = m_Segments[i];
        float t;
        segment.touching = distanceToSegmentSq2D(position, segment.start, segment.end, t) < 0.0001f;
    }
}

float AvoidanceQuery::penalty(const float* c, const float* position, const float* velocity,
                              const float* desiredVelocity, float radius) const
{
    float side = 0.0f;
    float circleTime = m_Params.timeHorizon;
    for (int i = 0; i < m_CircleCount; ++i)
    {
        const Circle& circle = m_Circles[i];
        float vab[3];
        // The weight shifts the reference from the agent's own velocity at 0 to the obstacle's at
        // 1; at 0.5 it is their mean.
        for (int k = 0; k < 3; ++k)
            vab[k] = c[k] - (velocity[k] + circle.weight * (circle.velocity[k] - velocity[k]));
        side += std::clamp(std::min(0.5f * dot2D(circle.direction, vab) + 0.5f, 2.0f * dot2D(circle.normal, vab)),
                           0.0f, 1.0f);
        if (lengthSq2D(vab) < 0.0001f)
            continue;
        float t0, t1;
        if (!sweepCircle(circle.position, circle.radius + radius, position, vab, t0, t1))
            continue;
        float t = t0;
        // The agent is already inside the circle. Heading inwards with t0 = -1 and t1 = 3 gives
        // 0.5, heading out with t0 = -3 and t1 = 1 gives 1.5, so leaving costs less.
        if (t0 < 0.0f && t1 > 0.0f)
            t = -t0 * 0.5f;
        if (t >= 0.0f && t < circleTime)
            circleTime = t;
    }
    if (m_CircleCount > 0)
        side /= float(m_CircleCount);

    float segmentTime = m_Params.timeHorizon;
    for (int i = 0; i < m_SegmentCount; ++i)
    {
        const Segment& segment = m_Segments[i];
        if (segment.touching)
        {
            const float e[3] = {segment.end[0] - segment.start[0], 0.0f, segment.end[2] - segment.start[2]};
            // Against a touching wall only the direction counts: a candidate towards one side is
            // free, any other, even standing still, is an impact at time 0. The order of the
            // segment's ends decides which side is free.
            if (e[2] * c[0] - e[0] * c[2] > 0.0f)
                continue;
            segmentTime = 0.0f;
            break;
        }
        float t;
        if (raySegment(position, c, segment.start, segment.end, t) && t < segmentTime)
            segmentTime = t;
    }

    // Doubling makes walls weigh less than circles: a wall at time 0.5 counts like a circle at
    // time 1.
    const float impact = std::min(2.0f * segmentTime, circleTime);
    float toDesired[3], toCurrent[3];
    navSub(toDesired, c, desiredVelocity);
    navSub(toCurrent, c, velocity);
    return m_Params.desiredVelocityWeight * std::sqrt(lengthSq2D(toDesired)) * m_InverseMaxSpeed +
           m_Params.currentVelocityWeight * std::sqrt(lengthSq2D(toCurrent)) * m_InverseMaxSpeed +
           m_Params.sideWeight * side + m_Params.impactTimeWeight / (0.1f + impact * m_InverseHorizon);
}

int AvoidanceQuery::sampleVelocity(const float* position, const float* velocity, const float* desiredVelocity,
                                   float* newVelocity, const AvoidanceParams& params, float radius, float maxSpeed)
{
    if (m_CircleCount == 0 && m_SegmentCount == 0)
    {
        navCopy(newVelocity, desiredVelocity);
        return 0;
    }
    navSet(newVelocity, 0.0f, 0.0f, 0.0f);
    if (maxSpeed < 0.00001f)
        return 0;
    m_Params = params;
    m_InverseHorizon = 1.0f / params.timeHorizon;
    m_InverseMaxSpeed = 1.0f / maxSpeed;
    prepare(position, desiredVelocity);

    // These clamps keep the pattern array within kMaxPatternPoints, at most 1 + 32 * 4 points.
    const int sectors = std::clamp(int(params.sectors), 1, 32);
    const int rings = std::clamp(int(params.rings), 1, 4);
    const float step = 6.2831855f / float(sectors);
    const float base = std::atan2(desiredVelocity[2], desiredVelocity[0]);
    float pattern[kMaxPatternPoints * 2];
    int npattern = 1;
    pattern[0] = pattern[1] = 0.0f;
    for (int i = 0; i < rings; ++i)
    {
        // Three rings get the radii 1, 2/3 and 1/3. Odd rings are turned by half a step so that
        // their points fall between those of the neighbouring rings.
        const float ringRadius = float(rings - i) / float(rings);
        const float start = base + step * 0.5f * float(i & 1);
        for (int s = 0; s < sectors; ++s)
        {
            const float a = start + float(s) * step;
            pattern[npattern * 2] = std::cos(a) * ringRadius;
            pattern[npattern * 2 + 1] = std::sin(a) * ringRadius;
            ++npattern;
        }
    }

    // With maxSpeed 10, bias 0.7 and a desired velocity of (10, 0, 0), the centre is at 7 and the
    // spread is 3, so the outermost candidate just reaches 10. The small margin in the limit keeps
    // rounding from rejecting it.
    float centre[3] = {desiredVelocity[0] * params.velocityBias, 0.0f, desiredVelocity[2] * params.velocityBias};
    float spread = maxSpeed * (1.0f - params.velocityBias);
    const float limitSq = (maxSpeed + 0.001f) * (maxSpeed + 0.001f);
    int scored = 0;
    for (int pass = 0; pass < params.passes; ++pass)
    {
        float best[3] = {0.0f, 0.0f, 0.0f};
        float bestPenalty = kNavFloatMax;
        bool found = false;
        for (int p = 0; p < npattern; ++p)
        {
            const float candidate[3] = {centre[0] + spread * pattern[p * 2], 0.0f,
                                        centre[2] + spread * pattern[p * 2 + 1]};
            if (lengthSq2D(candidate) > limitSq)
                continue;
            const float value = penalty(candidate, position, velocity, desiredVelocity, radius);
            ++scored;
            if (!found || value < bestPenalty)
            {
                bestPenalty = value;
                navCopy(best, candidate);
                found = true;
            }
        }
        navCopy(centre, best);
        spread *= 0.5f;
    }
    navSet(newVelocity, centre[0], 0.0f, centre[2]);
    return scored;
}
