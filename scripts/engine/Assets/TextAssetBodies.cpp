// VornaEngine.TextAsset: the constructor of a wrapper and the text form, which is the asset's text.
#include "VornaEngine.gen.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

void VornaEngine_TextAsset_ctor(VornaEngine::TextAsset* self, const ZentuMethod*)
{
    Call_VornaEngine_Object_ctor(self);
}

ManagedString* VornaEngine_TextAsset_ToString(VornaEngine::TextAsset* self, const ZentuMethod*) { return self->text(); }
