// What the engine's webcam texture asks of the shell's camera capture (Classes/Vorna/CameraCapture.h): the
// devices, a capture controller per texture with its frames, and the frame callback through which each new
// frame's texture reaches the engine. The shell installs the table at start-up; without it there are no
// cameras. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Core/ServiceTable.h"

struct CameraCaptureServices
{
    static constexpr const char* kServiceName = "camera capture services";

    // Each capture device in the system's order: its localized name and whether it faces the front.
    void (*ListDevices)(void* context, void (*callback)(void* context, const char* name, bool frontFacing));
    // A controller for the device, or null; frames are handed to the frame callback with userData.
    void* (*Create)(int32_t deviceIndex, int32_t width, int32_t height, int32_t fps, void* userData);
    void (*Start)(void* controller);
    void (*Pause)(void* controller);
    // Stops the capture and releases the controller.
    void (*Stop)(void* controller);
    // The size of the frames the controller delivers (0 x 0 before the first).
    void (*GetExtents)(void* controller, uint32_t* width, uint32_t* height);
    // The last frame, bottom row first, width x 4 bytes a row; the size must be the frame's.
    void (*ReadToMemory)(void* controller, void* destination, int32_t width, int32_t height);
    int32_t (*VideoRotationDeg)(void* controller);
    bool (*IsFlipped)(void* controller);
    bool (*IsTextureCacheSupported)();
    // The engine's receiver of frames: the frame's native texture and the controller's user data.
    void (*SetFrameCallback)(void (*callback)(uintptr_t texture, void* userData));
};

inline void InstallCameraCaptureServices(const CameraCaptureServices* table)
{
    ServiceTable<CameraCaptureServices>::Install(table);
}
// The installed table, or null without the shell's camera capture.
inline const CameraCaptureServices* FindCameraCaptureServices() { return ServiceTable<CameraCaptureServices>::Find(); }
