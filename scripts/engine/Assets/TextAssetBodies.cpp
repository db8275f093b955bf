// VornaEngine.TextAsset: the constructor of a wrapper and the text form, which is the asset's text.
#include "VornaEngine.gen.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

void VornaEngine_TextAsset_ctor(VornaEngine_TextAsset_t* self, const ZentuMethod*) { Call_VornaEngine_Object_ctor(self); }

ManagedString* VornaEngine_TextAsset_ToString(VornaEngine_TextAsset_t* self, const ZentuMethod*)
{
    return Call_VornaEngine_TextAsset_get_text(self);
}
