// The character controller: its kit capsule, the move with its hit messages, root motion with gravity, and
// its transfer.
//
// Rules kept: "OnControllerColliderHit" needs the converter the script bridge installs
// (`SetControllerHitConverter`); until then a move sends no hit messages. A component that outlives the controller
// manager only forgets its pointer. `ResetFromContext` uses the fallback size.
#include "Runtime/Physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "Platform/Physics/NxPhysics.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/RootMotionData.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Keeps a physics-kit capsule controller in step with its component and writes the kit's result
// back to the Transform. Create builds the kit controller from the serialized sizes and the
// Transform, and later size or Transform changes are pushed into it through ScaleChanged and
// TransformChanged. Move runs the kit's sweep, during which the callbacks fill one shared hit
// list; it then drains that list into script messages and updates flags, velocity and Transform.
// RootMotion integrates gravity first and hands the resulting motion to Move.
ControllerHitConverter g_HitConverter = nullptr;

// The hits of the move under way, gathered by the kit's callbacks (one global list, valid for one move).
class ControllerHitReport : public NxUserControllerHitReport
{
public:
    // Filled while the kit's move call runs and swapped out by Move straight after it, so one
    // move's hits do not leak into the next.
    std::vector<ControllerHitRecord> records;
    NxControllerAction onShapeHit(const NxControllerShapeHit& hit) override
    {
        // Create stores the component in the kit controller's userData, which is what makes this
        // cast valid.
        auto* controller = hit.controller != nullptr ? static_cast<CharacterController*>(hit.controller->userData)
                                                     : nullptr;
        GameObject* gameObject = controller != nullptr ? controller->GetGameObjectPtr() : nullptr;
        // Hits that the GameObject has no handler for are dropped here, before a record or a
        // script object is made for them.
        if (gameObject == nullptr || !gameObject->WillHandleMessage(kControllerColliderHit))
            return NX_ACTION_NONE;
        ControllerHitRecord record;
        // A shape without userData gives a record with a null collider, which the installed
        // converter has to accept.
        record.collider = hit.shape != nullptr ? static_cast<Collider*>(hit.shape->userData) : nullptr;
        record.point = Vector3f(float(hit.worldPos.x), float(hit.worldPos.y), float(hit.worldPos.z));
        record.normal = ToVector3f(hit.worldNormal);
        record.moveDirection = ToVector3f(hit.dir);
        record.moveLength = hit.length;
        records.push_back(record);
        return NX_ACTION_NONE;
    }
    // Contact between two controllers leaves no record, so it never leads to a hit message.
    NxControllerAction onControllerHit(const NxControllersHit&) override { return NX_ACTION_NONE; }
};

ControllerHitReport& HitReport()
{
    // Create gives this object's address to the kit controllers as their callback, so it has to
    // outlive them; a function static lasts until the program exits.
    static ControllerHitReport report;
    return report;
}

Transform& ControllerTransform(const Component& component)
{
    // Dereferenced without a check: callers need a component that is attached to a GameObject.
    return const_cast<Component&>(component).GetGameObjectPtr()->GetTransform();
}

void RootMotionMessage(void* receiver, int, MessageData& data)
{
    // The registration names kMessageDataRootMotion as the payload type, and this cast relies on
    // it.
    static_cast<CharacterController*>(receiver)->RootMotion(*static_cast<RootMotionData*>(data.GetPointer()));
}

NxExtendedVec3 Extended(const Vector3f& v) { return NxExtendedVec3{v.x, v.y, v.z}; }
} // namespace

void SetControllerHitConverter(ControllerHitConverter converter) { g_HitConverter = converter; }

void CharacterController::InitializeClass()
{
    RegisterMessageHandler(kClassID, kAnimatorMoveBuiltin, &RootMotionMessage, kMessageDataRootMotion);
}

CharacterController::~CharacterController() { Cleanup(); }

void CharacterController::Reset()
{
    m_MinMoveDistance = 0;
    m_SkinWidth = 0.08f;
    m_SlopeLimit = 45;
    m_StepOffset = 0.3f;
    m_Height = 2.0f;
    m_Radius = 0.3f;
    m_Center = Vector3f(0, 0, 0);
}

// Renderer bounds are not reachable from this module: the fallback size.
void CharacterController::ResetFromContext()
{
    // Uses the setters so that a live kit controller is resized too. At scale 1 the capsule then
    // has 2 - 2 * 0.5 = 1 unit between its caps.
    SetRadius(0.5f);
    SetHeight(2.0f);
}

void CharacterController::AwakeAfterLoad(int awakeMode)
{
    if (IsActive())
        Create(nullptr);
    Collider::AwakeAfterLoad(awakeMode);
}

Vector3f CharacterController::WorldCentre() const { return ControllerTransform(*this).TransformPoint(m_Center); }

void CharacterController::GetCapsuleSize(float& radius, float& height) const
{
    // The larger of the x and z scales widens the capsule, and the absolute values let mirrored
    // scales work. With height 2, radius 0.3 and scale (2, 1, 3), the radius is 0.9 and the length
    // between caps 2 - 1.8 = 0.2; at a y scale of 0.5 that length would be negative and becomes
    // 1e-5.
    const Vector3f s = ControllerTransform(*this).GetWorldScaleLossy();
    const float h = std::max(std::fabs(m_Height * s.y), 1e-5f);
    const float r = m_Radius * std::max(std::fabs(s.x), std::fabs(s.z));
    radius = std::max(r, 1e-5f);
    height = std::max(h - 2 * r, 1e-5f);
}

void CharacterController::Create(const Rigidbody*)
{
    NxControllerManager* manager = GetControllerManager();
    NxScene* scene = GetMainScene();
    if (manager == nullptr || scene == nullptr)
        return;
    if (m_Controller != nullptr)
        Cleanup();
    NxCapsuleControllerDesc desc;
    desc.position = Extended(WorldCentre());
    desc.upDirection = NX_Y;
    // Degrees become the cosine the kit expects: 45 gives about 0.707. Limits above 90 would give
    // a negative cosine and are held at 0.
    desc.slopeLimit = std::max(std::cos(m_SlopeLimit / 360.0f * 2.0f * 3.1415927f), 0.0f);
    desc.skinWidth = m_SkinWidth;
    desc.stepOffset = m_StepOffset;
    desc.callback = &HitReport();
    desc.interactionFlag = 2;
    desc.userData = this;
    GetCapsuleSize(desc.radius, desc.height);
    desc.climbingMode = CLIMB_CONSTRAINED;
    // A descriptor the kit refuses (a non-finite size or position from a file) leaves no controller.
    m_Controller = manager->createController(scene, desc);
    if (m_Controller == nullptr)
        return;
    NxActor* actor = m_Controller->getActor();
    m_Shape = actor->getShapes()[0];
    // onShapeHit reads a shape's userData back as a Collider, so other controllers that touch this
    // capsule can name it.
    m_Shape->userData = this;
    m_Shape->setGroup(static_cast<NxCollisionGroup>(GetGameObjectPtr()->GetLayer()));
    // SetDetectCollisions may have run while there was no kit controller; the remembered choice is
    // applied here.
    m_Controller->setCollision(m_DetectCollisions);
}

void CharacterController::Cleanup()
{
    NxControllerManager* manager = GetControllerManager();
    // After the physics shut-down the manager has released the controller.
    if (m_Controller != nullptr && manager != nullptr)
        manager->releaseController(*m_Controller);
    m_Controller = nullptr;
    // The shape belonged to the released controller's actor, so both pointers are cleared
    // together.
    m_Shape = nullptr;
}

void CharacterController::ScaleChanged()
{
    if (m_Controller == nullptr)
        return;
    float radius, height;
    GetCapsuleSize(radius, height);
    m_Controller->setRadius(radius);
    m_Controller->setHeight(height);
}

void CharacterController::TransformChanged(int changeMask)
{
    if (m_Controller == nullptr)
        return;
    // Bit 8 leads to a resize and bit 1 to a reposition; a mask of 9 does both, size first.
    if ((changeMask & 8) != 0)
        ScaleChanged();
    if ((changeMask & 1) != 0)
    {
        m_Controller->setPosition(Extended(WorldCentre()));
        // A controller placed from outside starts falling afresh. Move mutes this message around
        // its own Transform write, otherwise gravity could not build up over successive moves.
        m_VerticalSpeed = 0;
    }
}

void CharacterController::SetIsTrigger(bool trigger)
{
    if (trigger)
        LogMessage("A Character Controller cannot be a trigger.", 0, "", 0, LogModeError, GetInstanceID());
    m_IsTrigger = false;
}

AABB CharacterController::GetBounds()
{
    if (m_Shape == nullptr)
        return Collider::GetBounds();
    float radius, height;
    GetCapsuleSize(radius, height);
    // The kit height excludes the caps, so the radius is added: the default size at scale 1 gives
    // 1.4 / 2 + 0.3 = 1.
    return AABB(WorldCentre(), Vector3f(radius, height / 2 + radius, radius));
}

void CharacterController::SetRadius(float radius)
{
    if (!FiniteParameter(radius))
        return;
    m_Radius = radius;
    ScaleChanged();
}

void CharacterController::SetHeight(float height)
{
    if (!FiniteParameter(height))
        return;
    m_Height = height;
    ScaleChanged();
}

void CharacterController::SetDetectCollisions(bool detect)
{
    m_DetectCollisions = detect;
    if (m_Controller != nullptr)
        m_Controller->setCollision(detect);
}

uint32_t CharacterController::Move(const Vector3f& motion)
{
    if (m_Controller == nullptr || !FiniteParameter(motion))
        return 0;
    const NxExtendedVec3 old = m_Controller->getDebugPosition();
    // The kit caches nearby geometry between moves; this tells it that the scene may have changed.
    m_Controller->reportSceneChanged();
    PhysicsManager* physics = GetPhysicsManager();
    const int layer = static_cast<int>(GetGameObjectPtr()->GetLayer());
    // The layer's matrix row is the bit mask of groups the sweep may hit. Without a manager, or
    // with a layer outside 0 to 31, the sweep tests against all groups.
    const NxU32 groups = physics != nullptr && layer >= 0 && layer < 32 ? physics->GetLayerCollisionMatrix()[layer]
                                                                         : 0xFFFFFFFFu;
    NxU32 flags = 0;
    m_Controller->move(ToNx(motion), groups, m_MinMoveDistance, flags, 1.0f, nullptr);

    const bool wasForbidden = IsImmediateDestroyForbidden();
    // A handler may try to destroy this component while the loop still uses it. The previous
    // setting is restored on both exits, so a Move nested in a handler leaves the outer protection
    // in place.
    SetImmediateDestroyForbidden(true);
    std::vector<ControllerHitRecord> records;
    // A handler may call Move again and refill the shared list; the local copy keeps this loop's
    // iteration valid.
    records.swap(HitReport().records);
    for (const ControllerHitRecord& record : records)
    {
        void* hitObject = g_HitConverter != nullptr ? g_HitConverter(*this, record) : nullptr;
        if (hitObject == nullptr)
            continue;
        MessageData data;
        data.SetPointer(kMessageDataScriptObject, hitObject);
        SendNativeMessage(kControllerColliderHit, data);
        // A script disabled or destroyed the controller: the rest of the move does not happen.
        if (m_Controller == nullptr)
        {
            SetImmediateDestroyForbidden(wasForbidden);
            return flags;
        }
    }
    SetImmediateDestroyForbidden(wasForbidden);

    m_CollisionFlags = flags;
    // Landing ends the fall, while an upward speed is kept.
    if ((flags & kCollidedBelow) != 0 && m_VerticalSpeed < 0)
        m_VerticalSpeed = 0;
    const NxExtendedVec3 now = m_Controller->getFilteredPosition();
    const float dt = GetTimeManager().GetDeltaTime();
    // A zero time step gives zero velocity instead of a division by zero.
    const float inverse = dt > 0 ? 1.0f / dt : 0.0f;
    m_Velocity = Vector3f(float(now.x - old.x), float(now.y - old.y), float(now.z - old.z)) * inverse;

    // Moved so that the centre lands on the new position, without coming back as a Transform change.
    Transform& transform = ControllerTransform(*this);
    // Taken before the Transform moves: the centre's world offset from the pivot. With m_Center
    // (0, 1, 0), no rotation and scale 1, a kit position of (3, 1, 0) puts the Transform at (3, 0,
    // 0).
    const Vector3f offset = WorldCentre() - transform.GetPosition();
    const bool table = HasNativeMessageTable();
    if (table)
        GetNativeMessageTable().SetMessageCallbackEnabled(kClassID, kTransformChanged.messageID, false);
    transform.SetPosition(Vector3f(float(now.x), float(now.y), float(now.z)) - offset);
    // The switch is kept per class ID, so leaving it off would stop controllers from following
    // later Transform changes.
    if (table)
        GetNativeMessageTable().SetMessageCallbackEnabled(kClassID, kTransformChanged.messageID, true);
    return flags;
}

void CharacterController::RootMotion(RootMotionData& data)
{
    if (!m_Enabled)
        return;
    const float dt = GetTimeManager().GetDeltaTime();
    PhysicsManager* physics = GetPhysicsManager();
    // Added before the move so that Move can clear it on landing. From rest, gravity -9.81 and a
    // step of 0.02 give -0.1962.
    m_VerticalSpeed += dt * (physics != nullptr ? physics->GetGravity().y : 0.0f);
    const float w = std::clamp(data.gravityWeight, 0.0f, 1.0f);
    Vector3f motion = data.deltaPosition;
    // Blends the fall with the animation's own vertical step. With dt 0.02, speed -5, weight 0.5
    // and delta 0.04 the result is -0.05 + 0.02 = -0.03.
    motion.y = dt * m_VerticalSpeed * w + data.deltaPosition.y * (1 - w);
    Move(motion);
    ControllerTransform(*this).SetRotation(data.targetRotation);
    data.consumed = 1;
}

template <class TransferFunction>
void CharacterController::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    // Goes straight to Component, so Collider's own fields are not part of this layout.
    Component::Transfer(transfer);
    transfer.Transfer(m_Height, "m_Height", 0x800);
    transfer.Transfer(m_Radius, "m_Radius", 0x800);
    transfer.Transfer(m_SlopeLimit, "m_SlopeLimit", 0x800);
    transfer.Transfer(m_StepOffset, "m_StepOffset", 0x800);
    transfer.Transfer(m_SkinWidth, "m_SkinWidth", 0x800);
    transfer.Transfer(m_MinMoveDistance, "m_MinMoveDistance");
    TransformSerializeDetail::Vector3Field centre{m_Center};
    transfer.Transfer(centre, "m_Center", 0x200000);
}

VORNA_REGISTER_CLASS(CharacterController, Collider, kConcrete, .init = &CharacterController::InitializeClass)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(CharacterController)
