// VornaEngine.AsyncOperation: constructed empty (the engine fills the handle); the finalizer releases
// the native operation.
#include "VornaEngine.gen.h"
#include "scripts/engine/ObjectModel/NativeRecordFinalizer.h"

using zentu::vm::ZentuMethod;
using AsyncOperation = VornaEngine::AsyncOperation;

void VornaEngine_AsyncOperation_ctor(AsyncOperation* self, const ZentuMethod*)
{
    Call_VornaEngine_YieldInstructionBase_ctor(self);
}

void VornaEngine_AsyncOperation_Finalize(AsyncOperation* self, const ZentuMethod*)
{
    FinalizeAfterRelease(self, [](auto* owner) { owner->InternalDestroy(); });
}
