// The shell's engine services in the player executable: the player's own start-up, loop and screen
// manager, the scripting runtime and bridge (the script display list among its calls), the OpenGL ES
// graphics device with the display surfaces' forwarders, shell input and received notifications.
#include <GLES3/gl3.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Classes/DeviceModel.h"
#include "Classes/EngineInterfaces.h"
#include "Runtime/LevelLoading/PlayerShellServices.h"
#include "Platform/Media/Media.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Mono/Bridge/ShellScriptServices.h"
#include "Classes/ShellState.h"
#include "Classes/TouchInput.h"
#include "Classes/TrustedClock.h"
#include "Classes/VornaAppController.h"
#include "Classes/Vorna/CameraCapture.h"
#include "Classes/Vorna/GlesHelper.h"
#include "Classes/GameCenter/GameCenter.h"
#include "Classes/HardwareStats/HardwareStats.h"
#include "Classes/Notifications/NotificationLists.h"
#include "Classes/ScriptMessages/ScriptMessageDelivery.h"
#include "Classes/Vorna/WWWConnection.h"
#include "Platform/GLES/GlesContext.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/GfxDevice/ShellServices.h"
#include "Runtime/GLES/GfxDeviceGLES20.h"
#include "Runtime/GLES/GfxDeviceGLES30.h"
#include "Runtime/GLES/RenderSurfaceGLES20.h"
#include "Runtime/GLES/TextureUploadGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Metal/MetalTextures.h"
#include "Runtime/Mono/Bridge/MonoScriptingBridge.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/IMGUI/InputEventQueue.h"
#include "Runtime/Input/AccelerationBuffer.h"
#include "Runtime/Input/InputAxis.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Player/PlayerInput.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PlayerStartupServices.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/Screenshot.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "libzentu/vm/Runtime.h"

namespace
{
int32_t SelectedRenderingAPI() { return VornaSelectedRenderingAPI(); }

// The OpenGL ES device runs: the display surfaces are its records. Without it (the recording device) they
// are plain records the device never sees.
bool gGlesDeviceRunning = false;
// The OpenGL ES 3.0 device when the player made it: the shell's surfaces are then its surface records.
GfxDeviceGLES30* gGles30Device = nullptr;
// OpenGL ES 2 has no framebuffer blit: one textured quad over the whole target draws the upscale. Made on
// first use in a context; 0 when it cannot be built.
GLuint gBlitProgram = 0;
bool gBlitProgramTried = false;

// The context the program above was made in. GL names mean nothing in another context, so a blit in a
// different one (a recreated display context) makes its own; the old name is not deleted, as its context
// may be gone.
const GlesContext* gBlitContext = nullptr;

void ForgetBlitProgramOfAnotherContext(const GlesContext* context)
{
    if (context == gBlitContext && (gBlitProgram == 0 || glIsProgram(gBlitProgram)))
        return;
    gBlitContext = context;
    gBlitProgram = 0;
    gBlitProgramTried = false;
}

GLuint BlitProgram()
{
    if (gBlitProgramTried)
        return gBlitProgram;
    gBlitProgramTried = true;
    const char* vertex = "attribute vec2 p; varying vec2 uv; void main() { uv = p * 0.5 + 0.5; "
                         "gl_Position = vec4(p, 0.0, 1.0); }";
    gBlitProgram = CompileTexturedQuadProgram(vertex);
    return gBlitProgram;
}

void DrawTextureOverViewport(GLuint texture, uint32_t width, uint32_t height)
{
    const GLuint program = BlitProgram();
    if (program == 0)
        return;
    glViewport(0, 0, (GLsizei)width, (GLsizei)height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    DrawTexturedQuad(program, texture);
}

RenderSurfaceGLES20* SurfaceOf(void* surface) { return static_cast<RenderSurfaceGLES20*>(surface); }
RenderSurfaceGLES30* Surface30Of(void* surface) { return static_cast<RenderSurfaceGLES30*>(surface); }

void* CreateDisplaySurface(void* existing, const VornaSurfaceDescGLES& desc, bool color)
{
    if (!gGlesDeviceRunning)
    {
        RenderSurfaceGLES20* record = existing != nullptr ? SurfaceOf(existing) : new RenderSurfaceGLES20();
        record->width = desc.width;
        record->height = desc.height;
        record->samples = desc.samples > 1 ? desc.samples : 1;
        record->colorSurface = color;
        record->renderbuffer = desc.renderbuffer;
        return record;
    }
    if (gGles30Device != nullptr)
    {
        RenderSurfacesGLES30& surfaces = gGles30Device->GetRenderSurfaces();
        return color ? surfaces.CreateSystemColorSurface(Surface30Of(existing), desc.textureName, desc.renderbuffer,
                                                         desc.width, desc.height, desc.highPrecision, desc.samples,
                                                         false)
                     : surfaces.CreateSystemDepthSurface(Surface30Of(existing), desc.textureName, desc.renderbuffer,
                                                         desc.width, desc.height, desc.highPrecision, desc.samples,
                                                         false);
    }
    return color ? CreateSystemColorSurfaceGLES20(SurfaceOf(existing), desc.textureName, desc.renderbuffer, desc.width,
                                                  desc.height, desc.highPrecision, desc.samples, false)
                 : CreateSystemDepthSurfaceGLES20(SurfaceOf(existing), desc.textureName, desc.renderbuffer, desc.width,
                                                  desc.height, desc.highPrecision, desc.samples, false);
}

void DestroyDisplaySurface(void* surface)
{
    RenderSurfaceGLES20* record = SurfaceOf(surface);
    if (record == nullptr)
        return;
    if (!gGlesDeviceRunning)
    {
        delete record;
        return;
    }
    if (gGles30Device != nullptr)
    {
        // A renderbuffer of the shell's stays the shell's (the record adopted it); one the record made goes.
        gGles30Device->GetRenderSurfaces().DestroySystemSurface(Surface30Of(surface));
        return;
    }
    // The GL storage is the shell's and stays: only the device's record and framebuffers go.
    record->renderbuffer = 0;
    if (record->textureID.m_ID != 0)
        SetGLESTextureName(record->textureID, 0);
    DestroyRenderSurfaceGLES20(record);
}

// The player loop's timings of the frame being presented, for the present's record.
PlayerFrameTimings gPresentedTimings;

void PresentToShell(const PlayerFrameTimings& timings)
{
    gPresentedTimings = timings;
    VornaFrameStatsPresent();
    gPresentedTimings = PlayerFrameTimings();
}
}

// The shell's services for the layers below it: the device DPI for the screen manager, the rendering API
// it selected for the graphics device, the user-defaults synchronisation for the player's clean-up and the
// sound system movies play their sound on.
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
    InstallShellInputServices();
    InstallTrustedClockServices();
    InstallShellScriptServices(PlayerShellDeviceCalls());
    InstallGameCenterServices();
    InstallShellCameraCaptureServices();
    InstallPlayerShellServicesProvider();
    // Movies play their sound on the engine's sound system while its audio manager exists.
    HostMediaSetSoundSystemProvider(
        []() -> FMOD::System*
        {
            AudioManager* audio = GetAudioManager();
            return audio != nullptr ? audio->GetFMODSystem() : nullptr;
        });
    if (const char* endpoint = getenv("VORNA_HWSTATS_ENDPOINT"))
        SetHardwareStatsEndpoint(endpoint);
}

void PlayerLoop(bool batchMode, bool performRendering) { PlayerLoop(batchMode, performRendering, nullptr); }

// The scripting bridge's start-up: the delivery of queued script messages and its service table, then
// the runtime on the managed folder's metadata file (a missing file is a start-up failure, reported before
// the runtime would map it). The program's generated start-up callback installs the modules' script sides
// (RegisterModuleScriptCalls).
bool ScriptingRuntimeInit(const char* managedFolder, const char* const*, int, const char*)
{
    const std::string metadata = std::string(managedFolder) + "/Metadata/global-metadata.dat";
    struct stat info;
    if (stat(metadata.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    {
        fprintf(stderr, "zentu: cannot start: no metadata file %s\n", metadata.c_str());
        return false;
    }
    InstallScriptMessageDelivery();
    InstallMonoScriptingBridge();
    static const char* const kArguments[] = {""};
    return StartScriptingRuntime(managedFolder, managedFolder, 1, kArguments);
}

void ScriptingRuntimeCleanup()
{
    // Each of the runtime's stops waits at most this long for its threads; a thread still running a
    // script call after it is left to the process exit, and said so.
    constexpr int32_t kThreadStopTimeoutMs = 5000;
    if (!zentu::vm::ZentuRuntimeShutdown(kThreadStopTimeoutMs))
        fprintf(stderr, "zentu: some runtime threads did not stop before the exit\n");
}

void ShellInvokeScriptMethod(const char* className, const char* methodName)
{
    ScriptingMethod method = FindScriptingMethod("VornaEngine.dll", "VornaEngine", className, methodName);
    if (!method.IsNull())
        ScriptingInvocationNoArgs(method).InvokeNoExceptionOut();
}
void ScriptingRecreateDisplayList(const std::vector<void*>& screens)
{
    RecreateScriptDisplayList(screens.data(), static_cast<uint32_t>(screens.size()));
}

GfxDevice* CreateGLESDeviceForAPI(int api)
{
    gGles30Device = nullptr;
    GfxDevice* device = nullptr;
    if (api == apiOpenGLES3)
        if ((device = CreateGLES30Device()) != nullptr)
            gGles30Device = static_cast<GfxDeviceGLES30*>(device);
    if (device == nullptr && (api == apiOpenGLES2 || api == apiOpenGLES3))
        device = CreateGLES20Device();
    // The capabilities derived from the device's own (the deferred path among them), once those are known.
    if (device != nullptr)
        gGraphicsCaps.SharedCapsPostInit();
    return device;
}

// The OpenGL ES device on the shell's launch context (EGL surfaceless headless, the window's surface with
// sdl): the 3.0 device when the shell chose OpenGL ES 3 (the player settings allow it) and the context is
// OpenGL ES 3.0 or later, the 2.0 device otherwise; the recording device, keeping only its call counts,
// where no rendering context could be made.
// The Metal device over the shell's Metal surfaces (MetalBridge.cpp); null without the shell's device.
GfxDevice* CreateMetalDeviceForShell();
void MetalDisplaySurfaceRecreated(void* color, void* depth);

bool CreateGfxDevice()
{
    GfxDevice* device = nullptr;
    gGles30Device = nullptr;
    const int api = VornaSelectedRenderingAPI();
    // The device works on the main display's context (GLESDeviceInit makes it current).
    if ((api == apiOpenGLES2 || api == apiOpenGLES3) && ShellLaunchEAGLContext() != nullptr && GLESDeviceInit(0) &&
        GlesContext::Current() != nullptr)
        device = CreateGLESDeviceForAPI(api);
    gGlesDeviceRunning = device != nullptr;
    if (api == apiMetal)
        device = CreateMetalDeviceForShell();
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

void GatherFrameStats(VornaFrameStats& stats)
{
    const PlayerFrameTimings& timings = gPresentedTimings;
    const uint64_t sums[7] = {timings.fixedBehaviours, timings.physics,   timings.behaviours, timings.delayedCalls,
                              timings.skinning,        timings.animation, timings.rendering};
    for (int i = 0; i < 7; ++i)
        stats.timingSums[i] = (double)sums[i];
    stats.fixedStepCount = timings.fixedStepCount;
    stats.drawCalls = stats.triangles = stats.vertices = 0;
    if (!IsGfxDevice())
        return;
    const GfxDeviceFrameCounters& counters = GetGfxDevice().GetFrameStats().GetCounters();
    stats.drawCalls = (int)counters.drawCalls;
    stats.triangles = (int)counters.triangles;
    stats.vertices = (int)counters.vertices;
}

// Once the first level is loaded, the device's frame statistics start timing.
void GfxDeviceStartFrameTiming()
{
    if (IsGfxDevice())
        GetGfxDevice().BeginFrameStats();
}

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

// Both OpenGL ES API numbers reach the one OpenGL ES device this engine has (the 2.0 device).
void* VornaCreateColorSurfaceGLES(int, void* existing, const VornaSurfaceDescGLES& desc)
{
    return CreateDisplaySurface(existing, desc, true);
}

void* VornaCreateDepthSurfaceGLES(int, void* existing, const VornaSurfaceDescGLES& desc)
{
    return CreateDisplaySurface(existing, desc, false);
}

void VornaDestroyColorSurfaceGLES(int, void* surface) { DestroyDisplaySurface(surface); }
void VornaDestroyDepthSurfaceGLES(int, void* surface) { DestroyDisplaySurface(surface); }

// The device makes its own framebuffer for every colour and depth pair from the same storage.
void VornaSetRenderTargetGLES(int, void*, void*, uint32_t) {}

void VornaSetActiveRenderTargetGLES(int, void* color, void* depth)
{
    if (!gGlesDeviceRunning || color == nullptr)
        return;
    if (gGles30Device != nullptr)
    {
        RenderSurfaceHandle colors[1] = {RenderSurfaceHandle(Surface30Of(color))};
        gGles30Device->SetRenderTargets(1, colors, RenderSurfaceHandle(Surface30Of(depth)), 0, -1);
        return;
    }
    RenderSurfaceGLES20* colors[1] = {SurfaceOf(color)};
    // The back buffer's pair is the device's own copy of the shell's records.
    if (GetBackBufferColorSurfaceGLES20()->renderbuffer == SurfaceOf(color)->renderbuffer &&
        SurfaceOf(color)->renderbuffer != 0 && IsBackBufferKnownGLES20())
    {
        colors[0] = GetBackBufferColorSurfaceGLES20();
        depth = GetBackBufferDepthSurfaceGLES20();
    }
    SetRenderTargetsGLES20(1, colors, SurfaceOf(depth), 0, -1);
    ApplyRenderTargetsGLES20();
}

void VornaBlitToSystemBufferGLES(uint32_t texture, uint32_t targetWidth, uint32_t targetHeight, uint32_t systemWidth,
                                 uint32_t systemHeight)
{
    GlesContext* context = GlesContext::Current();
    if (context == nullptr)
        return;
    ForgetBlitProgramOfAnotherContext(context);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    if (context->Api() < 3)
    {
        DrawTextureOverViewport(texture, systemWidth, systemHeight);
        GlesCheckError(__FILE__, __LINE__);
        if (gGlesDeviceRunning && gGles30Device == nullptr)
            ReapplyRenderTargetsGLES20();
        return;
    }
    GLint drawFramebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawFramebuffer);
    // The read framebuffer lives for one blit, so that it always belongs to the current context.
    GLuint readFramebuffer = 0;
    glGenFramebuffers(1, &readFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, (GLuint)drawFramebuffer);
    glBlitFramebuffer(0, 0, (GLint)targetWidth, (GLint)targetHeight, 0, 0, (GLint)systemWidth, (GLint)systemHeight,
                      GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, (GLuint)drawFramebuffer);
    glDeleteFramebuffers(1, &readFramebuffer);
    GlesCheckError(__FILE__, __LINE__);
    if (gGlesDeviceRunning && gGles30Device == nullptr)
        ReapplyRenderTargetsGLES20();
}

void VornaDisplaySurfaceRecreated(void* color, void* depth)
{
    if (color == nullptr)
        return;
    if (VornaSelectedRenderingAPI() == apiMetal)
    {
        MetalDisplaySurfaceRecreated(color, depth);
        return;
    }
    if (gGlesDeviceRunning && depth != nullptr && gGles30Device != nullptr)
        gGles30Device->GetRenderSurfaces().SetBackBufferTargets(Surface30Of(color), Surface30Of(depth));
    else if (gGlesDeviceRunning && depth != nullptr)
        SetBackBufferTargetsGLES20(*SurfaceOf(color), *SurfaceOf(depth));
    // The size through the record's own type, as CreateDisplaySurface made it: an OpenGL ES 3.0 record keeps
    // its base after its table pointer, so taking the untyped pointer as the base read the wrong bytes (a
    // window of 11 x 0, on which every screenshot failed).
    const RenderSurfaceBase* record = gGlesDeviceRunning && gGles30Device != nullptr
                                          ? static_cast<const RenderSurfaceBase*>(Surface30Of(color))
                                          : static_cast<const RenderSurfaceBase*>(SurfaceOf(color));
    ScreenManagerSurfaceRecreated(record->width, record->height);
}

// The engine's record of a display surface the shell holds, as cameras hold it (null for null).
RenderSurfaceBase* DisplaySurfaceRecord(void* surface)
{
    if (surface == nullptr)
        return nullptr;
    if (VornaSelectedRenderingAPI() == apiMetal)
        return static_cast<RenderSurfaceMetal*>(surface);
    if (gGlesDeviceRunning && gGles30Device != nullptr)
        return Surface30Of(surface);
    return SurfaceOf(surface);
}

// Once the GPU is done with the surfaces, every camera drawing into either goes back to the back buffer.
void VornaDetachDisplayBuffers(void* color, void* depth)
{
    if (GlesContext::Current() != nullptr)
        glFinish();
    const RenderSurfaceBase* colorRecord = DisplaySurfaceRecord(color);
    const RenderSurfaceBase* depthRecord = DisplaySurfaceRecord(depth);
    std::vector<Object*> cameras;
    FindObjectsOfType(Camera::kClassID, &cameras, false);
    for (Object* object : cameras)
    {
        auto* camera = static_cast<Camera*>(object);
        const RenderSurfaceBase* cameraColor = camera->GetTargetColorBuffer(0).object;
        const RenderSurfaceBase* cameraDepth = camera->GetTargetDepthBuffer().object;
        if ((colorRecord != nullptr && cameraColor == colorRecord) ||
            (depthRecord != nullptr && cameraDepth == depthRecord))
            camera->SetTargetTexture(nullptr);
    }
}

// Graphics start-up, once the screen size is known.
void VornaSetRenderWindowRect(int width, int height)
{
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)));
}

bool VornaGLExtensionSupported(const char* name) { return IsGLExtensionSupported(name); }

void VornaFinishRendering()
{
    if (GlesContext::Current() != nullptr)
        glFinish();
}

// VORNA_SCREENSHOT=N:PATH[@FACTOR] asks for a screenshot of the Nth present of the main display (from 1).
// A frame the back end did not draw counts as a present, so N names the same frame either way.
namespace
{
struct ScreenshotFromEnvironment
{
    long presents = 0;
    long wanted = -1;
    std::string path;
    int factor = 1;
};

// "N:path" or "N:path@F": N from 1, a path, F from 1 to 8 (an '@' followed by anything but digits is part of
// the path).
void ReportScreenshotNotPresented();

bool ParseScreenshotSetting(const char* text, long& wanted, std::string& path, int& factor)
{
    const char* colon = strchr(text, ':');
    if (colon == nullptr || colon == text || colon[1] == '\0')
        return false;
    for (const char* c = text; c != colon; ++c)
        if (*c < '0' || *c > '9')
            return false;
    char* end = nullptr;
    wanted = strtol(text, &end, 10);
    if (end != colon || wanted < 1)
        return false;
    path = colon + 1;
    factor = 1;
    if (const size_t at = path.rfind('@'); at != std::string::npos && at + 1 < path.size() &&
                                           path.find_first_not_of("0123456789", at + 1) == std::string::npos)
    {
        if (path.size() - at - 1 > 2)
            return false;
        factor = atoi(path.c_str() + at + 1);
        path.resize(at);
        if (factor < 1 || factor > 8 || path.empty())
            return false;
    }
    return true;
}

ScreenshotFromEnvironment& EnvironmentScreenshot()
{
    static ScreenshotFromEnvironment shot = [] {
        ScreenshotFromEnvironment read;
        const char* text = getenv("VORNA_SCREENSHOT");
        if (text == nullptr || text[0] == '\0')
            return read;
        if (!ParseScreenshotSetting(text, read.wanted, read.path, read.factor))
        {
            fprintf(stderr,
                    "Unknown VORNA_SCREENSHOT '%s' (expected N:file.png or N:file.png@F: the presented frame's number "
                    "from 1, the file, F from 1 to 8 times the size); no screenshot is taken\n",
                    text);
            read = ScreenshotFromEnvironment{};
        }
        if (read.wanted > 0)
            std::atexit(ReportScreenshotNotPresented);
        return read;
    }();
    return shot;
}

// A run that ends before the asked-for frame says so, rather than leaving the file missing without a word.
void ReportScreenshotNotPresented()
{
    const ScreenshotFromEnvironment& shot = EnvironmentScreenshot();
    if (shot.presents < shot.wanted)
        fprintf(stderr, "VORNA_SCREENSHOT: frame %ld was not presented (the run presented %ld); no screenshot of %s\n",
                shot.wanted, shot.presents, shot.path.c_str());
}

void RequestScreenshotFromEnvironment()
{
    ScreenshotFromEnvironment& shot = EnvironmentScreenshot();
    if (++shot.presents == shot.wanted)
        RequestScreenshot(shot.path, shot.factor);
}
}

bool VornaScreenshotDueAtNextPresent()
{
    const ScreenshotFromEnvironment& shot = EnvironmentScreenshot();
    return shot.wanted > 0 && shot.presents + 1 == shot.wanted;
}

void VornaCountUndrawnPresent() { ++EnvironmentScreenshot().presents; }

bool VornaIsScreenshotRequested()
{
    RequestScreenshotFromEnvironment();
    return IsScreenshotRequested();
}
void VornaCaptureScreenshot() { CaptureScreenshot(); }

// The engine's default target frame rate; nothing in this system changes it (the display link runs at 30).
int GetTargetFrameRate() { return -1; }

int GetCurrentQualityAntiAliasing()
{
    const QualitySettings* quality = GetQualitySettings();
    return quality != nullptr ? quality->GetCurrent().antiAliasing : -1;
}

bool IsQuitRequested() { return IsPlayerQuitRequested(); }

void VornaDidAccelerate(float x, float y, float z, double timestamp)
{
    PushAccelerationEvent(x, y, z, timestamp, CurrentInputFrame());
}
void VornaClearAccelerationEvents() { ClearAccelerationEvents(); }
void VornaSetGyroRotationRate(const float v[3]) { SetGyroRotationRate(Vector3f(v[0], v[1], v[2])); }
void VornaSetDeviceMotionRotationRate(const float v[3]) { SetDeviceMotionRotationRate(Vector3f(v[0], v[1], v[2])); }
void VornaSetUserAcceleration(const float v[3]) { SetUserAcceleration(Vector3f(v[0], v[1], v[2])); }
void VornaSetGravity(const float v[3]) { SetGravity(Vector3f(v[0], v[1], v[2])); }
void VornaSetAttitude(const float v[4]) { SetAttitude(Quaternionf(v[0], v[1], v[2], v[3])); }
void VornaSetJoystickAxis(int joystick, int axis, float value)
{
    if (InputFrameState* input = GetPlayerInputState())
        input->SetJoystickAxisValue(joystick, axis, value);
}
int VornaKeyCodeFromName(const char* name) { return KeyCodeFromName(name); }

void VornaSetKeyPressed(int keyCode, bool down)
{
    if (InputFrameState* input = GetPlayerInputState())
        input->SetKeyPressed(keyCode, down);
}

bool VornaMouseFromTouches()
{
    const InputFrameState* input = GetPlayerInputState();
    return input != nullptr && input->m_MouseFromTouches;
}

void VornaGetMouseState(float position[2], float delta[2], float scroll[2])
{
    const InputFrameState* input = GetPlayerInputState();
    for (int i = 0; i < 2; ++i)
    {
        position[i] = input != nullptr ? input->m_MousePosition[i] : 0.0f;
        delta[i] = input != nullptr ? input->m_MouseDelta[i] : 0.0f;
        scroll[i] = input != nullptr ? input->m_ScrollDelta[i] : 0.0f;
    }
}

void VornaSetMouseState(const float position[2], const float delta[2], const float scroll[2])
{
    InputFrameState* input = GetPlayerInputState();
    if (input == nullptr)
        return;
    for (int i = 0; i < 2; ++i)
    {
        input->m_MousePosition[i] = position[i];
        input->m_MouseDelta[i] = delta[i];
        input->m_ScrollDelta[i] = scroll[i];
    }
}

void VornaGetScreenSize(int* width, int* height)
{
    ScreenManager* screen = GetScreenManagerPtr();
    *width = screen != nullptr ? screen->GetWidth() : 0;
    *height = screen != nullptr ? screen->GetHeight() : 0;
}

void VornaQueueGUIMouseEvent(const VornaGUIMouseEvent& mouse)
{
    GUIEvent event;
    event.type = mouse.type;
    event.mousePosition = Vector2f(mouse.position[0], mouse.position[1]);
    if (!mouse.defaults)
    {
        event.delta = Vector2f(mouse.delta[0], mouse.delta[1]);
        event.button = mouse.button;
        event.pressure = mouse.pressure;
        event.clickCount = mouse.clickCount;
    }
    GetInputEventQueue().Add(event);
}

void RecordLocalNotification(const HostLocalNotification& notification) { QueueLocalNotification(notification); }
void RecordRemoteNotification(const HostDictionary& payload)
{
    QueueRemoteNotification(PayloadFromDictionary(payload));
}
void RecordDeviceToken(const std::vector<unsigned char>& token) { ReceiveDeviceToken(token); }
void RecordRegistrationError(const std::string& description) { ReceiveRegistrationError(description); }

void EngineResetForTesting() {}
