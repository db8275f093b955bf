// The navigation classes' managed bodies: the agent's destination and vectors through their internal calls.
#include "VornaEngine.gen.h"

using zentu::vm::ZentuMethod;
using Vector3 = VornaEngine_Vector3_t;
using NavMeshAgent = VornaEngine_NavMeshAgent_t;

bool VornaEngine_NavMeshAgent_SetDestination_VornaEngine_Vector3(NavMeshAgent* self, Vector3 target_, const ZentuMethod*)
{
    return Call_VornaEngine_NavMeshAgent_INTERNAL_CALL_SetDestination_VornaEngine_NavMeshAgent_VornaEngine_Vector3Ref(
        self, &target_);
}

Vector3 VornaEngine_NavMeshAgent_get_velocity(NavMeshAgent* self, const ZentuMethod*)
{
    Vector3 value{};
    Call_VornaEngine_NavMeshAgent_INTERNAL_get_velocity_VornaEngine_Vector3Ref(self, &value);
    return value;
}

Vector3 VornaEngine_NavMeshAgent_get_destination(NavMeshAgent* self, const ZentuMethod*)
{
    Vector3 value{};
    Call_VornaEngine_NavMeshAgent_INTERNAL_get_destination_VornaEngine_Vector3Ref(self, &value);
    return value;
}
