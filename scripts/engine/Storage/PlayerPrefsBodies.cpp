// PlayerPrefs: the setters raise PlayerPrefsException when the store refuses the value; the one-argument
// getters pass the fixed defaults (0, 0.0 and the empty text, never null).
#include "VornaEngine.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

namespace
{
[[noreturn]] void RaiseRefused()
{
    zentu::vm::ZentuRaiseException(reinterpret_cast<zentu::vm::ManagedObject*>(
        New_VornaEngine_PlayerPrefsException_String(zentu::vm::ZentuApiStringNew("Could not store preference value"))));
}
} // namespace

void VornaEngine_PlayerPrefsException_ctor_String(VornaEngine::PlayerPrefsException* self, ManagedString* error_,
                                                  const ZentuMethod*)
{
    System_Exception_ctor(self, nullptr);
    self->message = error_;
}

void VornaEngine_PlayerPrefs_SetInt_String_Int32(ManagedString* key_, int32_t value_, const ZentuMethod*)
{
    if (!VornaEngine::PlayerPrefs::TrySetInt(key_, value_))
        RaiseRefused();
}
void VornaEngine_PlayerPrefs_SetFloat_String_Single(ManagedString* key_, float value_, const ZentuMethod*)
{
    if (!VornaEngine::PlayerPrefs::TrySetFloat(key_, value_))
        RaiseRefused();
}
void VornaEngine_PlayerPrefs_SetString_String_String(ManagedString* key_, ManagedString* value_, const ZentuMethod*)
{
    if (!VornaEngine::PlayerPrefs::TrySetSetString(key_, value_))
        RaiseRefused();
}
int32_t VornaEngine_PlayerPrefs_GetInt_String(ManagedString* key_, const ZentuMethod*)
{
    return Call_VornaEngine_PlayerPrefs_GetInt_String_Int32(key_, 0);
}
float VornaEngine_PlayerPrefs_GetFloat_String(ManagedString* key_, const ZentuMethod*)
{
    return Call_VornaEngine_PlayerPrefs_GetFloat_String_Single(key_, 0.0f);
}
ManagedString* VornaEngine_PlayerPrefs_GetString_String(ManagedString* key_, const ZentuMethod*)
{
    return Call_VornaEngine_PlayerPrefs_GetString_String_String(key_, zentu::vm::ZentuApiStringNew(""));
}
