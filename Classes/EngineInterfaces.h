// The engine services the shell calls, under the engine's own names. The player executable links the
// engine's player (Runtime/Player) and Classes/Engine/EngineBridge.cpp for the rest; the shell's tests
// link a recording engine instead (tests/Classes/RecordingEngine.cpp).
#pragma once

#include <string>
#include <vector>

#include "Platform/Host/HostTypes.h"

// Player start-up, pause and shutdown.
void PlayerMainThreadInit();
void PlayerMainThreadCleanup();
bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationPath);
bool PlayerInitEngineGraphics();
void PlayerLoadFirstLevel();
// 0 running, 2 paused.
void PlayerSetPause(int pause);
int PlayerGetPauseState();
void PlayerSetFocus(bool focused);
bool PlayerCleanup(bool unloadEngine, bool forcedQuit);
// One frame of the player, as the shell runs it (no hook object).
void PlayerLoop(bool batchMode, bool performRendering);

// Scripting runtime start-up with the managed folder, its argument list and a configuration text.
bool ScriptingRuntimeInit(const char* managedFolder, const char* const* arguments, int argumentCount,
                          const char* configuration);

// A call of the static parameterless script method of the engine script library's class (namespace
// "VornaEngine"); a thrown managed exception is logged; a missing method is not called.
void ShellInvokeScriptMethod(const char* className, const char* methodName);
// `Display.RecreateDisplayList` with the screens the engine may use (an array of screen pointers).
void ScriptingRecreateDisplayList(const std::vector<void*>& screens);

// Graphics device.
bool CreateGfxDevice();
void GfxDeviceStartFrameTiming();

// The player settings the shell reads (defaults are the settings' own defaults, held until the settings
// are loaded).
struct ShellPlayerSettings
{
    int targetIOSGraphics = -1;
    int defaultScreenOrientation = 4;
    bool allowedAutorotateToPortrait = true;
    bool allowedAutorotateToPortraitUpsideDown = true;
    bool allowedAutorotateToLandscapeRight = true;
    bool allowedAutorotateToLandscapeLeft = true;
    int targetResolution = 0;
    bool use32BitDisplayBuffer = true;
    bool use24BitDepthBuffer = true;
    bool useOSAutorotation = true;
    int accelerometerFrequency = 60;
};
ShellPlayerSettings& GetShellPlayerSettings();

// Screen manager requests: the allowed-autorotation bits (1, 2, 4, 8), the requested orientation, a
// requested resolution.
void EngineSetAllowedAutorotation(int orientationBits);
void EngineRequestOrientation(int orientation);
void EngineRequestResolution(int width, int height, bool fullScreen, int preferredRefreshRate);
// The main view's surface was (re)made at this pixel size with this content orientation.
void EngineMainSurfaceRecreated(int width, int height, int contentOrientation);

// Time manager: the target frame rate (-1 by default).
int GetTargetFrameRate();
// Quality settings: anti-aliasing samples of the current level, or -1 when none are loaded.
int GetCurrentQualityAntiAliasing();
// Input manager: scripts asked to quit.
bool IsQuitRequested();

// Shell input (touches and motion sensors).
void SampleMotion();
void PublishTouches();
void StartMotionSensors();
void StopMotionSensors();
void InitShellInput();
// Touches of one event from the main view, into touch input.
void TouchInputReceive(const std::vector<HostTouch>& touches);
void LoadGameControllerSupport();

// Received notifications for scripts.
struct HostLocalNotification;
void RecordLocalNotification(const HostLocalNotification& notification);
void RecordRemoteNotification(const HostDictionary& payload);
void RecordDeviceToken(const std::vector<unsigned char>& token);
void RecordRegistrationError(const std::string& description);

// Synchronises the preference store with its file.
void SyncPreferenceStore();

// Returns the engine side to its launch state between shell tests; the player's engine does nothing.
void EngineResetForTesting();
