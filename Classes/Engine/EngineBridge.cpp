// The shell's engine services in the player executable: the player's own start-up, loop and screen
// manager, the scripting runtime and bridge, the OpenGL ES graphics device, and the
// services of subsystems not built yet (the display list call, shell input, received notifications) as
// stand-ins.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

#include "Classes/DeviceModel.h"
#include "Classes/EngineInterfaces.h"
#include "Classes/ShellState.h"
#include "Classes/VornaAppController.h"
#include "Classes/HardwareStats/HardwareStats.h"
#include "Classes/Notifications/NotificationRecords.h"
#include "Classes/Vorna/WWWConnection.h"
#include "Platform/GLES/GlesContext.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/ShellServices.h"
#include "Runtime/GLES/GfxDeviceGLES20.h"
#include "Runtime/Mono/Bridge/MonoScriptingBridge.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Player/PlayerInput.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStartupServices.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"

namespace
{
int32_t SelectedRenderingAPI() { return VornaSelectedRenderingAPI(); }

void PresentToShell(const PlayerFrameTimings& timings)
{
    VornaFrameStats stats;
    const uint64_t sums[7] = {timings.fixedBehaviours, timings.physics,   timings.behaviours, timings.delayedCalls,
                              timings.skinning,        timings.animation, timings.rendering};
    for (int i = 0; i < 7; ++i)
        stats.timingSums[i] = (double)sums[i];
    stats.fixedStepCount = timings.fixedStepCount;
    ShellNotifyPresent(&stats);
}
}

// The shell's services for the layers below it: the device DPI for the screen manager, the rendering API
// it selected for the graphics device and the user-defaults synchronisation for the player's clean-up.
void InstallShellServicesForEngine()
{
    ScreenManagerShellCalls calls;
    calls.deviceDPI = &ShellDeviceDPI;
    SetScreenManagerShellCalls(calls);
    GfxShellServices services;
    services.rendererChoice = &SelectedRenderingAPI;
    SetGfxShellServices(services);
    SetPreferenceSyncFunction(&SyncPreferenceStore);
    InstallWWWConnectionServices();
    InstallHardwareStatsServices();
    if (const char* endpoint = getenv("VORNA_HWSTATS_ENDPOINT"))
        SetHardwareStatsEndpoint(endpoint);
}

void PlayerLoop(bool batchMode, bool performRendering) { PlayerLoop(batchMode, performRendering, nullptr); }

// The scripting bridge's start-up: its service table, then the runtime on the managed folder's metadata
// file (a missing file is a start-up failure, reported before the runtime would map it).
bool ScriptingRuntimeInit(const char* managedFolder, const char* const*, int, const char*)
{
    const std::string metadata = std::string(managedFolder) + "/Metadata/global-metadata.dat";
    struct stat info;
    if (stat(metadata.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    {
        fprintf(stderr, "zentu: cannot start: no metadata file %s\n", metadata.c_str());
        return false;
    }
    InstallMonoScriptingBridge();
    static const char* const kArguments[] = {""};
    return StartScriptingRuntime(managedFolder, managedFolder, 1, kArguments);
}

void ShellInvokeScriptMethod(const char* className, const char* methodName)
{
    ScriptingMethod method = FindScriptingMethod("VornaEngine.dll", "VornaEngine", className, methodName);
    if (!method.IsNull())
        ScriptingInvocationNoArgs(method).InvokeNoExceptionOut();
}
void ScriptingRecreateDisplayList(const std::vector<void*>&) {}

// The OpenGL ES device on the shell's launch context (EGL surfaceless headless, the window's surface with
// sdl); the recording device, keeping only its call counts, where no rendering context could be made.
bool CreateGfxDevice()
{
    GfxDevice* device = nullptr;
    const int api = VornaSelectedRenderingAPI();
    if ((api == apiOpenGLES2 || api == apiOpenGLES3) && ShellLaunchEAGLContext() != nullptr &&
        GlesContext::SetCurrent(ShellLaunchEAGLContext()))
        device = CreateGLES20Device();
    if (device == nullptr)
    {
        RecordingGfxDevice::Settings settings;
        RecordingGfxDevice* recording = CreateRecordingGfxDevice(settings);
        if (recording == nullptr)
            return false;
        recording->SetKeepCalls(false);
        device = recording;
    }
    SetGfxDevice(device);
    SetPlayerPresentCallback(&PresentToShell);
    return true;
}

void GfxDeviceStartFrameTiming() {}

ShellPlayerSettings& GetShellPlayerSettings()
{
    static ShellPlayerSettings view;
    if (const PlayerSettings* settings = GetPlayerSettings())
    {
        view.targetIOSGraphics = settings->targetIOSGraphics;
        view.defaultScreenOrientation = settings->defaultScreenOrientation;
        view.allowedAutorotateToPortrait = settings->allowedAutorotateToPortrait;
        view.allowedAutorotateToPortraitUpsideDown = settings->allowedAutorotateToPortraitUpsideDown;
        view.allowedAutorotateToLandscapeRight = settings->allowedAutorotateToLandscapeRight;
        view.allowedAutorotateToLandscapeLeft = settings->allowedAutorotateToLandscapeLeft;
        view.targetResolution = settings->targetResolution;
        view.use32BitDisplayBuffer = settings->use32BitDisplayBuffer;
        view.use24BitDepthBuffer = settings->use24BitDepthBuffer;
        view.useOSAutorotation = settings->useOSAutorotation;
        view.accelerometerFrequency = settings->accelerometerFrequency;
    }
    return view;
}

void EngineSetAllowedAutorotation(int orientationBits)
{
    ScreenManager* screen = GetScreenManagerPtr();
    if (screen == nullptr)
        return;
    for (int bit : {kAutorotateToPortrait, kAutorotateToPortraitUpsideDown, kAutorotateToLandscapeLeft,
                    kAutorotateToLandscapeRight})
        screen->SetAllowedAutorotation(bit, (orientationBits & bit) != 0);
}

void EngineRequestOrientation(int orientation)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->SetRequestedOrientation(orientation);
}

void EngineRequestResolution(int width, int height, bool fullScreen, int preferredRefreshRate)
{
    if (ScreenManager* screen = GetScreenManagerPtr())
        screen->RequestResolution(width, height, fullScreen, preferredRefreshRate);
}

void EngineMainSurfaceRecreated(int width, int height, int contentOrientation)
{
    VornaUpdateSurfaceSize(width, height, contentOrientation);
    ScreenManagerSurfaceRecreated(width, height);
}

// The time manager keeps no target frame rate yet: the engine's default.
int GetTargetFrameRate() { return -1; }

int GetCurrentQualityAntiAliasing()
{
    const QualitySettings* quality = GetQualitySettings();
    return quality != nullptr ? quality->GetCurrent().antiAliasing : -1;
}

bool IsQuitRequested() { return IsPlayerQuitRequested(); }

// Shell input (touch and motion) is built with its own issue.
void SampleMotion() {}
void PublishTouches() {}
void StartMotionSensors() {}
void StopMotionSensors() {}
void InitShellInput() {}
void TouchInputReceive(const std::vector<HostTouch>&) {}
void LoadGameControllerSupport() {}

void RecordLocalNotification(const HostLocalNotification&) {}
void RecordRemoteNotification(const HostDictionary&) {}
void RecordDeviceToken(const std::vector<unsigned char>& token) { SetDeviceToken(token); }
void RecordRegistrationError(const std::string& description) { SetRegistrationError(description); }

void EngineResetForTesting() {}
