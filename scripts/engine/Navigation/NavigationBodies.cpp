// The navigation classes' managed bodies: the agent's destination and vectors through their internal calls.
#include "VornaEngine.gen.h"

using zentu::vm::ZentuMethod;
using Vector3 = VornaEngine::Vector3;
using NavMeshAgent = VornaEngine::NavMeshAgent;

bool VornaEngine_NavMeshAgent_SetDestination_VornaEngine_Vector3(NavMeshAgent* self, Vector3 target_,
                                                                 const ZentuMethod*)
{
    return VornaEngine::NavMeshAgent::INTERNAL_CALL_SetDestination(self, &target_);
}

Vector3 VornaEngine_NavMeshAgent_get_velocity(NavMeshAgent* self, const ZentuMethod*)
{
    Vector3 value{};
    self->INTERNAL_get_velocity(&value);
    return value;
}

Vector3 VornaEngine_NavMeshAgent_get_destination(NavMeshAgent* self, const ZentuMethod*)
{
    Vector3 value{};
    self->INTERNAL_get_destination(&value);
    return value;
}
