// Stand-in for the shaders subsystem: start-up and shutdown calls are noted in the call trace; reloads
// are counted.
#include "StandIns/CallTrace/StandInCallTrace.h"
#include "StandIns/ShaderServices/ShaderServicesStandInControl.h"

// Provides a table of shader service functions that do no shader work: start-up and shutdown calls
// go to the call trace, reloads raise a counter. The counts are one shared record, built on first
// use, that tests read through this same function.
ShaderServicesStandInCounts& GetShaderServicesStandInCounts()
{
    static ShaderServicesStandInCounts record;
    return record;
}

namespace ShaderServicesStandIn
{
namespace
{

void InitializeShaderGlobals() { NoteStandInCall("InitializeShaderGlobals"); }

void CleanupShaderGlobals() { NoteStandInCall("CleanupShaderGlobals"); }

void LoadDefaultShader() { NoteStandInCall("LoadDefaultShader"); }

void InitializeAllClassesGraphics() { NoteStandInCall("InitializeAllClassesGraphics"); }

void ReloadAllMaterialShaders() { ++GetShaderServicesStandInCounts().shaderReloads; }

// Leaves neither a trace entry nor a count.
void ShaderCacheEndFrameRelease() {}

ShaderServices MakeTable()
{
    // Value-initialised, so a member not assigned below is null.
    ShaderServices table{};
    table.InitializeShaderGlobals = InitializeShaderGlobals;
    table.CleanupShaderGlobals = CleanupShaderGlobals;
    table.LoadDefaultShader = LoadDefaultShader;
    table.InitializeAllClassesGraphics = InitializeAllClassesGraphics;
    table.ReloadAllMaterialShaders = ReloadAllMaterialShaders;
    table.ShaderCacheEndFrameRelease = ShaderCacheEndFrameRelease;
    return table;
}
} // namespace
} // namespace ShaderServicesStandIn

void InstallShaderServicesStandIn()
{
    // Static because its address is handed over: the table must outlive this call.
    static const ShaderServices table = ShaderServicesStandIn::MakeTable();
    InstallShaderServices(&table);
}
