// The 2D world's contact listener: one record per pair of colliders, counting the pair's touching Box2D
// contacts and keeping the latest contact geometry; after each step the records go out as the
// "OnCollision...2D" and "OnTrigger...2D" messages. One per process, outliving every world. Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include <google/dense_hash_map>

#include "Platform/Physics2D/Box2DAdapter.h"
#include "Runtime/Math/Vector2.h"

class Collider2D;
class Rigidbody2D;

// A record's state.
enum ContactRecordState2D : int32_t
{
    kContactNone = 0,
    kContactStarted = 1,
    kContactEnded = 2,
    kContactContinuing = 3,
    kContactColliderRecreated = 4
};

// The parameter of the collision messages (pseudo class id 100007).
struct ContactRecord2D
{
    Rigidbody2D* rigidbodyA = nullptr;
    Rigidbody2D* rigidbodyB = nullptr;
    Collider2D* colliderA = nullptr;
    Collider2D* colliderB = nullptr;
    int32_t pointCount = 0;
    int32_t touchCount = 0;
    Vector2f normal;
    Vector2f points[2];
    float separations[2] = {0.0f, 0.0f};
    Vector2f relativeVelocity;
    int32_t state = kContactNone;
    uint8_t receiverSideA = 0;
    uint8_t trigger = 0;
    uint8_t reported = 0;
};

// Two colliders, the one with the smaller instance id first.
struct ColliderPairKey2D
{
    const Collider2D* first = nullptr;
    const Collider2D* second = nullptr;
    bool operator==(const ColliderPairKey2D& other) const { return first == other.first && second == other.second; }
};

struct ColliderPairHash2D
{
    size_t operator()(const ColliderPairKey2D& key) const;
};

class CollisionListener2D : public b2ContactListener
{
public:
    CollisionListener2D();
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;

    // Around the fixed step's world step: the contact geometry is kept only when some class handles a
    // collision message (Box2D steps outside the two keep it always).
    void BeginStep(b2World& world);
    void EndStep();
    // Sends the messages of this step's records; immediate destruction must be forbidden meanwhile.
    void ReportContacts();
    void SetColliderContactState(const Collider2D& collider, int32_t state);
    void RemoveColliderContacts(const Collider2D& collider);
    void RemoveRigidbodyContacts(const Rigidbody2D& rigidbody);
    // Every record, for a fresh world.
    void Clear();

    size_t GetRecordCount() const { return m_Contacts.size(); }
    const ContactRecord2D* FindRecord(const Collider2D& a, const Collider2D& b) const;

private:
    using Table = google::dense_hash_map<ColliderPairKey2D, ContactRecord2D, ColliderPairHash2D>;
    static bool AnyContactMessageHandled();
    void UpdateGeometry(b2Contact& contact);
    void Deliver(ContactRecord2D& record);
    Table m_Contacts;
    std::vector<ContactRecord2D> m_Queue;
    bool m_KeepGeometry = true;
    // A fixed step ran without keeping the geometry, and none has kept it since.
    bool m_GeometryStale = false;
};

// The key of a contact's two colliders (its fixtures' owners).
ColliderPairKey2D MakeColliderPairKey2D(const Collider2D* a, const Collider2D* b);
CollisionListener2D& GetCollisionListener2D();
