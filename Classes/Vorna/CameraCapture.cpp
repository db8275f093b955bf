// The capture controller, the video sampling record and the webcam texture's C API.
#include "Classes/Vorna/CameraCapture.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Classes/VornaAppController.h"
#include "Platform/Host/HostAssert.h"

namespace
{

// Runs a camera capture session and offers it to the engine as a table of C functions. Creating a
// controller sets up device, input, output and session; once started, each frame is copied into a
// pixel buffer, wrapped in a texture and announced through one callback shared by all controllers.
// The last frame stays held, so its size, pixels and rotation can be asked for between frames.
// Stopping through the C API also deletes the controller, so its pointer must not be used
// afterwards.
constexpr const char* kUnit = "Classes/Vorna/CameraCapture";
// Four bytes a pixel; the row sizes in VideoSamplingSampleBuffer and
// VornaCameraCaptureReadToMemory count on it.
constexpr uint32_t kPixelFormatBGRA = 0x42475241;

// Shared by all controllers; the user data passed along tells the receiver which one a frame
// belongs to.
CameraCaptureFrameCallback gFrameCallback = nullptr;

// The presets in the order they are tried; built once.
const std::vector<HostCapturePreset>& Presets()
{
    static const std::vector<HostCapturePreset> presets = {HostCapturePreset::k352x288, HostCapturePreset::k640x480,
                                                           HostCapturePreset::k1280x720, HostCapturePreset::k1920x1080};
    return presets;
}

} // namespace

// ---- Video sampling ----

void VideoSamplingInit(CMVideoSampling* sampling)
{
    *sampling = CMVideoSampling{};
    // The reset above drops old handles without releasing them, so a record in use needs
    // VideoSamplingUninit before it is set up again.
    sampling->cvTextureCache = CreateCVTextureCache();
}

// Each handle is checked and then cleared, so a partly filled record is fine and a second call
// does nothing. The texture is released before the cache it came from.
void VideoSamplingUninit(CMVideoSampling* sampling)
{
    if (sampling->cvImageBuffer != nullptr)
        ReleasePixelBuffer(sampling->cvImageBuffer);
    if (sampling->cvTextureCacheTexture != nullptr)
        ReleaseCVTexture(sampling->cvTextureCacheTexture);
    if (sampling->cvTextureCache != nullptr)
        ReleaseCVTextureCache(sampling->cvTextureCache);
    sampling->cvImageBuffer = nullptr;
    sampling->cvTextureCacheTexture = nullptr;
    sampling->cvTextureCache = nullptr;
    for (uint32_t& name : sampling->glTex)
        if (name != 0)
        {
            // Deleting names needs the GL context that owns them to be current.
            glDeleteTextures(1, &name);
            name = 0;
        }
}

// Replaces the held frame with a new one and returns its texture name, or 0 if no texture could be
// made. The image stays in the record until the next frame or VideoSamplingUninit, which is what
// lets VornaCameraCaptureReadToMemory read it later.
uintptr_t VideoSamplingSampleBuffer(CMVideoSampling* sampling, const HostSampleBuffer& buffer, uint64_t* width, uint64_t* height)
{
    // From here until the new image is stored near the end, cvImageBuffer points to a released
    // buffer. Nothing in between may read it or return early.
    if (sampling->cvImageBuffer != nullptr)
        ReleasePixelBuffer(sampling->cvImageBuffer);
    // The frame's image: a pixel buffer holding a copy of its rows.
    CVPixelBuffer* image = CreatePixelBufferForTexture(buffer.width, buffer.height);
    int imageWidth = 0;
    int imageHeight = 0;
    uint8_t* bytes = PixelBufferBytes(image, &imageWidth, &imageHeight);
    // Source rows may be padded, so rows are copied one by one and the shorter length wins: a 640
    // pixel row takes 2560 bytes even if the source stride is 2624.
    const size_t rowBytes = static_cast<size_t>(imageWidth) * 4;
    for (int y = 0; y < imageHeight && y < buffer.height; ++y)
        std::memcpy(bytes + static_cast<size_t>(y) * rowBytes, buffer.bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(buffer.bytesPerRow),
                    std::min(rowBytes, static_cast<size_t>(buffer.bytesPerRow)));
    *width = static_cast<uint64_t>(imageWidth);
    *height = static_cast<uint64_t>(imageHeight);
    // The last frame's texture is released and the cache flushed before the next one is made, so
    // the record never holds two.
    if (sampling->cvTextureCacheTexture != nullptr)
    {
        ReleaseCVTexture(sampling->cvTextureCacheTexture);
        sampling->cvTextureCacheTexture = nullptr;
        FlushCVTextureCache(sampling->cvTextureCache);
    }
    sampling->cvTextureCacheTexture = CreateTextureFromCVTextureCache(sampling->cvTextureCache, image, imageWidth, imageHeight);
    const uintptr_t texture = sampling->cvTextureCacheTexture != nullptr ? GetTextureFromCVTextureCache(sampling->cvTextureCacheTexture) : 0;
    sampling->cvImageBuffer = image;
    if (texture != 0)
    {
        const GLuint name = static_cast<GLuint>(texture);
        glBindTexture(GL_TEXTURE_2D, name);
        // OpenGL ES 2.0 samples a texture whose sides are not powers of two, such as 640 x 480,
        // only with edge clamping and a filter without mipmaps. The default settings would make it
        // read as black.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    return texture;
}

uintptr_t VideoSamplingLastTexture(CMVideoSampling* sampling)
{
    return sampling->cvTextureCacheTexture != nullptr ? GetTextureFromCVTextureCache(sampling->cvTextureCacheTexture) : 0;
}

// Returns 0 for not yet decided, 1 for authorized and 2 for everything else, including a media
// type that is neither video nor audio.
int CameraAuthorizationStatus(int mediaType)
{
    if (mediaType != kHostMediaTypeVideo && mediaType != kHostMediaTypeAudio)
        return 2;
    switch (HostCaptureAuthorizationStatus(mediaType))
    {
    case kHostAuthorizationNotDetermined:
        return 0;
    case kHostAuthorizationAuthorized:
        return 1;
    default:
        return 2;
    }
}

// ---- The controller ----

CameraCaptureController::CameraCaptureController() = default;

// Covers a controller deleted without a stop. After stop the session is null, so the teardown does
// not run twice.
CameraCaptureController::~CameraCaptureController()
{
    if (_captureSession != nullptr)
        stop();
}

// Picks the supported preset nearest in width; the height plays no part. It asks the session, so
// _captureSession must exist before the call.
HostCapturePreset CameraCaptureController::pickPresetFromWidth(int width, int) const
{
    bool found = false;
    HostCapturePreset best = HostCapturePreset::kHigh;
    // Far enough from real widths that the first supported preset replaces it.
    int bestWidth = -10000;
    for (HostCapturePreset preset : Presets())
    {
        const int presetWidth = HostCapturePresetWidth(preset);
        // Strictly nearer, so a tie keeps the earlier preset. A width of 800 moves from 352 (448
        // away) to 640 (160 away) and stays there, as 1280 is 480 away.
        if (std::abs(width - presetWidth) < std::abs(width - bestWidth) && _captureSession->CanSetSessionPreset(preset))
        {
            best = preset;
            bestWidth = presetWidth;
            found = true;
        }
    }
    if (!found)
    {
        HostLog("%s: Cannot pick capture preset", kUnit);
        return HostCapturePreset::kHigh;
    }
    return best;
}

// The result points into the active format's own list, so it is good only while that list is
// unchanged. Null means no format or no ranges.
const HostFrameRateRange* CameraCaptureController::pickFrameRateRange(float fps) const
{
    if (_captureDevice->activeFormat == nullptr)
        return nullptr;
    const std::vector<HostFrameRateRange>& ranges = _captureDevice->activeFormat->frameRateRanges;
    const HostFrameRateRange* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const HostFrameRateRange& range : ranges)
    {
        // The rate the range can offer nearest to fps. For 30, a range of 1..15 gives 15 (distance
        // 15) and one of 60..120 gives 60 (distance 30), so the first wins; a range containing 30
        // has distance 0.
        const double clamped = fps > range.maxFrameRate ? range.maxFrameRate : fps > range.minFrameRate ? fps : range.minFrameRate;
        const double distance = std::fabs(fps - clamped);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = &range;
        }
    }
    if (best == nullptr)
    {
        HostLog("%s: Cannot pick frame rate range", kUnit);
        return ranges.empty() ? nullptr : &ranges.front();
    }
    return best;
}

bool CameraCaptureController::initCapture(HostCaptureDevice* device, int width, int height, float fps)
{
    // Only status 2 is refused; an undecided permission (0) goes on with the setup.
    if (CameraAuthorizationStatus(kHostMediaTypeVideo) == 2)
        return false;
    _captureDevice = device;
    _captureInput = HostCaptureDeviceInput::Make(device);
    _captureOutput = std::make_unique<HostCaptureVideoDataOutput>();
    if (_captureOutput == nullptr || _captureInput == nullptr)
        return false;
    _captureOutput->alwaysDiscardsLateVideoFrames = true;
    // If the lock is not granted, the frame rate settings are left alone and the setup continues.
    if (device->LockForConfiguration())
    {
        if (const HostFrameRateRange* range = pickFrameRateRange(fps))
        {
            device->activeMinFrameDuration = range->MinFrameDuration();
            device->activeMaxFrameDuration = range->MaxFrameDuration();
        }
        else
        {
            // Without a range the limit goes on the output instead: 30 fps gives 1/30 second. A
            // rate below 1 becomes 0.0, which avoids dividing by zero.
            const int timeScale = static_cast<int>(fps);
            _captureOutput->minFrameDuration = timeScale > 0 ? 1.0 / timeScale : 0.0;
        }
        device->UnlockForConfiguration();
    }
    // A plain pointer to this controller, so the output must be detached before the controller
    // goes away; stop does that.
    _captureOutput->delegate = this;
    _captureOutput->pixelFormat = kPixelFormatBGRA;
    _captureSession = std::make_unique<HostCaptureSession>();
    _captureSession->AddInput(_captureInput.get());
    _captureSession->AddOutput(_captureOutput.get());
    // Comes after the session is made, because the choice queries it.
    _captureSession->sessionPreset = pickPresetFromWidth(width, height);
    VideoSamplingInit(&_cmVideoSampling);
    // Stays 0 x 0 until the first frame arrives.
    _width = _height = 0;
    return true;
}

void CameraCaptureController::start() { _captureSession->StartRunning(); }

// Keeps the session, its connections and the last frame, so start can resume. After stop there is
// no session left to resume.
void CameraCaptureController::pause() { _captureSession->StopRunning(); }

// The session was given plain pointers to the input and output, so it is halted and both are
// removed before they are freed. The held frame and its texture go last.
void CameraCaptureController::stop()
{
    _captureSession->StopRunning();
    _captureSession->RemoveInput(_captureInput.get());
    _captureSession->RemoveOutput(_captureOutput.get());
    _captureDevice = nullptr;
    _captureInput.reset();
    _captureOutput.reset();
    _captureSession.reset();
    VideoSamplingUninit(&_cmVideoSampling);
}

void CameraCaptureController::CaptureOutputDidOutputSampleBuffer(HostCaptureVideoDataOutput*, const HostSampleBuffer& buffer)
{
    // Stores the new width and height too, so the callback can already ask for this frame's size.
    // It is called even when the texture is 0.
    const uintptr_t texture = VideoSamplingSampleBuffer(&_cmVideoSampling, buffer, &_width, &_height);
    if (gFrameCallback != nullptr)
        gFrameCallback(texture, _userData);
}

void SetCameraCaptureFrameCallback(CameraCaptureFrameCallback callback) { gFrameCallback = callback; }

// ---- The C API ----

void VornaCameraCaptureEnumerateDevices(void* userData, void (*callback)(void*, const char*, bool))
{
    // The order of these calls gives the device index that VornaCameraCaptureCreate expects.
    for (HostCaptureDevice* device : HostVideoCaptureDevices())
        callback(userData, device->localizedName.c_str(), device->position == HostCapturePosition::kFront);
}

// The caller owns the result and gives it back through VornaCameraCaptureStop. Null means an index
// out of range or a failed setup.
CameraCaptureController* VornaCameraCaptureCreate(int32_t deviceIndex, int32_t width, int32_t height, int32_t fps, void* userData)
{
    const std::vector<HostCaptureDevice*>& devices = HostVideoCaptureDevices();
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (deviceIndex < 0 || static_cast<size_t>(deviceIndex) >= devices.size())
        return nullptr;
    auto controller = std::make_unique<CameraCaptureController>();
    if (!controller->initCapture(devices[static_cast<size_t>(deviceIndex)], width, height, static_cast<float>(fps)))
        return nullptr;
    // Set before the caller can start the session, so the first frame already carries it.
    controller->_userData = userData;
    return controller.release();
}

void VornaCameraCaptureStart(CameraCaptureController* controller) { controller->start(); }

void VornaCameraCapturePause(CameraCaptureController* controller) { controller->pause(); }

void VornaCameraCaptureStop(CameraCaptureController* controller)
{
    controller->stop();
    delete controller;
}

// Gives 0 x 0 before the first frame; afterwards, the size that VornaCameraCaptureReadToMemory
// insists on.
void VornaCameraCaptureExtents(CameraCaptureController* controller, uint32_t* width, uint32_t* height)
{
    *width = static_cast<uint32_t>(controller->_width);
    *height = static_cast<uint32_t>(controller->_height);
}

void VornaCameraCaptureReadToMemory(CameraCaptureController* controller, void* destination, int32_t width, int32_t height)
{
    // The caller sizes its buffer to the last frame; any other size would read or write past a buffer, so
    // it is refused.
    if (width < 0 || height < 0 || static_cast<uint64_t>(width) != controller->_width || static_cast<uint64_t>(height) != controller->_height ||
        controller->_cmVideoSampling.cvImageBuffer == nullptr)
    {
        HostLog("%s: w == controller->_width && h == controller->_height", kUnit);
        return;
    }
    int imageWidth = 0;
    int imageHeight = 0;
    const uint8_t* bytes = PixelBufferBytes(controller->_cmVideoSampling.cvImageBuffer, &imageWidth, &imageHeight);
    const size_t bytesPerRow = static_cast<size_t>(imageWidth) * 4;
    const std::vector<uint8_t> copy(bytes, bytes + bytesPerRow * static_cast<size_t>(imageHeight));
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    auto* out = static_cast<uint8_t*>(destination);
    // Writes the rows in reverse order, packed without padding: for a height of 480, output row 0
    // comes from image row 479. The destination must hold width * height * 4 bytes.
    for (int32_t row = 0; row < height; ++row)
        std::memcpy(out + static_cast<size_t>(row) * rowBytes, copy.data() + static_cast<size_t>(height - 1 - row) * bytesPerRow, rowBytes);
}

int32_t VornaCameraCaptureVideoRotationDeg(CameraCaptureController* controller)
{
    // The camera's side matters only in the two landscape cases: orientation 3 gives 180 for a
    // front camera and 0 for others, and orientation 4 the reverse.
    const bool front = controller->_captureDevice != nullptr && controller->_captureDevice->position == HostCapturePosition::kFront;
    switch (VornaCurrentOrientation())
    {
    case 1:
        return 90;
    case 2:
        return 270;
    case 3:
        return front ? 180 : 0;
    case 4:
        return front ? 0 : 180;
    default:
        HostLog("%s: bad orientation returned from VornaCurrentOrientation()", kUnit);
        return 0;
    }
}

bool VornaCameraCaptureIsFlipped(CameraCaptureController* controller)
{
    return IsCVTextureFlipped(controller->_cmVideoSampling.cvTextureCacheTexture);
}

// ---- The engine's table ----

namespace
{
const CameraCaptureServices& CaptureTable()
{
    // The entries are matched to the table's fields by position, so their order must follow the
    // struct. The lambdas only cast the untyped handle back to the controller, and capture nothing
    // so that they convert to plain function pointers.
    static const CameraCaptureServices table = {
        &VornaCameraCaptureEnumerateDevices,
        [](int32_t index, int32_t width, int32_t height, int32_t fps, void* userData) -> void*
        { return VornaCameraCaptureCreate(index, width, height, fps, userData); },
        [](void* controller) { VornaCameraCaptureStart(static_cast<CameraCaptureController*>(controller)); },
        [](void* controller) { VornaCameraCapturePause(static_cast<CameraCaptureController*>(controller)); },
        [](void* controller) { VornaCameraCaptureStop(static_cast<CameraCaptureController*>(controller)); },
        [](void* controller, uint32_t* width, uint32_t* height)
        { VornaCameraCaptureExtents(static_cast<CameraCaptureController*>(controller), width, height); },
        [](void* controller, void* destination, int32_t width, int32_t height)
        { VornaCameraCaptureReadToMemory(static_cast<CameraCaptureController*>(controller), destination, width, height); },
        [](void* controller) { return VornaCameraCaptureVideoRotationDeg(static_cast<CameraCaptureController*>(controller)); },
        [](void* controller) { return VornaCameraCaptureIsFlipped(static_cast<CameraCaptureController*>(controller)); },
        []() { return true; }, // every frame goes through the texture cache
        &SetCameraCaptureFrameCallback,
    };
    return table;
}
} // namespace

// Passes a pointer to a static table, which stays valid for the rest of the process.
void InstallShellCameraCaptureServices() { InstallCameraCaptureServices(&CaptureTable()); }
