// Bodies of MonoBehaviour's public coroutine forms (each forwards to its internal call) and of Print.
#include "VornaEngine.gen.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

VornaEngine::Coroutine*
VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(VornaEngine::MonoBehaviour* self,
                                                                        ManagedObject* routine_, const ZentuMethod*)
{
    return self->StartCoroutine_Auto(routine_);
}

VornaEngine::Coroutine* VornaEngine_MonoBehaviour_StartCoroutine_String(VornaEngine::MonoBehaviour* self,
                                                                        ManagedString* methodName_, const ZentuMethod*)
{
    return Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(self, methodName_, nullptr);
}

void VornaEngine_MonoBehaviour_StopCoroutine_System_Collections_IEnumerator(VornaEngine::MonoBehaviour* self,
                                                                            ManagedObject* routine_, const ZentuMethod*)
{
    self->StopCoroutineViaEnumerator_Auto(routine_);
}

void VornaEngine_MonoBehaviour_StopCoroutine_VornaEngine_Coroutine(VornaEngine::MonoBehaviour* self,
                                                                   VornaEngine::Coroutine* routine_, const ZentuMethod*)
{
    self->StopCoroutine_Auto(routine_);
}

void VornaEngine_MonoBehaviour_Print_Object(ManagedObject* message_, const ZentuMethod*)
{
    VornaEngine::Debug::Log(message_);
}
