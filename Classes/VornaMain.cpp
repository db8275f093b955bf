// The process entry of the player, and the shell's reset for tests.
#include <csignal>
#include <cstdio>
#include <memory>

#include "Classes/MotionInput.h"
#include "Platform/Host/Motion.h"
#include "Classes/AppStateNotifications.h"
#include "Classes/DeviceHelpers.h"
#include "Classes/EngineInterfaces.h"
#include "Classes/PlayerEntryPoints.h"
#include "Classes/TouchInput.h"
#include "Classes/UI/Keyboard.h"
#include "Classes/UI/SplashScreen.h"
#include "Classes/UI/VornaViewController.h"
#include "Classes/Vorna/GlesHelper.h"
#include "Classes/Vorna/DisplayManager.h"
#include "Classes/ShellState.h"
#include "Classes/UserDefaultsPreferenceStore.h"
#include "Classes/VornaAppController.h"
#include "Platform/Host/Application.h"
#include "Platform/Host/HostAssert.h"
#include "Platform/Host/NotificationCenter.h"
#include "Platform/Host/RunLoop.h"
#include "Runtime/Log/Log.h"

namespace
{
// Stands for the program's constant data in the registered-modules line.
const char kRegisteredModules[] = "Vorna";

// The start-up's module registration step: every module registers itself, so the step is empty.
void ShellRegisterModules() {}

void RegisterShellClasses()
{
    HostRegisterDelegateClass("VornaAppController", [] { return std::make_unique<VornaAppController>(); });
}
}

int VornaShellMain(int argc, char** argv)
{
    // The autorelease pool of the process entry has nothing to release here.
    ShellPreInit();
    InstallUserDefaultsPreferenceStore();
    if (!ShellParseCommandLine(argc, argv))
        return -1;
    ShellRegisterModules();
    // The modules' address is for whoever debugs the start: the brief console leaves it out.
    if (ConsoleFormIsFull())
        HostLog("-> registered mono modules %p\n", (const void*)kRegisteredModules);
    ApplyFeatureSwitches();
    signal(SIGPIPE, SIG_IGN);
    RegisterShellClasses();
    const int status = HostApplicationMain(argc, argv, nullptr, "VornaAppController");
    fflush(stdout);
    return status;
}

void ShellResetStateForTesting()
{
    ShellFlagEngineStarted = false;
    ShellFlagResigned = false;
    ShellFlagForcedFrame = false;
    ShellFlagGraphicsInited = false;
    ShellFlagStartScheduled = false;
    PendingAppEvents = PendingAppEventFlags{0, 0, 0, 0, 0};
    DisplayManager::Destroy();
    KeyboardDelegate::Destroy();
    HideSplashScreen();
    ShellHideActivityIndicator();
    SetGlesExtensionFlagsForTesting(false, false, false);
    ShellResetStatusBarCacheForTesting();
    ResetMotionInputForTesting();
    HostDisconnectAllGameControllers();
    InitShellInput();
    ShellResetRenderingStateForTesting();
    HostRunLoop::Main().Clear();
    DeviceHelpersResetCachesForTesting();
    EngineResetForTesting();
}
