// The shader asset's tables (shader services, material hooks, what materials call of shaders) installed at
// start-up, for the tests whose engine code reaches the shader services without registering the Shader class.
#include "Runtime/Materials/ShaderAssetServices.h"

namespace
{
const bool gShaderServicesInstalled = (InstallShaderAssetTables(), true);
}
