// The navmesh obstacle component: its crowd obstacle and carving box.
//
// `ResetFromContext` fits the sizes to the renderer's local bounds, else takes the defaults; a carving box is
// always (`m_Radius`, `m_Height`, `m_Radius`).

#include "Runtime/Navigation/NavMeshObstacle.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Navigation/CarvingState.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Transform/Transform.h"

namespace
{
void ObstacleTransformChangedMessage(void* receiver, int, MessageData& data)
{
    static_cast<NavMeshObstacle*>(receiver)->TransformChanged(data.GetInt());
}

void VelocityChangedMessage(void* receiver, int, MessageData& data)
{
    // The pointer may be read as a Vector3f because InitializeClass registers this message with
    // kMessageDataVector3.
    static_cast<NavMeshObstacle*>(receiver)->VelocityChanged(*static_cast<const Vector3f*>(data.GetPointer()));
}

// Gives null unless the crowd also has its main query, so callers need only one check before using
// a slot.
NavCrowd* CurrentCrowd()
{
    NavMeshManager* manager = GetNavMeshManager();
    return manager && manager->GetCrowdQuery() ? manager->GetCrowd() : nullptr;
}
} // namespace

NavMeshObstacle::NavMeshObstacle(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode), m_Velocity(0, 0, 0), m_CarvedPosition(0, 0, 0), m_CarvedScale(0, 0, 0)
{
    Reset();
}

NavMeshObstacle::~NavMeshObstacle()
{
    // Either sign of registration is enough: a deleted obstacle left in the manager's list would
    // be a dangling pointer there.
    if (IsAddedToManager() || m_ManagerPosition >= 0)
        RemoveFromManager();
}

void NavMeshObstacle::Reset()
{
    Behaviour::Reset();
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_MoveThreshold = 0.0f;
    m_Carve = false;
}

template <class TransferFunction>
void NavMeshObstacle::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_MoveThreshold, "m_MoveThreshold");
    transfer.Transfer(m_Carve, "m_Carve");
}

void NavMeshObstacle::CheckConsistency()
{
    // The negated form also catches NaN, which fails every comparison: NaN > 1e-5 is false, so the
    // field becomes 1e-5. Writing it as <= would let NaN through.
    if (!(m_Radius > 1e-5f))
        m_Radius = 1e-5f;
    if (!(m_Height > 1e-5f))
        m_Height = 1e-5f;
    if (!(m_MoveThreshold > 0.0f))
        m_MoveThreshold = 0.0f;
}

void NavMeshObstacle::ResetFromContext()
{
    GameObject* gameObject = GetGameObjectPtr();
    AABB bounds;
    if (gameObject != nullptr && GetRendererLocalBounds(*gameObject, bounds))
    {
        // Works from the maximum corner alone: (0.5, 1, 0.3) gives radius 0.5 and height 2. The
        // setters raise anything below 1e-5.
        const Vector3f top = bounds.GetMax();
        SetRadius(std::max(top.x, top.z));
        SetHeight(2.0f * top.y);
        return;
    }
    SetRadius(0.5f);
    SetHeight(2.0f);
}

Transform* NavMeshObstacle::transform() const
{
    GameObject* gameObject = const_cast<NavMeshObstacle*>(this)->GetGameObjectPtr();
    return gameObject ? gameObject->GetTransformPtr() : nullptr;
}

void NavMeshObstacle::AwakeAfterLoad(int awakeMode)
{
    Behaviour::AwakeAfterLoad(awakeMode);
    // Stored sizes that are not positive numbers (a damaged file) become the smallest ones.
    CheckConsistency();
    // This comes before the crowd update because it may take the obstacle into or out of the
    // crowd. An obstacle not yet registered gets the same call from AddToManager.
    if (m_ManagerPosition >= 0)
        UpdateCarveRegistration();
    if (NavCrowd* crowd = CurrentCrowd(); crowd && IsInCrowd())
    {
        if (Transform* t = transform())
        {
            const Vector3f p = t->GetPosition();
            crowd->setObstaclePosition(m_CrowdSlot, &p.x);
        }
        SendShape();
    }
}

void NavMeshObstacle::AddToManager()
{
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->AddObstacle(this, m_ManagerPosition);
    // Entering the crowd comes first, and UpdateCarveRegistration then takes a carving obstacle
    // out again.
    AddToCrowd();
    UpdateCarveRegistration();
}

void NavMeshObstacle::RemoveFromManager()
{
    RemoveFromCrowd();
    NavMeshManager* manager = GetNavMeshManager();
    if (manager)
        manager->RemoveObstacle(m_ManagerPosition);
    if (m_CarvingPosition >= 0 && manager && manager->GetCarving())
        manager->GetCarving()->RemoveObstacle(m_CarvingPosition);
}

// Does nothing when there is no crowd, when a slot is already held or when the crowd gives none. A
// new slot is then told position, velocity and size, as changes made outside the crowd were never
// sent.
void NavMeshObstacle::AddToCrowd()
{
    NavCrowd* crowd = CurrentCrowd();
    if (!crowd || IsInCrowd() || !crowd->addObstacle(&m_CrowdSlot))
        return;
    if (Transform* t = transform())
    {
        const Vector3f p = t->GetPosition();
        crowd->setObstaclePosition(m_CrowdSlot, &p.x);
    }
    crowd->setObstacleVelocity(m_CrowdSlot, &m_Velocity.x);
    SendShape();
}

void NavMeshObstacle::RemoveFromCrowd()
{
    if (!IsInCrowd())
        return;
    if (NavCrowd* crowd = CurrentCrowd())
        crowd->removeObstacle(&m_CrowdSlot);
    // The slot is forgotten even if the crowd has already gone, so that a later AddToCrowd is not
    // refused.
    m_CrowdSlot = -1;
}

// Brings the registration into line with m_Carve: turning it on trades the crowd slot for a place
// in the carving state, and turning it off trades back. If nothing has to switch, it still asks
// for a new carve, as the sizes may have changed.
void NavMeshObstacle::UpdateCarveRegistration()
{
    NavMeshManager* manager = GetNavMeshManager();
    CarvingState* carving = manager ? manager->GetCarving() : nullptr;
    if (!carving)
        return;
    if (m_Carve && m_CarvingPosition < 0)
    {
        carving->AddObstacle(this, m_CarvingPosition);
        RemoveFromCrowd();
    }
    else if (!m_Carve && m_CarvingPosition >= 0)
    {
        carving->RemoveObstacle(m_CarvingPosition);
        AddToCrowd();
    }
    m_ChangeFlags |= kCarveRequired;
}

void NavMeshObstacle::SetCarving(bool carve)
{
    m_Carve = carve;
    // Before registration only the flag is stored; AddToManager acts on it later.
    if (m_ManagerPosition >= 0)
        UpdateCarveRegistration();
}

void NavMeshObstacle::GetScaledShape(float& radius, float& height) const
{
    const Vector3f scale = transform() ? transform()->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    // The crowd takes one radius, so the wider horizontal axis decides, and absolute values keep
    // mirrored scales positive. Radius 0.5 and height 2 at scale (2, 1, -3) give 1.5 and 2.
    radius = m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z));
    height = m_Height * std::fabs(scale.y);
}

void NavMeshObstacle::SendShape()
{
    NavCrowd* crowd = CurrentCrowd();
    if (!crowd || !IsInCrowd())
        return;
    float radius, height;
    GetScaledShape(radius, height);
    crowd->setObstacleSize(m_CrowdSlot, radius, height);
}

void NavMeshObstacle::SetRadius(float value)
{
    m_Radius = std::max(value, 1e-5f);
    SendShape();
}

void NavMeshObstacle::SetHeight(float value)
{
    m_Height = std::max(value, 1e-5f);
    SendShape();
}

void NavMeshObstacle::TransformChanged(int mask)
{
    // The flags are collected before the crowd check because a carving obstacle holds no slot and
    // still needs them. They add up until GetCarveData clears them.
    if (mask & kPositionChanged)
        m_ChangeFlags |= kMoved;
    if (mask & kRotationChanged)
        m_ChangeFlags |= kRotated;
    if (mask & kScaleChanged)
        m_ChangeFlags |= kScaled;
    NavCrowd* crowd = CurrentCrowd();
    if (!crowd || !IsInCrowd())
        return;
    if ((mask & kPositionChanged) && transform())
    {
        const Vector3f p = transform()->GetPosition();
        crowd->setObstaclePosition(m_CrowdSlot, &p.x);
    }
    if (mask & kScaleChanged)
        SendShape();
}

void NavMeshObstacle::VelocityChanged(const Vector3f& velocity)
{
    // Stored even outside the crowd, so AddToCrowd can pass it on later.
    m_Velocity = velocity;
    if (NavCrowd* crowd = CurrentCrowd(); crowd && IsInCrowd())
        crowd->setObstacleVelocity(m_CrowdSlot, &m_Velocity.x);
}

// Compares the present pose with the one last carved, not with that of the last frame, and leaves
// the flags set when the change is too small. Slow drift therefore adds up: at a threshold of 0.5,
// three moves of 0.2 along one line reach 0.6, and 0.36 > 0.25 asks for a carve.
bool NavMeshObstacle::NeedsCarveUpdate() const
{
    if (m_ChangeFlags == 0)
        return false;
    // An explicit request skips the threshold and needs no Transform.
    if (m_ChangeFlags & kCarveRequired)
        return true;
    Transform* t = transform();
    if (!t)
        return false;
    const float thresholdSq = m_MoveThreshold * m_MoveThreshold;
    if ((m_ChangeFlags & kMoved) && SqrMagnitude(m_CarvedPosition - t->GetPosition()) > thresholdSq)
        return true;
    if (m_ChangeFlags & kRotated)
    {
        // The dot product of two unit quaternions is the cosine of half the angle between them.
        // The absolute value treats q and -q as the same rotation, and the cap at 1 keeps rounding
        // from making acos return NaN.
        const float a = 2.0f * std::acos(std::min(std::fabs(Dot(m_CarvedRotation, t->GetRotation())), 1.0f));
        // Angle times extent bounds how far a corner can swing about the box centre, compared in
        // squares. Half extents (0.5, 2, 0.5) give 4.5 and unit scale gives 3, so 0.1 radians
        // yields 0.01 * 4.5 * 3 = 0.135, which passes a threshold of 0.3 (0.09) but not one of 0.5
        // (0.25).
        if (a * a * m_CarvedExtentSq * SqrMagnitude(m_CarvedScale) > thresholdSq)
            return true;
    }
    if ((m_ChangeFlags & kScaled) &&
        m_CarvedExtentSq * SqrMagnitude(m_CarvedScale - t->GetWorldScaleLossy()) > thresholdSq)
        return true;
    return false;
}

// More than a getter: it records the pose as carved and clears the change flags, so a caller that
// drops the data loses the pending change.
void NavMeshObstacle::GetCarveData(CarveData& data)
{
    Transform* t = transform();
    // The extents stay unscaled because the scale is already in the matrix; GetScaledShape is for
    // the crowd only.
    data.halfExtents = Vector3f(m_Radius, m_Height, m_Radius);
    if (t)
    {
        data.localToWorld = t->GetLocalToWorldMatrix();
        m_CarvedPosition = t->GetPosition();
        m_CarvedRotation = t->GetRotation();
        m_CarvedScale = t->GetWorldScaleLossy();
    }
    // Also unscaled, which is why NeedsCarveUpdate multiplies it by the carved scale.
    m_CarvedExtentSq = SqrMagnitude(data.halfExtents);
    m_ChangeFlags = 0;
}

void NavMeshObstacle::InitializeClass()
{
    // The data kind given here must match what each handler reads: an int mask for the transform,
    // a vector for the velocity.
    RegisterMessageHandler(kClassID, kTransformChanged, &ObstacleTransformChangedMessage, kMessageDataInt);
    RegisterMessageHandler(kClassID, kDidVelocityChange, &VelocityChangedMessage, kMessageDataVector3);
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(NavMeshObstacle)
VORNA_REGISTER_CLASS(NavMeshObstacle, Behaviour, kConcrete, .init = &NavMeshObstacle::InitializeClass)
