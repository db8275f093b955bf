// Natives of the navigation internal calls: an agent's destination (a point that is not finite is refused
// with an error), remaining distance, speed, velocity, destination and link state; an obstacle's carving.
// Each unwraps its receiver (a null or destroyed one raises NullReferenceException). Main thread.
#include <cmath>

#include "Runtime/Log/Log.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ScriptApiTypes.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

// Thin natives that turn a script's agent or obstacle into its engine object and pass one call or
// field access on to it. They keep no state of their own, so what a getter answers comes from the
// engine object at that moment. Vectors cross through ToNative and FromNative, and results come
// back through the caller's pointer.
struct VornaEngine_NavMeshAgent_t;
struct VornaEngine_NavMeshObstacle_t;

namespace zentu::icall
{

bool VornaEngine_NavMeshAgent_INTERNAL_CALL_SetDestination_VornaEngine_NavMeshAgent_VornaEngine_Vector3Ref(
    VornaEngine_NavMeshAgent_t* self_, VornaEngine_Vector3_t* target_)
{
    // The receiver is unwrapped before the target is looked at, so a dead agent raises even when
    // the point is bad too.
    NavMeshAgent& agent = ScriptingNative<NavMeshAgent>(self_);
    const Vector3f target = ToNative(*target_);
    // A NaN or infinite coordinate stops here, before the agent is touched, so its earlier
    // destination stays. The script gets false and no exception, and the error names the agent by
    // its instance ID.
    if (!std::isfinite(target.x) || !std::isfinite(target.y) || !std::isfinite(target.z))
    {
        ErrorString("NavMeshAgent.SetDestination: the destination is not a finite point.", agent.GetInstanceID());
        return false;
    }
    return agent.SetDestination(target);
}
float VornaEngine_NavMeshAgent_get_remainingDistance(VornaEngine_NavMeshAgent_t* self)
{
    return ScriptingNative<NavMeshAgent>(self).GetRemainingDistance();
}
// Reads the same field the setter writes, so a script gets back exactly the value it set.
float VornaEngine_NavMeshAgent_get_speed(VornaEngine_NavMeshAgent_t* self) { return ScriptingNative<NavMeshAgent>(self).m_Speed; }
void VornaEngine_NavMeshAgent_set_speed_Single(VornaEngine_NavMeshAgent_t* self, float value_)
{
    // The field is written first, so that UpdateCrowdParameters runs with the new speed. Code that
    // writes m_Speed directly has to make this second call as well.
    NavMeshAgent& agent = ScriptingNative<NavMeshAgent>(self);
    agent.m_Speed = value_;
    agent.UpdateCrowdParameters();
}
bool VornaEngine_NavMeshAgent_get_isOnOffMeshLink(VornaEngine_NavMeshAgent_t* self)
{
    return ScriptingNative<NavMeshAgent>(self).IsTraversingLink();
}
// The answer rests on whether the agent has a steering target, not on a look at a stored path.
bool VornaEngine_NavMeshAgent_get_hasPath(VornaEngine_NavMeshAgent_t* self)
{
    return ScriptingNative<NavMeshAgent>(self).HasSteeringTarget();
}
void VornaEngine_NavMeshAgent_INTERNAL_get_velocity_VornaEngine_Vector3Ref(VornaEngine_NavMeshAgent_t* self,
                                                                           VornaEngine_Vector3_t* value_)
{
    *value_ = FromNative(ScriptingNative<NavMeshAgent>(self).GetVelocity());
}
void VornaEngine_NavMeshAgent_INTERNAL_get_destination_VornaEngine_Vector3Ref(VornaEngine_NavMeshAgent_t* self,
                                                                              VornaEngine_Vector3_t* value_)
{
    *value_ = FromNative(ScriptingNative<NavMeshAgent>(self).GetDestination());
}
bool VornaEngine_NavMeshObstacle_get_carving(VornaEngine_NavMeshObstacle_t* self)
{
    return ScriptingNative<NavMeshObstacle>(self).GetCarving();
}
void VornaEngine_NavMeshObstacle_set_carving_Boolean(VornaEngine_NavMeshObstacle_t* self, bool value_)
{
    ScriptingNative<NavMeshObstacle>(self).SetCarving(value_);
}
} // namespace zentu::icall
