// The navmesh agent component: its crowd agent, destination, path and the values scripts set.
//
// Rules kept: a destination that is not a finite point is refused (`SetDestination` false; from scripts with an
// error naming it). `ResetFromContext` fits the sizes to the renderer's local bounds, else takes the defaults.

#include "Runtime/Navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Navigation/NavMeshLayers.h"
#include "Runtime/Navigation/NavMeshManager.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Transform/Transform.h"

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kTwoPi = 6.2831855f;

// Static entry point for the message system: the receiver is cast back to the agent, and the
// integer payload is the change mask that TransformChanged tests bit by bit.
void AgentTransformChangedMessage(void* receiver, int, MessageData& data)
{
    static_cast<NavMeshAgent*>(receiver)->TransformChanged(data.GetInt());
}

bool IsFinite(const Vector3f& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// The heading of a world rotation about y: the angle of its forward axis.
float YawOf(const Quaternionf& q)
{
    // fx and fz are the x and z of the rotated +z axis, so heading 0 looks along +z. A quarter
    // turn about y, (0, 0.7071, 0, 0.7071), gives fx = 1, fz = 0 and a yaw of pi/2.
    const float fx = 2.0f * (q.x * q.z + q.w * q.y);
    const float fz = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    return std::atan2(fx, fz);
}
} // namespace

NavMeshAgent::NavMeshAgent(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode)
{
    // Infinity marks that no point is known yet; AddToCrowd replaces both with the agent's
    // position on the mesh.
    m_Destination = m_RequestedDestination = Vector3f(kInfinity, kInfinity, kInfinity);
    Reset();
}

NavMeshAgent::~NavMeshAgent()
{
    // Tests the manager position as well as the added state, so that the manager is not left
    // holding a pointer to a destroyed agent.
    if (IsAddedToManager() || m_ManagerPosition >= 0)
        RemoveFromManager();
}

void NavMeshAgent::Reset()
{
    Behaviour::Reset();
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_BaseOffset = 0.0f;
    m_Speed = 3.5f;
    m_AngularSpeed = 120.0f;
    // A non-finite yaw means "unknown": UpdateRotation then reads the heading from the transform
    // before it turns the agent.
    m_Yaw = kInfinity;
    m_Acceleration = 8.0f;
    m_StoppingDistance = 0.0f;
    m_ObstacleAvoidanceType = 4;
    m_WalkableMask = 0xFFFFFFFFu;
    avoidancePriority = 50;
    m_AutoTraverseOffMeshLink = true;
    m_AutoBraking = true;
    m_AutoRepath = true;
}

template <class TransferFunction>
void NavMeshAgent::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_Acceleration, "m_Acceleration");
    transfer.Transfer(avoidancePriority, "avoidancePriority");
    transfer.Transfer(m_AngularSpeed, "m_AngularSpeed");
    transfer.Transfer(m_StoppingDistance, "m_StoppingDistance");
    transfer.Transfer(m_AutoTraverseOffMeshLink, "m_AutoTraverseOffMeshLink");
    transfer.Transfer(m_AutoBraking, "m_AutoBraking");
    transfer.Transfer(m_AutoRepath, "m_AutoRepath");
    // Pads after the three flags above, so that m_Height starts on an aligned position. Reading
    // and writing share this one sequence, so moving a field changes the stored layout.
    transfer.Align();
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_BaseOffset, "m_BaseOffset");
    transfer.Transfer(m_WalkableMask, "m_WalkableMask");
    transfer.Transfer(m_ObstacleAvoidanceType, "m_ObstacleAvoidanceType");
}

void NavMeshAgent::AwakeAfterLoad(int awakeMode)
{
    Behaviour::AwakeAfterLoad(awakeMode);
    // Also clamps the loaded values, since UpdateCrowdParameters runs CheckConsistency before it
    // looks for a crowd.
    UpdateCrowdParameters();
}

void NavMeshAgent::CheckConsistency()
{
    Behaviour::CheckConsistency();
    avoidancePriority = avoidancePriority < 0 ? 0 : avoidancePriority > 99 ? 99 : avoidancePriority;
    // The negated comparison also catches NaN, which fails every ordered comparison and so becomes
    // 0; a plain "< 0" test would let it through. The loops below use the same form.
    m_Speed = !(m_Speed > 0.0f) ? 0.0f : m_Speed > 1e15f ? 1e15f : m_Speed;
    for (float* value : {&m_StoppingDistance, &m_Acceleration, &m_AngularSpeed})
        if (!(*value > 0.0f))
            *value = 0.0f;
    // Size keeps a tiny positive minimum instead of 0, and BuildCrowdParameters applies the same
    // minimum again after scaling.
    for (float* value : {&m_Height, &m_Radius})
        if (!(*value > 1e-5f))
            *value = 1e-5f;
}

void NavMeshAgent::ResetFromContext()
{
    GameObject* gameObject = GetGameObjectPtr();
    AABB bounds;
    if (gameObject != nullptr && GetRendererLocalBounds(*gameObject, bounds))
    {
        const Vector3f top = bounds.GetMax();
        // Sizes come from the upper corner of the local bounds. A corner of (0.3, 1, 0.4) gives
        // radius 0.4, height 2 and base offset 1. The 1e-5 floor covers flat or empty bounds.
        m_Radius = std::max(std::max(top.x, top.z), 1e-5f);
        UpdateCrowdParameters();
        m_Height = std::max(2.0f * top.y, 1e-5f);
        UpdateCrowdParameters();
        SetBaseOffset(top.y);
        return;
    }
    m_Radius = 0.5f;
    m_Height = 2.0f;
    UpdateCrowdParameters();
    SetBaseOffset(0.0f);
}

// Looked up afresh on each call and null when there is no manager, so callers test it along with
// IsInCrowd before using m_CrowdSlot.
NavCrowd* NavMeshAgent::crowd() const
{
    NavMeshManager* manager = GetNavMeshManager();
    return manager ? manager->GetCrowd() : nullptr;
}

// Registration and crowd membership are separate: if AddToCrowd fails it only warns, and the agent
// stays registered with the manager while its crowd slot is -1.
void NavMeshAgent::AddToManager()
{
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->AddAgent(this, m_ManagerPosition);
    AddToCrowd();
}

void NavMeshAgent::RemoveFromManager()
{
    // Leaves the crowd first, while the agent is still registered with the manager.
    RemoveFromCrowd();
    if (NavMeshManager* manager = GetNavMeshManager())
        manager->RemoveAgent(m_ManagerPosition);
}

NavCrowdAgentParams NavMeshAgent::BuildCrowdParameters() const
{
    Vector3f scale(1.0f, 1.0f, 1.0f);
    if (GameObject* gameObject = const_cast<NavMeshAgent*>(this)->GetGameObjectPtr())
        if (Transform* transform = gameObject->GetTransformPtr())
            scale = transform->GetWorldScaleLossy();
    // The crowd agent has one radius, so the larger horizontal scale wins, and fabs keeps mirrored
    // objects positive. Radius 0.5 under scale (2, 1, -3) becomes 1.5.
    const float horizontal = std::max(std::fabs(scale.x), std::fabs(scale.z));
    NavCrowdAgentParams params;
    params.radius = std::max(m_Radius * horizontal, 1e-5f);
    params.height = std::max(m_Height * std::fabs(scale.y), 1e-5f);
    params.maxAcceleration = m_Acceleration;
    params.maxSpeed = m_Speed;
    // The crowd's scale runs the other way: avoidancePriority 0 becomes 99, the default 50 becomes
    // 49, and 99 becomes 0. The 0 to 99 clamp in CheckConsistency keeps the result in that range.
    params.priority = 99 - avoidancePriority;
    params.updateFlags = uint8_t((m_ObstacleAvoidanceType != 0 ? kCrowdObstacleAvoidance : 0) |
                                 (m_AutoTraverseOffMeshLink ? kCrowdAutoTraverseOffMesh : 0) |
                                 (m_AutoBraking ? kCrowdBraking : 0));
    params.avoidanceType = uint8_t(m_ObstacleAvoidanceType);
    params.areaMask = m_WalkableMask;
    return params;
}

// Call this after changing any field that BuildCrowdParameters reads, or the crowd keeps the old
// values. Outside a crowd it just clamps the fields, and AddToCrowd builds the parameters later.
void NavMeshAgent::UpdateCrowdParameters()
{
    CheckConsistency();
    if (NavCrowd* c = crowd(); c && IsInCrowd())
        c->setAgentParams(m_CrowdSlot, BuildCrowdParameters());
}

Vector3f NavMeshAgent::FeetPosition()
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject ? gameObject->GetTransformPtr() : nullptr;
    // The offset is applied in local space, so the transform's scale and rotation affect where the
    // feet are. With no transform the result is the origin.
    return transform ? transform->TransformPoint(Vector3f(0.0f, -m_BaseOffset, 0.0f)) : Vector3f(0, 0, 0);
}

void NavMeshAgent::AddToCrowd()
{
    NavMeshManager* manager = GetNavMeshManager();
    if (!manager || !manager->GetCrowdQuery())
    {
        WarningString("Failed to create agent because there is no valid NavMesh");
        return;
    }
    NavCrowd* c = manager->GetCrowd();
    const NavCrowdAgentParams params = BuildCrowdParameters();
    const Vector3f feet = FeetPosition();
    if (!c->createAgent(&m_CrowdSlot, &feet.x, params))
    {
        WarningString("Failed to create agent because it is not close enough to the NavMesh", GetInstanceID());
        // IsInCrowd guards the other methods' use of the slot, so a failed creation must leave it
        // at -1.
        m_CrowdSlot = -1;
        return;
    }
    const NavCrowdAgent* agent = c->agent(m_CrowdSlot);
    m_TargetPolygon = agent->corridor.firstPolygon();
    // The crowd's own position is used, which may differ from the feet passed in, so the
    // destination starts where the agent really stands. m_HasDestination is left alone.
    m_Destination = m_RequestedDestination = Vector3f(agent->position[0], agent->position[1], agent->position[2]);
    m_Yaw = kInfinity;
    float costs[32];
    NavMeshLayers* layers = GetNavMeshLayers();
    // Fills all 32 entries handed to setAreaCosts; without a layers object each area costs 1.
    for (int i = 0; i < 32; ++i)
        costs[i] = layers ? layers->GetLayerCost(uint32_t(i)) : 1.0f;
    c->setAreaCosts(m_CrowdSlot, costs, 32);
}

void NavMeshAgent::RemoveFromCrowd()
{
    if (!IsInCrowd())
        return;
    if (NavCrowd* c = crowd())
        c->destroyAgent(&m_CrowdSlot);
    // Reset here too, because destroyAgent is skipped when the crowd has already gone.
    m_CrowdSlot = -1;
    m_TargetPolygon = 0xFFFFFFFFu;
}

void NavMeshAgent::ReattachToCrowd()
{
    if (!IsInCrowd())
        return;
    // Forgetting the target polygon makes the SetDestination below plan a fresh path instead of
    // adjusting the old one. If the agent cannot be relocated, it leaves the crowd.
    m_TargetPolygon = 0xFFFFFFFFu;
    NavCrowd* c = crowd();
    if (!c || !c->relocateAgent(m_CrowdSlot))
    {
        RemoveFromCrowd();
        return;
    }
    if (m_AutoRepath && m_HasDestination)
        SetDestination(m_RequestedDestination);
}

bool NavMeshAgent::SetDestination(const Vector3f& target)
{
    NavCrowd* c = crowd();
    if (!c || !IsInCrowd())
    {
        ErrorString("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
        return false;
    }
    // Refused before any member changes, so the previous destination stays in force.
    if (!IsFinite(target))
        return false;
    // The raw request is stored before the mesh lookup. If the lookup or the move then fails, this
    // returns false, but UpdateState and ReattachToCrowd can still retry the same point when
    // m_AutoRepath is on.
    m_RequestedDestination = target;
    m_HasDestination = true;
    PolyRef found = 0;
    float nearest[3];
    c->mainQuery()->findNearestPoly(&target.x, c->queryExtents(), *c->filter(m_CrowdSlot), &found, nearest);
    if (!found)
        return false;
    const NavCrowdAgent* agent = c->agent(m_CrowdSlot);
    // A full request is needed when there is no target, when the target lies on another polygon,
    // or when the corridor is stale. Otherwise the point has only moved within the same polygon,
    // and retargetMove adjusts the existing path.
    if (m_TargetPolygon == 0xFFFFFFFFu || m_TargetPolygon != found || agent->corridor.isStale())
    {
        if (!c->requestMove(m_CrowdSlot, found, nearest))
            return false;
        m_TargetPolygon = found;
    }
    else if (!c->retargetMove(m_CrowdSlot, m_TargetPolygon, nearest))
        return false;
    // Reached only on success: m_Destination holds the point on the mesh, while
    // m_RequestedDestination keeps what the caller asked for.
    m_Destination = Vector3f(nearest[0], nearest[1], nearest[2]);
    return true;
}

float NavMeshAgent::GetRemainingDistance() const
{
    NavCrowd* c = crowd();
    if (!c || !IsInCrowd())
    {
        ErrorString(
            "\"GetRemainingDistance\" can only be called on an active agent that has been placed on a NavMesh.");
        return kInfinity;
    }
    return c->remainingDistance(m_CrowdSlot);
}

void NavMeshAgent::SetBaseOffset(float value)
{
    m_BaseOffset = value;
    // Moves the transform rather than the crowd agent, so the feet stay at the crowd position
    // under the new offset.
    if (IsInCrowd())
        PlaceTransform(true);
}

Vector3f NavMeshAgent::GetCrowdPosition() const
{
    NavCrowd* c = crowd();
    const NavCrowdAgent* agent = c && IsInCrowd() ? c->agent(m_CrowdSlot) : nullptr;
    return agent ? Vector3f(agent->position[0], agent->position[1], agent->position[2]) : Vector3f(0, 0, 0);
}

Vector3f NavMeshAgent::GetVelocity() const
{
    NavCrowd* c = crowd();
    const NavCrowdAgent* agent = c && IsInCrowd() ? c->agent(m_CrowdSlot) : nullptr;
    return agent ? Vector3f(agent->velocity[0], agent->velocity[1], agent->velocity[2]) : Vector3f(0, 0, 0);
}

// Pauses or resumes the agent by its remaining distance, then decides whether the path must be
// planned again.
void NavMeshAgent::UpdateState()
{
    NavCrowd* c = crowd();
    if (!c || !IsInCrowd())
        return;
    const float remaining = GetRemainingDistance();
    // The comparison is strict, so with the default stopping distance of 0 a remaining distance of
    // 0 does not pause the agent.
    m_Stopping = remaining < m_StoppingDistance && HasSteeringTarget();
    if (m_Stopping)
        c->pauseAgent(m_CrowdSlot);
    else
        c->unpauseAgent(m_CrowdSlot);
    if (!m_AutoRepath || !m_HasDestination)
        return;
    const NavCrowdAgent* agent = c->agent(m_CrowdSlot);
    // An invalid corridor is replanned at once. A partial one waits until it is also outdated and
    // the agent is within its scaled radius of the path's end, and not on a link, so a reachable
    // stretch is walked before asking again.
    const bool replan = !HasValidCorridor() || (HasPartialCorridor() && !IsTraversingLink() &&
                                                HasOutdatedCorridor() && remaining <= agent->params.radius);
    if (replan)
    {
        // Cleared so that SetDestination issues a new request even if the nearest polygon is the
        // same as before.
        m_TargetPolygon = 0xFFFFFFFFu;
        SetDestination(m_RequestedDestination);
    }
}

void NavMeshAgent::PlaceTransform(bool notify)
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject ? gameObject->GetTransformPtr() : nullptr;
    if (!transform)
        return;
    const Vector3f crowdPosition = GetCrowdPosition();
    // The bracket is the world offset from feet to pivot. With base offset 1, no scaling and an
    // upright object, the pivot lands 1 above the crowd position.
    const Vector3f position = crowdPosition + (transform->GetPosition() - FeetPosition());
    if (notify)
        transform->SetPosition(position);
    else
        transform->SetPositionWithoutNotification(position);
}

void NavMeshAgent::UpdateRotation(float dt)
{
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject ? gameObject->GetTransformPtr() : nullptr;
    if (!transform)
        return;
    if (!std::isfinite(m_Yaw))
        m_Yaw = YawOf(transform->GetRotation());
    const Vector3f v = GetVelocity();
    const float speedSq = v.x * v.x + v.z * v.z;
    // Below about 0.03 units per second the direction of the velocity means little, so the heading
    // is held.
    if (speedSq > 0.001f)
    {
        const float desired = std::atan2(v.x, v.z);
        float diff = desired - m_Yaw;
        // Wraps the difference to [0, 2pi), then to the shorter way round. Yaw 3.0 and desired
        // -3.0 give -6.0, which becomes 0.283: a small turn forward instead of nearly a full one
        // back. It works for any number of accumulated turns in m_Yaw.
        diff -= std::floor(diff / kTwoPi) * kTwoPi;
        if (diff > 3.1415927f)
            diff -= kTwoPi;
        // The turn rate shrinks with the angle left and is capped by m_AngularSpeed in degrees per
        // second. With 0.283 left at speed 3.5 the rate is 0.283 * 4.5 = 1.27 rad/s, under the
        // 2.09 cap for 120 degrees; a dt of 0.02 then turns 0.025.
        const float step =
            std::min(std::fabs(diff) * (std::sqrt(speedSq) + 1.0f), m_AngularSpeed / 360.0f * kTwoPi) * dt;
        // Limiting the step to the remaining angle stops a long frame from overshooting the
        // desired heading.
        m_Yaw += (diff < 0.0f ? -1.0f : 1.0f) * std::min(std::fabs(diff), step);
    }
    // Builds a rotation about y alone from the half angle, so any pitch or roll on the transform
    // is replaced.
    transform->SetRotationWithoutNotification(Quaternionf(0.0f, std::sin(m_Yaw * 0.5f), 0.0f, std::cos(m_Yaw * 0.5f)));
}

void NavMeshAgent::UpdateTransform(float dt)
{
    if (!crowd() || !IsInCrowd())
        return;
    // Position and rotation are both written silently, then announced together by the single
    // NotifyChanged below.
    PlaceTransform(false);
    UpdateRotation(dt);
    GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject ? gameObject->GetTransformPtr() : nullptr;
    if (!transform)
        return;
    // No agent reacts to the notification of its own write-back.
    const bool table = HasNativeMessageTable();
    // With the handler left on, TransformChanged would push the position back into the crowd and
    // reset m_Yaw on each update. The switch is per class, so it must be turned on again right
    // after the notification, or agents would miss outside changes.
    if (table)
        GetNativeMessageTable().SetMessageCallbackEnabled(kClassID, kTransformChanged.messageID, false);
    transform->NotifyChanged(kPositionChanged | kRotationChanged);
    if (table)
        GetNativeMessageTable().SetMessageCallbackEnabled(kClassID, kTransformChanged.messageID, true);
}

void NavMeshAgent::TransformChanged(int mask)
{
    NavCrowd* c = crowd();
    if (!c || !IsInCrowd())
        return;
    if (mask & kPositionChanged)
    {
        const Vector3f feet = FeetPosition();
        // An outside move carries the crowd agent along, measured at the feet rather than the
        // pivot.
        c->setAgentPosition(m_CrowdSlot, &feet.x);
    }
    if (mask & kRotationChanged)
        m_Yaw = kInfinity;
    if (mask & kScaleChanged)
        UpdateCrowdParameters();
}

PolyRef NavMeshAgent::GetOffMeshLinkReference() const
{
    NavCrowd* c = crowd();
    // Returns 0 when the agent is not in a crowd.
    return c && IsInCrowd() ? c->offMeshTraversal(m_CrowdSlot)->link : 0;
}

void NavMeshAgent::SetOffMeshLinkReference(PolyRef reference)
{
    if (NavCrowd* c = crowd(); c && IsInCrowd())
        c->setAgentOffMeshLink(m_CrowdSlot, reference);
}

bool NavMeshAgent::IsTraversingLink() const
{
    NavCrowd* c = crowd();
    return c && IsInCrowd() && c->agent(m_CrowdSlot)->state == kCrowdAgentOffMesh;
}

bool NavMeshAgent::HasValidCorridor() const
{
    NavCrowd* c = crowd();
    return c && IsInCrowd() && c->agent(m_CrowdSlot)->corridor.isValid();
}

bool NavMeshAgent::HasPartialCorridor() const
{
    NavCrowd* c = crowd();
    return c && IsInCrowd() && c->agent(m_CrowdSlot)->corridor.isPartial();
}

bool NavMeshAgent::HasOutdatedCorridor() const
{
    NavCrowd* c = crowd();
    return c && IsInCrowd() && c->agent(m_CrowdSlot)->corridor.isStale();
}

// True while the agent has somewhere to go: on a link, waiting at one, or walking with at least
// one corner ahead. UpdateState needs this so that an agent without a target is not marked as
// stopping.
bool NavMeshAgent::HasSteeringTarget() const
{
    NavCrowd* c = crowd();
    if (!c || !IsInCrowd() || m_TargetPolygon == 0xFFFFFFFFu)
        return false;
    const NavCrowdAgent* agent = c->agent(m_CrowdSlot);
    return agent->state == kCrowdAgentOffMesh || agent->state == kCrowdAgentWaitingAtLink ||
           (agent->state == kCrowdAgentWalking && agent->cornerCount > 0);
}

void NavMeshAgent::InitializeClass()
{
    // Registers the same class and message ID pair that UpdateTransform switches off and on; the
    // two must stay in step.
    RegisterMessageHandler(kClassID, kTransformChanged, &AgentTransformChangedMessage, kMessageDataInt);
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(NavMeshAgent)
VORNA_REGISTER_CLASS(NavMeshAgent, Behaviour, kConcrete, .init = &NavMeshAgent::InitializeClass)
