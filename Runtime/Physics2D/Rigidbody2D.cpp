// The 2D rigid body: its Box2D body, the mass rule, Transform changes and scripted moves.
//
// Rules kept: the mass rule is computed in double from each shape's own area, centroid and inertia
// (`ShapeMassAtUnitDensity`), so a small shape far from the origin keeps its inertia; the value handed over stays a
// few units in the last place above Box2D's single-precision shift (`KitInertiaAboutOrigin`); fixtures on a rigid
// body's kit body get kit density 0, so Box2D's own mass reset never meets a non-positive inertia. A body made at a
// non-finite pose starts at the origin; non-finite poses, velocities, forces and rotation moves are ignored. A body
// deleted without deactivation still releases its body, fixtures and joints. The root-motion handler is not here
// (its record lives with the 3D rigid body).
#include "Runtime/Physics2D/Rigidbody2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectSearches.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Physics2D/ClampValue.h"
#include "Runtime/Physics2D/Collider2D.h"
#include "Runtime/Physics2D/Joint2D.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// 180 divided by pi: the public angular velocity is in degrees per second, while Box2D and the
// stored velocities use radians.
constexpr float kRadiansToDegrees = 57.29578f;

void TransformChangedMessage(void* receiver, int, MessageData& data)
{
    static_cast<Rigidbody2D*>(receiver)->TransformChanged(data.GetInt());
}

void RootMotionMessage(void* receiver, int, MessageData& data)
{
    // The record is passed by reference because ApplyRootMotion writes its consumed flag back to
    // the sender's data.
    static_cast<Rigidbody2D*>(receiver)->ApplyRootMotion(*static_cast<RootMotionData*>(data.GetPointer()));
}

Transform* BodyTransformOf(Component& component)
{
    GameObject* go = component.GetGameObjectPtr();
    return go != nullptr ? go->GetTransformPtr() : nullptr;
}

float FixedDeltaTime()
{
    // The fallback of 0.02 also keeps the division in MoveRotation away from zero when there is no
    // time manager.
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetFixedDeltaTime() : 0.02f;
}

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const Vector2f& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The colliders whose fixtures are on the body, each once.
std::vector<Collider2D*> CollidersOn(b2Body& body)
{
    // Callers get a copy of the list because they then destroy or recreate fixtures, which would
    // break a walk over the body's own list. A collider with several fixtures appears once.
    std::vector<Collider2D*> colliders;
    for (b2Fixture* fixture = body.GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        auto* collider = static_cast<Collider2D*>(GetFixtureOwner(fixture));
        if (collider != nullptr && std::find(colliders.begin(), colliders.end(), collider) == colliders.end())
            colliders.push_back(collider);
    }
    return colliders;
}

// The joints attached to the body (their kit joints' owners), each once.
std::vector<Joint2D*> JointsOn(b2Body& body)
{
    // Copied out for the same reason: recreating or destroying a joint changes the edge list being
    // walked here.
    std::vector<Joint2D*> joints;
    for (b2JointEdge* edge = body.GetJointList(); edge != nullptr; edge = edge->next)
        if (auto* joint = static_cast<Joint2D*>(GetJointOwner(edge->joint)))
            if (std::find(joints.begin(), joints.end(), joint) == joints.end())
                joints.push_back(joint);
    return joints;
}
} // namespace

ShapeMass2D ShapeMassAtUnitDensity(const b2Shape& shape)
{
    // With unit density the mass equals the area, and the inertia is taken about the shape's own
    // centre. ApplyMassRule scales both to the body's mass afterwards.
    ShapeMass2D m;
    if (shape.GetType() == b2Shape::e_circle)
    {
        const auto& circle = static_cast<const b2CircleShape&>(shape);
        const double r = circle.m_radius;
        // A radius of 0.5 gives a mass of about 0.785 and an inertia of 0.5 x 0.785 x 0.25, about
        // 0.098.
        m.mass = b2_pi * r * r;
        m.centreX = circle.m_p.x;
        m.centreY = circle.m_p.y;
        m.inertia = 0.5 * m.mass * r * r;
    }
    else if (shape.GetType() == b2Shape::e_polygon)
    {
        // Triangles fanned from the first vertex, in coordinates relative to it.
        const auto& polygon = static_cast<const b2PolygonShape&>(shape);
        // Subtracting the first vertex keeps the products small, so a tiny polygon far from the
        // body origin does not lose its area to cancellation.
        const double ox = polygon.m_vertices[0].x, oy = polygon.m_vertices[0].y;
        double area = 0.0, firstX = 0.0, firstY = 0.0, second = 0.0;
        for (int i = 1; i + 1 < polygon.m_count; ++i)
        {
            const double ax = polygon.m_vertices[i].x - ox, ay = polygon.m_vertices[i].y - oy;
            const double bx = polygon.m_vertices[i + 1].x - ox, by = polygon.m_vertices[i + 1].y - oy;
            // Twice the signed area of the triangle, positive for counter-clockwise vertices. A
            // unit square gives 1 for each of its two triangles: area 1, first moments 0.5 and
            // 0.5, second moment 2/3.
            const double cross = ax * by - ay * bx;
            area += 0.5 * cross;
            firstX += cross * (ax + bx) / 6.0;
            firstY += cross * (ay + by) / 6.0;
            second += cross * (ax * ax + ax * bx + bx * bx + ay * ay + ay * by + by * by) / 12.0;
        }
        if (area > 0.0)
        {
            const double gx = firstX / area, gy = firstY / area;
            m.mass = area;
            m.centreX = ox + gx;
            m.centreY = oy + gy;
            // Moves the second moment from the first vertex to the centroid. For the unit square
            // that is 2/3 - 1 x (0.25 + 0.25) = 1/6. The lower bound of 0 absorbs rounding on very
            // thin shapes.
            m.inertia = std::max(second - area * (gx * gx + gy * gy), 0.0);
        }
    }
    // Edges and chains have no area: no mass.
    if (!std::isfinite(m.mass) || !std::isfinite(m.centreX) || !std::isfinite(m.centreY) || !std::isfinite(m.inertia))
        m = ShapeMass2D();
    // A result that was not finite has been replaced by the default record, so it cannot spread
    // into the sums over all fixtures.
    return m;
}

float KitInertiaAboutOrigin(float inertiaAboutCentre, float mass, const b2Vec2& centre)
{
    // The kit takes the inertia about the body origin and takes mass x |centre|^2 off again in single
    // precision; a few units in the last place above that shift keep its result positive.
    const float shift = mass * b2Dot(centre, centre);
    // With mass 1 and a centre at (1000, 0) the shift is 1e6, where neighbouring floats are 0.0625
    // apart. Adding an inertia of 0.001 would round away; four steps up give 1000000.25, which
    // leaves 0.25 once the shift is taken off.
    float lowest = shift;
    for (int i = 0; i < 4; ++i)
        lowest = std::nextafter(lowest, INFINITY);
    const float aboutOrigin = std::max(shift + inertiaAboutCentre, lowest);
    // A centre too far for single precision: the body does not rotate.
    return std::isfinite(aboutOrigin) ? aboutOrigin : 0.0f;
}

// The rotation about z in radians; for a quarter turn z and w are both 0.7071, so twice atan2 is
// pi/2. The result can lie beyond plus or minus pi, which is why MoveRotation wraps differences
// rather than comparing angles directly.
float ZAngleOf(const Quaternionf& q) { return 2.0f * std::atan2(q.z, q.w); }

Rigidbody2D* FindRigidbody2DInParents(GameObject& gameObject, const Rigidbody2D* ignored, bool requireBody)
{
    // The search starts at the object itself and goes up to the root, so the nearest match wins.
    // An inactive object is passed over without ending the search.
    for (Transform* t = gameObject.GetTransformPtr(); t != nullptr; t = t->GetParent())
    {
        GameObject* go = t->GetGameObjectPtr();
        if (go == nullptr || !go->IsActive())
            continue;
        for (int i = 0; i < go->GetComponentCount(); ++i)
        {
            Component* component = go->GetComponentPtrAtIndex(i);
            if (component == nullptr || component->GetClassID() != Rigidbody2D::kClassID || component == ignored)
                continue;
            auto* body = static_cast<Rigidbody2D*>(component);
            // With requireBody set, a component that has not created its Box2D body yet is passed
            // over in favour of one further along.
            if (!requireBody || body->GetBody() != nullptr)
                return body;
        }
    }
    return nullptr;
}

Rigidbody2D::Rigidbody2D(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode)
{
    // Both links point back to this object, so they must be unlinked before it is freed; the
    // destructor does so even when no body was ever made.
    m_DepthLink.owner = this;
    m_InterpolationLink.owner = this;
}

Rigidbody2D::~Rigidbody2D()
{
    // Deactivate normally ran first; an object deleted without it still must not leave its body behind.
    if (m_Body != nullptr && GetPhysics2DWorld() != nullptr)
        Deactivate(kWillDestroySingleComponentDeactivate);
    m_DepthLink.Unlink();
    m_InterpolationLink.Unlink();
}

void Rigidbody2D::InitializeClass()
{
    // Position, rotation, scale and parenting changes arrive through this handler as a bit mask,
    // which TransformChanged takes apart.
    RegisterMessageHandler(kClassID, kTransformChanged, &TransformChangedMessage, kMessageDataInt);
    RegisterMessageHandler(kClassID, kAnimatorMoveBuiltin, &RootMotionMessage, kMessageDataRootMotion);
}

void Rigidbody2D::Reset()
{
    Component::Reset();
    // Only fields are written here; an existing body sees them once AwakeAfterLoad or the setters
    // push them.
    m_Mass = 1.0f;
    m_LinearDrag = 0.0f;
    m_AngularDrag = 0.05f;
    m_GravityScale = 1.0f;
    m_FixedAngle = false;
    m_IsKinematic = false;
    m_Interpolate = kNoInterpolation;
    m_SleepingMode = 1;
    m_CollisionDetection = 0;
}

void Rigidbody2D::CheckConsistency()
{
    Component::CheckConsistency();
    // The same bounds as in the setters. The positive lower limit on mass also keeps the inertia
    // floor in ApplyMassRule above zero.
    m_Mass = ClampValue2D(m_Mass, 0.0001f, 1000000.0f);
    m_LinearDrag = ClampValue2D(m_LinearDrag, 0.0f, 1000000.0f);
    m_AngularDrag = ClampValue2D(m_AngularDrag, 0.0f, 1000000.0f);
    m_GravityScale = ClampValue2D(m_GravityScale, -1000000.0f, 1000000.0f);
    // Values outside the known modes fall back to the ones Reset uses; a stored sleeping mode of
    // 7, for example, becomes 1.
    if (m_Interpolate > kExtrapolate)
        m_Interpolate = kNoInterpolation;
    if (m_SleepingMode > 2)
        m_SleepingMode = 1;
    if (m_CollisionDetection > 1)
        m_CollisionDetection = 0;
}

void Rigidbody2D::AwakeAfterLoad(int awakeMode)
{
    Component::AwakeAfterLoad(awakeMode);
    // The body must exist before the code below: the setters write to it, and the colliders
    // recreated at the end need it to attach to.
    if (IsActive() && m_Body == nullptr)
        CreateBody();
    // Loaded (bit 0x1) or made from code (0x4): the body just created already has the values.
    if ((awakeMode & 0x5) == 0)
    {
        // The fields may have changed while the body lived on, so each one is pushed again. A mode
        // of 0x2 reaches this block; 0x1, 0x4 and their combinations do not.
        SetMass(m_Mass);
        SetLinearDrag(m_LinearDrag);
        SetAngularDrag(m_AngularDrag);
        SetGravityScale(m_GravityScale);
        SetIsKinematic(m_IsKinematic);
        if (m_Body != nullptr)
        {
            // Box2D recomputes mass data from the fixtures when fixed rotation changes, and these
            // fixtures have density 0, so the mass rule has to follow.
            m_Body->SetFixedRotation(m_FixedAngle);
            ApplyMassRule();
            m_Body->SetBullet(m_CollisionDetection == 1);
        }
        m_HasPreviousPose = false;
        SetSleepingMode(m_SleepingMode);
    }
    // Colliders that were awake before this body existed may have their fixtures elsewhere;
    // recreating them lets them find the new body.
    if ((awakeMode & kInstantiateOrCreateFromCodeAwakeFromLoad) != 0)
        RecreateOwnColliders();
}

void Rigidbody2D::CreateBody()
{
    b2World* world = GetPhysics2DWorld();
    // Does nothing when a body already exists, so a second call cannot leak the first one.
    if (m_Body != nullptr || world == nullptr)
        return;
    b2BodyDef def;
    def.type = m_IsKinematic ? b2_kinematicBody : b2_dynamicBody;
    def.position.Set(0.0f, 0.0f);
    def.angle = 0.0f;
    Transform* transform = BodyTransformOf(*this);
    if (transform != nullptr && IsActive())
    {
        // The Transform's pose is recorded as the written pose, the reference TransformChanged
        // later compares against.
        m_WrittenPose.position = transform->GetPosition();
        m_WrittenPose.rotation = transform->GetRotation();
        def.position.Set(m_WrittenPose.position.x, m_WrittenPose.position.y);
        def.angle = ZAngleOf(m_WrittenPose.rotation);
        // The kit refuses a body at a pose that is not finite; it starts at the origin instead.
        if (!Finite(def.position.x) || !Finite(def.position.y) || !Finite(def.angle))
        {
            def.position.Set(0.0f, 0.0f);
            def.angle = 0.0f;
        }
    }
    def.linearDamping = m_LinearDrag;
    def.angularDamping = m_AngularDrag;
    // Mode 0 never sleeps, mode 1 may sleep but starts awake, mode 2 starts asleep.
    def.allowSleep = m_SleepingMode != 0;
    def.awake = m_SleepingMode != 2;
    def.fixedRotation = m_FixedAngle;
    def.bullet = m_CollisionDetection == 1;
    def.enabled = true;
    def.gravityScale = m_GravityScale;
    // The owner goes into the definition, so the body carries it from the moment it is created.
    SetBodyDefOwner(def, this);
    m_Body = world->CreateBody(&def);
    // There are no fixtures yet, so a dynamic body gets its full mass at the origin with an
    // inertia of 1; a kinematic one is left alone.
    ApplyMassRule();
    m_HasPreviousPose = false;
    if (Physics2DManager* manager = GetPhysics2DManager())
        manager->SetRigidbodyDepth(*this);
}

void Rigidbody2D::RecreateOwnColliders()
{
    GameObject* go = GetGameObjectPtr();
    if (go == nullptr)
        return;
    std::vector<Object*> colliders;
    CollectComponentsInChildren(*go, false, Collider2D::kClassID, colliders);
    for (Object* object : colliders)
    {
        auto* collider = static_cast<Collider2D*>(object);
        // The null argument means that no body is to be ignored, in contrast to Deactivate, which
        // passes this one.
        if (collider->GetEnabled())
            collider->Recreate(false, nullptr);
    }
}

void Rigidbody2D::Deactivate(DeactivateOperation operation)
{
    Component::Deactivate(operation);
    if (m_Body == nullptr)
        return;
    // The order below matters: fixtures leave first, then contacts and joints, then the body.
    // Box2D's DestroyBody frees attached fixtures and joints itself, which would leave their
    // owners holding dead pointers.
    const std::vector<Collider2D*> colliders = CollidersOn(*m_Body);
    const bool active = IsActive();
    for (Collider2D* collider : colliders)
    {
        // The game object is still active, so only this component is going away. m_Body is still
        // set at this point, so the collider has to be told to ignore it when it looks for a new
        // body.
        if (active)
            collider->Recreate(false, this);
        else
            collider->DestroyFixtures(false);
    }
    Physics2DManager* manager = GetPhysics2DManager();
    if (manager != nullptr)
        manager->ForgetRigidbodyContacts(*this);
    // Tells each joint whether the component is being destroyed for good or merely switched off.
    const bool destroying =
        operation == kWillDestroySingleComponentDeactivate || operation == kWillDestroyGameObjectDeactivate;
    for (Joint2D* joint : JointsOn(*m_Body))
        joint->DestroyJoint(destroying);
    if (b2World* world = GetPhysics2DWorld())
        world->DestroyBody(m_Body);
    // Cleared before the manager is called, so this object no longer offers a freed body; every
    // method checks this pointer first.
    m_Body = nullptr;
    if (manager != nullptr)
        manager->RemoveRigidbody(*this);
    else
    {
        m_DepthLink.Unlink();
        m_InterpolationLink.Unlink();
    }
}

void Rigidbody2D::RecreateJoints()
{
    if (m_Body == nullptr)
        return;
    // A Box2D joint fixes its anchors when it is created, so joints are rebuilt after the body is
    // teleported or the Transform's scale changes.
    for (Joint2D* joint : JointsOn(*m_Body))
        joint->Recreate(false);
}

void Rigidbody2D::ApplyMassRule()
{
    // Box2D accepts mass data for dynamic bodies only. SetIsKinematic therefore calls this again
    // after switching the type.
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody)
        return;
    // In double: the inertia of a small shape far from the body origin is lost in single precision when
    // taken about the origin and moved back to the centre of mass.
    double total = 0.0, weightedX = 0.0, weightedY = 0.0;
    for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
    {
        // Sensors carry no mass; the second pass must skip exactly the same fixtures, or total and
        // inertia would not match.
        if (fixture->IsSensor())
            continue;
        const ShapeMass2D part = ShapeMassAtUnitDensity(*fixture->GetShape());
        total += part.mass;
        weightedX += part.mass * part.centreX;
        weightedY += part.mass * part.centreY;
    }
    // These defaults stand when no fixture has area, for instance with only sensors or edges:
    // centre at the origin, inertia 1.
    double centreX = 0.0, centreY = 0.0, inertia = 1.0;
    if (total > 0.0 && std::isfinite(total))
    {
        centreX = weightedX / total;
        centreY = weightedY / total;
        double aboutCentre = 0.0;
        // A second pass is needed because the shared centre is known only after the first. Two
        // unit squares centred at x = 0 and x = 2 have their centre at 1, and each adds 1/6 + 1 x
        // 1.
        for (b2Fixture* fixture = m_Body->GetFixtureList(); fixture != nullptr; fixture = fixture->GetNext())
        {
            if (fixture->IsSensor())
                continue;
            const ShapeMass2D part = ShapeMassAtUnitDensity(*fixture->GetShape());
            const double dx = part.centreX - centreX, dy = part.centreY - centreY;
            aboutCentre += part.inertia + part.mass * (dx * dx + dy * dy);
        }
        // The fixtures' inertia about the centre of mass, scaled to the body's mass.
        inertia = m_Mass / total * aboutCentre;
    }
    // No inertia so small that its reciprocal overflows.
    const double smallest = 1e-12 * m_Mass;
    // The negated comparison also catches NaN. A finite but tiny inertia is raised to the floor,
    // while NaN or infinity falls back to 1.
    if (!(inertia >= smallest) || !std::isfinite(inertia))
        inertia = std::isfinite(inertia) ? smallest : 1.0;
    b2MassData result;
    result.mass = m_Mass;
    result.center.Set(static_cast<float>(centreX), static_cast<float>(centreY));
    // An inertia of 0 tells Box2D that the body does not rotate. Otherwise the value is moved to
    // the body origin, as SetMassData expects.
    result.I = m_FixedAngle ? 0.0f : KitInertiaAboutOrigin(static_cast<float>(inertia), m_Mass, result.center);
    m_Body->SetMassData(&result);
}

void Rigidbody2D::SetMass(float mass)
{
    m_Mass = ClampValue2D(mass, 0.0001f, 1000000.0f);
    // The inertia scales with the mass, so the whole rule runs again rather than the mass alone
    // being replaced.
    ApplyMassRule();
}

void Rigidbody2D::SetLinearDrag(float drag)
{
    m_LinearDrag = ClampValue2D(drag, 0.0f, 1000000.0f);
    if (m_Body != nullptr)
        m_Body->SetLinearDamping(m_LinearDrag);
}

void Rigidbody2D::SetAngularDrag(float drag)
{
    m_AngularDrag = ClampValue2D(drag, 0.0f, 1000000.0f);
    // While a rotation move is pending the body's damping is held at 0. The new drag is only
    // stored, and FinishMoveRotation writes it to the body.
    if (m_Body != nullptr && !m_RotationMovePending)
        m_Body->SetAngularDamping(m_AngularDrag);
}

void Rigidbody2D::SetGravityScale(float scale)
{
    m_GravityScale = ClampValue2D(scale, -1000000.0f, 1000000.0f);
    if (m_Body == nullptr)
        return;
    m_Body->SetGravityScale(m_GravityScale);
    // A sleeping body would otherwise hang where it is; with a scale of 0 gravity gives it no
    // reason to move.
    if (m_GravityScale != 0.0f)
        WakeBody(*m_Body);
}

void Rigidbody2D::SetIsKinematic(bool kinematic)
{
    m_IsKinematic = kinematic;
    if (m_Body == nullptr)
        return;
    // Box2D resets the mass data when the type changes, so the mass rule has to come after this
    // call.
    m_Body->SetType(kinematic ? b2_kinematicBody : b2_dynamicBody);
    ApplyMassRule();
    WakeBody(*m_Body);
    if (!kinematic)
        return;
    // FinishMoveRotation writes the saved velocity back, so clearing it keeps the old spin from
    // returning on a body that is now kinematic.
    if (m_RotationMovePending)
        m_SavedAngularVelocity = 0.0f;
    else if (m_Body->GetType() != b2_staticBody)
    {
        m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        m_Body->SetAngularVelocity(0.0f);
    }
}

void Rigidbody2D::SetFixedAngle(bool fixedAngle)
{
    m_FixedAngle = fixedAngle;
    if (m_Body == nullptr)
        return;
    // As in AwakeAfterLoad, this call makes Box2D recompute the mass, and the rule must restore
    // it.
    m_Body->SetFixedRotation(fixedAngle);
    ApplyMassRule();
}

void Rigidbody2D::SetSleepingMode(uint8_t mode)
{
    m_SleepingMode = mode;
    if (m_Body == nullptr)
        return;
    // Modes 1 and 2 act alike here; starting asleep takes effect only in CreateBody.
    if (mode != 0)
        m_Body->SetSleepingAllowed(true);
    else
    {
        // Box2D wakes a body whose sleeping is forbidden.
        m_Body->SetSleepingAllowed(false);
    }
}

void Rigidbody2D::SetCollisionDetection(uint8_t mode)
{
    // An unknown mode becomes 0, so a value of 2 switches bullet treatment off.
    m_CollisionDetection = mode <= 1 ? mode : 0;
    if (m_Body != nullptr)
        m_Body->SetBullet(m_CollisionDetection == 1);
}

Vector2f Rigidbody2D::GetVelocity() const
{
    if (m_Body == nullptr)
        return Vector2f(0.0f, 0.0f);
    const b2Vec2& v = m_Body->GetLinearVelocity();
    return Vector2f(v.x, v.y);
}

// Velocities, forces and angles that are not finite are ignored: they must not reach the kit.
void Rigidbody2D::SetVelocity(const Vector2f& velocity)
{
    if (m_Body == nullptr || !Finite(velocity))
        return;
    const b2Vec2 v(velocity.x, velocity.y);
    m_Body->SetLinearVelocity(v);
    // Setting a zero velocity does not wake a sleeping body.
    if (b2Dot(v, v) > 0.0f)
        WakeBody(*m_Body);
}

float Rigidbody2D::GetAngularVelocity() const
{
    if (m_Body == nullptr)
        return 0.0f;
    // During a rotation move the body turns at a temporary speed; callers are shown the saved
    // velocity that will return afterwards.
    return (m_RotationMovePending ? m_SavedAngularVelocity : m_Body->GetAngularVelocity()) * kRadiansToDegrees;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond)
{
    // 180 degrees per second becomes about 3.1416. The check comes before the pending branch, so a
    // bad value cannot be saved and restored later either.
    const float radians = degreesPerSecond / kRadiansToDegrees;
    if (!Finite(radians))
        return;
    if (m_RotationMovePending)
    {
        // The running move keeps its own speed; the new velocity takes effect when the move
        // finishes.
        m_SavedAngularVelocity = radians;
        return;
    }
    if (m_Body == nullptr)
        return;
    m_Body->SetAngularVelocity(radians);
    if (radians != 0.0f)
        WakeBody(*m_Body);
}

void Rigidbody2D::AddForce(const Vector2f& force)
{
    // A force never wakes a body: a sleeping one ignores it, and the false below asks Box2D not to
    // wake it either.
    if (m_Body == nullptr || m_Body->GetType() != b2_dynamicBody || !m_Body->IsAwake() || !Finite(force))
        return;
    m_Body->ApplyForceToCenter(b2Vec2(force.x, force.y), false);
}

void Rigidbody2D::ApplyRootMotion(RootMotionData& record)
{
    // A damaged clip's motion that is not finite moves nothing.
    if (m_Body == nullptr || record.consumed != 0 || !Finite(record.deltaPosition.x) ||
        !Finite(record.deltaPosition.y) || !Finite(record.deltaPosition.z) || !Finite(record.gravityWeight) ||
        !Finite(ZAngleOf(record.targetRotation)))
        return;
    const float angle = ZAngleOf(record.targetRotation);
    if (m_Body->GetType() == b2_kinematicBody)
    {
        // A kinematic body is placed directly: the position moves by the delta, while the angle is
        // replaced by the target.
        const b2Vec2 position = m_Body->GetPosition();
        m_Body->SetTransform(b2Vec2(position.x + record.deltaPosition.x, position.y + record.deltaPosition.y), angle);
    }
    else if (m_Body->GetType() == b2_dynamicBody)
    {
        const float weight = record.gravityWeight;
        if (m_GravityScale > 0.0f)
        {
            // Only the weight's share of gravity keeps acting.
            const Physics2DSettings* settings = GetPhysics2DSettings();
            const Vector2f gravity = settings != nullptr ? settings->m_Gravity : Vector2f(0.0f, -9.81f);
            // With a weight of 0.25, gravity -9.81, scale 1 and mass 2 this adds +14.715 against a
            // pull of -19.62, leaving -4.905, a quarter of it.
            AddForce(gravity * (-(1.0f - weight) * m_GravityScale * m_Mass));
        }
        // In the Transform's frame: the animation's velocity, with the body's own vertical velocity blended in.
        Transform* transform = BodyTransformOf(*this);
        const Quaternionf rotation = transform != nullptr ? transform->GetRotation() : Quaternionf::identity();
        const Quaternionf inverse = Conjugate(rotation);
        const TimeManager* time = GetTimeManagerPtr();
        // Turns a movement per frame into a velocity: 0.1 units at an inverse step of 50 is 5
        // units per second. Without a time manager the animation contributes no velocity.
        const float inverseStep = time != nullptr ? time->GetInvDeltaTime() : 0.0f;
        const b2Vec2 velocity = m_Body->GetLinearVelocity();
        const Vector3f animation = RotateVectorByQuat(inverse, record.deltaPosition * inverseStep);
        const Vector3f body = RotateVectorByQuat(inverse, Vector3f(velocity.x, velocity.y, 0.0f));
        // A weight of 1 keeps the body's own vertical speed, 0 takes the animation's. The sideways
        // part always comes from the animation.
        const Vector3f local(animation.x, weight * body.y + (1.0f - weight) * animation.y, animation.z);
        const Vector3f world = RotateVectorByQuat(rotation, local);
        m_Body->SetLinearVelocity(b2Vec2(world.x, world.y));
        if (world.x != 0.0f || world.y != 0.0f)
            WakeBody(*m_Body);
        // A dynamic body is turned by angular velocity over a step instead of being placed, so it
        // can still meet contacts on the way.
        MoveRotation(angle);
    }
    WakeBody(*m_Body);
    // The check at the top returns on a nonzero flag, so the same record cannot move anything
    // twice.
    record.consumed = 1;
}

void Rigidbody2D::MoveRotation(float angle)
{
    if (m_Body == nullptr || !Finite(angle))
        return;
    const float difference = angle - m_Body->GetAngle();
    // Wraps the difference to the shorter way round. From 3.0 to -3.0 the raw difference is -6.0
    // and the wrapped one about 0.283, a small turn forwards.
    const float delta = std::atan2(std::sin(difference), std::cos(difference));
    // Saved only on the first call; a repeated call before the move finishes would otherwise store
    // the temporary speed as the real one.
    if (!m_RotationMovePending)
        m_SavedAngularVelocity = m_Body->GetAngularVelocity();
    if (m_Body->GetType() != b2_staticBody)
    {
        // The speed that covers the angle in one fixed step: 0.283 / 0.02 is about 14.2 radians
        // per second.
        const float omega = delta / FixedDeltaTime();
        m_Body->SetAngularVelocity(omega);
        if (omega != 0.0f)
            WakeBody(*m_Body);
    }
    // Damping would slow the turn and leave it short of the target; FinishMoveRotation puts the
    // drag back.
    m_Body->SetAngularDamping(0.0f);
    m_RotationMovePending = true;
}

void Rigidbody2D::FinishMoveRotation()
{
    if (!m_RotationMovePending)
        return;
    // Cleared before the body check, so a move does not stay pending after its body is gone.
    m_RotationMovePending = false;
    if (m_Body == nullptr)
        return;
    if (m_Body->GetType() != b2_staticBody)
    {
        m_Body->SetAngularVelocity(m_SavedAngularVelocity);
        if (m_SavedAngularVelocity != 0.0f)
            WakeBody(*m_Body);
    }
    // Read from the field, so a drag set during the move applies now.
    m_Body->SetAngularDamping(m_AngularDrag);
}

bool Rigidbody2D::IsSleeping() const { return m_Body != nullptr && !m_Body->IsAwake(); }
bool Rigidbody2D::IsBodyActive() const { return m_Body != nullptr && m_Body->IsEnabled(); }

void Rigidbody2D::Sleep()
{
    // Putting a Box2D body to sleep also clears its velocities and pending forces, so they do not
    // return on waking.
    if (m_Body != nullptr)
        m_Body->SetAwake(false);
}

void Rigidbody2D::WakeUp()
{
    if (m_Body != nullptr)
        WakeBody(*m_Body);
}

void Rigidbody2D::ResetInvalidBody()
{
    if (m_Body == nullptr)
        return;
    // Puts the body back at a finite pose with no motion; the joints are rebuilt last so that they
    // start from that pose.
    m_Body->SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
    if (m_Body->GetType() != b2_staticBody)
    {
        m_Body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        m_Body->SetAngularVelocity(0.0f);
    }
    RecreateJoints();
}

void Rigidbody2D::TransformChanged(int mask)
{
    if (m_Body == nullptr)
        return;
    Physics2DManager* manager = GetPhysics2DManager();
    // Without a manager, notifications count as switched on.
    const bool notificationsOn = manager == nullptr || manager->GetColliderNotificationsEnabled();
    // While notifications are off, the simulation owns the pose of an awake dynamic body, and
    // changes that arrive while m_Writing is set are dropped. Letting them through would teleport
    // the body and rebuild its joints.
    if (!notificationsOn && (m_Writing || (m_Body->GetType() == b2_dynamicBody && m_Body->IsAwake())))
        return;
    // Runs before the position and rotation tests, because a change of parent may come without
    // either bit.
    if ((mask & kParentingChanged) != 0 && manager != nullptr)
        manager->SetRigidbodyDepth(*this);
    Transform* transform = BodyTransformOf(*this);
    if (transform == nullptr)
        return;
    const bool positionBit = (mask & kPositionChanged) != 0;
    const bool rotationBit = (mask & kRotationChanged) != 0;
    if (!positionBit && !rotationBit)
    {
        // Scale alone does not move the body, but it does affect the joints.
        if ((mask & kScaleChanged) != 0)
            RecreateJoints();
        return;
    }
    const Vector3f p = transform->GetPosition();
    const Quaternionf q = transform->GetRotation();
    bool moved = positionBit;
    // With interpolation on, a Transform still within 1e-4 of the written pose on both axes does
    // not count as moved: 2.00005 against a written 2.0 is ignored. The comparison must precede
    // the update of m_WrittenPose below.
    if (positionBit && m_HasPreviousPose && m_Interpolate == kInterpolate)
        moved =
            std::fabs(p.x - m_WrittenPose.position.x) >= 1e-4f || std::fabs(p.y - m_WrittenPose.position.y) >= 1e-4f;
    m_WrittenPose.position = p;
    m_WrittenPose.rotation = q;
    // A part whose bit is not set is taken from the body, so a pure rotation does not drag the
    // body to the Transform's position.
    const b2Vec2 target = positionBit ? b2Vec2(p.x, p.y) : m_Body->GetPosition();
    const float angle = rotationBit ? ZAngleOf(q) : m_Body->GetAngle();
    // A pose that is not finite leaves the body where it is.
    if ((rotationBit || moved) && Finite(target.x) && Finite(target.y) && Finite(angle))
    {
        m_Body->SetTransform(target, angle);
        WakeBody(*m_Body);
        // The current pose follows only when the body was really placed; m_WrittenPose is updated
        // in either case.
        m_CurrentPose = m_WrittenPose;
    }
    if (notificationsOn)
    {
        // The earlier pose belongs to the place the body has left, so it is no longer marked as
        // usable.
        if (moved)
            m_HasPreviousPose = false;
        if (rotationBit)
            FinishMoveRotation();
    }
    RecreateJoints();
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Rigidbody2D)
VORNA_REGISTER_CLASS(Rigidbody2D, Component, kConcrete, .init = &Rigidbody2D::InitializeClass)
