// The finalizer of a managed object that owns a native record (Gradient, AsyncOperation, Coroutine): the
// release, then the base finalizer, which runs whether the release returns or raises; a raised exception
// goes on afterwards. Include after VornaEngine.gen.h.
#pragma once

template <class Owner, class Release>
void FinalizeAfterRelease(Owner* self, Release release)
{
    try
    {
        release(self);
    }
    catch (...)
    {
        Call_System_Object_Finalize(self);
        throw;
    }
    Call_System_Object_Finalize(self);
}
