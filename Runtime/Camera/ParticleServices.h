// What the engine asks of the particle systems: the updates after a level load and once a frame. The
// particles module installs the table (InstallParticleSystemServices, Runtime/Particles/ParticleSystem.h)
// at player start-up. Main thread only.
#pragma once

#include "Runtime/Core/ServiceTable.h"

struct ParticleServices
{
    static constexpr const char* kServiceName = "particle services";

    void (*UpdateParticlesAfterLevelLoad)();
    void (*ParticleSystemUpdateAll)();
    void (*ParticleSystemFinishUpdateAll)();
    void (*ParticleEmitterUpdateAll)();
};

inline void InstallParticleServices(const ParticleServices* table) { ServiceTable<ParticleServices>::Install(table); }
inline const ParticleServices& GetParticleServices() { return ServiceTable<ParticleServices>::Get(); }

// One update of all particle systems and emitters, then the renderers' pending scene updates.
inline void UpdateParticlesAfterLevelLoad() { GetParticleServices().UpdateParticlesAfterLevelLoad(); }
inline void ParticleSystemUpdateAll() { GetParticleServices().ParticleSystemUpdateAll(); }
inline void ParticleSystemFinishUpdateAll() { GetParticleServices().ParticleSystemFinishUpdateAll(); }
inline void ParticleEmitterUpdateAll() { GetParticleServices().ParticleEmitterUpdateAll(); }
