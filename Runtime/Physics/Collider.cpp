// The collider base: which actor carries the shape, and keeping the shape in step with the component.
//
// Rules kept: numbers that are not finite never reach the kit: the setters log "Invalid parameter because it was
// infinity or nan." and keep the previous values (`FiniteParameter`); a non-finite size read from a file makes the
// kit refuse the shape with the illegal-parameters error. `ResetFromContext` uses the Reset values (no renderer
// bounds here).
#include "Runtime/Physics/Collider.h"

#include <cmath>
#include <string>

#include "Platform/Physics/NxPhysics.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Colliders with this class ID are left out of the mass update in FinalizeCreate.
constexpr int kRaycastColliderClassID = 140;
constexpr const char* kIllegalParameters =
    "This collider has some illegal parameters. Choose 'Reset' in the component popup menu to fix it.";
constexpr const char* kInvalidParameter = "Invalid parameter because it was infinity or nan.";
constexpr const char* kCouldNotCreateActor =
    "Could not create actor. Maybe you are using too many colliders or rigidbodies in your scene?";

// Tests all nine rotation entries and the translation, because a single NaN or infinity makes the
// whole pose unusable.
bool FinitePose(const NxMat34& pose)
{
    for (const auto& row : pose.M.m)
        for (float v : row)
            if (!std::isfinite(v))
                return false;
    return std::isfinite(pose.t.x) && std::isfinite(pose.t.y) && std::isfinite(pose.t.z);
}

// Rotation and position of a world pose relative to an anchor's position and rotation.
bool RelativePose(const Vector3f& position, const Quaternionf& rotation, Transform& anchor, NxMat34& out)
{
    Vector3f anchorPosition;
    Quaternionf anchorRotation;
    anchor.GetPositionAndRotation(anchorPosition, anchorRotation);
    // The conjugate equals the inverse only for a unit quaternion, so the anchor's rotation must
    // be normalized.
    const Quaternionf inverse = Conjugate(anchorRotation);
    // The offset is turned into the anchor's frame; scale plays no part. With the anchor at
    // (10,0,0) turned 180 degrees about Y, a position of (12,0,0) gives the offset (2,0,0) and the
    // local position (-2,0,0).
    out = ToNxPose(RotateVectorByQuat(inverse, position - anchorPosition), inverse * rotation);
    if (!FinitePose(out))
    {
        ErrorString(kInvalidParameter);
        return false;
    }
    return true;
}

// Adapts a parameterless Collider method to the message handler signature. The method is a
// template argument, so each instance is a plain function whose address can be registered.
template <void (Collider::*Handler)()>
void ForwardMessage(void* receiver, int, MessageData&)
{
    (static_cast<Collider*>(receiver)->*Handler)();
}

void TransformChangedMessage(void* receiver, int, MessageData& data)
{
    static_cast<Collider*>(receiver)->TransformChanged(data.GetInt());
}

// Hands the test result back, so a caller can log and decide in one condition.
bool ReportUnlessFinite(bool finite)
{
    if (!finite)
        ErrorString(kInvalidParameter);
    return finite;
}
} // namespace

bool FiniteParameter(float value) { return ReportUnlessFinite(std::isfinite(value)); }
bool FiniteParameter(const Vector3f& value)
{
    return ReportUnlessFinite(std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z));
}
bool FiniteParameter(const Quaternionf& value)
{
    return ReportUnlessFinite(std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z) &&
                              std::isfinite(value.w));
}

Collider::Collider(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

// In a destructor the call reaches Collider's own Cleanup even if a derived class overrides it.
// After an earlier Cleanup, m_Shape is null and nothing happens.
Collider::~Collider() { Cleanup(); }

void Collider::InitializeClass()
{
    RegisterMessageHandler(kClassID, kLayersChanged, &ForwardMessage<&Collider::UpdateLayer>, 0);
    RegisterMessageHandler(kClassID, kForceRecreateCollider, &ForwardMessage<&Collider::ForceRecreateHandler>, 0);
    // The only one of the three that carries data: the integer is the change mask passed to
    // TransformChanged.
    RegisterMessageHandler(kClassID, kTransformChanged, &TransformChangedMessage, kMessageDataInt);
}

// An actor's userData tells the two kinds of owner apart: it holds the Rigidbody for a body's
// actor and null for the actor FinalizeCreate makes for a lone collider. Cleanup and
// SetWantedNotifications rely on the same rule.
Rigidbody* Collider::GetRigidbody() const
{
    return m_Shape != nullptr ? static_cast<Rigidbody*>(m_Shape->getActor().userData) : nullptr;
}

// Without a material, index 0 is used.
int Collider::GetMaterialIndex() const
{
    PhysicMaterial* material = m_Material.Get();
    return material != nullptr ? material->GetMaterialIndex() : 0;
}

// The nearest usable body wins, starting with the collider's own GameObject. A body that is
// ignored or on an inactive GameObject does not end the search: if the parent's body is ignored
// and the grandparent has one, the grandparent's is returned.
Rigidbody* Collider::FindNewAttachedRigidbody(const Rigidbody* ignoreRigidbody)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (gameObject == nullptr)
        return nullptr;
    auto usable = [&](GameObject* owner) -> Rigidbody*
    {
        auto* body = static_cast<Rigidbody*>(owner->QueryComponentByClassID(Rigidbody::kClassID));
        return body != nullptr && owner->IsActive() && body != ignoreRigidbody ? body : nullptr;
    };
    if (Rigidbody* body = usable(gameObject))
        return body;
    for (Transform* parent = gameObject->GetTransform().GetParent(); parent != nullptr; parent = parent->GetParent())
    {
        GameObject* owner = parent->GetGameObjectPtr();
        if (owner == nullptr)
            continue;
        if (Rigidbody* body = usable(owner))
            return body;
    }
    return nullptr;
}

// Completes a shape description and attaches it to the nearest body's actor, or to a new actor of
// its own when there is none. On any failure m_Shape is left as it was, so callers must expect to
// have no shape afterwards.
void Collider::FinalizeCreate(NxShapeDesc& desc, bool useMaterial, const Rigidbody* ignoreRigidbody)
{
    PhysicsManager* manager = GetPhysicsManager();
    if (m_IsTrigger)
    {
        desc.shapeFlags |= NX_TRIGGER_ENABLE;
        if (manager != nullptr && !manager->GetRaycastsHitTriggers())
            desc.shapeFlags |= NX_SF_DISABLE_RAYCASTING;
    }
    Rigidbody* body = FindNewAttachedRigidbody(ignoreRigidbody);
    // Lets code that receives a kit shape find its collider again.
    desc.userData = this;
    if (useMaterial)
    {
        PhysicMaterial* material = m_Material.Get();
        desc.materialIndex = static_cast<NxMaterialIndex>(material != nullptr ? material->GetMaterialIndex() : 0);
    }
    GameObject* gameObject = GetGameObjectPtr();
    // Clamped before the cast, because a plain cut to 16 bits would turn layer 65537 into the
    // valid group 1.
    const uint32_t layer = gameObject != nullptr ? gameObject->GetLayer() : 0;
    // A layer above 31 does not fit the kit's group and must fail the validity check.
    desc.group = static_cast<NxCollisionGroup>(layer > 0xFFFF ? 0xFFFF : layer);
    // Checked before any actor is made, so a refused shape leaves no empty actor behind.
    if (!desc.isValid())
    {
        ErrorString(kIllegalParameters, GetInstanceID());
        return;
    }
    if (body != nullptr)
    {
        // Any mode other than 0 needs a skeleton for continuous collision; mode 2 also turns it on
        // between two moving shapes.
        if (body->GetCollisionDetectionMode() != 0)
        {
            if (body->GetCollisionDetectionMode() == 2)
                desc.shapeFlags |= NX_SF_DYNAMIC_DYNAMIC_CCD;
            desc.ccdSkeleton = CreateCCDSkeleton(0.5f);
        }
        // The body may not have its actor yet, so it is made on demand. The second test is needed
        // because creation itself can fail.
        if (body->GetActor() == nullptr)
            body->CreateActor(true);
        if (body->GetActor() == nullptr)
        {
            ErrorString(kCouldNotCreateActor, GetInstanceID());
            return;
        }
        NxMat34 pose;
        // A body was found, so gameObject cannot be null here. A pose that is not finite has
        // already been logged, and no shape is made from it.
        if (GetRelativeToParentPositionAndRotation(gameObject->GetTransform(), body->GetGameObjectPtr()->GetTransform(),
                                                   pose))
        {
            desc.localPose = pose;
            m_Shape = body->GetActor()->createShape(desc);
        }
        // With density 0 the kit takes the second argument as the total mass, so the body keeps
        // its mass and only its distribution follows the new shape. Triggers do not count towards
        // it.
        if (!m_IsTrigger && VirtualGetClassID() != kRaycastColliderClassID)
            body->GetActor()->updateMassFromShapes(0, body->GetActor()->getMass());
        return;
    }
    NxScene* scene = GetMainScene();
    // No body description is given, so the actor is static, and its userData stays null to mark it
    // as the collider's own.
    NxActorDesc actorDesc;
    actorDesc.shapes.push_back(&desc);
    NxActor* actor = scene != nullptr ? scene->createActor(actorDesc) : nullptr;
    if (actor == nullptr)
    {
        ErrorString(kCouldNotCreateActor, GetInstanceID());
        return;
    }
    m_Shape = actor->getShapes()[0];
    // The actor was created without a pose, so the shape is moved to the GameObject's place only
    // now.
    FetchPoseFromTransform();
    SetWantedNotifications(gameObject->GetWantedNotifications());
}

void Collider::Cleanup()
{
    // After the physics shut-down the kit and its shapes are gone: only the pointer is forgotten.
    if (GetPhysicsSDK() == nullptr)
        m_Shape = nullptr;
    if (m_Shape == nullptr)
        return;
    NxActor& actor = m_Shape->getActor();
    // A body's actor belongs to the Rigidbody and may carry other shapes, so only this shape is
    // released. The collider's own actor goes as a whole and takes the shape with it.
    if (actor.userData != nullptr)
        actor.releaseShape(*m_Shape);
    else
        actor.getScene().releaseActor(actor);
    m_Shape = nullptr;
}

// Replaces a live shape only; a collider without one, such as a disabled one, stays that way.
void Collider::ReCreate()
{
    if (m_Shape == nullptr)
        return;
    Cleanup();
    Create(nullptr);
}

// Can still return null: the collider may be inactive or disabled, or creation may have failed.
NxShape* Collider::CreateShapeIfNeeded()
{
    if (m_Shape == nullptr && IsActive() && m_Enabled)
        Create(nullptr);
    return m_Shape;
}

// The search passes over the given body, so the shape goes to the next usable one further up or to
// a static actor.
void Collider::CreateIgnoringRigidbody(const Rigidbody* ignoreRigidbody)
{
    if (IsActive() && m_Enabled)
        Create(ignoreRigidbody);
}

void Collider::SetEnabled(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    // Stored before the two calls because CreateShapeIfNeeded reads it: after disabling, Cleanup
    // releases the shape and no new one is made; after enabling, there is nothing to release and
    // one is created.
    m_Enabled = enabled;
    Cleanup();
    CreateShapeIfNeeded();
}

void Collider::SetIsTrigger(bool trigger)
{
    // Kept even without a shape, since FinalizeCreate reads it when one is made. A live shape has
    // its flags switched in place.
    m_IsTrigger = trigger;
    if (m_Shape == nullptr)
        return;
    for (NxShapeFlag flag : {NX_TRIGGER_ON_ENTER, NX_TRIGGER_ON_LEAVE, NX_TRIGGER_ON_STAY})
        m_Shape->setFlag(flag, trigger);
    PhysicsManager* manager = GetPhysicsManager();
    m_Shape->setFlag(NX_SF_DISABLE_RAYCASTING, trigger && manager != nullptr && !manager->GetRaycastsHitTriggers());
    // Triggers do not add to a body's mass distribution, so a change either way has to be worked
    // out again.
    UpdateRigidbodyMass();
}

void Collider::SetMaterial(PPtr<PhysicMaterial> material)
{
    if (!SupportsMaterial())
        ErrorString(std::string("Setting the Material property is not supported for Colliders of type ") +
                        GetClassName() + ".",
                    GetInstanceID());
    if (material.GetInstanceID() != m_Material.GetInstanceID())
        m_Material = material;
    // Done even when the material is unchanged: AwakeAfterLoad passes m_Material itself to bring a
    // live shape up to date.
    if (m_Shape != nullptr)
        m_Shape->setMaterial(static_cast<NxMaterialIndex>(GetMaterialIndex()));
}

AABB Collider::GetBounds()
{
    if (m_Shape != nullptr)
    {
        NxVec3 lo, hi;
        m_Shape->getWorldBounds(lo, hi);
        const Vector3f minimum = ToVector3f(lo), maximum = ToVector3f(hi);
        // Corners become centre and half size: (2,0,0) and (6,2,2) give the centre (4,1,1) and the
        // extents (2,1,1).
        return AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f);
    }
    GameObject* gameObject = GetGameObjectPtr();
    // Without a shape the box is placed at the Transform's position.
    return AABB(gameObject != nullptr ? gameObject->GetTransform().GetPosition() : Vector3f(), Vector3f());
}

void Collider::AwakeAfterLoad(int awakeMode)
{
    Component::AwakeAfterLoad(awakeMode);
    if (IsActive() && m_Enabled)
    {
        // A shape that survived the reload gets its material and trigger state again; a missing
        // one is made below, where FinalizeCreate reads the same fields.
        if (m_Shape != nullptr)
        {
            // Tested first because SetMaterial logs an error for types without material support.
            if (SupportsMaterial())
                SetMaterial(m_Material);
            SetIsTrigger(m_IsTrigger);
        }
        CreateShapeIfNeeded();
    }
    else
        Cleanup();
}

void Collider::Deactivate(DeactivateOperation operation)
{
    (void)operation;
    // The kind of deactivation makes no difference: the shape is released, and the next active
    // awake creates it again.
    Cleanup();
}

bool Collider::GetRelativeToParentPositionAndRotation(Transform& transform, Transform& anchor, NxMat34& out)
{
    // A collider on the body's own GameObject has no offset, so the default pose is used and
    // nothing needs computing or checking.
    if (&transform == &anchor)
    {
        out = NxMat34();
        return true;
    }
    Vector3f position;
    Quaternionf rotation;
    transform.GetPositionAndRotation(position, rotation);
    return RelativePose(position, rotation, anchor, out);
}

bool Collider::ComputeRelativePoseWithCenter(Transform& transform, Transform& anchor, const Vector3f& center,
                                             NxMat34& out)
{
    // The centre is given in the Transform's local space and goes to world space first; the
    // rotation is that of the Transform itself.
    return RelativePose(transform.TransformPoint(center), transform.GetRotation(), anchor, out);
}

bool Collider::ComputeRelativePose(const Vector3f& position, const Quaternionf& rotation, Transform& anchor,
                                   NxMat34& out)
{
    return RelativePose(position, rotation, anchor, out);
}

// Sets the world pose, which suits a shape on its own static actor; shapes on a body get a local
// pose in FinalizeCreate instead.
void Collider::FetchPoseFromTransform()
{
    GameObject* gameObject = GetGameObjectPtr();
    if (m_Shape == nullptr || gameObject == nullptr)
        return;
    Vector3f position;
    Quaternionf rotation;
    gameObject->GetTransform().GetPositionAndRotation(position, rotation);
    m_Shape->setGlobalPose(ToNxPose(position, rotation));
}

void Collider::FetchPoseFromTransformWithCenter(const Vector3f& center)
{
    GameObject* gameObject = GetGameObjectPtr();
    if (m_Shape == nullptr || gameObject == nullptr)
        return;
    Transform& transform = gameObject->GetTransform();
    m_Shape->setGlobalPose(ToNxPose(transform.TransformPoint(center), transform.GetRotation()));
}

void Collider::TransformChanged(int changeMask)
{
    // Changes without bit 0x20 are ignored, which spares them the walk up the parents.
    if (m_Shape == nullptr || (changeMask & 0x20) == 0)
        return;
    // Compares the body that would be chosen now with the one holding the shape. Moved from under
    // body A to under body B, the collider finds B while its shape is still on A, so it is
    // rebuilt. Null on both sides means it stays static.
    if (FindNewAttachedRigidbody(nullptr) != GetRigidbody())
        ReCreate();
}

void Collider::UpdateCCDSkeleton()
{
    Rigidbody* body = GetRigidbody();
    if (m_Shape == nullptr || body == nullptr || body->GetCollisionDetectionMode() == 0)
        return;
    // Uses the same 0.5 as FinalizeCreate; keep the two equal, or the skeleton would depend on
    // when it was made.
    m_Shape->setCCDSkeleton(CreateCCDSkeleton(0.5f));
}

void Collider::UpdateRigidbodyMass()
{
    if (Rigidbody* body = GetRigidbody())
        body->UpdateMassDistribution();
}

void Collider::SetWantedNotifications(int32_t mask)
{
    // The group belongs to the whole actor, so it is set only on the collider's own static actor
    // and never on one shared through a Rigidbody.
    if (m_Shape == nullptr || m_Shape->getActor().userData != nullptr)
        return;
    m_Shape->getActor().setGroup(static_cast<NxActorGroup>(ContactReportGroup(mask)));
}

void Collider::UpdateLayer()
{
    GameObject* gameObject = GetGameObjectPtr();
    // Regroups the live shape without rebuilding it. If there is none, FinalizeCreate reads the
    // layer later.
    if (m_Shape != nullptr && gameObject != nullptr)
        m_Shape->setGroup(static_cast<NxCollisionGroup>(gameObject->GetLayer()));
}

void Collider::ForceRecreateHandler()
{
    // Unlike ReCreate, needs no existing shape, so an active, enabled collider whose earlier
    // creation failed gets another attempt.
    if (IsActive() && m_Enabled)
        Create(nullptr);
}

// The init hook is what gets the message handlers registered; without it, layer and hierarchy
// changes would not reach the colliders.
VORNA_REGISTER_CLASS(Collider, Component, kAbstract, .init = &Collider::InitializeClass)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Collider)
