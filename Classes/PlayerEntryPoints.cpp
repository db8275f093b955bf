// Player entry points and shell forwarders.
#include "Classes/PlayerEntryPoints.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "Classes/AppStateNotifications.h"
#include "Classes/DeviceHelpers.h"
#include "Classes/EngineInterfaces.h"
#include "Classes/MotionInput.h"
#include "Classes/Vorna/DisplayManager.h"
#include "Classes/ShellState.h"
#include "Classes/TouchInput.h"
#include "Classes/VornaAppController.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/Folders.h"
#include "Platform/Host/Frame.h"
#include "Platform/Host/View.h"
#include "Runtime/Core/CommandLine.h"

namespace
{
// A failed start-up ends the process at once, without the exit handlers: the engine's worker threads may
// still be starting, and the main thread's clean-up under them (the allocators torn down while a worker
// sets up its own) crashed the process now and then. Nothing has been played, so nothing is left to save.
[[noreturn]] void StartUpFailed(const char* reason)
{
    printf("   %s\n", reason);
    fflush(nullptr);
    _exit(1);
}
}

bool ShellParseCommandLine(int argc, char** argv)
{
    PlayerMainThreadInit();
    StoreCommandLine(argc, argv);
    return true;
}

int ScreenOrientationFromDefaultSetting(int setting)
{
    switch (setting)
    {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 4;
    case 3:
        return 3;
    case 4:
        return 5;
    default:
        return 0;
    }
}

int AutorotationBitsFromSettings()
{
    const ShellPlayerSettings& settings = GetShellPlayerSettings();
    int bits = 0;
    if (settings.allowedAutorotateToPortrait)
        bits |= 1;
    if (settings.allowedAutorotateToPortraitUpsideDown)
        bits |= 2;
    if (settings.allowedAutorotateToLandscapeRight)
        bits |= 8;
    if (settings.allowedAutorotateToLandscapeLeft)
        bits |= 4;
    return bits;
}

void ShellInitEngineNoGraphics(const char* bundlePath)
{
    const std::string dataFolder = HostJoinPath(bundlePath, "Data");
    const std::string managedFolder = HostJoinPath(dataFolder, "Managed");
    const char* arguments[] = {managedFolder.c_str()};
    if (!ScriptingRuntimeInit(managedFolder.c_str(), arguments, 1, ""))
        StartUpFailed("ZENTU intialization failed");
    if (!PlayerInitEngineNoGraphics(dataFolder, bundlePath))
        StartUpFailed("engine intialization failed");
    EngineSetAllowedAutorotation(AutorotationBitsFromSettings());
    if (const int orientation = ScreenOrientationFromDefaultSetting(GetShellPlayerSettings().defaultScreenOrientation))
        EngineRequestOrientation(orientation);
}

void ShellInitEngineGraphics()
{
    if (!CreateGfxDevice())
        StartUpFailed("gfx device intialization failed");
    ShellNotifyGfxInited();
    if (!PlayerInitEngineGraphics())
        StartUpFailed("gfx intialization failed");
    StartMotionSensors();
    InitShellInput();
}

void ShellLoadFirstLevel()
{
    PlayerLoadFirstLevel();
    GfxDeviceStartFrameTiming();
}

void ShellPlayerLoop()
{
    if (PlayerGetPauseState() != 0)
    {
        // No frame draws while paused: the last present's pixels are read now, so the back end shows it.
        HostFinishPresentedFrame();
        return;
    }
    // A frame the back end does not draw still runs the whole game update (batch mode: no cameras drawn,
    // nothing presented); the one a screenshot is asked of is drawn.
    const bool draw = HostFrameDrawWanted() || VornaScreenshotDueAtNextPresent();
    PlayerLoop(!draw, true);
    if (!draw)
        VornaCountUndrawnPresent();
    if (IsQuitRequested())
    {
        PlayerCleanup(true, true);
        PlayerMainThreadCleanup();
        ScriptingRuntimeCleanup();
        fflush(stdout);
        exit(0);
    }
}

void ShellPlayerLoopAlways() { PlayerLoop(false, true); }

void ShellInputProcess(bool resigning)
{
    if (PlayerGetPauseState() != 0)
    {
        // The resigning frame runs the player loop although the player is paused: motion is not sampled,
        // but its touches move on, or that frame would see the touches of the frame before it again (a tap
        // ending just before a pause would act twice).
        if (resigning)
            PublishTouches();
        return;
    }
    SampleMotion();
    PublishTouches();
}

void ShellSetPlayerPause(bool paused)
{
    PlayerSetPause(paused ? 2 : 0);
    SyncPreferenceStore();
}

bool ShellIsPlayerPaused() { return PlayerGetPauseState() == 2; }

void ShellSetPlayerFocus(bool focused) { PlayerSetFocus(focused ? true : false); }

void ShellCleanup()
{
    PlayerCleanup(true, true);
    PlayerMainThreadCleanup();
    ScriptingRuntimeCleanup();
}

bool ShellIsRenderingAPISupported(int apiCode)
{
    const int target = GetShellPlayerSettings().targetIOSGraphics;
    return target == -1 || target >= apiCode;
}

int GlesDeviceForAPINumber(int apiNumber) { return apiNumber == 1 || apiNumber == 2 ? 2 : 3; }

void ShellRequestResolution(unsigned width, unsigned height)
{
    printf("Requesting Resolution: %ux%u\n", width, height);
    EngineRequestResolution((int)width, (int)height, true, -1);
}

int AntiAliasingSamplesFor(int qualitySamples, int defaultCount)
{
    const int samples = qualitySamples < 0 ? defaultCount : qualitySamples;
    return samples < 0 ? 0 : (samples > 4 ? 4 : samples);
}

int VornaAntiAliasingSamples(int defaultCount)
{
    return AntiAliasingSamplesFor(GetCurrentQualityAntiAliasing(), defaultCount);
}

int ShellTargetFrameRate()
{
    const int rate = GetTargetFrameRate();
    return rate <= 0 ? 30 : (rate > 60 ? 60 : rate);
}

const char* VornaLaunchStoryboardName() { return GetLaunchStoryboardName(); }
bool VornaUse32BitDisplayBuffer() { return GetShellPlayerSettings().use32BitDisplayBuffer; }
bool VornaUse24BitDepthBuffer() { return GetShellPlayerSettings().use24BitDepthBuffer; }
bool VornaUseOSAutorotation() { return GetShellPlayerSettings().useOSAutorotation; }
int VornaTargetResolutionSetting() { return GetShellPlayerSettings().targetResolution; }
int VornaAccelerometerFrequency() { return GetShellPlayerSettings().accelerometerFrequency; }
int VornaGetRenderingAPI() { return VornaSelectedRenderingAPI(); }

void VornaRecordLocalNotification(const HostLocalNotification& notification) { RecordLocalNotification(notification); }
void VornaRecordRemoteNotification(const HostDictionary& payload) { RecordRemoteNotification(payload); }
void VornaRecordDeviceToken(const std::vector<uint8_t>& token) { RecordDeviceToken(token); }
void VornaRecordRegistrationError(const std::string& description) { RecordRegistrationError(description); }

void VornaBannerWasClicked() { SetBannerClickedPending(); }
void VornaBannerWasLoaded() { SetBannerLoadedPending(); }
void VornaInterstitialWasLoaded() { SetInterstitialLoadedPending(); }

std::vector<void*> AvailableScreens(const std::vector<void*>& screens, bool (*available)(void* screen))
{
    std::vector<void*> result;
    for (void* screen : screens)
        if (available(screen))
            result.push_back(screen);
    return result;
}

void VornaUpdateDisplayList()
{
    SetDisplaysUpdatedPending();
    std::vector<void*> screens;
    for (HostScreen* screen : HostScreen::Screens())
        screens.push_back(screen);
    ScriptingRecreateDisplayList(AvailableScreens(screens, &VornaDisplayAvailable));
}

namespace
{
// Every touch callback hands the callback's touches and all touches of the event to touch input.
void HandTouchesToInput(const std::vector<HostTouch>& touches)
{
    HostApplication* app = HostApplication::Shared();
    static const std::vector<HostTouch> kNone;
    ProcessTouches(touches, app != nullptr ? app->AllTouchesOfEvent() : kNone,
                   app != nullptr ? app->TouchedView() : nullptr);
}
}

void VornaTouchesBegan(const std::vector<HostTouch>& touches) { HandTouchesToInput(touches); }
void VornaTouchesMoved(const std::vector<HostTouch>& touches) { HandTouchesToInput(touches); }
void VornaTouchesEnded(const std::vector<HostTouch>& touches) { HandTouchesToInput(touches); }
void VornaTouchesCancelled(const std::vector<HostTouch>& touches) { HandTouchesToInput(touches); }
void VornaRegisterTouchView(HostView* view, int mode) { SetViewTouchMode(view, mode); }
void VornaUnregisterTouchView(HostView* view) { ForgetViewTouchMode(view); }

void* VornaActivateDisplayImpl() { return nullptr; }
void* VornaAdditionalDisplaySurface(int displayIndex) { return nullptr; }

void VornaFrameStatsPresent()
{
    VornaFrameStats stats;
    GatherFrameStats(stats);
    ShellNotifyPresent(&stats);
}
