// Test controls of the recording engine that the shell's tests link in place of the player's engine.
#pragma once

#include <array>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Classes/EngineInterfaces.h"

// What the recording engine saw, in order (engine calls as "Name(args)"); tests read and clear it.
std::vector<std::string>& EngineStandInTrace();
// Makes the named start-up step fail ("ScriptingRuntimeInit", "PlayerInitEngineNoGraphics",
// "CreateGfxDevice", "PlayerInitEngineGraphics"); empty clears.
void EngineStandInFailStep(const std::string& step);
void EngineStandInRequestQuit(bool quit);
void EngineStandInReset();
// The screen manager's bookkeeping as the shell fed it, and what the tests make the engine request.
struct RecordedScreen
{
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    int contentOrientation = -1;
    int requestedWidth = -1;
    int requestedHeight = -1;
    int requestedOrientation = 5;
    int allowedAutorotation = 15;
    int screenWidth = 0;
    int screenHeight = 0;
    void* backBufferColor = nullptr;
    void* backBufferDepth = nullptr;
    void* activeColor = nullptr;
};
RecordedScreen& EngineStandInScreen();

// The input manager's mouse state as touch input wrote it, and the GUI events it queued.
struct RecordedInput
{
    bool mouseFromTouches = true;
    float mousePosition[2] = {0, 0};
    float mouseDelta[2] = {0, 0};
    float scrollDelta[2] = {0, 0};
    std::vector<VornaGUIMouseEvent> guiEvents;
    // Key names the shell asked a code for (code kRecordedKeyNameBase + index), their last state and every
    // write in order ("name=1"; "0=1" for a name without a code).
    std::vector<std::string> keyNames;
    std::map<std::string, bool> keys;
    std::vector<std::string> keyEvents;
    // Samples (x, y, z, timestamp) as the sensor queue pushed them, and the buffer's clears.
    std::vector<std::array<double, 4>> accelerations;
    int accelerationClears = 0;
    // The five motion values: gyroscope rate, device-motion rate, user acceleration, gravity, attitude.
    float motion[5][4] = {};
    std::map<std::pair<int, int>, float> joystickAxes;
};
constexpr int kRecordedKeyNameBase = 1000;
// Guards `accelerations`, which the sensor queue's thread writes.
std::mutex& RecordedAccelerationLock();
RecordedInput& EngineStandInInput();

// An engine display surface as the recording engine keeps it.
struct RecordedSurface
{
    bool color = true;
    VornaSurfaceDescGLES desc;
    int api = 0;
    // The framebuffer registered for it (VornaSetRenderTargetGLES).
    uint32_t framebuffer = 0;
    // Creations and refreshes of this record.
    int refreshes = 0;
};
RecordedSurface* RecordedSurfaceOf(void* surface);

// An engine Metal surface as the recording engine keeps it.
struct RecordedSurfaceMTL
{
    bool color = true;
    bool hasTexture = false;
    mtl::Ref<mtl::Texture> texture;
    mtl::Ref<mtl::Texture> second; // resolve texture (colour) or stencil texture (depth)
    VornaSurfaceDescMTL desc;
    int refreshes = 0;
};
RecordedSurfaceMTL* RecordedSurfaceMTLOf(void* surface);
// The queue the recording engine's Metal device takes its command buffers from (at frame start); null
// clears it. The completed frames it was told of, in order.
void EngineStandInSetMetalQueue(const mtl::Ref<mtl::CommandQueue>& queue);
std::vector<int32_t>& EngineStandInCompletedMetalFrames();

// Called after each common script method the recording engine answers ("Class.Method").
void EngineStandInOnScriptCall(void (*hook)(const char* call));
