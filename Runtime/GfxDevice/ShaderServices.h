// What the engine asks of the shaders subsystem at start-up, shutdown and frame end: the shader globals,
// the default shader, the classes' graphics start-up, reloads and the shader cache. The shader asset
// installs the table when its class registers (Runtime/ShaderAssets/ShaderAssetServices.cpp). Main thread only.
#pragma once

#include "Runtime/Core/ServiceTable.h"

struct ShaderServices
{
    static constexpr const char* kServiceName = "shader services";

    void (*InitializeShaderGlobals)();
    void (*CleanupShaderGlobals)();
    void (*LoadDefaultShader)();
    void (*InitializeAllClassesGraphics)();
    void (*ReloadAllMaterialShaders)();
    void (*ShaderCacheEndFrameRelease)();
};

inline void InstallShaderServices(const ShaderServices* table) { ServiceTable<ShaderServices>::Install(table); }
inline const ShaderServices& GetShaderServices() { return ServiceTable<ShaderServices>::Get(); }

inline void InitializeShaderGlobals() { GetShaderServices().InitializeShaderGlobals(); }
inline void CleanupShaderGlobals() { GetShaderServices().CleanupShaderGlobals(); }
// Looks up the built-in error shader and keeps it as the default shader.
inline void LoadDefaultShader() { GetShaderServices().LoadDefaultShader(); }
inline void InitializeAllClassesGraphics() { GetShaderServices().InitializeAllClassesGraphics(); }
inline void ReloadAllMaterialShaders() { GetShaderServices().ReloadAllMaterialShaders(); }
inline void ShaderCacheEndFrameRelease() { GetShaderServices().ShaderCacheEndFrameRelease(); }
