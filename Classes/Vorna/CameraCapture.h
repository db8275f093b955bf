// Camera capture for the engine's webcam texture: a controller over one capture session that picks the
// preset and frame rate nearest the request, samples each BGRA frame into a texture through the texture
// cache, and hands it to the engine's frame callback; the last frame can be copied into memory. The video
// sampling record is shared with the video player. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "Runtime/Audio/CameraCaptureServices.h"
#include "Classes/Vorna/GlesHelper.h"
#include "Platform/Host/Capture.h"

// The texture cache state of one video source.
struct CMVideoSampling
{
    CVTextureCache* cvTextureCache = nullptr;
    CVTexture* cvTextureCacheTexture = nullptr;
    CVPixelBuffer* cvImageBuffer = nullptr;
    // Names for an upload path without texture caches; never used, since the caches are always there.
    uint32_t glTex[2] = {0, 0};
};

void VideoSamplingInit(CMVideoSampling* sampling);
void VideoSamplingUninit(CMVideoSampling* sampling);
// The frame as a texture (0 when none could be made); its size goes to the out parameters.
uintptr_t VideoSamplingSampleBuffer(CMVideoSampling* sampling, const HostSampleBuffer& buffer, uint64_t* width, uint64_t* height);
uintptr_t VideoSamplingLastTexture(CMVideoSampling* sampling);

// 0 not decided, 1 authorised (or no query), 2 restricted, denied or an unknown media type.
int CameraAuthorizationStatus(int mediaType);

class CameraCaptureController : public HostCaptureVideoDataOutputDelegate
{
public:
    CameraCaptureController();
    ~CameraCaptureController() override;
    CameraCaptureController(const CameraCaptureController&) = delete;
    CameraCaptureController& operator=(const CameraCaptureController&) = delete;

    bool initCapture(HostCaptureDevice* device, int width, int height, float fps);
    HostCapturePreset pickPresetFromWidth(int width, int height) const;
    // Null when the device has no active format.
    const HostFrameRateRange* pickFrameRateRange(float fps) const;
    void start();
    void pause();
    void stop();

    void CaptureOutputDidOutputSampleBuffer(HostCaptureVideoDataOutput* output, const HostSampleBuffer& buffer) override;

    HostCaptureDevice* captureDevice() const { return _captureDevice; }
    HostCaptureSession* captureSession() const { return _captureSession.get(); }
    HostCaptureVideoDataOutput* captureOutput() const { return _captureOutput.get(); }

    HostCaptureDevice* _captureDevice = nullptr;
    std::unique_ptr<HostCaptureSession> _captureSession;
    std::unique_ptr<HostCaptureDeviceInput> _captureInput;
    std::unique_ptr<HostCaptureVideoDataOutput> _captureOutput;
    CMVideoSampling _cmVideoSampling;
    void* _userData = nullptr;
    uint64_t _width = 0;
    uint64_t _height = 0;
};

// What the engine's webcam texture installs to receive frames: the frame's texture and the user data it
// gave at creation. Without one, frames are sampled and kept but handed to no one.
using CameraCaptureFrameCallback = void (*)(uintptr_t texture, void* userData);
void SetCameraCaptureFrameCallback(CameraCaptureFrameCallback callback);

// The C API of the engine's webcam texture.
void VornaCameraCaptureEnumerateDevices(void* userData, void (*callback)(void* userData, const char* name, bool frontFacing));
CameraCaptureController* VornaCameraCaptureCreate(int32_t deviceIndex, int32_t width, int32_t height, int32_t fps, void* userData);
void VornaCameraCaptureStart(CameraCaptureController* controller);
void VornaCameraCapturePause(CameraCaptureController* controller);
void VornaCameraCaptureStop(CameraCaptureController* controller);
void VornaCameraCaptureExtents(CameraCaptureController* controller, uint32_t* width, uint32_t* height);
// The last frame, bottom row first, width x 4 bytes a row; the size must be the last frame's.
void VornaCameraCaptureReadToMemory(CameraCaptureController* controller, void* destination, int32_t width, int32_t height);
int32_t VornaCameraCaptureVideoRotationDeg(CameraCaptureController* controller);
bool VornaCameraCaptureIsFlipped(CameraCaptureController* controller);

// Installs the camera capture table the engine's webcam texture calls (Runtime/Audio/CameraCaptureServices.h).
void InstallShellCameraCaptureServices();
