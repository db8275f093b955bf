// Linked into test programs whose engine code reaches the texture services (level loads, quality settings,
// device reloads): the textures subsystem's own table is installed before main runs.
#include "Runtime/Textures/TextureSystemServices.h"

namespace
{
const bool gTextureServicesInstalled = (InstallTextureSystemServices(), true);
}
