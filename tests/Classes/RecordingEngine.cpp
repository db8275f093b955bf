// A recording engine for the shell's tests: each engine service the shell calls does the least its callers
// rely on and notes the call, so the shell's sequences can be checked without starting the engine.
#include <cstdio>

#include "Classes/EngineInterfaces.h"
#include "RecordingEngine.h"
#include "Classes/ShellState.h"
#include "Classes/Vorna/GlesHelper.h"
#include "Classes/VornaAppController.h"
#include "Platform/Host/Application.h"

namespace
{
// Name of the one step that is to fail; empty lets every step succeed.
std::string gFailStep;
bool gQuitRequested = false;
int gPauseState = 0;
// Init and cleanup have a flag each, so each is noted at most once between resets, and a cleanup
// without an init before it is still noted.
bool gMainThreadInited = false;
bool gMainThreadCleaned = false;
void (*gScriptCallHook)(const char*) = nullptr;

// Tests compare these texts exactly, so a change to the format of a note changes what they must
// expect.
void Note(const std::string& call) { EngineStandInTrace().push_back(call); }

// Compares the characters, not the pointers. With "CreateGfxDevice" set, that step returns false
// and PlayerInitEngineGraphics still returns true. The steps note themselves before asking, so a
// failed step is in the trace too.
bool Succeeds(const char* step) { return gFailStep != step; }
}

// Noted but not stored: VornaIsAutorotationAllowed answers from allowedAutorotation in the screen
// record, which this call leaves as it was.
void EngineSetAllowedAutorotation(int bits) { Note("SetAllowedAutorotation(" + std::to_string(bits) + ")"); }
void EngineRequestOrientation(int orientation) { Note("RequestOrientation(" + std::to_string(orientation) + ")"); }

// The one screen record, built on first use and handed out by reference, so tests and engine calls
// read and write the same object.
RecordedScreen& EngineStandInScreen()
{
    static RecordedScreen screen;
    return screen;
}

void VornaUpdateSurfaceSize(int width, int height, int contentOrientation)
{
    RecordedScreen& screen = EngineStandInScreen();
    screen.surfaceWidth = width;
    screen.surfaceHeight = height;
    screen.contentOrientation = contentOrientation;
}

void VornaGetRenderingSize(int* width, int* height)
{
    // Each side falls back by itself. With a surface of 1024x768 and a request of 640x0, the
    // result is 640x768.
    const RecordedScreen& screen = EngineStandInScreen();
    *width = screen.requestedWidth > 0 ? screen.requestedWidth : screen.surfaceWidth;
    *height = screen.requestedHeight > 0 ? screen.requestedHeight : screen.surfaceHeight;
}

void VornaGetSurfaceSize(int* width, int* height)
{
    *width = EngineStandInScreen().surfaceWidth;
    *height = EngineStandInScreen().surfaceHeight;
}

int VornaRequestedOrientation() { return EngineStandInScreen().requestedOrientation; }
// One shared bit is enough: with 6 allowed, bit 2 gives true and bit 1 gives false.
bool VornaIsAutorotationAllowed(int bit) { return (EngineStandInScreen().allowedAutorotation & bit) != 0; }

// The cast checks nothing at run time, so the caller answers for what the pointer refers to; null
// stays null.
RecordedSurface* RecordedSurfaceOf(void* surface) { return static_cast<RecordedSurface*>(surface); }

namespace
{
void* RecordSurface(bool color, void* existing, const VornaSurfaceDescGLES& desc, int api)
{
    // Reuse keeps the address, so pointers the shell already holds stay valid, and the framebuffer
    // set earlier stays in the record. A new record belongs to the caller until one of the destroy
    // functions deletes it.
    RecordedSurface* record = existing != nullptr ? RecordedSurfaceOf(existing) : new RecordedSurface();
    record->color = color;
    record->desc = desc;
    record->api = api;
    ++record->refreshes;
    // A 320x480 color surface with 4 samples is noted as "CreateColorSurface(320x480,4)", and as
    // "CreateColorSurface(320x480,4,reused)" when a record was passed in. The api value is kept in
    // the record but not noted.
    Note(std::string(color ? "CreateColorSurface(" : "CreateDepthSurface(") + std::to_string(desc.width) + "x" +
         std::to_string(desc.height) + "," + std::to_string(desc.samples) + (existing != nullptr ? ",reused)" : ")"));
    return record;
}
}

void* VornaCreateColorSurfaceGLES(int api, void* existing, const VornaSurfaceDescGLES& desc)
{
    return RecordSurface(true, existing, desc, api);
}

void* VornaCreateDepthSurfaceGLES(int api, void* existing, const VornaSurfaceDescGLES& desc)
{
    return RecordSurface(false, existing, desc, api);
}

void VornaDestroyColorSurfaceGLES(int, void* surface)
{
    // Destroying null leaves no note, so the trace counts surfaces that really existed; the delete
    // below does nothing for null.
    if (surface != nullptr)
        Note("DestroyColorSurface");
    delete RecordedSurfaceOf(surface);
}

void VornaDestroyDepthSurfaceGLES(int, void* surface)
{
    if (surface != nullptr)
        Note("DestroyDepthSurface");
    delete RecordedSurfaceOf(surface);
}

void VornaSetRenderTargetGLES(int, void* color, void*, uint32_t framebuffer)
{
    // The framebuffer is kept on the color record alone. A call without a color surface changes
    // nothing, and no note is made either way.
    if (color != nullptr)
        RecordedSurfaceOf(color)->framebuffer = framebuffer;
}

void VornaSetActiveRenderTargetGLES(int, void* color, void*) { EngineStandInScreen().activeColor = color; }

void VornaBlitToSystemBufferGLES(uint32_t texture, uint32_t targetWidth, uint32_t targetHeight, uint32_t systemWidth,
                                 uint32_t systemHeight)
{
    Note("BlitToSystemBuffer(" + std::to_string(targetWidth) + "x" + std::to_string(targetHeight) + "->" +
         std::to_string(systemWidth) + "x" + std::to_string(systemHeight) + ")");
}

namespace
{
mtl::Ref<mtl::CommandQueue> gMetalQueue;
// The open command buffer of the current frame: VornaStartFrameMTL creates it,
// VornaCurrentCommandBufferMTL lends it out and VornaTakeCommandBufferMTL gives it away.
mtl::Ref<mtl::CommandBuffer> gMetalBuffer;

// Names a surface for the trace: "null" without a record, "color:none" or "depth:none" without a
// texture, else the texture's label, or its size such as "1024x768" when the label is empty.
std::string LabelOf(void* surface)
{
    if (!surface)
        return "null";
    const RecordedSurfaceMTL* s = RecordedSurfaceMTLOf(surface);
    if (!s->texture)
        return s->color ? "color:none" : "depth:none";
    return s->texture->label().empty() ? std::to_string(s->texture->width()) + "x" +
                                             std::to_string(s->texture->height())
                                       : s->texture->label();
}

// The second texture is the resolve texture for a color surface and the stencil for a depth
// surface. On reuse both references are replaced, so the record lets go of its earlier textures.
// Unlike the GLES version, this notes nothing.
void* RecordSurfaceMTL(void* existing, bool color, const mtl::Ref<mtl::Texture>& texture,
                       const mtl::Ref<mtl::Texture>& second, const VornaSurfaceDescMTL& desc)
{
    RecordedSurfaceMTL* s = existing ? RecordedSurfaceMTLOf(existing) : new RecordedSurfaceMTL;
    s->color = color;
    s->texture = texture;
    s->second = second;
    s->desc = desc;
    ++s->refreshes;
    return s;
}
} // namespace

RecordedSurfaceMTL* RecordedSurfaceMTLOf(void* surface) { return static_cast<RecordedSurfaceMTL*>(surface); }

void EngineStandInSetMetalQueue(const mtl::Ref<mtl::CommandQueue>& queue)
{
    gMetalQueue = queue;
    // A buffer from the earlier queue must not be carried into the next frame. With a null queue
    // none is made, and frames are still noted.
    gMetalBuffer.reset();
}

std::vector<int32_t>& EngineStandInCompletedMetalFrames()
{
    static std::vector<int32_t> frames;
    return frames;
}

void* VornaCreateColorSurfaceMTL(void* existing, const mtl::Ref<mtl::Texture>& texture,
                                 const mtl::Ref<mtl::Texture>& resolveTexture, const VornaSurfaceDescMTL& desc)
{
    return RecordSurfaceMTL(existing, true, texture, resolveTexture, desc);
}

void* VornaCreateDepthSurfaceMTL(void* existing, const mtl::Ref<mtl::Texture>& depth,
                                 const mtl::Ref<mtl::Texture>& stencil, const VornaSurfaceDescMTL& desc)
{
    return RecordSurfaceMTL(existing, false, depth, stencil, desc);
}

void* VornaCreateRenderSurfaceMTL(void* existing, bool color, const VornaSurfaceDescMTL& desc)
{
    // No textures here, so LabelOf names such a surface "color:none" or "depth:none".
    return RecordSurfaceMTL(existing, color, nullptr, nullptr, desc);
}

void VornaDestroyRenderSurfaceMTL(void* surface) { delete RecordedSurfaceMTLOf(surface); }

void VornaStartFrameMTL(void* color, void* depth, int32_t frame)
{
    // A buffer that was not taken yet is kept, so two starts without a take between them share one
    // buffer.
    if (!gMetalBuffer && gMetalQueue)
        gMetalBuffer = gMetalQueue->commandBuffer();
    Note("StartFrameMTL(" + LabelOf(color) + "," + LabelOf(depth) + "," + std::to_string(frame) + ")");
}

void VornaSetRenderTargetMTL(void* color, void* depth)
{
    Note("SetRenderTargetMTL(" + LabelOf(color) + "," + LabelOf(depth) + ")");
}

void VornaSetActiveRenderTargetMTL(void* color, void* depth)
{
    EngineStandInScreen().activeColor = color;
    Note("SetActiveRenderTargetMTL(" + LabelOf(color) + "," + LabelOf(depth) + ")");
}

void VornaBlitToSystemBufferMTL(const mtl::Ref<mtl::Texture>& target, uint32_t targetWidth, uint32_t targetHeight,
                                uint32_t systemWidth, uint32_t systemHeight)
{
    Note("BlitToSystemBufferMTL(" + (target ? target->label() : std::string("null")) + "," +
         std::to_string(targetWidth) + "x" + std::to_string(targetHeight) + "->" + std::to_string(systemWidth) +
         "x" + std::to_string(systemHeight) + ")");
}

// A borrowed pointer: this file's reference keeps the buffer alive. It is null before a frame has
// started and after the buffer was taken.
mtl::CommandBuffer* VornaCurrentCommandBufferMTL() { return gMetalBuffer.get(); }

mtl::Ref<mtl::CommandBuffer> VornaTakeCommandBufferMTL()
{
    mtl::Ref<mtl::CommandBuffer> taken = std::move(gMetalBuffer);
    // Makes the reference empty whatever the move left in it; otherwise the next
    // VornaStartFrameMTL could take the old buffer for an open one.
    gMetalBuffer.reset();
    return taken;
}

void VornaFrameCompletedMTL(int32_t frame) { EngineStandInCompletedMetalFrames().push_back(frame); }

void VornaDisplaySurfaceRecreated(void* color, void* depth)
{
    RecordedScreen& screen = EngineStandInScreen();
    screen.backBufferColor = color;
    screen.backBufferDepth = depth;
    // Without a color surface the last known size stays, and that size goes into the note.
    // VornaGetScreenSize reports these two fields.
    if (color != nullptr)
    {
        screen.screenWidth = RecordedSurfaceOf(color)->desc.width;
        screen.screenHeight = RecordedSurfaceOf(color)->desc.height;
    }
    Note("DisplaySurfaceRecreated(" + std::to_string(screen.screenWidth) + "x" + std::to_string(screen.screenHeight) +
         ")");
}

void VornaDetachDisplayBuffers(void* color, void* depth) { Note("DetachDisplayBuffers"); }
void VornaSetRenderWindowRect(int width, int height)
{
    Note("SetRenderWindowRect(" + std::to_string(width) + "x" + std::to_string(height) + ")");
}
// No extension is reported as present, so callers take the path that needs none.
bool VornaGLExtensionSupported(const char* name) { return false; }
void VornaFinishRendering() { Note("FinishRendering"); }
bool VornaIsScreenshotRequested() { return false; }
bool VornaScreenshotDueAtNextPresent() { return false; }
void VornaCountUndrawnPresent() {}
void VornaCaptureScreenshot() {}
void EngineRequestResolution(int width, int height, bool fullScreen, int refresh)
{
    Note("RequestResolution(" + std::to_string(width) + "," + std::to_string(height) + "," +
         (fullScreen ? "true" : "false") + "," + std::to_string(refresh) + ")");
}

// Handed out by reference, so a test can clear it midway and compare just the calls that follow.
std::vector<std::string>& EngineStandInTrace()
{
    static std::vector<std::string> trace;
    return trace;
}

void EngineStandInFailStep(const std::string& step) { gFailStep = step; }
void EngineStandInRequestQuit(bool quit) { gQuitRequested = quit; }

void EngineResetForTesting() { EngineStandInReset(); }

// Guards the acceleration samples and the count of clears, so a reader on another thread has to
// hold it as well. It stands outside RecordedInput because a mutex cannot be assigned, and
// EngineStandInReset assigns that record as a whole.
std::mutex& RecordedAccelerationLock()
{
    static std::mutex lock;
    return lock;
}

void EngineStandInReset()
{

    EngineStandInTrace().clear();
    gFailStep.clear();
    gQuitRequested = false;
    gPauseState = 0;
    gMainThreadInited = false;
    gMainThreadCleaned = false;
    gScriptCallHook = nullptr;
    // The records are assigned in place, so references to them taken earlier stay valid and now
    // show the default values.
    GetShellPlayerSettings() = ShellPlayerSettings();
    EngineStandInScreen() = RecordedScreen();
    EngineStandInInput() = RecordedInput();
    // Drops the open command buffer along with the queue.
    EngineStandInSetMetalQueue(nullptr);
    EngineStandInCompletedMetalFrames().clear();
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

void ScriptingRuntimeCleanup() { Note("ScriptingRuntimeCleanup"); }

bool PlayerInitEngineNoGraphics(const std::string& dataFolder, const std::string& applicationPath)
{
    // Noted before the result is decided, so a test of a failed start sees how far the shell got.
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
    // Kept as well as noted, so PlayerGetPauseState returns the last value set.
    gPauseState = pause;
    Note("PlayerSetPause(" + std::to_string(pause) + ")");
}

int PlayerGetPauseState() { return gPauseState; }

void PlayerSetFocus(bool focused) { Note(std::string("PlayerSetFocus(") + (focused ? "true" : "false") + ")"); }

bool PlayerCleanup(bool unloadEngine, bool forcedQuit)
{
    Note(std::string("PlayerCleanup(") + (unloadEngine ? "true" : "false") + "," + (forcedQuit ? "true" : "false") +
         ")");
    // Reports success whatever gFailStep names.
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
    // Noted before the hook runs, so calls the hook makes come after this one in the trace. The
    // text is a local string; a hook that needs it later has to copy it.
    Note(call);
    if (gScriptCallHook != nullptr)
        gScriptCallHook(call.c_str());
}

// A plain function pointer, so a lambda with captures does not fit. Null takes the hook off.
void EngineStandInOnScriptCall(void (*hook)(const char* call)) { gScriptCallHook = hook; }

void ScriptingRecreateDisplayList(const std::vector<void*>& screens)
{
    Note("Display.RecreateDisplayList(" + std::to_string(screens.size()) + ")");
}

bool CreateGfxDevice()
{
    Note("CreateGfxDevice");
    // As the OpenGL ES device does: its creation hook sets up the main display.
    if (Succeeds("CreateGfxDevice") && ShellLaunchEAGLContext() != nullptr)
        GLESDeviceInit(0);
    // Without an EAGL context the step can still succeed, with no display set up. When it is told
    // to fail, the display is left alone too.
    return Succeeds("CreateGfxDevice");
}

void GfxDeviceStartFrameTiming() { Note("GfxDeviceStartFrameTiming"); }
// Overwrites the caller's whole struct, so no figures from an earlier frame remain in it.
void GatherFrameStats(VornaFrameStats& stats) { stats = VornaFrameStats(); }

ShellPlayerSettings& GetShellPlayerSettings()
{
    static ShellPlayerSettings settings;
    return settings;
}

int GetTargetFrameRate() { return -1; }
int GetCurrentQualityAntiAliasing() { return -1; }
bool IsQuitRequested() { return gQuitRequested; }


RecordedInput& EngineStandInInput()
{
    static RecordedInput input;
    return input;
}

void VornaSetKeyPressed(int keyCode, bool down)
{
    RecordedInput& input = EngineStandInInput();
    // The lower bound is tested first, so the index cannot be negative. With three names
    // registered, base + 2 is the third name, while base + 3 belongs to no name and goes on to the
    // trace.
    if (keyCode >= kRecordedKeyNameBase && keyCode - kRecordedKeyNameBase < (int)input.keyNames.size())
    {
        // Named keys (joystick buttons) go to their own record, not the trace: a controller writes ~30 a frame.
        const std::string& name = input.keyNames[keyCode - kRecordedKeyNameBase];
        input.keys[name] = down;
        input.keyEvents.push_back(name + (down ? "=1" : "=0"));
        return;
    }
    // Code 0 is what VornaKeyCodeFromName gives for a joystick without keys. Such writes are
    // recorded as "0=1" or "0=0", so a test can see that they happened.
    if (keyCode == 0)
    {
        input.keyEvents.push_back(std::string("0") + (down ? "=1" : "=0"));
        return;
    }
    Note("SetKeyPressed(" + std::to_string(keyCode) + "," + (down ? "true" : "false") + ")");
}

int VornaKeyCodeFromName(const char* name)
{
    // Joystick numbers 12 and above have no key, like the engine's table.
    int joystick = 0;
    // "joystick 12 button 3" reads the number 12 and gets 0. "joystick button 3" has no number to
    // read, so it is registered below like any other name.
    if (sscanf(name, "joystick %d button", &joystick) == 1 && joystick >= 12)
        return 0;
    RecordedInput& input = EngineStandInInput();
    // The code is the name's position plus the base, so asking again gives the same code. The list
    // may grow but must not be reordered while codes are in use; a reset empties it, and codes
    // from before then no longer hold.
    for (size_t i = 0; i < input.keyNames.size(); ++i)
        if (input.keyNames[i] == name)
            return kRecordedKeyNameBase + (int)i;
    input.keyNames.push_back(name);
    // The size is read after the name was added, hence the minus one: the first name gets the base
    // itself.
    return kRecordedKeyNameBase + (int)input.keyNames.size() - 1;
}

void VornaDidAccelerate(float x, float y, float z, double timestamp)
{
    RecordedInput& input = EngineStandInInput();
    // Held until the function returns, so the append cannot overlap a clear or a reader that takes
    // the same lock.
    std::lock_guard<std::mutex> lock(RecordedAccelerationLock());
    input.accelerations.push_back({x, y, z, timestamp});
}
void VornaClearAccelerationEvents()
{
    RecordedInput& input = EngineStandInInput();
    std::lock_guard<std::mutex> lock(RecordedAccelerationLock());
    // Counts the request and leaves the samples in place, so a test can check both the clears and
    // what was delivered before them.
    ++input.accelerationClears;
}
namespace
{
// The row is chosen by the setters below, 0 to 4. Nothing checks the count: the rows take three
// values, the attitude row four.
void StoreMotion(int which, const float* v, int count)
{
    for (int i = 0; i < count; ++i)
        EngineStandInInput().motion[which][i] = v[i];
}
}
void VornaSetGyroRotationRate(const float v[3]) { StoreMotion(0, v, 3); }
void VornaSetDeviceMotionRotationRate(const float v[3]) { StoreMotion(1, v, 3); }
void VornaSetUserAcceleration(const float v[3]) { StoreMotion(2, v, 3); }
void VornaSetGravity(const float v[3]) { StoreMotion(3, v, 3); }
// The last of the five setters of one motion sample: noted once per sample.
void VornaSetAttitude(const float v[4])
{
    StoreMotion(4, v, 4);
    Note("SetMotion");
}
void VornaSetJoystickAxis(int joystick, int axis, float value)
{
    // The last value written for a joystick and axis wins; axis writes leave no note in the trace.
    EngineStandInInput().joystickAxes[{joystick, axis}] = value;
}

bool VornaMouseFromTouches() { return EngineStandInInput().mouseFromTouches; }

void VornaGetMouseState(float position[2], float delta[2], float scroll[2])
{
    const RecordedInput& input = EngineStandInInput();
    for (int i = 0; i < 2; ++i)
    {
        position[i] = input.mousePosition[i];
        delta[i] = input.mouseDelta[i];
        scroll[i] = input.scrollDelta[i];
    }
}

void VornaSetMouseState(const float position[2], const float delta[2], const float scroll[2])
{
    // Writes the same fields VornaGetMouseState reads, so a state set here is what the next read
    // returns.
    RecordedInput& input = EngineStandInInput();
    for (int i = 0; i < 2; ++i)
    {
        input.mousePosition[i] = position[i];
        input.mouseDelta[i] = delta[i];
        input.scrollDelta[i] = scroll[i];
    }
}

// The size of the last color surface given to VornaDisplaySurfaceRecreated, which can differ from
// the surface size and from the requested rendering size.
void VornaGetScreenSize(int* width, int* height)
{
    *width = EngineStandInScreen().screenWidth;
    *height = EngineStandInScreen().screenHeight;
}

void VornaQueueGUIMouseEvent(const VornaGUIMouseEvent& event) { EngineStandInInput().guiEvents.push_back(event); }

void RecordLocalNotification(const HostLocalNotification& notification)
{
    Note("RecordLocalNotification(" + notification.alertBody + ")");
}

void RecordRemoteNotification(const HostDictionary& payload)
{
    // Just the number of entries is noted, so a test of the contents needs another way to see
    // them.
    Note("RecordRemoteNotification(" + std::to_string(payload.size()) + ")");
}

void RecordDeviceToken(const std::vector<unsigned char>& token)
{
    // The length stands for the token: one of 32 bytes is noted as "RecordDeviceToken(32)".
    Note("RecordDeviceToken(" + std::to_string(token.size()) + ")");
}

void RecordRegistrationError(const std::string& description) { Note("RecordRegistrationError(" + description + ")"); }
