// Natives of the particle system's internal calls ("VornaEngine.ParticleSystem::…"). Each native
// operation waits for the frame's particle jobs before it touches the system. Main thread.
#include "Runtime/Math/Color.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Particles/ParticleSystem.h"

struct VornaEngine_ParticleSystem_t;
struct VornaEngine_Color_t;

namespace
{

ParticleSystem& Self(VornaEngine_ParticleSystem_t* self)
{
    return ScriptingObjectToNativeChecked<ParticleSystem>(reinterpret_cast<ScriptingObjectPtr>(self));
}

} // namespace

namespace zentu::icall
{

void VornaEngine_ParticleSystem_set_enableEmission_Boolean(VornaEngine_ParticleSystem_t* self, bool value_)
{
    Self(self).SetEmissionEnabled(value_);
}

// Color lays out as ColorRGBAf: r, g, b, a.
void VornaEngine_ParticleSystem_INTERNAL_set_startColor_VornaEngine_ColorRef(VornaEngine_ParticleSystem_t* self,
                                                                            VornaEngine_Color_t* value_)
{
    Self(self).SetStartColor(*reinterpret_cast<const ColorRGBAf*>(value_));
}

void VornaEngine_ParticleSystem_Internal_Play(VornaEngine_ParticleSystem_t* self) { Self(self).Play(true); }

void VornaEngine_ParticleSystem_Internal_Clear(VornaEngine_ParticleSystem_t* self) { Self(self).Clear(true); }

} // namespace zentu::icall
