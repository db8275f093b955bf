// The rigid body: its kit actor, the fields pushed into it, Transform changes, scripted moves and forces.
//
// Rules kept: non-finite forces, torques, positions, rotations, moves, velocities, mass and drags are refused
// (`FiniteParameter`) and the previous values kept.
#include "Runtime/Physics/Rigidbody.h"

#include <cfloat>
#include <vector>

#include "Platform/Physics/NxPhysics.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Keeps one kit actor in step with a body's serialized fields and its Transform. CreateActor puts
// the actor into the main scene while the GameObject is active and into the inactive scene
// otherwise, rebuilding it when the scene changes; ReleaseActor takes it down along with its
// shapes and its interpolation record. Setters store the field and push it into the actor if there
// is one, so AwakeAfterLoad can apply loaded values by passing each field to its own setter.
// m_InMainScene decides whether the body is registered for interpolation and filed by depth, so
// both are updated after CreateActor.
constexpr int kRigidbodyRaycastColliderClassID = 140;
constexpr float kWakeCounter = 0.4f;
// 0x7E is the six bits 2, 4, 8, 16, 32 and 64, the same range the loops in SetConstraints walk.
// They are the kit's own freeze flags, so m_Constraints goes into the body flags without any
// mapping.
constexpr NxU32 kConstraintBits = 0x7E;

void RigidbodyTransformChangedMessage(void* receiver, int, MessageData& data)
{
    // The cast is unchecked: the handler is registered under this class's ID, so the receiver must
    // be a Rigidbody.
    static_cast<Rigidbody*>(receiver)->TransformChanged(data.GetInt());
}

void RigidbodyRootMotionMessage(void* receiver, int, MessageData& data)
{
    static_cast<Rigidbody*>(receiver)->RootMotion(*static_cast<RootMotionData*>(data.GetPointer()));
}

// The colliders whose shapes are on the actor, in shape order.
std::vector<Collider*> CollidersOn(NxActor& actor)
{
    // A copy, not a view of the actor's array: callers clean up or re-create the shapes while they
    // walk the list, which changes the actor's own. Shapes without a collider in userData are left
    // out.
    std::vector<Collider*> colliders;
    for (NxU32 i = 0; i < actor.getNbShapes(); ++i)
        if (auto* collider = static_cast<Collider*>(actor.getShapes()[i]->userData))
            colliders.push_back(collider);
    return colliders;
}
} // namespace

Rigidbody::Rigidbody(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) { m_DepthLink.owner = this; }

Rigidbody::~Rigidbody()
{
    // The shapes are not rebuilt, since the body they would have to ignore is going away.
    ReleaseActor(false);
    m_DepthLink.Unlink();
}

void Rigidbody::InitializeClass()
{
    RegisterMessageHandler(kClassID, kTransformChanged, &RigidbodyTransformChangedMessage, kMessageDataInt);
    RegisterMessageHandler(kClassID, kAnimatorMoveBuiltin, &RigidbodyRootMotionMessage, kMessageDataRootMotion);
}

void Rigidbody::CreateActor(bool active)
{
    NxScene* scene = active ? GetMainScene() : GetInactiveScene();
    if (scene == nullptr)
        return;
    // An actor already in the right scene is kept, so calling this again is cheap and does not
    // disturb the motion.
    if (m_Actor != nullptr && &m_Actor->getScene() == scene)
        return;
    PhysicsManager* manager = GetPhysicsManager();
    NxBodyDesc body;
    body.massSpaceInertia = NxVec3{0, 0, 0};
    body.mass = 0;
    body.wakeUpCounter = kWakeCounter;
    body.linearDamping = 0;
    body.angularDamping = 0.05f;
    body.maxAngularVelocity = -1;
    body.flags = 0x900;
    body.contactReportThreshold = FLT_MAX;
    // Without a manager the solver gets 6 iterations.
    body.solverIterationCount = manager != nullptr ? static_cast<NxU32>(manager->GetSolverIterationCount()) : 6;
    if (m_Actor != nullptr)
    {
        // Must come before the release, which destroys the actor. The running body state is
        // carried to the other scene this way instead of being rebuilt from the fields.
        m_Actor->saveBodyToDesc(body);
        ReleaseActor(true);
    }
    else
    {
        // A new actor has no shapes to work a mass out from, so the kit needs an explicit mass and
        // inertia. UpdateMassDistribution replaces them later.
        body.massSpaceInertia = NxVec3{1, 1, 1};
        body.mass = m_Mass;
        body.linearDamping = m_Drag;
        body.angularDamping = m_AngularDrag;
        if (!m_UseGravity)
            body.flags |= NX_BF_DISABLE_GRAVITY;
        if (m_IsKinematic)
            body.flags |= NX_BF_KINEMATIC;
        body.flags |= static_cast<NxU32>(m_Constraints);
    }
    NxActorDesc desc;
    desc.body = &body;
    desc.userData = this;
    m_Actor = scene->createActor(desc);
    // The contact report group belongs to the actor and is lost with it, so it is set again on
    // each new actor in the main scene.
    if (m_Actor != nullptr && active)
    {
        GameObject* gameObject = GetGameObjectPtr();
        SetWantedNotifications(gameObject != nullptr ? gameObject->GetWantedNotifications() : 0);
    }
    // Set before the call below, which reads it. If createActor failed, this is false and the
    // interpolation record is dropped.
    m_InMainScene = m_Actor != nullptr && active;
    UpdateInterpolationRegistration();
}

void Rigidbody::ReleaseActor(bool recreateShapes)
{
    // After the physics shut-down the kit and its actors are gone: only the pointer is forgotten.
    if (GetPhysicsSDK() == nullptr)
        m_Actor = nullptr;
    if (m_Actor != nullptr)
    {
        // The list is taken first because Cleanup removes shapes from the actor. The colliders are
        // cleaned up before the actor is released so that none keeps a pointer to a shape
        // destroyed with it.
        std::vector<Collider*> colliders = CollidersOn(*m_Actor);
        for (Collider* collider : colliders)
            collider->Cleanup();
        m_Actor->getScene().releaseActor(*m_Actor);
        m_Actor = nullptr;
        // Runs once m_Actor is null; the colliders are told to ignore this body, which has no
        // actor to carry them at this point.
        if (recreateShapes)
            for (Collider* collider : colliders)
                collider->CreateIgnoringRigidbody(this);
    }
    if (m_InterpolationRecord)
    {
        // The manager was handed a reference to the record, so it must let go of it before reset
        // frees the memory.
        if (PhysicsManager* manager = GetPhysicsManager())
            manager->RemoveInterpolation(*m_InterpolationRecord);
        m_InterpolationRecord.reset();
    }
    // With the old shapes gone there is nothing left to convert, so the applied mode is brought
    // level with the stored one.
    m_AppliedCollisionDetection = m_CollisionDetection;
    m_InMainScene = false;
    m_DepthLink.Unlink();
}

void Rigidbody::UpdateInterpolationRegistration()
{
    PhysicsManager* manager = GetPhysicsManager();
    // A record exists just while interpolation is on and the actor is in the main scene. Repeated
    // calls do no harm: an existing record is kept, even when the mode changes from one non-zero
    // value to another.
    if (m_Interpolate != 0 && m_Actor != nullptr && m_InMainScene && manager != nullptr)
    {
        if (!m_InterpolationRecord)
        {
            m_InterpolationRecord = std::make_unique<InterpolationRecord>();
            m_InterpolationRecord->body = this;
            manager->AddInterpolation(*m_InterpolationRecord);
        }
        return;
    }
    if (m_InterpolationRecord)
    {
        if (manager != nullptr)
            manager->RemoveInterpolation(*m_InterpolationRecord);
        m_InterpolationRecord.reset();
    }
}

void Rigidbody::PushTransformPose()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (m_Actor == nullptr || gameObject == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    gameObject->GetTransform().GetPositionAndRotation(position, rotation);
    const NxMat34 pose = ToNxPose(position, rotation);
    m_Actor->setGlobalPose(pose);
    // A kinematic body also has a move target. Setting it to the same pose stops an older target
    // from pulling the body away in the next step. m_KinematicMoved is 1 for poses taken from the
    // Transform, while the scripted moves clear it.
    if (m_Actor->readBodyFlag(NX_BF_KINEMATIC))
    {
        m_Actor->moveGlobalPose(pose);
        m_KinematicMoved = 1;
    }
}

void Rigidbody::UpdateMassDistribution()
{
    if (m_Actor == nullptr || !m_AutomaticMassDistribution)
        return;
    bool solid = false;
    // Looks for one shape that may carry mass: not a trigger and not a ray collider. The literal
    // class ID must stay equal to RaycastCollider::kClassID. A shape without a collider counts as
    // solid.
    for (NxU32 i = 0; i < m_Actor->getNbShapes() && !solid; ++i)
    {
        NxShape* shape = m_Actor->getShapes()[i];
        auto* collider = static_cast<Collider*>(shape->userData);
        solid = (shape->getFlags() & NX_TRIGGER_ENABLE) == 0 &&
                (collider == nullptr || collider->VirtualGetClassID() != kRigidbodyRaycastColliderClassID);
    }
    // Density 0 tells the kit to scale the result to the given total mass.
    if (solid)
        m_Actor->updateMassFromShapes(0, m_Mass);
    else
    {
        // With nothing but triggers and rays, or no shapes at all, there is no volume to work
        // from, so the body gets its mass, a centre at its origin and unit inertia.
        m_Actor->setMass(m_Mass);
        m_Actor->setCMassOffsetLocalPosition(NxVec3{0, 0, 0});
        m_Actor->setMassSpaceInertiaTensor(NxVec3{1, 1, 1});
    }
}

void Rigidbody::SetMass(float mass)
{
    if (!FiniteParameter(mass))
        return;
    m_Mass = mass;
    if (m_Actor == nullptr)
        return;
    // With automatic distribution the inertia has to follow the new mass as well; otherwise the
    // mass alone is changed.
    if (m_AutomaticMassDistribution)
        UpdateMassDistribution();
    else
        m_Actor->setMass(mass);
}

float Rigidbody::GetMass() const { return m_Actor != nullptr ? m_Actor->getMass() : m_Mass; }

void Rigidbody::SetDrag(float drag)
{
    if (!FiniteParameter(drag))
        return;
    m_Drag = drag;
    if (m_Actor != nullptr)
        m_Actor->setLinearDamping(drag);
}

void Rigidbody::SetAngularDrag(float drag)
{
    if (!FiniteParameter(drag))
        return;
    m_AngularDrag = drag;
    if (m_Actor != nullptr)
        m_Actor->setAngularDamping(drag);
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    if (m_Actor != nullptr)
        kinematic ? m_Actor->raiseBodyFlag(NX_BF_KINEMATIC) : m_Actor->clearBodyFlag(NX_BF_KINEMATIC);
    m_IsKinematic = kinematic;
    UpdateInterpolationRegistration();
    m_KinematicMoved = 0;
}

void Rigidbody::SetUseGravity(bool useGravity)
{
    if (m_Actor != nullptr)
    {
        if (useGravity)
        {
            m_Actor->clearBodyFlag(NX_BF_DISABLE_GRAVITY);
            // A sleeping body would hang in the air after gravity returns. Switching gravity off
            // does not wake it.
            m_Actor->wakeUp(kWakeCounter);
        }
        else
            m_Actor->raiseBodyFlag(NX_BF_DISABLE_GRAVITY);
    }
    m_UseGravity = useGravity;
}

void Rigidbody::SetConstraints(int32_t constraints)
{
    // Other bits are dropped: 0xFF is kept as 0x7E, so a caller cannot reach other body flags,
    // such as the kinematic one, through the constraints.
    const int32_t kept = constraints & static_cast<int32_t>(kConstraintBits);
    if (m_Actor != nullptr)
    {
        // Wakes the body just when a freeze is lifted, so that it can start to move. Going from
        // 0x0E to 0x02 lifts 0x0C and wakes it; going from 0x02 to 0x0E does not.
        if ((m_Constraints & ~kept) != 0)
            m_Actor->wakeUp(kWakeCounter);
        for (NxU32 bit = 2; bit <= 64; bit <<= 1)
            m_Actor->clearBodyFlag(static_cast<NxBodyFlag>(bit));
        for (NxU32 bit = 2; bit <= 64; bit <<= 1)
            if ((static_cast<NxU32>(kept) & bit) != 0)
                m_Actor->raiseBodyFlag(static_cast<NxBodyFlag>(bit));
    }
    m_Constraints = kept;
}

void Rigidbody::SetCollisionDetectionMode(int32_t mode)
{
    // Compared with the applied mode, not with m_CollisionDetection: loading writes that field
    // directly and AwakeAfterLoad passes it in, so a test against it would find no change.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = mode;
    m_AppliedCollisionDetection = mode;
    if (m_Actor == nullptr)
        return;
    for (Collider* collider : CollidersOn(*m_Actor))
        collider->ReCreate();
}

void Rigidbody::SetInterpolation(uint8_t mode)
{
    m_Interpolate = mode;
    UpdateInterpolationRegistration();
}

Vector3f Rigidbody::GetPosition() const
{
    // This and the getters below read the actor, not the Transform. Without an actor they return
    // zero, or identity for the rotation.
    return m_Actor != nullptr ? ToVector3f(m_Actor->getGlobalPosition()) : Vector3f();
}
Quaternionf Rigidbody::GetRotation() const
{
    return m_Actor != nullptr ? ToQuaternionf(m_Actor->getGlobalOrientationQuat()) : Quaternionf::identity();
}
Vector3f Rigidbody::GetVelocity() const
{
    return m_Actor != nullptr ? ToVector3f(m_Actor->getLinearVelocity()) : Vector3f();
}
void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    // Velocities have no field behind them: one set while there is no actor is lost.
    if (m_Actor != nullptr && FiniteParameter(velocity))
        m_Actor->setLinearVelocity(ToNx(velocity));
}
Vector3f Rigidbody::GetAngularVelocity() const
{
    return m_Actor != nullptr ? ToVector3f(m_Actor->getAngularVelocity()) : Vector3f();
}
void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (m_Actor != nullptr && FiniteParameter(velocity))
        m_Actor->setAngularVelocity(ToNx(velocity));
}
bool Rigidbody::IsSleeping() const { return m_Actor != nullptr && m_Actor->isSleeping(); }
void Rigidbody::WakeUp()
{
    if (m_Actor != nullptr)
        m_Actor->wakeUp(kWakeCounter);
}
void Rigidbody::Sleep()
{
    if (m_Actor != nullptr)
        m_Actor->putToSleep();
}

void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    // The mode number goes to the kit unchanged, so callers must use the values of NxForceMode.
    // The last argument wakes a sleeping body. Kinematic bodies do not respond to forces and are
    // skipped, here and in the next three methods.
    if (m_Actor != nullptr && !m_Actor->readBodyFlag(NX_BF_KINEMATIC) && FiniteParameter(force))
        m_Actor->addForce(ToNx(force), static_cast<NxForceMode>(mode), true);
}
void Rigidbody::AddRelativeForce(const Vector3f& force, int mode)
{
    if (m_Actor != nullptr && !m_Actor->readBodyFlag(NX_BF_KINEMATIC) && FiniteParameter(force))
        m_Actor->addLocalForce(ToNx(force), static_cast<NxForceMode>(mode), true);
}
void Rigidbody::AddTorque(const Vector3f& torque, int mode)
{
    if (m_Actor != nullptr && !m_Actor->readBodyFlag(NX_BF_KINEMATIC) && FiniteParameter(torque))
        m_Actor->addTorque(ToNx(torque), static_cast<NxForceMode>(mode), true);
}
void Rigidbody::AddRelativeTorque(const Vector3f& torque, int mode)
{
    if (m_Actor != nullptr && !m_Actor->readBodyFlag(NX_BF_KINEMATIC) && FiniteParameter(torque))
        m_Actor->addLocalTorque(ToNx(torque), static_cast<NxForceMode>(mode), true);
}

void Rigidbody::SetPosition(const Vector3f& position)
{
    if (m_Actor == nullptr || !FiniteParameter(position))
        return;
    if (m_Actor->readBodyFlag(NX_BF_KINEMATIC))
    {
        m_Actor->setGlobalPosition(ToNx(position));
        // The target is moved along with the body; otherwise an earlier MovePosition could drag it
        // back in the next step.
        m_Actor->moveGlobalPosition(ToNx(position));
        m_KinematicMoved = 0;
        return;
    }
    // Marks the change as a jump for the interpolation record. MovePosition leaves the mark alone,
    // which is the difference between the two for a dynamic body.
    if (m_InterpolationRecord)
        m_InterpolationRecord->skip = 1;
    m_Actor->setGlobalPosition(ToNx(position));
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr || !FiniteParameter(rotation))
        return;
    if (m_Actor->readBodyFlag(NX_BF_KINEMATIC))
    {
        m_Actor->setGlobalOrientationQuat(ToNx(rotation));
        m_Actor->moveGlobalOrientationQuat(ToNx(rotation));
        m_KinematicMoved = 0;
        return;
    }
    if (m_InterpolationRecord)
        m_InterpolationRecord->skip = 1;
    m_Actor->setGlobalOrientationQuat(ToNx(rotation));
}

void Rigidbody::MovePosition(const Vector3f& position)
{
    if (m_Actor == nullptr || !FiniteParameter(position))
        return;
    if (m_Actor->readBodyFlag(NX_BF_KINEMATIC))
    {
        // Sets just the target: the kit carries the body there during the next step, so it pushes
        // what it meets, while SetPosition teleports it. The kit's move calls work on kinematic
        // bodies alone, so a dynamic one is placed directly.
        m_Actor->moveGlobalPosition(ToNx(position));
        m_KinematicMoved = 0;
    }
    else
        m_Actor->setGlobalPosition(ToNx(position));
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (m_Actor == nullptr || !FiniteParameter(rotation))
        return;
    const NxMat33 matrix = NxMat33FromQuat(ToNx(rotation));
    if (m_Actor->readBodyFlag(NX_BF_KINEMATIC))
    {
        m_Actor->moveGlobalOrientation(matrix);
        m_KinematicMoved = 0;
    }
    else
        m_Actor->setGlobalOrientation(matrix);
}

void Rigidbody::SetWantedNotifications(int32_t mask)
{
    // The kit picks contact reports by actor group, so the wanted messages are turned into a group
    // number.
    if (m_Actor != nullptr)
        m_Actor->setGroup(static_cast<NxActorGroup>(ContactReportGroup(mask)));
}

void Rigidbody::Deactivate(DeactivateOperation operation)
{
    // Moving to the inactive scene rebuilds the actor, which would be wasted on a body about to be
    // destroyed. In that case ReleaseActor has not run, so the link is removed below in any case.
    if (operation != kWillDestroyGameObjectDeactivate)
        CreateActor(false);
    m_DepthLink.Unlink();
}

void Rigidbody::RefileDepth()
{
    // Unlinked first, so that a body is filed at most once and a body outside the main scene is
    // not filed at all.
    m_DepthLink.Unlink();
    PhysicsManager* manager = GetPhysicsManager();
    GameObject* gameObject = GetGameObjectPtr();
    if (m_InMainScene && manager != nullptr && gameObject != nullptr)
        manager->SetRigidbodyDepth(gameObject->GetTransform().GetDepth(), m_DepthLink);
}

void Rigidbody::AwakeAfterLoad(int awakeMode)
{
    Component::AwakeAfterLoad(awakeMode);
    GameObject* gameObject = GetGameObjectPtr();
    const bool active = gameObject != nullptr && gameObject->IsActive();
    CreateActor(active);
    // A freshly made actor already has most of these values; the setters are for an actor that
    // existed before its fields were loaded over. Bit 0 of the mode skips them.
    if ((awakeMode & 1) == 0)
    {
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        SetDrag(m_Drag);
        SetAngularDrag(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetConstraints(m_Constraints);
    }
    UpdateInterpolationRegistration();
    // The actor description holds no pose, so a new actor stands at the origin until this call.
    if (active)
        PushTransformPose();
    if (m_Actor != nullptr && !m_Actor->readBodyFlag(NX_BF_KINEMATIC))
        m_KinematicMoved = 0;
    if ((awakeMode & 8) != 0 && gameObject != nullptr)
    {
        // Sent after the actor exists, so that colliders rebuilt by the message can find it.
        MessageData data;
        gameObject->GetTransform().BroadcastNativeMessage(kForceRecreateCollider, data);
    }
    RefileDepth();
}

void Rigidbody::CheckConsistency()
{
    Component::CheckConsistency();
    // The comparison is written this way round so that NaN fails it too: 0, -5 and NaN all become
    // 1e-7.
    m_Mass = m_Mass > 1e-7f ? m_Mass : 1e-7f;
}

void Rigidbody::Reset()
{
    Component::Reset();
    m_Interpolate = 0;
    // Without an actor there is no interpolation record either, so writing the fields is enough.
    // With one, the values also have to reach the kit, and the registration is updated for the
    // cleared m_Interpolate.
    if (m_Actor == nullptr)
    {
        m_Mass = 1.0f;
        m_Drag = 0.0f;
        m_AngularDrag = 0.05f;
        m_Constraints = 0;
        m_IsKinematic = false;
        m_UseGravity = true;
        m_CollisionDetection = m_AppliedCollisionDetection = 0;
        return;
    }
    SetMass(1.0f);
    SetAngularDrag(0.05f);
    SetDrag(0.0f);
    SetConstraints(0);
    m_Actor->clearBodyFlag(NX_BF_KINEMATIC);
    m_IsKinematic = false;
    UpdateInterpolationRegistration();
    m_KinematicMoved = 0;
    m_Actor->clearBodyFlag(NX_BF_DISABLE_GRAVITY);
    m_Actor->wakeUp(kWakeCounter);
    m_UseGravity = true;
    SetCollisionDetectionMode(0);
}

void Rigidbody::TransformChanged(int changeMask)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (m_Actor == nullptr || gameObject == nullptr)
        return;
    const bool kinematic = m_Actor->readBodyFlag(NX_BF_KINEMATIC);
    PhysicsManager* manager = GetPhysicsManager();
    // While the manager has these notifications off, an awake dynamic body ignores Transform
    // changes. Kinematic and sleeping bodies still follow, as does each body when there is no
    // manager.
    if (manager != nullptr && !manager->GetColliderNotificationsEnabled() && !kinematic && !m_Actor->isSleeping())
        return;
    Transform& transform = gameObject->GetTransform();
    // Bit 1 is position, 2 rotation, 8 scale. Masks 3, 8 and 9 write the whole pose. Masks 1 and 2
    // write one part, so the simulated value of the other is not overwritten from the Transform.
    if (((changeMask & 1) != 0 && (changeMask & 2) != 0) || (changeMask & 8) != 0)
    {
        Vector3f position;
        Quaternionf rotation;
        transform.GetPositionAndRotation(position, rotation);
        const NxMat34 pose = ToNxPose(position, rotation);
        m_Actor->setGlobalPose(pose);
        if (kinematic)
            m_Actor->moveGlobalPose(pose);
    }
    else if ((changeMask & 2) != 0)
    {
        const NxQuat rotation = ToNx(transform.GetRotation());
        m_Actor->setGlobalOrientationQuat(rotation);
        if (kinematic)
            m_Actor->moveGlobalOrientationQuat(rotation);
    }
    else if ((changeMask & 1) != 0)
    {
        const NxVec3 position = ToNx(transform.GetPosition());
        m_Actor->setGlobalPosition(position);
        if (kinematic)
            m_Actor->moveGlobalPosition(position);
    }
    else
        return;
    if (kinematic)
        m_KinematicMoved = 1;
    else if (m_InterpolationRecord)
        m_InterpolationRecord->skip = 1;
}

void Rigidbody::RootMotion(RootMotionData& record)
{
    // The record can be offered to several receivers; the first to apply it sets consumed, and the
    // rest leave it alone.
    if (m_Actor == nullptr || record.consumed != 0)
        return;
    if (m_Actor->readBodyFlag(NX_BF_KINEMATIC))
    {
        // The step is added to the actor's position, and SetPosition moves the target along with
        // it.
        SetPosition(ToVector3f(m_Actor->getGlobalPosition()) + record.deltaPosition);
        SetRotation(record.targetRotation);
    }
    else
    {
        const Quaternionf q = ToQuaternionf(m_Actor->getGlobalOrientationQuat());
        const Vector3f v = ToVector3f(m_Actor->getLinearVelocity());
        const float g = record.gravityWeight;
        // Turns the step of one frame into a velocity: 0.1 units at 50 frames a second is 5 units
        // per second.
        const Vector3f u = record.deltaPosition * GetTimeManager().GetInvDeltaTime();
        if (!m_Actor->readBodyFlag(NX_BF_DISABLE_GRAVITY))
        {
            PhysicsManager* manager = GetPhysicsManager();
            const Vector3f gravity = manager != nullptr ? manager->GetGravity() : Vector3f(0, -9.81f, 0);
            m_Actor->addForce(ToNx(-(1.0f - g) * gravity), NX_FORCE, true);
        }
        // The blend is done in the body's local frame. X and Z come wholly from the animation;
        // gravityWeight splits Y between the present velocity and the animation. With weight 0.25,
        // a present -4 and an animated 2 give -1 + 1.5 = 0.5. The conjugate is the inverse because
        // the rotation has unit length.
        const Quaternionf inverse = Conjugate(q);
        const Vector3f localU = RotateVectorByQuat(inverse, u);
        const Vector3f localV = RotateVectorByQuat(inverse, v);
        const Vector3f local(localU.x, g * localV.y + (1.0f - g) * localU.y, localU.z);
        m_Actor->setLinearVelocity(ToNx(RotateVectorByQuat(q, local)));
        // MoveRotation rather than SetRotation, so the interpolation record is not marked for a
        // jump.
        MoveRotation(record.targetRotation);
    }
    record.consumed = 1;
}

template <class TransferFunction>
void Rigidbody::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    Component::Transfer(transfer);
    transfer.Transfer(m_Mass, "m_Mass", 0x800);
    transfer.Transfer(m_Drag, "m_Drag", 0x800);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", 0x800);
    transfer.Transfer(m_UseGravity, "m_UseGravity", 0x800);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    // The flags and the mode before this are single bytes; the padding puts the following integers
    // back on their boundary. Order and alignment are part of the stored layout.
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints", 0x400001);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}

// The init hook is what installs the two message handlers; without it neither Transform changes
// nor root motion would reach the body.
VORNA_REGISTER_CLASS(Rigidbody, Component, kConcrete, .init = &Rigidbody::InitializeClass)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Rigidbody)
