// The 2D physics world and its manager: one Box2D world with a static ground body and a contact filter
// acting on layers, stepped once per fixed step through the player loop's 2D hooks. Main thread only.
#pragma once

#include <vector>

#include "Platform/Physics2D/Box2DAdapter.h"
#include "Runtime/Interfaces/IPhysics2D.h"
#include "Runtime/Physics2D/Physics2DHooks.h"
#include "Runtime/Physics2D/Physics2DQueries.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

class Collider2D;

// What the collision listener is told when a collider's fixtures go.
enum ContactState2D
{
    kContactStateNone = 0,
    kContactStateRecreated = 4
};

class Physics2DManager : public IPhysics2D
{
public:
    Physics2DManager();
    ~Physics2DManager() override;
    // Advances the world by the fixed delta time with the settings' iteration counts.
    virtual void FixedUpdate();
    // Moves interpolating bodies' Transforms between fixed steps; nothing while none is filed.
    virtual void InterpolateBodies();

    // Off while simulated poses are written to Transforms, so colliders do not rebuild from them: every
    // collider class's "OnTransformChanged" bit in the message table, and the flag the handler reads.
    void SetColliderTransformNotifications(bool on);
    bool GetColliderNotificationsEnabled() const { return m_ColliderNotificationsEnabled; }
    // Every non-abstract class derived from Collider2D.
    const std::vector<int>& GetColliderClassIDs() const { return m_ColliderClassIDs; }

    static constexpr int kDepthListCount = 64;
    // Files the body at the head of the list of its Transform's hierarchy depth (63 and deeper share one).
    void SetRigidbodyDepth(Rigidbody2D& body);
    // Unlinks the body from its depth list and the interpolation list.
    void RemoveRigidbody(Rigidbody2D& body);
    // The listener's contact records of a collider or of every collider on a body.
    void SetColliderContactState(Collider2D& collider, int state);
    void ForgetColliderContacts(Collider2D& collider);
    void ForgetRigidbodyContacts(Rigidbody2D& body);
    // Queries (positions in world units; a layer mask bit n admits layer n; a depth range on Transform z).
    // Hits sorted by fraction; Raycast and GetRayIntersection write at most the capacity.
    int Linecast(const Vector2f& start, const Vector2f& end, int32_t layerMask, std::vector<RaycastHit2D>& hits,
                 float minDepth, float maxDepth);
    int Raycast(const Vector2f& origin, const Vector2f& direction, int32_t layerMask, RaycastHit2D* hits, int capacity,
                float distance, float minDepth, float maxDepth);
    int RaycastAll(const Vector2f& origin, const Vector2f& direction, int32_t layerMask,
                   std::vector<RaycastHit2D>& hits, float distance, float minDepth, float maxDepth);
    int GetRayIntersection(const Vector3f& origin, const Vector3f& direction, int32_t layerMask, RaycastHit2D* hits,
                           int capacity, float distance);
    int GetRayIntersectionAll(const Vector3f& origin, const Vector3f& direction, int32_t layerMask,
                              std::vector<RaycastHit2D>& hits, float distance);
    int OverlapPointAll(const Vector2f& point, int32_t layerMask, std::vector<Collider2D*>& colliders, float minDepth,
                        float maxDepth);

    bool IsInterpolationListEmpty() const { return !m_InterpolationList.IsLinked(); }

private:
    Rigidbody2DLink m_DepthLists[kDepthListCount];
    Rigidbody2DLink m_InterpolationList;
    bool m_ListsDirty = true;
    std::vector<int> m_ColliderClassIDs;
    bool m_ColliderNotificationsEnabled = true;
};

// Decides which fixture pairs may touch: one side dynamic or a sensor, both colliders enabled, and
// their GameObjects' layers colliding (row of fixture A's layer). Fixtures without an engine collider
// (made by kit-level code) pass the collider checks.
class ContactFilter2D : public b2ContactFilter
{
public:
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
};

// Class start-up and clean-up of the module (through Physics2DSettings' class callbacks).
void CreatePhysics2DManager();
void DestroyPhysics2DManager();
// After a level's objects are destroyed: a world left with only the bare ground body is made anew.
void ResetWorld2DAfterLevelLoad();

// Null before start-up and after clean-up.
Physics2DManager* GetPhysics2DManager();
b2World* GetPhysics2DWorld();
b2Body* GetGroundBody2D();
