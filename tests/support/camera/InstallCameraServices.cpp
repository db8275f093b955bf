// Linked into test programs whose engine code reaches the camera services (engine start-up, level loads,
// quality settings, the player loop): the scene renderer's own table is installed before main runs.
#include "Runtime/CameraServices/CameraServicesProvider.h"

namespace
{
const bool gCameraServicesInstalled = (InstallCameraServicesProvider(), true);
}
