// The host's generated cameras and their capture session.
#include "Platform/Host/Capture.h"

#include <map>

#include "Platform/Host/RunLoop.h"

namespace
{

// Holds only the states that were set; a media type without an entry counts as authorized.
std::map<int, int>& AuthorizationStates()
{
    static std::map<int, int> states;
    return states;
}

std::vector<std::unique_ptr<HostCaptureDevice>> GeneratedCameras()
{
    std::vector<std::unique_ptr<HostCaptureDevice>> cameras;
    const char* names[] = {"Back Camera", "Front Camera"};
    const HostCapturePosition positions[] = {HostCapturePosition::kBack, HostCapturePosition::kFront};
    for (int i = 0; i < 2; ++i)
    {
        auto camera = std::make_unique<HostCaptureDevice>();
        camera->localizedName = names[i];
        camera->position = positions[i];
        // With 1280 the front camera refuses k1920x1080 in CanSetSessionPreset, while kHigh still
        // passes.
        camera->maxWidth = i == 0 ? 1920 : 1280;
        camera->activeFormat = std::make_unique<HostCaptureFormat>();
        camera->activeFormat->frameRateRanges = {HostFrameRateRange{2.0, 30.0}, HostFrameRateRange{2.0, 60.0}};
        cameras.push_back(std::move(camera));
    }
    return cameras;
}

// `view` holds raw pointers into `owned` in the same order. Call Refresh after every change of
// `owned`, or `view` keeps pointers to destroyed devices.
struct DeviceList
{
    std::vector<std::unique_ptr<HostCaptureDevice>> owned = GeneratedCameras();
    std::vector<HostCaptureDevice*> view;
    void Refresh()
    {
        view.clear();
        for (auto& device : owned)
            view.push_back(device.get());
    }
};

DeviceList& Devices()
{
    // Moving the finished list leaves `view` valid, since the devices themselves live on the heap
    // and do not move.
    static DeviceList list = [] {
        DeviceList made;
        made.Refresh();
        return made;
    }();
    return list;
}

} // namespace

int HostCaptureAuthorizationStatus(int mediaType)
{
    auto found = AuthorizationStates().find(mediaType);
    return found != AuthorizationStates().end() ? found->second : kHostAuthorizationAuthorized;
}

void HostSetCaptureAuthorizationStatus(int mediaType, int status) { AuthorizationStates()[mediaType] = status; }

bool HostCaptureDevice::LockForConfiguration()
{
    // The lock does not nest or wait: a second call fails until UnlockForConfiguration.
    if (!lockable || m_Locked)
        return false;
    m_Locked = true;
    return true;
}

void HostCaptureDevice::UnlockForConfiguration() { m_Locked = false; }

const std::vector<HostCaptureDevice*>& HostVideoCaptureDevices() { return Devices().view; }

// Destroys the previous devices, so pointers taken earlier from the list, including the one in a
// HostCaptureDeviceInput, must not be used afterwards.
void HostSetVideoCaptureDevicesForTesting(std::vector<std::unique_ptr<HostCaptureDevice>> devices)
{
    Devices().owned = std::move(devices);
    Devices().Refresh();
}

void HostResetVideoCaptureDevices()
{
    Devices().owned = GeneratedCameras();
    Devices().Refresh();
    // The authorization overrides go too, which makes each media type authorized again.
    AuthorizationStates().clear();
}

int HostCapturePresetWidth(HostCapturePreset preset)
{
    switch (preset)
    {
    case HostCapturePreset::k352x288:
        return 352;
    case HostCapturePreset::k640x480:
        return 640;
    case HostCapturePreset::k1280x720:
        return 1280;
    // k1920x1080 and kHigh share this size.
    default:
        return 1920;
    }
}

int HostCapturePresetHeight(HostCapturePreset preset)
{
    switch (preset)
    {
    case HostCapturePreset::k352x288:
        return 288;
    case HostCapturePreset::k640x480:
        return 480;
    case HostCapturePreset::k1280x720:
        return 720;
    default:
        return 1080;
    }
}

std::unique_ptr<HostCaptureDeviceInput> HostCaptureDeviceInput::Make(HostCaptureDevice* device)
{
    if (device == nullptr)
        return nullptr;
    auto input = std::make_unique<HostCaptureDeviceInput>();
    input->device = device;
    return input;
}

HostCaptureSession::HostCaptureSession() = default;

HostCaptureSession::~HostCaptureSession() { ++*m_Generation; }

// There is one slot for an input and one for an output; adding another replaces the first.
void HostCaptureSession::AddInput(HostCaptureDeviceInput* input) { m_Input = input; }
void HostCaptureSession::AddOutput(HostCaptureVideoDataOutput* output) { m_Output = output; }

void HostCaptureSession::RemoveInput(HostCaptureDeviceInput* input)
{
    // An input that is not the connected one is ignored, so a late removal cannot disconnect its
    // replacement.
    if (m_Input == input)
        m_Input = nullptr;
}

void HostCaptureSession::RemoveOutput(HostCaptureVideoDataOutput* output)
{
    if (m_Output == output)
        m_Output = nullptr;
}

bool HostCaptureSession::CanSetSessionPreset(HostCapturePreset preset) const
{
    if (preset == HostCapturePreset::kHigh)
        return true;
    return m_Input != nullptr && HostCapturePresetWidth(preset) <= m_Input->device->maxWidth;
}

void HostCaptureSession::StartRunning()
{
    // A second start must not schedule again, or two timer chains would run and double the frame
    // rate.
    if (m_Running)
        return;
    m_Running = true;
    ScheduleNext();
}

void HostCaptureSession::StopRunning()
{
    m_Running = false;
    // Makes the pending timer stale. After a stop and a quick restart m_Running is true again, so
    // only the number tells them apart: the old callback carries 0, the new one 1, and the old one
    // returns.
    ++*m_Generation;
}

double HostCaptureSession::FrameInterval() const
{
    if (m_Input != nullptr && m_Input->device->activeMinFrameDuration > 0.0)
        return m_Input->device->activeMinFrameDuration;
    if (m_Output != nullptr && m_Output->minFrameDuration > 0.0)
        return m_Output->minFrameDuration;
    return 1.0 / 30.0;
}

void HostCaptureSession::ScheduleNext()
{
    const int generation = *m_Generation;
    // Weak, so that a pending callback does not keep the counter alive. The callback must test it
    // before it touches `this`, because a null result means the session is gone.
    std::weak_ptr<int> watched = m_Generation;
    HostRunLoop::Main().PerformAfterDelay(
        [this, watched, generation] {
            std::shared_ptr<int> current = watched.lock();
            if (current == nullptr || *current != generation || !m_Running)
                return;
            CaptureFrame();
            // Runs even when CaptureFrame returned false, so frames resume once an input and
            // output are connected. The interval is read anew each time, so a changed duration
            // applies from the next timer on.
            ScheduleNext();
        },
        FrameInterval());
}

bool HostCaptureSession::CaptureFrame()
{
    if (!m_Running || m_Input == nullptr || m_Output == nullptr)
        return false;
    HostSampleBuffer buffer;
    buffer.width = HostCapturePresetWidth(sessionPreset);
    buffer.height = HostCapturePresetHeight(sessionPreset);
    buffer.bytesPerRow = buffer.width * 4;
    // Rows have no padding: 640x480 takes 2560 bytes a row and 1228800 in all.
    buffer.bytes.resize(static_cast<size_t>(buffer.bytesPerRow) * static_cast<size_t>(buffer.height));
    for (int y = 0; y < buffer.height; ++y)
    {
        uint8_t* row = buffer.bytes.data() + static_cast<size_t>(y) * static_cast<size_t>(buffer.bytesPerRow);
        for (int x = 0; x < buffer.width; ++x)
        {
            // Spans 0 to 255 across the row: at width 640, x = 320 gives 127 and x = 639 gives
            // 255. The test for a width of 1 avoids dividing by zero.
            row[4 * x + 0] = static_cast<uint8_t>(x * 255 / (buffer.width > 1 ? buffer.width - 1 : 1));
            row[4 * x + 1] = static_cast<uint8_t>(y * 255 / (buffer.height > 1 ? buffer.height - 1 : 1));
            // The cast wraps, so red repeats every 32 frames: frame 31 gives 248, frame 32 gives
            // 0.
            row[4 * x + 2] = static_cast<uint8_t>(m_Frames * 8);
            row[4 * x + 3] = 255;
        }
    }
    // Counted before the delegate runs and also without one, so FramesCaptured includes this frame
    // inside the callback. Stopping does not reset it. The buffer is local: a delegate must copy
    // what it wants to keep.
    ++m_Frames;
    if (m_Output->delegate != nullptr)
        m_Output->delegate->CaptureOutputDidOutputSampleBuffer(m_Output, buffer);
    return true;
}
