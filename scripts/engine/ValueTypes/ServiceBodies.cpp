// Random, Time and LayerMask: wrappers over the engine's generator, clocks and layer names; GetMask is
// the only managed logic.
//
// Rules kept: `Random` is the engine's one global xorshift128 generator; `LayerMask.GetMask` ignores a name no layer
// has.
#include "ValueSupport.h"

using namespace engine;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
using LayerMask = VornaEngine::LayerMask;

int32_t VornaEngine_Random_Range_Int32_Int32(int32_t min_, int32_t max_, const ZentuMethod*)
{
    return VornaEngine::Random::RandomRangeInt(min_, max_);
}
Vector3 VornaEngine_Random_get_insideUnitSphere(const ZentuMethod*)
{
    Vector3 value = V3(0.0f, 0.0f, 0.0f);
    VornaEngine::Random::INTERNAL_get_insideUnitSphere(&value);
    return value;
}

int32_t VornaEngine_LayerMask_get_value(LayerMask* self, const ZentuMethod*) { return self->m_Mask; }
void VornaEngine_LayerMask_set_value_Int32(LayerMask* self, int32_t value_, const ZentuMethod*)
{
    self->m_Mask = value_;
}
int32_t VornaEngine_LayerMask_GetMask_StringArray(ManagedArray* layerNames_, const ZentuMethod*)
{
    uint32_t count = zentu::vm::ZentuArrayGetLength(zentu::gen::NotNull(layerNames_));
    int32_t mask = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        auto* name = *static_cast<ManagedString**>(
            zentu::vm::ZentuArrayGetElementAddress(layerNames_, sizeof(ManagedString*), static_cast<int32_t>(i)));
        int32_t layer = VornaEngine::LayerMask::NameToLayer(name);
        // Layer 0 is a layer like the others; a name that no layer has (-1) adds nothing.
        if (layer >= 0 && layer < 32)
            mask |= Shl(1, layer);
    }
    return mask;
}
int32_t VornaEngine_LayerMask_op_Implicit_VornaEngine_LayerMask(LayerMask mask_, const ZentuMethod*)
{
    return mask_.m_Mask;
}
LayerMask VornaEngine_LayerMask_op_Implicit_Int32(int32_t intVal_, const ZentuMethod*) { return LayerMask{intVal_}; }
