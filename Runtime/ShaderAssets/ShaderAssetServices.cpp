// The shader asset's tables for the layers that cannot include it: what materials call of shaders, what
// shaders do to materials when they change, and the engine's shader start-up, shutdown and reload calls.
// Installed when the Shader class registers.
#include "Runtime/Materials/ShaderAssetServices.h"

#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/GfxDevice/ShaderServices.h"

namespace
{
Shader* FindShaderByName(const char* name)
{
    ScriptMapper* mapper = GetScriptMapper();
    return mapper != nullptr && name != nullptr ? mapper->FindShader(name) : nullptr;
}

Shader* AsShader(Object* object)
{
    return object != nullptr && (object->GetClassID() == Shader::kClassID || object->IsDerivedFrom(Shader::kClassID))
               ? static_cast<Shader*>(object)
               : nullptr;
}

void ProvideInitializeShaderGlobals()
{
    Velquin::InitializeRuntime();
    if (Velquin::g_GlobalProperties == nullptr)
        InitializeShaderPropertyServices();
}

// Forgets the error shader and frees its shared runtime, the global sheet and the name tables.
void ProvideCleanupShaderGlobals() { Shader::UnloadDefaultShader(); }

void ProvideLoadDefaultShader() { Shader::GetDefault(); }

// No class of this engine registers a graphics start-up callback: the phase has nothing to run.
void ProvideInitializeAllClassesGraphics() {}

// The device lost its programs: every shader is parsed again, then materials drop their pass caches and
// recompute their state hashes (through the material hooks).
void ProvideReloadAllMaterialShaders() { Shader::ReloadAllShaders(); }

// Shaders keep no per-frame data here: programs live as long as their shader.
void ProvideShaderCacheEndFrameRelease() {}
} // namespace

void InstallShaderAssetTables()
{
    static const ShaderAssetServices services = []
    {
        ShaderAssetServices table{};
        table.getDefaultShader = [] { return Shader::GetDefault(); };
        table.findShader = FindShaderByName;
        table.asShader = AsShader;
        table.setGlobalMaximumLOD = [](int32_t lod) { Shader::SetGlobalMaximumLOD(lod); };
        table.getNamedDependency = [](Shader* shader, const char* name) -> Shader*
        { return shader != nullptr && name != nullptr ? shader->GetDependency(name) : nullptr; };
        table.asObject = [](Shader* shader) -> Object* { return shader; };
        table.isSupported = [](const Shader* shader) { return shader != nullptr && shader->IsSupported(); };
        table.getRuntimeShader = [](const Shader* shader) { return shader->GetRuntimeShader(); };
        table.getShadowCasterPass = [](const Shader* shader) { return shader->GetShadowCasterPass(); };
        table.getShadowCollectorPass = [](const Shader* shader) { return shader->GetShadowCollectorPass(); };
        table.getShadowCasterPassToUse = [](const Shader* shader, int index)
        { return shader->GetShadowCasterPassToUse(index); };
        table.getShadowCollectorPassToUse = [](const Shader* shader, int index)
        { return shader->GetShadowCollectorPassToUse(index); };
        return table;
    }();
    InstallShaderAssetServices(&services);

    ShaderMaterialHooks hooks;
    hooks.clearPassCaches = &Material::ClearAllPassCaches;
    hooks.updateStateHashes = &Material::UpdateAllStateHashes;
    SetShaderMaterialHooks(hooks);

    static const ShaderServices shaderServices = []
    {
        ShaderServices table{};
        table.InitializeShaderGlobals = ProvideInitializeShaderGlobals;
        table.CleanupShaderGlobals = ProvideCleanupShaderGlobals;
        table.LoadDefaultShader = ProvideLoadDefaultShader;
        table.InitializeAllClassesGraphics = ProvideInitializeAllClassesGraphics;
        table.ReloadAllMaterialShaders = ProvideReloadAllMaterialShaders;
        table.ShaderCacheEndFrameRelease = ProvideShaderCacheEndFrameRelease;
        return table;
    }();
    InstallShaderServices(&shaderServices);
}
