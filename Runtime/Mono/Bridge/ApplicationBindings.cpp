// Natives of VornaEngine.Application's state (the quit request, the player's constant answers, the
// persistent data folder, the loaded level, URLs, language and reachability), VornaEngine.SystemInfo (the
// host's system name and version, the graphics back end's shader level), VornaEngine.QualitySettings (the
// quality settings manager), VornaEngine.Screen (the player's screen manager) and VornaEngine.Handheld.
#include <string>

#include "Runtime/Mono/Bridge/ApplicationBindings.h"
#include "Runtime/Mono/Bridge/ShellScriptServices.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/SystemInfo.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Mono/Bridge/PlayerScriptServices.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedString;

namespace
{
// The player's platform code.
constexpr int32_t kPlayerPlatform = 8;
constexpr const char* kEngineVersion = "4.7.0f1";
// The system sound that vibrates the device.
constexpr int kVibrationSoundID = 4095;

std::string StringArgument(ManagedString* text)
{
    return ScriptingStringToUTF8(reinterpret_cast<zentu::vm::ManagedObject*>(text));
}
int32_t gPlatformOverride = -1; // main thread
} // namespace

int32_t GetScriptPlatformCode() { return gPlatformOverride >= 0 ? gPlatformOverride : kPlayerPlatform; }
void SetScriptPlatformCodeForTests(int32_t code) { gPlatformOverride = code < 0 ? -1 : code; }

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
int32_t VornaEngine_Application_get_platform() { return GetScriptPlatformCode(); }
ManagedString* VornaEngine_Application_get_vornaVersion() { return zentu::vm::ZentuApiStringNew(kEngineVersion); }

ManagedString* VornaEngine_Application_get_persistentDataPath()
{
    return zentu::vm::ZentuApiStringNew(GetPersistentDataPath().c_str());
}

int32_t VornaEngine_Application_get_loadedLevel() { return GetPlayerScriptServices().loadedLevelIndex(); }

// The build settings' name of the loaded level; empty before a level is loaded.
ManagedString* VornaEngine_Application_get_loadedLevelName()
{
    const BuildSettings* build = GetBuildSettings();
    const int index = GetPlayerScriptServices().loadedLevelIndex();
    const std::string name = build != nullptr && index >= 0 ? build->GetLevelName(index) : std::string();
    return zentu::vm::ZentuApiStringNew(name.c_str());
}

// A level the build lists; this player streams no levels from the web, so no other name can be loaded.
bool VornaEngine_Application_CanStreamedLevelBeLoadedByName_String(ManagedString* levelName_)
{
    const BuildSettings* build = GetBuildSettings();
    return build != nullptr && build->GetLevelIndex(StringArgument(levelName_)) >= 0;
}

// The host records the URL; nothing is handed to another program.
void VornaEngine_Application_OpenURL_String(ManagedString* url_)
{
    if (HostApplication* app = HostApplication::Shared())
        app->OpenURLInSystem(StringArgument(url_));
}

int32_t VornaEngine_Application_get_systemLanguage() { return GetShellScriptServices().systemLanguage(); }
int32_t VornaEngine_Application_get_internetReachability() { return GetShellScriptServices().internetReachability(); }

int32_t VornaEngine_Screen_get_width() { return GetPlayerScriptServices().screenWidth(); }
int32_t VornaEngine_Screen_get_height() { return GetPlayerScriptServices().screenHeight(); }
float VornaEngine_Screen_get_dpi() { return GetPlayerScriptServices().screenDPI(); }
void VornaEngine_Screen_set_sleepTimeout_Int32(int32_t value_) { GetPlayerScriptServices().setSleepTimeout(value_); }

void VornaEngine_Handheld_Vibrate()
{
    if (HostApplication* app = HostApplication::Shared())
        app->PlaySystemSound(kVibrationSoundID);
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
