// Video capture on this host: capture devices, a session joining a device input to a video data output,
// and the frames it captures. The host's cameras are generated: a back and a front camera whose frames
// are a moving test pattern in BGRA (blue rising left to right, green top to bottom, red with the frame
// number), captured at the session's frame rate while it runs. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Media types and authorization states in the system's numbering.
constexpr int kHostMediaTypeVideo = 1;
constexpr int kHostMediaTypeAudio = 2;
enum HostAuthorizationStatus : int
{
    kHostAuthorizationNotDetermined = 0,
    kHostAuthorizationRestricted = 1,
    kHostAuthorizationDenied = 2,
    kHostAuthorizationAuthorized = 3,
};
// Authorized unless set otherwise.
int HostCaptureAuthorizationStatus(int mediaType);
void HostSetCaptureAuthorizationStatus(int mediaType, int status);

struct HostFrameRateRange
{
    double minFrameRate = 0.0;
    double maxFrameRate = 0.0;
    // Seconds: 1 / maxFrameRate and 1 / minFrameRate.
    double MinFrameDuration() const { return maxFrameRate > 0.0 ? 1.0 / maxFrameRate : 0.0; }
    double MaxFrameDuration() const { return minFrameRate > 0.0 ? 1.0 / minFrameRate : 0.0; }
};

struct HostCaptureFormat
{
    std::vector<HostFrameRateRange> frameRateRanges;
};

enum class HostCapturePosition
{
    kUnspecified,
    kBack,
    kFront,
};

class HostCaptureDevice
{
public:
    std::string localizedName;
    HostCapturePosition position = HostCapturePosition::kBack;
    // The widest preset the camera delivers (pixels).
    int maxWidth = 1920;
    // Null when the device has no active format.
    std::unique_ptr<HostCaptureFormat> activeFormat;
    // Seconds; 0 until set.
    double activeMinFrameDuration = 0.0;
    double activeMaxFrameDuration = 0.0;
    // Whether the device can be locked for configuration.
    bool lockable = true;

    bool LockForConfiguration();
    void UnlockForConfiguration();
    bool Locked() const { return m_Locked; }

private:
    bool m_Locked = false;
};

// The video capture devices in the system's order (the back camera, then the front one). Tests may
// replace the list; the devices stay owned by it.
const std::vector<HostCaptureDevice*>& HostVideoCaptureDevices();
void HostSetVideoCaptureDevicesForTesting(std::vector<std::unique_ptr<HostCaptureDevice>> devices);
void HostResetVideoCaptureDevices();

// Session presets and the width each stands for.
enum class HostCapturePreset
{
    k352x288,
    k640x480,
    k1280x720,
    k1920x1080,
    kHigh,
};
int HostCapturePresetWidth(HostCapturePreset preset);
int HostCapturePresetHeight(HostCapturePreset preset);

// One captured frame: BGRA rows, top first.
struct HostSampleBuffer
{
    int width = 0;
    int height = 0;
    int bytesPerRow = 0;
    std::vector<uint8_t> bytes;
};

class HostCaptureVideoDataOutput;

class HostCaptureVideoDataOutputDelegate
{
public:
    virtual ~HostCaptureVideoDataOutputDelegate() = default;
    virtual void CaptureOutputDidOutputSampleBuffer(HostCaptureVideoDataOutput* output, const HostSampleBuffer& buffer) = 0;
};

class HostCaptureVideoDataOutput
{
public:
    bool alwaysDiscardsLateVideoFrames = false;
    // Seconds between frames when the device's own frame durations are not set; 0 for none.
    double minFrameDuration = 0.0;
    // The requested pixel format (only 'BGRA' is delivered).
    uint32_t pixelFormat = 0;
    HostCaptureVideoDataOutputDelegate* delegate = nullptr;
};

// A device input; null when the device is null.
struct HostCaptureDeviceInput
{
    HostCaptureDevice* device = nullptr;
    static std::unique_ptr<HostCaptureDeviceInput> Make(HostCaptureDevice* device);
};

class HostCaptureSession
{
public:
    HostCaptureSession();
    ~HostCaptureSession();
    HostCaptureSession(const HostCaptureSession&) = delete;
    HostCaptureSession& operator=(const HostCaptureSession&) = delete;

    // Not owned.
    void AddInput(HostCaptureDeviceInput* input);
    void AddOutput(HostCaptureVideoDataOutput* output);
    void RemoveInput(HostCaptureDeviceInput* input);
    void RemoveOutput(HostCaptureVideoDataOutput* output);
    // A preset fits when it is no wider than the input device's widest (kHigh always fits).
    bool CanSetSessionPreset(HostCapturePreset preset) const;
    HostCapturePreset sessionPreset = HostCapturePreset::kHigh;

    void StartRunning();
    void StopRunning();
    bool Running() const { return m_Running; }
    // The seconds between captured frames: the device's active minimum frame duration, else the output's
    // minimum, else a thirtieth.
    double FrameInterval() const;
    // Captures one frame now and hands it to the output's delegate (what the session's timer does while it
    // runs). False when nothing is connected or the session is stopped.
    bool CaptureFrame();
    int FramesCaptured() const { return m_Frames; }

private:
    void ScheduleNext();

    HostCaptureDeviceInput* m_Input = nullptr;
    HostCaptureVideoDataOutput* m_Output = nullptr;
    bool m_Running = false;
    int m_Frames = 0;
    std::shared_ptr<int> m_Generation = std::make_shared<int>(0);
};
