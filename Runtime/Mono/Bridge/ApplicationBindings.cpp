// Natives of VornaEngine.Application's state (the quit request, the player's constant answers, the
// persistent data folder), VornaEngine.SystemInfo (the host's system name and version, the graphics
// back end's shader level) and VornaEngine.QualitySettings (the quality settings manager).
#include <string>

#include "Platform/Host/SystemInfo.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Settings/QualitySettings.h"
#include "libzentu/vm/Api.h"

using zentu::vm::ManagedString;

namespace
{
// The player's platform code.
constexpr int32_t kPlayerPlatform = 8;
constexpr const char* kEngineVersion = "4.7.0f1";
} // namespace

namespace zentu::icall
{

// The player loop acts on the request after the frame.
void VornaEngine_Application_Quit()
{
    if (InputManager* input = GetInputManagerPtr())
        input->m_Input.m_QuitRequested = true;
}

bool VornaEngine_Application_get_isPlaying() { return true; }
bool VornaEngine_Application_get_isEditor() { return false; }
int32_t VornaEngine_Application_get_platform() { return kPlayerPlatform; }
ManagedString* VornaEngine_Application_get_vornaVersion() { return zentu::vm::ZentuApiStringNew(kEngineVersion); }

ManagedString* VornaEngine_Application_get_persistentDataPath()
{
    return zentu::vm::ZentuApiStringNew(GetPersistentDataPath().c_str());
}

ManagedString* VornaEngine_SystemInfo_get_operatingSystem()
{
    const std::string text = HostGetSystemName() + " " + HostGetSystemVersion();
    return zentu::vm::ZentuApiStringNew(text.c_str());
}

int32_t VornaEngine_SystemInfo_get_graphicsShaderLevel() { return gGraphicsCaps.shaderLevel; }

int32_t VornaEngine_QualitySettings_GetQualityLevel() { return QualitySettings_GetQualityLevel(); }
void VornaEngine_QualitySettings_set_vSyncCount_Int32(int32_t value_) { QualitySettings_SetVSyncCount(value_); }

} // namespace zentu::icall
