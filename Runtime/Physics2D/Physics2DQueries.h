// The 2D queries' records and callbacks: line and ray casts, 3D ray intersection and point overlap over
// the module's world, each filtered by a layer mask and a depth range on the colliders' Transform z.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/Physics2D/Box2DAdapter.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class Collider2D;

// 40 bytes, natively and in scripts.
struct RaycastHit2D
{
    Vector2f pointCopy;
    Vector2f point;
    Vector2f normal;
    float distance = 0.0f;
    float fraction = 0.0f;
    Collider2D* collider = nullptr;
};

// The depth range of every query: infinities become the float limits, a reversed range is swapped.
void NormalizeDepthRange2D(float& minimum, float& maximum);

class Raycast2DQuery : public b2RayCastCallback
{
public:
    Raycast2DQuery(int32_t layerMask, float minDepth, float maxDepth, const Vector2f& start, const Vector2f& end,
                   std::vector<RaycastHit2D>& hits);
    // Appends the hits along the segment (and, when set so, the colliders holding the start) and sorts
    // the list by fraction; returns its length.
    int Run();
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;

private:
    int32_t m_LayerMask;
    float m_MinDepth;
    float m_MaxDepth;
    Vector2f m_Start;
    Vector2f m_End;
    std::vector<RaycastHit2D>* m_Hits;
};

class OverlapPointQuery2D : public b2QueryCallback
{
public:
    OverlapPointQuery2D(const Vector2f& point, int32_t layerMask, float minDepth, float maxDepth,
                        std::vector<Collider2D*>& results);
    // Clears the list, fills it sorted by Transform z ascending; returns its length.
    int Run();
    bool ReportFixture(b2Fixture* fixture) override;

private:
    Vector2f m_Point;
    int32_t m_LayerMask;
    float m_MinDepth;
    float m_MaxDepth;
    std::vector<Collider2D*>* m_Results;
};
