// Contact records per collider pair and their delivery as script messages after each step.
//
// Rules kept: the listener skips what no class can receive (`MessageHandler::HasAnyMessageCallback`, once a step):
// no contact geometry in `PreSolve` without a collision handler, no record copied without any of the six messages; a
// step listened to again after unheard ones first takes the geometry of every touching contact, so its messages
// carry the same geometry. The contact filter lets fixtures without an engine collider pass the collider checks.
#include "Runtime/Physics2D/CollisionListener2D.h"

#include <initializer_list>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"

namespace
{
// The result is null when the fixture has no engine collider as owner, so callers test for null
// before they use it.
Collider2D* ColliderOf(const b2Fixture* fixture) { return static_cast<Collider2D*>(GetFixtureOwner(fixture)); }

ColliderPairKey2D KeyOf(const b2Contact& contact)
{
    return MakeColliderPairKey2D(ColliderOf(contact.GetFixtureA()), ColliderOf(contact.GetFixtureB()));
}

// Live means active and enabled at this moment. EndContact uses it to tell a pair that moved
// apart, which is owed an exit message, from one whose collider was switched off, which is not.
bool IsLive(Collider2D* collider)
{
    if (collider == nullptr)
        return false;
    GameObject* go = collider->GetGameObjectPtr();
    return go != nullptr && go->IsActive() && collider->GetEnabled();
}

// The velocity of the collider's body (the ground body without a rigid body) at the point.
b2Vec2 PointVelocity(Rigidbody2D* rigidbody, const b2Vec2& p)
{
    const b2Body* body =
        rigidbody != nullptr && rigidbody->GetBody() != nullptr ? rigidbody->GetBody() : GetGroundBody2D();
    if (body == nullptr)
        return b2Vec2(0.0f, 0.0f);
    const b2Vec2& c = body->GetWorldCenter();
    const b2Vec2& v = body->GetLinearVelocity();
    const float w = body->GetAngularVelocity();
    // Linear velocity plus the spin's share at the offset from the centre of mass. A body at rest
    // in the origin, spinning at w = 2, gives (0, 2) at the point (1, 0).
    return b2Vec2(v.x - w * (p.y - c.y), v.y + w * (p.x - c.x));
}

CollisionListener2D gListener;
} // namespace

// Ordering by signed instance id makes both argument orders give one key: ids 12 and -4 put -4
// first either way. A null collider counts as id 0.
ColliderPairKey2D MakeColliderPairKey2D(const Collider2D* a, const Collider2D* b)
{
    const int idA = a != nullptr ? a->GetInstanceID() : 0;
    const int idB = b != nullptr ? b->GetInstanceID() : 0;
    return idA <= idB ? ColliderPairKey2D{a, b} : ColliderPairKey2D{b, a};
}

size_t ColliderPairHash2D::operator()(const ColliderPairKey2D& key) const
{
    // Hashing ids instead of addresses keeps the bucket order, and with it the message order,
    // independent of where colliders lie in memory. The colliders are dereferenced, also when the
    // table grows and rehashes, so a record has to be removed before its collider is freed.
    const uint32_t a = key.first != nullptr ? static_cast<uint32_t>(key.first->GetInstanceID()) : 0u;
    const uint32_t b = key.second != nullptr ? static_cast<uint32_t>(key.second->GetInstanceID()) : 0u;
    uint32_t h = a * 4097u + 0x7ED55D16u;
    h = h ^ b ^ (h >> 19);
    h = h ^ 0xC761C23Cu;
    h = h * 33u;
    h = (h + 0xE9F8CC1Du) ^ ((h + 0x165667B1u) << 9);
    return h;
}

CollisionListener2D::CollisionListener2D()
{
    // dense_hash_map needs its empty key before the first insertion and its deleted key before the
    // first erase, and neither may be used as a real key. BeginContact refuses null colliders,
    // which keeps the empty key out. The deleted key is a bit pattern and not an object, so it
    // must not reach the hash, which would dereference it.
    m_Contacts.set_empty_key(ColliderPairKey2D{nullptr, nullptr});
    const auto* allOnes = reinterpret_cast<const Collider2D*>(~uintptr_t(0));
    m_Contacts.set_deleted_key(ColliderPairKey2D{allOnes, allOnes});
}

CollisionListener2D& GetCollisionListener2D() { return gListener; }

void CollisionListener2D::BeginContact(b2Contact* contact)
{
    const ColliderPairKey2D key = KeyOf(*contact);
    // A contact with an ownerless fixture gets no record, so later callbacks for it find nothing
    // and return.
    if (key.first == nullptr || key.second == nullptr)
        return;
    auto it = m_Contacts.find(key);
    ContactRecord2D* record;
    if (it != m_Contacts.end())
    {
        record = &it->second;
        // Another fixture pair of two colliders that already touch: it is only counted. Two
        // colliders meeting through three fixture pairs hold one record with touchCount 3 and
        // cause one enter message.
        if (record->state == kContactStarted || record->state == kContactContinuing)
        {
            ++record->touchCount;
            return;
        }
        // The fixtures were rebuilt and touch again before the next report. The pair goes on as if
        // never parted, so scripts see a stay message and no exit and enter.
        if (record->state == kContactColliderRecreated)
            record->state = kContactContinuing;
        else
        {
            // The record was ended or cancelled but not yet swept out by ReportContacts. The new
            // touch replaces that state, so the pending exit is not sent and an enter message goes
            // out.
            record->state = kContactStarted;
            record->reported = 0;
        }
    }
    else
    {
        record = &m_Contacts[key];
        *record = ContactRecord2D();
        record->state = kContactStarted;
    }
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    record->touchCount = 1;
    // Sides A and B follow this contact's fixture order, not the key's id order, because Box2D's
    // normal points from fixture A to fixture B.
    record->colliderA = a;
    record->colliderB = b;
    record->rigidbodyA = a->GetAttachedRigidbody();
    record->rigidbodyB = b->GetAttachedRigidbody();
    record->receiverSideA = 0;
    record->trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    // Box2D does not call PreSolve for sensor contacts, so trigger records keep these zeros.
    record->pointCount = 0;
    record->relativeVelocity = Vector2f(0.0f, 0.0f);
}

void CollisionListener2D::EndContact(b2Contact* contact)
{
    auto it = m_Contacts.find(KeyOf(*contact));
    if (it == m_Contacts.end())
        return;
    ContactRecord2D& record = it->second;
    // The pair has parted only when its last touching contact ends. With touchCount 2, the first
    // end leaves 1 and changes nothing else.
    if (--record.touchCount > 0)
        return;
    // Tested first, so that it also overrides the recreated state: a collider that is disabled or
    // inactive ends its contacts without an exit message.
    if (!IsLive(record.colliderA) || !IsLive(record.colliderB))
        record.state = kContactNone;
    else if (record.state == kContactNone || record.state == kContactColliderRecreated)
        return;
    else if (record.reported)
        record.state = kContactEnded;
    else
        m_Contacts.erase(it);
}

void CollisionListener2D::PreSolve(b2Contact* contact, const b2Manifold*)
{
    // The geometry only ever reaches the collision messages: a step nobody listens to leaves it alone.
    if (m_KeepGeometry)
        UpdateGeometry(*contact);
}

void CollisionListener2D::UpdateGeometry(b2Contact& contact)
{
    auto it = m_Contacts.find(KeyOf(contact));
    if (it == m_Contacts.end())
        return;
    // The record holds one set of geometry per collider pair, so with several touching contacts
    // the one handled last overwrites the others.
    ContactRecord2D& record = it->second;
    if (record.state != kContactStarted && record.state != kContactContinuing &&
        record.state != kContactColliderRecreated)
        return;
    const b2Fixture* fa = contact.GetFixtureA();
    const b2Fixture* fb = contact.GetFixtureB();
    const b2Manifold* manifold = contact.GetManifold();
    record.pointCount = manifold->pointCount;
    b2WorldManifold world;
    // The manifold is stored in local coordinates. The body transforms and shape radii turn it
    // into a world normal, world points and separations.
    world.Initialize(manifold, fa->GetBody()->GetTransform(), fa->GetShape()->m_radius, fb->GetBody()->GetTransform(),
                     fb->GetShape()->m_radius);
    record.normal = Vector2f(world.normal.x, world.normal.y);
    // Both slots are copied whatever the count, so pointCount tells a reader how many of them hold
    // contact points.
    for (int i = 0; i < 2; ++i)
    {
        record.points[i] = Vector2f(world.points[i].x, world.points[i].y);
        record.separations[i] = world.separations[i];
    }
    // Velocity of B as seen from A, at the first contact point: A moving at (3, 0) against a
    // resting B gives (-3, 0). Box2D calls PreSolve ahead of its solver, so the collision's own
    // impulse is not in it yet.
    const b2Vec2 va = PointVelocity(record.rigidbodyA, world.points[0]);
    const b2Vec2 vb = PointVelocity(record.rigidbodyB, world.points[0]);
    record.relativeVelocity = Vector2f(vb.x - va.x, vb.y - va.y);
}

void CollisionListener2D::ReportContacts()
{
    // With no class handling any of the six messages, a delivery would reach no handler and change
    // nothing: the records still go through their states, but no copy is queued.
    const bool deliver = AnyContactMessageHandled();
    // Erasing inside the loop is allowed because dense_hash_map only marks the bucket as deleted
    // and keeps iterators valid. Nothing is sent here: handlers may alter the table, so sending
    // waits until the walk is over.
    for (auto it = m_Contacts.begin(); it != m_Contacts.end(); ++it)
    {
        ContactRecord2D& record = it->second;
        switch (record.state)
        {
        case kContactNone:
            m_Contacts.erase(it);
            break;
        case kContactColliderRecreated:
            // No new touch came after the fixtures were rebuilt, so the pair has parted and gets
            // its exit.
            record.state = kContactEnded;
            [[fallthrough]];
        case kContactEnded:
            if (deliver)
                m_Queue.push_back(record);
            m_Contacts.erase(it);
            break;
        default:
        {
            // Set even when nothing is queued, so that a handler appearing later still gets the
            // exit of this pair.
            record.reported = 1;
            if (deliver)
            {
                // Stay messages pause while both rigid bodies sleep. A side without a rigid body
                // does not count as asleep, and an enter message is not held back.
                const bool bothAsleep = record.state == kContactContinuing && record.rigidbodyA != nullptr &&
                                        record.rigidbodyB != nullptr && record.rigidbodyA->IsSleeping() &&
                                        record.rigidbodyB->IsSleeping();
                if (!bothAsleep)
                    m_Queue.push_back(record);
            }
            // This comes after the copy was queued: the copy still says started and sends enter,
            // while the table's record sends stay from the next report on.
            record.state = kContactContinuing;
            break;
        }
        }
    }
    // Messages may change records and the queue's states, never its length: removals only mark.
    for (size_t i = 0; i < m_Queue.size(); ++i)
        Deliver(m_Queue[i]);
    m_Queue.clear();
}

namespace
{
bool AnyHandled(std::initializer_list<const MessageIdentifier*> messages)
{
    // Without a message table the answer is that nobody listens, and callers skip the work.
    if (!HasNativeMessageTable())
        return false;
    const MessageHandler& table = GetNativeMessageTable();
    for (const MessageIdentifier* message : messages)
        if (table.HasAnyMessageCallback(message->messageID))
            return true;
    return false;
}
} // namespace

bool CollisionListener2D::AnyContactMessageHandled()
{
    return AnyHandled(
        {&kEnterContact2D, &kStayContact2D, &kExitContact2D, &kTriggerEnter2D, &kTriggerStay2D, &kTriggerExit2D});
}

void CollisionListener2D::BeginStep(b2World& world)
{
    m_KeepGeometry = AnyHandled({&kEnterContact2D, &kStayContact2D, &kExitContact2D});
    if (m_KeepGeometry && m_GeometryStale)
    {
        // Listened to again after unheard steps: the touching contacts of sleeping bodies are not pre-solved
        // in this step, so their geometry is taken now, in the kit's contact order as its step would (the
        // awake ones are pre-solved again and overwrite it).
        for (b2Contact* contact = world.GetContactList(); contact != nullptr; contact = contact->GetNext())
            if (contact->IsTouching() && !contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor())
                UpdateGeometry(*contact);
    }
    // Written after the test above, which needs the previous step's value. An unheard step sets
    // it, and the next heard step refreshes the geometry once and clears it.
    m_GeometryStale = !m_KeepGeometry;
}

void CollisionListener2D::EndStep() { m_KeepGeometry = true; }

void CollisionListener2D::Deliver(ContactRecord2D& record)
{
    const Physics2DSettings* settings = GetPhysics2DSettings();
    const bool changeStops = settings != nullptr && settings->m_ChangeStopsCallbacks;
    Component* receivers[4] = {record.rigidbodyA, record.colliderA, record.rigidbodyB, record.colliderB};
    // A rigid body and collider on one GameObject would get the message twice, so the collider's
    // turn is dropped. With the collider on a child object, both objects are told.
    if (record.rigidbodyA != nullptr && record.colliderA != nullptr &&
        record.rigidbodyA->GetGameObjectPtr() == record.colliderA->GetGameObjectPtr())
        receivers[1] = nullptr;
    if (record.rigidbodyB != nullptr && record.colliderB != nullptr &&
        record.rigidbodyB->GetGameObjectPtr() == record.colliderB->GetGameObjectPtr())
        receivers[3] = nullptr;
    for (int i = 0; i < 4; ++i)
    {
        // A handler that disables or removes a collider marks this queued copy. If the setting
        // asks for it, the remaining receivers are then skipped.
        if (i > 0 && changeStops && (record.state == kContactNone || record.state == kContactColliderRecreated))
            return;
        if (receivers[i] == nullptr)
            continue;
        const bool sideA = i < 2;
        const MessageIdentifier* message;
        if (record.state == kContactStarted)
            message = record.trigger ? &kTriggerEnter2D : &kEnterContact2D;
        else if (record.state == kContactEnded)
            message = record.trigger ? &kTriggerExit2D : &kExitContact2D;
        else
            message = record.trigger ? &kTriggerStay2D : &kStayContact2D;
        MessageData data;
        // A trigger message carries just the opposite collider, while a collision message carries
        // the whole record.
        if (record.trigger)
            data.SetObject(Collider2D::kClassID, sideA ? record.colliderB : record.colliderA);
        else
        {
            // All receivers share one record, so the side is written anew before each send. The
            // pointer is good only during the message, since ReportContacts clears the queue
            // afterwards.
            record.receiverSideA = sideA ? 1 : 0;
            data.SetPointer(kMessageDataCollision2D, &record);
        }
        receivers[i]->SendNativeMessage(*message, data);
    }
}

void CollisionListener2D::SetColliderContactState(const Collider2D& collider, int32_t state)
{
    // A cancelled record stays cancelled: only a new touch in BeginContact revives it.
    for (auto& entry : m_Contacts)
        if ((entry.first.first == &collider || entry.first.second == &collider) && entry.second.state != kContactNone)
            entry.second.state = state;
    // Queued copies are cancelled whatever state was passed in, and are not erased because Deliver
    // may be working on one of them.
    for (ContactRecord2D& queued : m_Queue)
        if (queued.colliderA == &collider || queued.colliderB == &collider)
            queued.state = kContactNone;
}

void CollisionListener2D::RemoveColliderContacts(const Collider2D& collider)
{
    for (auto it = m_Contacts.begin(); it != m_Contacts.end(); ++it)
        if (it->first.first == &collider || it->first.second == &collider)
            m_Contacts.erase(it);
    for (ContactRecord2D& queued : m_Queue)
        if (queued.colliderA == &collider || queued.colliderB == &collider)
            queued.state = kContactNone;
}

void CollisionListener2D::RemoveRigidbodyContacts(const Rigidbody2D& rigidbody)
{
    // Matches the rigid bodies noted when the touch began, not those the colliders belong to now.
    for (auto it = m_Contacts.begin(); it != m_Contacts.end(); ++it)
        if (it->second.rigidbodyA == &rigidbody || it->second.rigidbodyB == &rigidbody)
            m_Contacts.erase(it);
    for (ContactRecord2D& queued : m_Queue)
        if (queued.rigidbodyA == &rigidbody || queued.rigidbodyB == &rigidbody)
            queued.state = kContactNone;
}

void CollisionListener2D::Clear()
{
    m_Contacts.clear();
    m_Queue.clear();
}

const ContactRecord2D* CollisionListener2D::FindRecord(const Collider2D& a, const Collider2D& b) const
{
    // The arguments may come in either order. The returned pointer lasts only until the table
    // changes, as an insertion can move the records.
    auto it = m_Contacts.find(MakeColliderPairKey2D(&a, &b));
    return it != m_Contacts.end() ? &it->second : nullptr;
}
