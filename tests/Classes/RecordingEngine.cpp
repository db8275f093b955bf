// A recording engine for the shell's tests: each engine service the shell calls does the least its callers
// rely on and notes the call, so the shell's sequences can be checked without starting the engine.
#include <cstdio>

#include "Classes/EngineInterfaces.h"
#include "RecordingEngine.h"
#include "Classes/ShellState.h"
#include "Platform/Host/Application.h"

namespace
{
std::string gFailStep;
bool gQuitRequested = false;
int gPauseState = 0;
bool gMainThreadInited = false;
bool gMainThreadCleaned = false;
void (*gScriptCallHook)(const char*) = nullptr;

void Note(const std::string& call) { EngineStandInTrace().push_back(call); }

bool Succeeds(const char* step) { return gFailStep != step; }
}

void EngineSetAllowedAutorotation(int bits) { Note("SetAllowedAutorotation(" + std::to_string(bits) + ")"); }
void EngineRequestOrientation(int orientation) { Note("RequestOrientation(" + std::to_string(orientation) + ")"); }
void EngineMainSurfaceRecreated(int, int, int) {}
void EngineRequestResolution(int width, int height, bool fullScreen, int refresh)
{
    Note("RequestResolution(" + std::to_string(width) + "," + std::to_string(height) + "," +
         (fullScreen ? "true" : "false") + "," + std::to_string(refresh) + ")");
}

std::vector<std::string>& EngineStandInTrace()
{
    static std::vector<std::string> trace;
    return trace;
}

void EngineStandInFailStep(const std::string& step) { gFailStep = step; }
void EngineStandInRequestQuit(bool quit) { gQuitRequested = quit; }

void EngineResetForTesting() { EngineStandInReset(); }

void EngineStandInReset()
{
    EngineStandInTrace().clear();
    gFailStep.clear();
    gQuitRequested = false;
    gPauseState = 0;
    gMainThreadInited = false;
    gMainThreadCleaned = false;
    gScriptCallHook = nullptr;
    GetShellPlayerSettings() = ShellPlayerSettings();
}

void PlayerMainThreadInit()
{
    if (gMainThreadInited)
        return;
    gMainThreadInited = true;
    Note("PlayerMainThreadInit");
}

void PlayerMainThreadCleanup()
{
    if (gMainThreadCleaned)
        return;
    gMainThreadCleaned = true;
    Note("PlayerMainThreadCleanup");
}

bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationPath)
{
    Note("PlayerInitEngineNoGraphics(" + dataFolder + "," + applicationPath + ")");
    return Succeeds("PlayerInitEngineNoGraphics");
}

bool PlayerInitEngineGraphics()
{
    Note("PlayerInitEngineGraphics");
    return Succeeds("PlayerInitEngineGraphics");
}

void PlayerLoadFirstLevel() { Note("PlayerLoadFirstLevel"); }

void PlayerSetPause(int pause)
{
    gPauseState = pause;
    Note("PlayerSetPause(" + std::to_string(pause) + ")");
}

int PlayerGetPauseState() { return gPauseState; }

void PlayerSetFocus(bool focused) { Note(std::string("PlayerSetFocus(") + (focused ? "true" : "false") + ")"); }

bool PlayerCleanup(bool unloadEngine, bool forcedQuit)
{
    Note(std::string("PlayerCleanup(") + (unloadEngine ? "true" : "false") + "," + (forcedQuit ? "true" : "false") +
         ")");
    return true;
}

void PlayerLoop(bool batchMode, bool performRendering)
{
    Note("PlayerLoop");
    // The graphics device presents at the end of a rendering frame.
    if (performRendering)
        VornaFrameStatsPresent();
}

bool ScriptingRuntimeInit(const char* managedFolder, const char* const* arguments, int argumentCount,
                          const char* configuration)
{
    Note(std::string("ScriptingRuntimeInit(") + managedFolder + "," + std::to_string(argumentCount) + ")");
    return Succeeds("ScriptingRuntimeInit");
}

void ShellInvokeScriptMethod(const char* className, const char* methodName)
{
    const std::string call = std::string(className) + "." + methodName;
    Note(call);
    if (gScriptCallHook != nullptr)
        gScriptCallHook(call.c_str());
}

void EngineStandInOnScriptCall(void (*hook)(const char* call)) { gScriptCallHook = hook; }

void ScriptingRecreateDisplayList(const std::vector<void*>& screens)
{
    Note("Display.RecreateDisplayList(" + std::to_string(screens.size()) + ")");
}

bool CreateGfxDevice()
{
    Note("CreateGfxDevice");
    return Succeeds("CreateGfxDevice");
}

void GfxDeviceStartFrameTiming() { Note("GfxDeviceStartFrameTiming"); }

ShellPlayerSettings& GetShellPlayerSettings()
{
    static ShellPlayerSettings settings;
    return settings;
}

int GetTargetFrameRate() { return -1; }
int GetCurrentQualityAntiAliasing() { return -1; }
bool IsQuitRequested() { return gQuitRequested; }

void SampleMotion() { Note("SampleMotion"); }
void PublishTouches() { Note("PublishTouches"); }
void StartMotionSensors() { Note("StartMotionSensors"); }
void StopMotionSensors() { Note("StopMotionSensors"); }
void InitShellInput() { Note("InitShellInput"); }

void TouchInputReceive(const std::vector<HostTouch>& touches)
{
    for (const HostTouch& touch : touches)
        Note("Touch(" + std::to_string(touch.identifier) + "," + std::to_string((int)touch.phase) + "," +
             std::to_string((int)touch.location.x) + "," + std::to_string((int)touch.location.y) + ")");
}
void LoadGameControllerSupport() {}

void RecordLocalNotification(const HostLocalNotification& notification)
{
    Note("RecordLocalNotification(" + notification.alertBody + ")");
}

void RecordRemoteNotification(const HostDictionary& payload)
{
    Note("RecordRemoteNotification(" + std::to_string(payload.size()) + ")");
}

void RecordDeviceToken(const std::vector<unsigned char>& token)
{
    Note("RecordDeviceToken(" + std::to_string(token.size()) + ")");
}

void RecordRegistrationError(const std::string& description) { Note("RecordRegistrationError(" + description + ")"); }
