// Video textures: the sizes and black buffer of a video texture's memory; the webcam texture over a camera
// capture table on the host's generated cameras (the shell's own table is tested with the shell): the device list with unique names and the
// look-up errors, play creating the capture, frames arriving, the image buffer holding the host camera's
// pattern (worked out here from its description: blue x * 255 / (w - 1), green y * 255 / (h - 1), red 8 per
// frame, opaque, bottom row first) and copied again only after a new frame, stop and pause, the per-frame
// update flags, and the readable-state checks.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/Audio/CameraCaptureServices.h"
#include "Platform/Host/Capture.h"
#include "Runtime/Audio/VideoTexture.h"
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "tests/support/LogCapture.h"

namespace
{
// A camera capture table over the host layer's capture sessions: one session per controller, its frames
// kept and handed to the frame callback.
struct HostCamera : HostCaptureVideoDataOutputDelegate
{
    // The session is handed plain pointers to the input and output below, so all three live in one
    // object and must be freed together.
    HostCaptureSession session;
    std::unique_ptr<HostCaptureDeviceInput> input;
    HostCaptureVideoDataOutput output;
    // A copy of the newest frame. The table's size and copy entries read it, so they describe
    // whichever frame arrived last.
    HostSampleBuffer last;
    void* userData = nullptr;
    // The frame is stored before the callback runs, so a receiver that asks for the size or pixels
    // from inside the callback already gets the new frame.
    void CaptureOutputDidOutputSampleBuffer(HostCaptureVideoDataOutput*, const HostSampleBuffer& buffer) override
    {
        last = buffer;
        if (gFrameCallback != nullptr)
            gFrameCallback(0, userData);
    }
    // Shared by every HostCamera, unlike userData, which tells the receiver which capture a frame
    // belongs to. While it is null, frames are stored but not announced.
    static inline void (*gFrameCallback)(uintptr_t, void*) = nullptr;
};

// The entries are positional, so their order must match the fields of CameraCaptureServices. Every
// void* named c is a HostCamera made by the second entry.
const CameraCaptureServices kHostCameras = {
    [](void* context, void (*callback)(void*, const char*, bool))
    {
        for (HostCaptureDevice* device : HostVideoCaptureDevices())
            callback(context, device->localizedName.c_str(), device->position == HostCapturePosition::kFront);
    },
    [](int32_t index, int32_t width, int32_t, int32_t, void* userData) -> void*
    {
        const std::vector<HostCaptureDevice*>& devices = HostVideoCaptureDevices();
        // An index outside the list gives null before anything is allocated; with an empty list
        // even index 0 is refused.
        if (index < 0 || size_t(index) >= devices.size())
            return nullptr;
        // Ownership passes to the caller as a bare void*, and the table's release entry deletes
        // it. Creating does not start the session; the start entry does.
        auto* camera = new HostCamera;
        camera->input = HostCaptureDeviceInput::Make(devices[size_t(index)]);
        camera->output.delegate = camera;
        camera->session.AddInput(camera->input.get());
        camera->session.AddOutput(&camera->output);
        // Only the requested width picks the preset: 352 gives 352x288, 353 gives 640x480. The
        // requested height and rate are ignored, so a caller must read the real size from the
        // frame.
        camera->session.sessionPreset = width <= 352 ? HostCapturePreset::k352x288 : HostCapturePreset::k640x480;
        camera->userData = userData;
        return camera;
    },
    [](void* c) { static_cast<HostCamera*>(c)->session.StartRunning(); },
    [](void* c) { static_cast<HostCamera*>(c)->session.StopRunning(); },
    [](void* c)
    {
        // Halted before the delete, so the session is not left running on an object that is going
        // away.
        static_cast<HostCamera*>(c)->session.StopRunning();
        delete static_cast<HostCamera*>(c);
    },
    [](void* c, uint32_t* width, uint32_t* height)
    {
        *width = uint32_t(static_cast<HostCamera*>(c)->last.width);
        *height = uint32_t(static_cast<HostCamera*>(c)->last.height);
    },
    [](void* c, void* destination, int32_t width, int32_t height)
    {
        const HostSampleBuffer& frame = static_cast<HostCamera*>(c)->last;
        // On a mismatch ASSERT_EQ returns from the lambda, so nothing is written to a destination
        // of another size.
        ASSERT_EQ(width, frame.width);
        ASSERT_EQ(height, frame.height);
        // Flips the image: with height 288, destination row 0 takes source row 287. The source
        // steps by bytesPerRow, which may exceed width * 4, while destination rows are packed
        // tightly.
        for (int32_t row = 0; row < height; ++row)
            std::memcpy(static_cast<uint8_t*>(destination) + size_t(row) * size_t(width) * 4,
                        frame.bytes.data() + size_t(height - 1 - row) * size_t(frame.bytesPerRow), size_t(width) * 4);
    },
    [](void*) { return 0; },
    [](void*) { return false; },
    []() { return true; },
    [](void (*callback)(uintptr_t, void*)) { HostCamera::gFrameCallback = callback; },
};

class VideoTextureEnvironment : public testing::Environment
{
public:
    void SetUp() override
    {
        // The registries must exist before any class registers, and InitializeClasses comes after
        // the last registration and before the init and post-init callbacks.
        InitializeObjectRegistries();
        RegisterClass_Object();
        RegisterClass_EditorExtension();
        RegisterClass_NamedObject();
        RegisterClass_WebCamTexture();
        InitializeClasses();
        CallClassInitCallbacks();
        CallClassPostInitCallbacks();
    }
    void TearDown() override
    {
        CleanupClasses();
        CleanupObjectRegistries();
    }
};
// Runs during static initialisation, ahead of the tests. The comma expression only gives the
// constant a value; googletest takes ownership of the environment.
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new VideoTextureEnvironment), true);

class VideoTextureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetGfxDevice(&device);
        // The capability is a global that a test may overwrite, so TearDown puts this value back
        // for later tests.
        savedNPOT = gGraphicsCaps.npot;
        HostResetVideoCaptureDevices();
        InstallCameraCaptureServices(&kHostCameras);
    }
    void TearDown() override
    {
        // Textures go first, while the capture table, camera list and graphics device they may
        // still use are in place.
        for (WebCamTexture* texture : textures)
            DestroyObjectImmediate(texture, true);
        textures.clear();
        InstallCameraCaptureServices(nullptr);
        // The pointer is static and would otherwise carry over into the next test.
        HostCamera::gFrameCallback = nullptr;
        HostResetVideoCaptureDevices();
        gGraphicsCaps.npot = savedNPOT;
        SetGfxDevice(nullptr);
    }
    // An empty name selects the first camera. The texture is recorded for TearDown, so a test must
    // not destroy it itself.
    WebCamTexture* Make(const char* deviceName = "")
    {
        auto* texture = static_cast<WebCamTexture*>(
            CreateObjectOfClass(WebCamTexture::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        texture->Reset();
        // The request is written after Reset, so that defaults cannot replace it. Width 352 makes
        // the table choose the 352x288 preset, the size the pattern test expects.
        texture->m_DeviceName = deviceName;
        texture->m_RequestedWidth = 352;
        texture->m_RequestedHeight = 288;
        texture->m_RequestedFPS = 30;
        textures.push_back(texture);
        return texture;
    }
    // Replaces the whole host list and gives the host ownership of the new devices. An empty list
    // stands for a machine without cameras.
    static void Cameras(std::initializer_list<const char*> names)
    {
        std::vector<std::unique_ptr<HostCaptureDevice>> devices;
        for (const char* name : names)
        {
            auto camera = std::make_unique<HostCaptureDevice>();
            camera->localizedName = name;
            devices.push_back(std::move(camera));
        }
        HostSetVideoCaptureDevicesForTesting(std::move(devices));
    }
    // Valid only while the texture has a capture, since GetCaptureFrame is null after a stop, and
    // only with kHostCameras installed, because the controller is cast to HostCamera.
    static HostCaptureSession& SessionOf(const WebCamTexture& texture)
    {
        return static_cast<HostCamera*>(texture.GetCaptureFrame()->controller)->session;
    }
    // The host camera's pixel (blue, green, red, alpha) at image column x, row y of frame f.
    static std::array<uint8_t, 4> Pattern(int x, int y, int w, int h, int f)
    {
        // Integer division rounds down: with w = 352, x = 1 gives 0, x = 2 gives 1 and x = 351
        // gives 255. Red wraps to 0 at frame 32.
        return {uint8_t(x * 255 / (w - 1)), uint8_t(y * 255 / (h - 1)), uint8_t(f * 8), 255};
    }

    RecordingGfxDevice device;
    int savedNPOT = 0;
    std::vector<WebCamTexture*> textures;
};

TEST_F(VideoTextureTest, VideoMemoryWithoutNonPowerOfTwoSupportIsPaddedWithASpareRowAndColumn)
{
    gGraphicsCaps.npot = 0;
    WebCamTexture* texture = Make();
    texture->InitVideoMemory(100, 60);
    // 100x60 grows to the next powers of two, 128x64, while the buffer gets one extra column and
    // row, 101x61. The UV scales are 100 / 128 and 60 / 64.
    EXPECT_EQ(texture->GetPaddedWidth(), 128);
    EXPECT_EQ(texture->GetPaddedHeight(), 64);
    EXPECT_EQ(texture->GetBufferWidth(), 101);
    EXPECT_EQ(texture->GetBufferHeight(), 61);
    EXPECT_FLOAT_EQ(texture->GetUVScaleX(), 0.78125f);
    EXPECT_FLOAT_EQ(texture->GetUVScaleY(), 0.9375f);
    // The qualified call reads the base class's buffer directly, as no camera is playing here.
    const uint32_t* pixels = texture->BaseVideoTexture::GetImageBuffer();
    ASSERT_NE(pixels, nullptr);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(pixels);
    EXPECT_EQ(bytes[0], 0xFF); // opaque black, alpha first
    EXPECT_EQ(bytes[1], 0);
    // The last pixel, index 6160, shows that the spare row and column are filled too. On a
    // little-endian machine 255 is the bytes FF 00 00 00.
    EXPECT_EQ(pixels[101 * 61 - 1], 255u);
    EXPECT_TRUE(texture->GetUpdatedThisFrame());
    gGraphicsCaps.npot = 1;
    texture->InitVideoMemory(100, 60);
    EXPECT_EQ(texture->GetPaddedWidth(), 100);
    EXPECT_EQ(texture->GetBufferWidth(), 100);
}

TEST_F(VideoTextureTest, CamerasOfOneNameAreListedWithNumbersAndLookUpsReportWhatIsMissing)
{
    Cameras({"N", "N", "N", "Side"});
    const std::vector<WebCamDevice> devices = WebCamTexture::GetDeviceList();
    ASSERT_EQ(devices.size(), 4u);
    EXPECT_EQ(devices[0].name, "N");
    EXPECT_EQ(devices[1].name, "N 1");
    // The third camera collides with "N" and then with "N 1", so it keeps the first suffix and
    // gains a second.
    EXPECT_EQ(devices[2].name, "N 1 2");
    EXPECT_EQ(devices[3].name, "Side");
    // Look-ups go by the unique name and return the position in the device list.
    EXPECT_EQ(WebCamTexture::FindDevice("N 1"), 1);
    EXPECT_EQ(WebCamTexture::FindDevice(""), 0);
    {
        LogCapture log;
        EXPECT_EQ(WebCamTexture::FindDevice("side"), -1); // case matters
        EXPECT_EQ(log.Count("Cannot find webcam device side."), 1);
    }
    Cameras({});
    LogCapture log;
    WebCamTexture* texture = Make();
    texture->Play();
    EXPECT_EQ(log.Count("No available webcams are found. Either there is no webcam connected, or they are all in use "
                        "by other applications (like Skype)."),
              1);
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_TRUE(texture->IsPlaying()); // playing, with no picture
}

TEST_F(VideoTextureTest, TheImageBufferHoldsTheHostCamerasPatternFrameByFrame)
{
    WebCamTexture* texture = Make();
    texture->Play(); // the host's back camera
    ASSERT_TRUE(texture->IsCreated());
    EXPECT_FALSE(texture->IsReadable());
    HostCaptureSession& session = SessionOf(*texture);
    ASSERT_TRUE(session.CaptureFrame());
    // The frame callback has already run by the time CaptureFrame returns, so no waiting is
    // needed.
    EXPECT_EQ(texture->GetCaptureFrame()->newFrame, 1);
    BaseVideoTexture::UpdateAll();
    EXPECT_TRUE(texture->GetUpdatedThisFrame());
    EXPECT_EQ(texture->GetVideoWidth(), 352);
    EXPECT_EQ(texture->GetVideoHeight(), 288);
    const int w = 352, h = 288;
    uint32_t* buffer = texture->GetImageBuffer();
    ASSERT_NE(buffer, nullptr);
    auto check = [&](int frame)
    {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(buffer);
        int wrong = 0;
        for (int row = 0; row < h; ++row)
            for (int x = 0; x < w; ++x)
            {
                // Buffer row 0 is image row 287, where green is 255.
                const std::array<uint8_t, 4> want = Pattern(x, h - 1 - row, w, h, frame);
                // Mismatches are counted, so a bad buffer gives one failure rather than up to
                // 101376.
                wrong += std::memcmp(bytes + (size_t(row) * w + x) * 4, want.data(), 4) != 0;
            }
        return wrong;
    };
    EXPECT_EQ(check(0), 0);
    // No new frame: the same buffer, not copied again.
    std::memset(buffer, 0x33, 16);
    // The overwritten bytes act as a marker: they survive only if the call does not copy the frame
    // again.
    EXPECT_EQ(texture->GetImageBuffer(), buffer);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(buffer)[0], 0x33);
    // A new frame is copied into the same buffer.
    ASSERT_TRUE(session.CaptureFrame());
    EXPECT_EQ(texture->GetImageBuffer(), buffer);
    EXPECT_EQ(check(1), 0);
    // The next frame's update: the flag is cleared for all, set again for the playing one with a frame.
    BaseVideoTexture::UpdateAll();
    // Reading the buffer did not use up the second frame; the update still reports it. The
    // following update has no new frame, so the flag drops.
    EXPECT_TRUE(texture->GetUpdatedThisFrame());
    BaseVideoTexture::UpdateAll();
    EXPECT_FALSE(texture->GetUpdatedThisFrame());
}

TEST_F(VideoTextureTest, PauseKeepsTheCaptureAndStopReleasesItAndTheBuffer)
{
    Cameras({"Only"});
    WebCamTexture* texture = Make("Only");
    texture->Play();
    ASSERT_TRUE(texture->IsCreated());
    ASSERT_TRUE(SessionOf(*texture).CaptureFrame());
    ASSERT_NE(texture->GetImageBuffer(), nullptr);
    texture->Pause();
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_FALSE(texture->IsPlaying());
    // The controller is still held after a pause, so SessionOf works, but a halted session yields
    // no frame.
    EXPECT_FALSE(SessionOf(*texture).CaptureFrame()) << "the session halts";
    BaseVideoTexture::UpdateAll();
    EXPECT_FALSE(texture->GetUpdatedThisFrame());
    texture->Play();
    EXPECT_TRUE(SessionOf(*texture).CaptureFrame());
    BaseVideoTexture::StopAll();
    EXPECT_FALSE(texture->IsCreated());
    EXPECT_FALSE(texture->IsPlaying());
    EXPECT_EQ(texture->GetImageBuffer(), nullptr);
    EXPECT_EQ(texture->GetCaptureFrame(), nullptr);
}

TEST_F(VideoTextureTest, TheReadableStateCannotChangeWhilePlaying)
{
    WebCamTexture* texture = Make();
    EXPECT_TRUE(texture->CanSetReadable(false)); // this table's frames go through a texture cache
    texture->Play();
    LogCapture log;
    EXPECT_FALSE(texture->CanSetReadable(true));
    EXPECT_EQ(log.Count("Can't change readable state while already playing."), 1);
    InstallCameraCaptureServices(nullptr);
    texture->Stop();
    LogCapture second;
    // With the texture stopped, the playing check no longer answers first, and the refusal comes
    // from the lack of an installed table, even when asking for false.
    EXPECT_FALSE(texture->CanSetReadable(false));
    EXPECT_EQ(second.Count("Can't change readable state because CVOpenGLESTextureCache is not supported."), 1);
}
} // namespace
