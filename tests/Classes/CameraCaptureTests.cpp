// Camera capture over the host's generated cameras: the preset and frame-rate choices, the device list,
// authorization, frames reaching the frame callback, the copy into memory bottom row first, and the
// rotation per content orientation and camera.
#include "Classes/Vorna/CameraCapture.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Host/SystemInfo.h"
#include "ShellTestSupport.h"

namespace camera_capture_tests
{
namespace
{

// One call of the frame callback, kept as it arrived: the texture handle and the user pointer
// given when the controller was created.
struct Frame
{
    uintptr_t texture;
    void* userData;
};
// Lives outside the fixture because the frame callback is a lambda without captures and can reach
// only names with static storage.
std::vector<Frame> gFrames;

class CameraCaptureTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Tests replace the device list and change authorization, so each one starts from the
        // host's generated cameras and an empty run loop.
        HostResetVideoCaptureDevices();
        HostRunLoop::Main().Clear();
        gFrames.clear();
        SetCameraCaptureFrameCallback([](uintptr_t texture, void* userData) { gFrames.push_back(Frame{texture, userData}); });
    }
    void TearDown() override
    {
        // The callback goes first, so that nothing is added to the frame list while the rest is
        // taken down.
        SetCameraCaptureFrameCallback(nullptr);
        HostRunLoop::Main().Clear();
        HostResetVideoCaptureDevices();
        ShellTest::TearDown();
    }
    // One camera at most maxWidth wide whose active format has the ranges (min, max frames a second).
    static void OneCamera(int maxWidth, std::vector<HostFrameRateRange> ranges, bool withFormat = true)
    {
        auto camera = std::make_unique<HostCaptureDevice>();
        camera->localizedName = "Test Camera";
        camera->maxWidth = maxWidth;
        // Without a format the pointer stays null and the ranges are not used; this drives the
        // fallback to the output's own minimum duration.
        if (withFormat)
        {
            camera->activeFormat = std::make_unique<HostCaptureFormat>();
            camera->activeFormat->frameRateRanges = std::move(ranges);
        }
        std::vector<std::unique_ptr<HostCaptureDevice>> devices;
        devices.push_back(std::move(camera));
        // Replaces the whole list, so the test camera has index 0 and any other index is refused.
        HostSetVideoCaptureDevicesForTesting(std::move(devices));
    }
};

TEST_F(CameraCaptureTest, TheNearestPresetByWidthWinsAndTiesKeepTheSmaller)
{
    struct Case
    {
        int requested;
        int maxWidth;
        int presetWidth;
    };
    // The expected widths come from 352, 640, 1280 and 1920. For 800 the distances are 160 to 640
    // and 480 to 1280, so 640 wins. For 1900 on a camera limited to 1280, the preset only 20 away
    // is ruled out before distances count.
    const Case cases[] = {
        {800, 1920, 640},   // 160 against 480
        {960, 1920, 640},   // 320 each: the first found stays
        {0, 1920, 352},     //
        {1900, 1920, 1920}, //
        {1900, 1280, 1280}, // the camera cannot take 1920
        {5000, 640, 640},   //
    };
    for (const Case& c : cases)
    {
        OneCamera(c.maxWidth, {HostFrameRateRange{2, 30}});
        // The height stays at 480 in all cases, so the differences between the results come from
        // the width and the camera's limit alone.
        CameraCaptureController* controller = VornaCameraCaptureCreate(0, c.requested, 480, 30, nullptr);
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(HostCapturePresetWidth(controller->captureSession()->sessionPreset), c.presetWidth) << c.requested;
        VornaCameraCaptureStop(controller);
    }
}

TEST_F(CameraCaptureTest, TheFrameRateRangeNearestTheRequestSetsTheDevicesDurations)
{
    struct Case
    {
        float fps;
        std::vector<HostFrameRateRange> ranges;
        double minDuration;
        double maxDuration;
    };
    // The durations are the reciprocals of the chosen range's ends: the highest rate gives the
    // minimum and the lowest the maximum. A request for 15 takes the range 24 to 30, so the
    // durations are 1/30 and 1/24 and the requested rate itself appears in neither.
    const Case cases[] = {
        {60, {{2, 30}, {2, 60}}, 1.0 / 60, 1.0 / 2},  // the second is exactly right
        {15, {{24, 30}, {30, 60}}, 1.0 / 30, 1.0 / 24}, // distances 9 and 15
        {25, {{2, 30}, {2, 60}}, 1.0 / 30, 1.0 / 2},  // both contain it: the first stays
    };
    for (const Case& c : cases)
    {
        OneCamera(1920, c.ranges);
        CameraCaptureController* controller = VornaCameraCaptureCreate(0, 640, 480, static_cast<int32_t>(c.fps), nullptr);
        ASSERT_NE(controller, nullptr);
        EXPECT_DOUBLE_EQ(controller->captureDevice()->activeMinFrameDuration, c.minDuration) << c.fps;
        EXPECT_DOUBLE_EQ(controller->captureDevice()->activeMaxFrameDuration, c.maxDuration) << c.fps;
        // With an active format the rate is set on the device only, and the output's minimum
        // duration stays at zero.
        EXPECT_DOUBLE_EQ(controller->captureOutput()->minFrameDuration, 0.0);
        EXPECT_FALSE(controller->captureDevice()->Locked()) << "unlocked after configuration";
        VornaCameraCaptureStop(controller);
    }

    // Without an active format the output's own minimum duration is set.
    OneCamera(1920, {}, false);
    CameraCaptureController* controller = VornaCameraCaptureCreate(0, 640, 480, 24, nullptr);
    ASSERT_NE(controller, nullptr);
    EXPECT_DOUBLE_EQ(controller->captureOutput()->minFrameDuration, 1.0 / 24);
    // The session's own pace follows the output's setting when the device has none, so the
    // fallback really changes how often frames come.
    EXPECT_DOUBLE_EQ(controller->captureSession()->FrameInterval(), 1.0 / 24);
    VornaCameraCaptureStop(controller);
}

TEST_F(CameraCaptureTest, DevicesAreListedAndRefusedAuthorizationMakesNoController)
{
    std::vector<std::pair<std::string, bool>> listed;
    // The list travels through the user pointer, because the callback takes no captures; it is
    // cast back to the type passed in here.
    VornaCameraCaptureEnumerateDevices(&listed, [](void* userData, const char* name, bool front) {
        static_cast<std::vector<std::pair<std::string, bool>>*>(userData)->emplace_back(name, front);
    });
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, bool>>{{"Back Camera", false}, {"Front Camera", true}}));
    // The list holds two cameras, so 2 is the first index past the end. A negative index is
    // refused the same way, with null.
    EXPECT_EQ(VornaCameraCaptureCreate(2, 640, 480, 30, nullptr), nullptr) << "no third camera";
    EXPECT_EQ(VornaCameraCaptureCreate(-1, 640, 480, 30, nullptr), nullptr);

    struct Case
    {
        int status;
        int answer;
        bool made;
    };
    // An undetermined status still makes a controller; only denied and restricted refuse one. Both
    // of those are reported as the same answer, 2.
    for (const Case& c : {Case{kHostAuthorizationNotDetermined, 0, true}, Case{kHostAuthorizationAuthorized, 1, true},
                          Case{kHostAuthorizationDenied, 2, false}, Case{kHostAuthorizationRestricted, 2, false}})
    {
        HostSetCaptureAuthorizationStatus(kHostMediaTypeVideo, c.status);
        EXPECT_EQ(CameraAuthorizationStatus(kHostMediaTypeVideo), c.answer);
        CameraCaptureController* controller = VornaCameraCaptureCreate(0, 640, 480, 30, nullptr);
        EXPECT_EQ(controller != nullptr, c.made) << c.status;
        if (controller != nullptr)
            VornaCameraCaptureStop(controller);
    }
    // The loop changed the video status only and left it restricted, so this shows that the two
    // media types are kept apart.
    EXPECT_EQ(CameraAuthorizationStatus(kHostMediaTypeAudio), 1) << "audio keeps its own answer";
    EXPECT_EQ(CameraAuthorizationStatus(0), 2) << "an unknown media type";
    EXPECT_EQ(CameraAuthorizationStatus(7), 2) << "an unknown media type";
}

TEST_F(CameraCaptureTest, FramesArriveWhileRunningAndCopyOutBottomRowFirst)
{
    int record = 0;
    // A width of 300 is 52 away from the 352 preset and 340 away from 640, so frames arrive at 352
    // x 288 and not at the requested 300 x 200.
    CameraCaptureController* controller = VornaCameraCaptureCreate(0, 300, 200, 30, &record);
    ASSERT_NE(controller, nullptr);
    // Started at 1 so that the zeros below prove that the call wrote them.
    uint32_t width = 1, height = 1;
    VornaCameraCaptureExtents(controller, &width, &height);
    EXPECT_EQ(width, 0u) << "no frame yet";
    EXPECT_EQ(height, 0u);
    EXPECT_FALSE(controller->captureSession()->CaptureFrame()) << "not running";

    VornaCameraCaptureStart(controller);
    // Frames are taken by hand here and the run loop is not turned, so the number of recorded
    // frames is exact.
    ASSERT_TRUE(controller->captureSession()->CaptureFrame());
    ASSERT_EQ(gFrames.size(), 1u);
    EXPECT_EQ(gFrames[0].userData, &record);
    EXPECT_EQ(gFrames[0].texture, 0u) << "no rendering context here, so no texture";
    VornaCameraCaptureExtents(controller, &width, &height);
    ASSERT_EQ(width, 352u);
    ASSERT_EQ(height, 288u);

    // The generated pattern: blue x * 255 / (w - 1), green y * 255 / (h - 1), red 0 in the first frame.
    std::vector<uint8_t> pixels(352 * 288 * 4, 0xEE);
    // The size passed must equal the last frame's, and the buffer must hold width x height x 4
    // bytes.
    VornaCameraCaptureReadToMemory(controller, pixels.data(), 352, 288);
    // Four bytes a pixel, in the order blue, green, red, alpha, with no padding between rows.
    // Pixel (100, 144) therefore starts at byte (144 * 352 + 100) * 4 = 203152.
    auto at = [&](int x, int row) { return &pixels[(static_cast<size_t>(row) * 352 + x) * 4]; };
    // Row 0 of the copy is the image's last row (y = 287).
    EXPECT_EQ(at(0, 0)[1], 255);
    EXPECT_EQ(at(0, 287)[1], 0);
    EXPECT_EQ(at(351, 0)[0], 255);
    EXPECT_EQ(at(0, 0)[0], 0);
    // Row 144 comes from image row 287 - 144 = 143, and the integer division 36465 / 287 gives
    // 127.
    EXPECT_EQ(at(100, 144)[1], 143 * 255 / 287) << "row 144 of the copy is image row 143";
    EXPECT_EQ(at(5, 5)[3], 255);

    // A size other than the last frame's is refused and leaves the destination alone.
    std::vector<uint8_t> small(4 * 4 * 4, 0x11);
    VornaCameraCaptureReadToMemory(controller, small.data(), 4, 4);
    EXPECT_EQ(small, std::vector<uint8_t>(4 * 4 * 4, 0x11));

    VornaCameraCapturePause(controller);
    EXPECT_FALSE(controller->captureSession()->CaptureFrame()) << "paused";
    VornaCameraCaptureStart(controller);
    ASSERT_TRUE(controller->captureSession()->CaptureFrame());
    // Two frames in all: the attempt while paused reached the callback no more than the one before
    // the start did.
    EXPECT_EQ(gFrames.size(), 2u);
    VornaCameraCaptureStop(controller);
}

TEST_F(CameraCaptureTest, TheRunningSessionCapturesOnItsOwnAtItsFrameRate)
{
    CameraCaptureController* controller = VornaCameraCaptureCreate(0, 640, 480, 60, nullptr);
    ASSERT_NE(controller, nullptr);
    // The default cameras can deliver the requested 60, so the session's interval matches the
    // request exactly.
    EXPECT_DOUBLE_EQ(controller->captureSession()->FrameInterval(), 1.0 / 60);
    VornaCameraCaptureStart(controller);
    // Bounded: at 60 frames a second, three frames come well within two seconds.
    const double start = GetMonotonicSeconds();
    // Three frames need about 50 milliseconds. The time limit only keeps a session that delivers
    // nothing from hanging the test, and the check after the loop then fails.
    while (gFrames.size() < 3 && GetMonotonicSeconds() - start < 2.0)
        HostRunLoop::Main().RunOnce();
    EXPECT_GE(gFrames.size(), 3u);
    VornaCameraCaptureStop(controller);
    // Counted after the stop, since more than three frames may have come. The drain then runs
    // whatever was still queued, and the count must not move.
    const size_t stopped = gFrames.size();
    HostRunLoop::Main().Drain();
    EXPECT_EQ(gFrames.size(), stopped) << "nothing after the stop";
}

TEST_F(CameraCaptureTest, RotationFollowsTheContentOrientationAndTheCamera)
{
    // The content orientation comes from the running application, so it has to be launched and
    // active before the angles mean anything.
    StartApplication();
    Run("launch active ticks:2");
    CameraCaptureController* back = VornaCameraCaptureCreate(0, 640, 480, 30, nullptr);
    CameraCaptureController* front = VornaCameraCaptureCreate(1, 640, 480, 30, nullptr);
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    struct Case
    {
        int orientation;
        int back;
        int front;
    };
    // Both cameras agree in orientations 1 and 2. In 3 and 4 they are half a turn apart: 0 against
    // 180, then 180 against 0.
    for (const Case& c : {Case{1, 90, 90}, Case{2, 270, 270}, Case{3, 0, 180}, Case{4, 180, 0}})
    {
        Run("rotate:" + std::to_string(c.orientation));
        // Stops the test if the rotation did not take effect, so that a wrong angle is not blamed
        // on the camera code. The same two controllers serve all four cases, so the angle has to
        // follow the current orientation.
        ASSERT_EQ(VornaCurrentOrientation(), c.orientation);
        EXPECT_EQ(VornaCameraCaptureVideoRotationDeg(back), c.back) << c.orientation;
        EXPECT_EQ(VornaCameraCaptureVideoRotationDeg(front), c.front) << c.orientation;
    }
    EXPECT_FALSE(VornaCameraCaptureIsFlipped(back)) << "no frame texture yet";
    VornaCameraCaptureStop(back);
    VornaCameraCaptureStop(front);
}

} // namespace
} // namespace camera_capture_tests

namespace camera_capture_tests
{
namespace
{
// The table the engine's webcam texture calls reaches the same controllers and frames.
TEST_F(CameraCaptureTest, TheEnginesTableListsCreatesAndReadsTheHostCamera)
{
    OneCamera(1920, {{15, 60}});
    InstallShellCameraCaptureServices();
    const CameraCaptureServices* table = FindCameraCaptureServices();
    ASSERT_NE(table, nullptr);
    std::vector<std::string> names;
    // The name is copied into a string inside the callback, so the list does not depend on how
    // long the pointer stays valid.
    table->ListDevices(&names, [](void* context, const char* name, bool)
                       { static_cast<std::vector<std::string>*>(context)->push_back(name); });
    EXPECT_EQ(names, std::vector<std::string>{"Test Camera"});
    int record = 0;
    // The table hands out controllers as untyped pointers. The test casts this one back to the
    // concrete class only to take frames by hand.
    void* controller = table->Create(0, 352, 288, 30, &record);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(table->Create(1, 352, 288, 30, &record), nullptr) << "no second camera";
    std::vector<void*> seen;
    // A lambda without captures cannot name the local list, so a static pointer leads it there.
    // That pointer is good only as long as the list lives.
    static std::vector<void*>* gSeen = nullptr;
    gSeen = &seen;
    // Replaces the callback installed by the fixture, so these frames go to the local list and not
    // to the shared one.
    table->SetFrameCallback([](uintptr_t, void* userData) { gSeen->push_back(userData); });
    table->Start(controller);
    ASSERT_TRUE(static_cast<CameraCaptureController*>(controller)->captureSession()->CaptureFrame());
    ASSERT_TRUE(static_cast<CameraCaptureController*>(controller)->captureSession()->CaptureFrame());
    // Both frames carry the pointer given to Create, which is how the engine's side finds its own
    // record again.
    EXPECT_EQ(seen, (std::vector<void*>{&record, &record}));
    uint32_t width = 0, height = 0;
    table->GetExtents(controller, &width, &height);
    ASSERT_EQ(width, 352u);
    ASSERT_EQ(height, 288u);
    std::vector<uint8_t> pixels(352 * 288 * 4);
    table->ReadToMemory(controller, pixels.data(), 352, 288);
    // Second frame (red 8); row 0 of the copy is image row 287: green 255.
    EXPECT_EQ(pixels[0], 0);
    EXPECT_EQ(pixels[1], 255);
    // Red is 0 in the first frame, so this value also shows that the copy holds the latest frame.
    EXPECT_EQ(pixels[2], 8);
    EXPECT_EQ(pixels[3], 255);
    // The index is (287 * 352 + 351) * 4 = 405500, the buffer's last pixel. It comes from image
    // row 0, where green is 0, at the right edge, where blue is at its maximum.
    EXPECT_EQ(pixels[(287 * 352 + 351) * 4 + 0], 255) << "last row of the copy, right edge: blue 255, green 0";
    EXPECT_EQ(pixels[(287 * 352 + 351) * 4 + 1], 0);
    table->Stop(controller);
    // Done here and not left to the fixture, because the list that the callback writes to is gone
    // once this body returns.
    SetCameraCaptureFrameCallback(nullptr);
    // The table is shared by the whole process, so it is taken out again and later tests start
    // without one.
    InstallCameraCaptureServices(nullptr);
}
} // namespace
} // namespace camera_capture_tests
