// VornaEngine.AsyncOperation: constructed empty (the engine fills the handle); the finalizer releases
// the native operation.
#include "VornaEngine.gen.h"

using zentu::vm::ZentuMethod;
using AsyncOperation = VornaEngine_AsyncOperation_t;

void VornaEngine_AsyncOperation_ctor(AsyncOperation* self, const ZentuMethod*)
{
    Call_VornaEngine_YieldInstructionBase_ctor(self);
}

void VornaEngine_AsyncOperation_Finalize(AsyncOperation* self, const ZentuMethod*)
{
    // The base finalizer runs whether the release returns or raises; a raised exception goes on afterwards.
    try
    {
        Call_VornaEngine_AsyncOperation_InternalDestroy(self);
    }
    catch (...)
    {
        Call_System_Object_Finalize(self);
        throw;
    }
    Call_System_Object_Finalize(self);
}
