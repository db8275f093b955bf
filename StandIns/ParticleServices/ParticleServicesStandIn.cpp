// Stand-in for the particle systems: the update after a level load is noted in the call trace.
#include "StandIns/CallTrace/StandInCallTrace.h"
#include "StandIns/ParticleServices/ParticleServicesStandInControl.h"

namespace ParticleServicesStandIn
{
namespace
{

void UpdateParticlesAfterLevelLoad() { NoteStandInCall("UpdateParticlesAfterLevelLoad"); }

void ParticleSystemUpdateAll() {}

void ParticleSystemFinishUpdateAll() {}

void ParticleEmitterUpdateAll() {}

ParticleServices MakeTable()
{
    ParticleServices table{};
    table.UpdateParticlesAfterLevelLoad = UpdateParticlesAfterLevelLoad;
    table.ParticleSystemUpdateAll = ParticleSystemUpdateAll;
    table.ParticleSystemFinishUpdateAll = ParticleSystemFinishUpdateAll;
    table.ParticleEmitterUpdateAll = ParticleEmitterUpdateAll;
    return table;
}
} // namespace
} // namespace ParticleServicesStandIn

void InstallParticleServicesStandIn()
{
    static const ParticleServices table = ParticleServicesStandIn::MakeTable();
    InstallParticleServices(&table);
}
