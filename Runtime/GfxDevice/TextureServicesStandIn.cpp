// Stand-in for the textures and shaders subsystems' reload services and the capabilities record:
// reloads only count their calls (nothing to reload exists yet); capabilities keep their defaults.
#include <atomic>

#include "Runtime/GfxDevice/TextureServices.h"

GfxCapabilities gGraphicsCaps;

namespace
{
std::atomic<int> gTextureReloads{0};
std::atomic<int> gRenderTextureRecreates{0};
std::atomic<int> gShaderReloads{0};
}  // namespace

void ReloadAllTextures(bool, bool) { ++gTextureReloads; }
void RecreateAllRenderTextures() { ++gRenderTextureRecreates; }
void ReloadAllMaterialShaders() { ++gShaderReloads; }

void ComputeDerivedCapabilities(GfxCapabilities& caps)
{
    caps.derivedFlag = caps.maxTextureUnits >= 8;
}

// Counters for tests of the reload order.
int GetTextureReloadCountForTests() { return gTextureReloads; }
int GetRenderTextureRecreateCountForTests() { return gRenderTextureRecreates; }
int GetShaderReloadCountForTests() { return gShaderReloads; }
