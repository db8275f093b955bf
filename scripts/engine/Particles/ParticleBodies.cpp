// The legacy particle's properties: each reads or writes exactly its own field.
#include "VornaEngine.gen.h"

using zentu::vm::ZentuMethod;

// Type and Suffix are separate because a qualified name such as VornaEngine::Vector3 contains
// colons and cannot be pasted into a function name. The getter returns the field by value, so
// changing the result does not change the particle.
#define VORNA_PARTICLE_PROPERTY(Type, Suffix, name, field)                                                             \
    Type VornaEngine_Particle_get_##name(VornaEngine::Particle* self, const ZentuMethod*) { return self->field; }      \
    void VornaEngine_Particle_set_##name##_##Suffix(VornaEngine::Particle* self, Type value_, const ZentuMethod*)      \
    {                                                                                                                  \
        self->field = value_;                                                                                          \
    }

// This line yields VornaEngine_Particle_get_position and
// VornaEngine_Particle_set_position_VornaEngine_Vector3, both on m_Position. Suffix must match the
// parameter's type name, as it becomes part of the setter's name.
VORNA_PARTICLE_PROPERTY(VornaEngine::Vector3, VornaEngine_Vector3, position, m_Position)
VORNA_PARTICLE_PROPERTY(VornaEngine::Vector3, VornaEngine_Vector3, velocity, m_Velocity)
VORNA_PARTICLE_PROPERTY(float, Single, energy, m_Energy)
VORNA_PARTICLE_PROPERTY(float, Single, startEnergy, m_StartEnergy)
VORNA_PARTICLE_PROPERTY(float, Single, size, m_Size)
VORNA_PARTICLE_PROPERTY(float, Single, rotation, m_Rotation)
VORNA_PARTICLE_PROPERTY(float, Single, angularVelocity, m_AngularVelocity)
VORNA_PARTICLE_PROPERTY(VornaEngine::Color, VornaEngine_Color, color, m_Color)

#undef VORNA_PARTICLE_PROPERTY
