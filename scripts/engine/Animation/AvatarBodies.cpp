// The human bone's two names: the skeleton bone it maps and the body bone it stands for.
#include "VornaEngine.gen.h"

using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

ManagedString* VornaEngine_HumanBone_get_boneName(VornaEngine::HumanBone* self, const ZentuMethod*)
{
    return self->m_BoneName;
}
void VornaEngine_HumanBone_set_boneName_String(VornaEngine::HumanBone* self, ManagedString* value_, const ZentuMethod*)
{
    self->m_BoneName = value_;
}
ManagedString* VornaEngine_HumanBone_get_humanName(VornaEngine::HumanBone* self, const ZentuMethod*)
{
    return self->m_HumanName;
}
void VornaEngine_HumanBone_set_humanName_String(VornaEngine::HumanBone* self, ManagedString* value_, const ZentuMethod*)
{
    self->m_HumanName = value_;
}
