// The plain functions where the shell meets the engine: player entry points (Shell...) and the
// forwarders (Vorna...) that let shell surfaces, views, sensors and notifications reach the engine.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Host/HostTypes.h"

struct HostLocalNotification;

// Player entry points.
bool ShellParseCommandLine(int argc, char** argv);
// Both start-up steps print "   <reason>\n" and exit with status 1 on failure.
void ShellInitEngineNoGraphics(const char* bundlePath);
void ShellInitEngineGraphics();
void ShellLoadFirstLevel();
void ShellPlayerLoop();
void ShellPlayerLoopAlways();
// Samples motion and publishes the frame's touches, unless paused; the resigning frame publishes its
// touches although the player is paused.
void ShellInputProcess(bool resigning = false);
void ShellSetPlayerPause(bool paused);
bool ShellIsPlayerPaused();
void ShellSetPlayerFocus(bool focused);
void ShellCleanup();
bool ShellIsRenderingAPISupported(int apiCode);

// Screen orientation requested for the `defaultScreenOrientation` setting; 0 requests nothing.
int ScreenOrientationFromDefaultSetting(int setting);
// Orientation bits autorotation may use, from the four player settings.
int AutorotationBitsFromSettings();
// Which OpenGL ES device an EAGL API number reaches: 2 for 1 or 2, else 3.
int GlesDeviceForAPINumber(int apiNumber);

// Forwarders.
void ShellRequestResolution(unsigned width, unsigned height);
int VornaAntiAliasingSamples(int defaultCount);
// Samples of the quality level (negative: no quality settings loaded) or the default, clamped to 0..4.
int AntiAliasingSamplesFor(int qualitySamples, int defaultCount);
int ShellTargetFrameRate();
const char* VornaLaunchStoryboardName();
bool VornaUse32BitDisplayBuffer();
bool VornaUse24BitDepthBuffer();
bool VornaUseOSAutorotation();
int VornaTargetResolutionSetting();
int VornaAccelerometerFrequency();
int VornaGetRenderingAPI();
void VornaRecordLocalNotification(const HostLocalNotification& notification);
void VornaRecordRemoteNotification(const HostDictionary& payload);
void VornaRecordDeviceToken(const std::vector<uint8_t>& token);
void VornaRecordRegistrationError(const std::string& description);
void VornaBannerWasClicked();
void VornaBannerWasLoaded();
void VornaInterstitialWasLoaded();
void VornaUpdateDisplayList();
// The screens among `screens` that `available` accepts, in list order and without gaps.
std::vector<void*> AvailableScreens(const std::vector<void*>& screens, bool (*available)(void* screen));
// The view sets of touch input for plug-in views (mode 1 located in the main view, 0 ignored).
class HostView;
void VornaRegisterTouchView(HostView* view, int mode);
void VornaUnregisterTouchView(HostView* view);
// Touches of the main view, handed to touch input with all touches of the event.
void VornaTouchesBegan(const std::vector<HostTouch>& touches);
void VornaTouchesMoved(const std::vector<HostTouch>& touches);
void VornaTouchesEnded(const std::vector<HostTouch>& touches);
void VornaTouchesCancelled(const std::vector<HostTouch>& touches);
// Placeholders: the display activation of the script API and the additional-display lookup of cameras.
void* VornaActivateDisplayImpl();
void* VornaAdditionalDisplaySurface(int displayIndex);
