// Bodies of MonoBehaviour's public coroutine forms (each forwards to its internal call) and of Print.
#include "VornaEngine.gen.h"

using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

VornaEngine_Coroutine_t*
VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(VornaEngine_MonoBehaviour_t* self,
                                                                        ManagedObject* routine_, const ZentuMethod*)
{
    return Call_VornaEngine_MonoBehaviour_StartCoroutine_Auto_System_Collections_IEnumerator(self, routine_);
}

VornaEngine_Coroutine_t* VornaEngine_MonoBehaviour_StartCoroutine_String(VornaEngine_MonoBehaviour_t* self,
                                                                         ManagedString* methodName_, const ZentuMethod*)
{
    return Call_VornaEngine_MonoBehaviour_StartCoroutine_String_Object(self, methodName_, nullptr);
}

void VornaEngine_MonoBehaviour_StopCoroutine_System_Collections_IEnumerator(VornaEngine_MonoBehaviour_t* self,
                                                                            ManagedObject* routine_, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_StopCoroutineViaEnumerator_Auto_System_Collections_IEnumerator(self, routine_);
}

void VornaEngine_MonoBehaviour_StopCoroutine_VornaEngine_Coroutine(VornaEngine_MonoBehaviour_t* self,
                                                                   VornaEngine_Coroutine_t* routine_,
                                                                   const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_StopCoroutine_Auto_VornaEngine_Coroutine(self, routine_);
}

void VornaEngine_MonoBehaviour_Print_Object(ManagedObject* message_, const ZentuMethod*)
{
    Call_VornaEngine_Debug_Log_Object(message_);
}
