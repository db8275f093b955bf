// The engine services the shell calls, under the engine's own names. The player executable links the
// engine's player (Runtime/Player) and Classes/Engine/EngineBridge.cpp for the rest; the shell's tests
// link a recording engine instead (tests/Classes/RecordingEngine.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Host/HostTypes.h"
#include "Platform/Metal/MetalKit.h"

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
// Stops the scripting runtime's threads (pools, socket polling, finalizer, timers) before the process
// exits, after the player's clean-up; nothing when the runtime never started.
void ScriptingRuntimeCleanup();

// A call of the static parameterless script method of the engine script library's class (namespace
// "VornaEngine"); a thrown managed exception is logged; a missing method is not called.
void ShellInvokeScriptMethod(const char* className, const char* methodName);
// `Display.RecreateDisplayList` with the screens the engine may use (an array of screen pointers).
void ScriptingRecreateDisplayList(const std::vector<void*>& screens);

// Graphics device.
bool CreateGfxDevice();
// The OpenGL ES device for the rendering API the shell chose, on the current context: the 3.0 device for
// apiOpenGLES3 when the context is OpenGL ES 3.0 or later, the 2.0 device otherwise; null for other APIs
// or without a context.
class GfxDevice;
GfxDevice* CreateGLESDeviceForAPI(int api);
void GfxDeviceStartFrameTiming();
// The record of the frame just presented: the player loop's seven timing sums and fixed-step count handed
// with the present, and the device's draw calls, triangles and vertices of the frame (zero without a device).
struct VornaFrameStats;
void GatherFrameStats(VornaFrameStats& stats);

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

// The screen manager's bookkeeping of the main view (the engine's screen manager defines these).
void VornaUpdateSurfaceSize(int width, int height, int contentOrientation);
void VornaGetRenderingSize(int* width, int* height);
void VornaGetSurfaceSize(int* width, int* height);
int VornaRequestedOrientation();
bool VornaIsAutorotationAllowed(int bit);

// Engine render surfaces around the shell's GL objects. Surfaces are opaque engine records; `api` is the
// context's API number (1 or 2 reach the OpenGL ES 2 device's functions, others the OpenGL ES 3 device's).
struct VornaSurfaceDescGLES
{
    // One of the two names the storage is (0: none; a depth surface without either has no storage).
    uint32_t textureName = 0;
    uint32_t renderbuffer = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Colour: 32-bit (else RGB 565); depth: 24-bit with stencil (else 16-bit).
    bool highPrecision = true;
    int32_t samples = 1;
};
// Makes a display surface, or refreshes `existing` in place (and answers it).
void* VornaCreateColorSurfaceGLES(int api, void* existing, const VornaSurfaceDescGLES& desc);
void* VornaCreateDepthSurfaceGLES(int api, void* existing, const VornaSurfaceDescGLES& desc);
// Null: nothing.
void VornaDestroyColorSurfaceGLES(int api, void* surface);
void VornaDestroyDepthSurfaceGLES(int api, void* surface);
// The framebuffer that renders into the colour and depth pair.
void VornaSetRenderTargetGLES(int api, void* color, void* depth, uint32_t framebuffer);
void VornaSetActiveRenderTargetGLES(int api, void* color, void* depth);
// Draws the target texture over the whole system buffer (the active render target).
void VornaBlitToSystemBufferGLES(uint32_t texture, uint32_t targetWidth, uint32_t targetHeight, uint32_t systemWidth,
                                 uint32_t systemHeight);
// Engine render surfaces around the shell's Metal textures (the engine's Metal surface records; opaque
// here). The description: width, height, samples, and the display-surface flag (always set).
struct VornaSurfaceDescMTL
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t samples = 1;
    bool displaySurface = true;
};
// Over a colour texture with its resolve texture (may be null), or `existing` refreshed in place.
void* VornaCreateColorSurfaceMTL(void* existing, const mtl::Ref<mtl::Texture>& texture,
                                 const mtl::Ref<mtl::Texture>& resolveTexture, const VornaSurfaceDescMTL& desc);
// Over the depth texture with its stencil texture.
void* VornaCreateDepthSurfaceMTL(void* existing, const mtl::Ref<mtl::Texture>& depth,
                                 const mtl::Ref<mtl::Texture>& stencil, const VornaSurfaceDescMTL& desc);
// Without a texture (the drawable's is attached each frame).
void* VornaCreateRenderSurfaceMTL(void* existing, bool color, const VornaSurfaceDescMTL& desc);
// Null: nothing.
void VornaDestroyRenderSurfaceMTL(void* surface);
// The Metal device's frame functions.
void VornaStartFrameMTL(void* color, void* depth, int32_t frame);
void VornaSetRenderTargetMTL(void* color, void* depth);
void VornaSetActiveRenderTargetMTL(void* color, void* depth);
// Draws the target texture over the whole system buffer (the active render target).
void VornaBlitToSystemBufferMTL(const mtl::Ref<mtl::Texture>& target, uint32_t targetWidth, uint32_t targetHeight,
                                uint32_t systemWidth, uint32_t systemHeight);
mtl::CommandBuffer* VornaCurrentCommandBufferMTL();
// The device gives the buffer up; null when it has none.
mtl::Ref<mtl::CommandBuffer> VornaTakeCommandBufferMTL();
void VornaFrameCompletedMTL(int32_t frame);
// The pair becomes the device's back buffer; the screen size becomes the colour surface's size.
void VornaDisplaySurfaceRecreated(void* color, void* depth);
// Waits for the GPU, then every camera rendering into the pair renders into the back buffer again.
void VornaDetachDisplayBuffers(void* color, void* depth);
// The render manager's window rectangle becomes (0, 0, width, height).
void VornaSetRenderWindowRect(int width, int height);
bool VornaGLExtensionSupported(const char* name);
// Waits until the graphics device has finished its work.
void VornaFinishRendering();
// The screenshot service: a capture is pending; take it from the bound framebuffer.
bool VornaIsScreenshotRequested();
// The screenshot VORNA_SCREENSHOT asks for is of the next present; and a frame run without drawing, counted
// as the present it would have been.
bool VornaScreenshotDueAtNextPresent();
void VornaCountUndrawnPresent();
void VornaCaptureScreenshot();

// Time manager: the target frame rate (-1 by default).
int GetTargetFrameRate();
// Quality settings: anti-aliasing samples of the current level, or -1 when none are loaded.
int GetCurrentQualityAntiAliasing();
// Input manager: scripts asked to quit.
bool IsQuitRequested();

// The acceleration buffer and motion values (Runtime/Input/AccelerationBuffer.h), the joystick table and
// key names of the input manager, as the shell's motion input and controllers write them.
void VornaDidAccelerate(float x, float y, float z, double timestamp);
void VornaClearAccelerationEvents();
void VornaSetGyroRotationRate(const float value[3]);
void VornaSetDeviceMotionRotationRate(const float value[3]);
void VornaSetUserAcceleration(const float value[3]);
void VornaSetGravity(const float value[3]);
void VornaSetAttitude(const float value[4]);
void VornaSetJoystickAxis(int joystick, int axis, float value);
// 0 for a name without a code.
int VornaKeyCodeFromName(const char* name);

// The input manager as touch input emulates the mouse through it.
void VornaSetKeyPressed(int keyCode, bool down);
bool VornaMouseFromTouches();
// In pixels, origin bottom left.
void VornaGetMouseState(float position[2], float delta[2], float scroll[2]);
void VornaSetMouseState(const float position[2], const float delta[2], const float scroll[2]);
// The screen manager's screen size in pixels.
void VornaGetScreenSize(int* width, int* height);
// One mouse event for the immediate-mode GUI's input queue. `defaults`: every field but the position keeps
// the constructed event's value.
struct VornaGUIMouseEvent
{
    int type = 0;
    float position[2] = {0, 0};
    float delta[2] = {0, 0};
    int button = 0;
    float pressure = 1.0f;
    int clickCount = 1;
    bool defaults = false;
};
void VornaQueueGUIMouseEvent(const VornaGUIMouseEvent& event);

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
