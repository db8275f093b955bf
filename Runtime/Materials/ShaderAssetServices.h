// What materials (this module) and the renderers above need of the shader asset (Runtime/ShaderAssets): the
// error shader, shaders by name, and a shader's runtime form, identity and special passes. The shader asset
// installs the table when its class registers; without it a material has no shader to draw with. Main thread.
#pragma once

#include <cstdint>

#include "Runtime/Core/ServiceTable.h"

class Shader;
class Object;
namespace Velquin
{
class Pass;
class RuntimeShader;
} // namespace Velquin

struct ShaderAssetServices
{
    static constexpr const char* kServiceName = "shader asset services";

    // The built-in error shader, or null while its resource cannot be found.
    Shader* (*getDefaultShader)();
    // The shader of that name in the global name map, or null.
    Shader* (*findShader)(const char* name);
    // The object as a shader: null unless it is one.
    Shader* (*asShader)(Object* object);
    Object* (*asObject)(Shader* shader);
    // Null while the shader has no runtime form.
    Velquin::RuntimeShader* (*getRuntimeShader)(const Shader* shader);
    Velquin::Pass* (*getShadowCasterPass)(const Shader* shader);
    Velquin::Pass* (*getShadowCollectorPass)(const Shader* shader);
    Velquin::Pass* (*getShadowCasterPassToUse)(const Shader* shader, int subShaderIndex);
    Velquin::Pass* (*getShadowCollectorPassToUse)(const Shader* shader, int subShaderIndex);
    // The global shader level of detail (scripts set it).
    void (*setGlobalMaximumLOD)(int32_t lod);
    // The shader a shader names under a dependency ("AddPassShader", "BaseMapShader"), or null.
    Shader* (*getNamedDependency)(Shader* shader, const char* name);
    // False when no subshader of the shader runs on this device (it draws with the error shader).
    bool (*isSupported)(const Shader* shader);
};

inline void InstallShaderAssetServices(const ShaderAssetServices* table)
{
    ServiceTable<ShaderAssetServices>::Install(table);
}
// Null when the shader asset has not registered.
inline const ShaderAssetServices* FindShaderAssetServices() { return ServiceTable<ShaderAssetServices>::Find(); }

// Installs this table, the shaders' material hooks and the engine's shader services (the Shader class's
// registration calls it; defined in the shader asset module).
void InstallShaderAssetTables();
