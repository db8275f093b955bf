// Temporary render textures: sizes taken from the current camera, reuse of a released texture by exact
// description only, the frames a free texture survives, and the refusals.
#include <string>

#include <gtest/gtest.h>

#include "Runtime/Camera/RenderBufferManager.h"
#include "Runtime/Textures/RenderTexture.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"
#include "tests/support/LogCapture.h"

namespace
{
// Gives each test a pool of its own, created after the camera fixture is set up and emptied and
// destroyed before that fixture is torn down. Textures that a test leaves handed out or free are
// therefore cleared by the fixture, and the tests reach the pool through one accessor.
class RenderBufferManagerTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        // A manager left from before would carry its counts along; the tests rely on the first
        // texture being "TempBuffer 1" and on exact created and free counts.
        RenderBufferManager::Destroy();
        RenderBufferManager::Create();
    }
    void TearDown() override
    {
        GetRenderBufferManager().Cleanup();
        RenderBufferManager::Destroy();
        CameraTest::TearDown();
    }
    static RenderBufferManager& Pool() { return GetRenderBufferManager(); }
};

TEST_F(RenderBufferManagerTest, CameraSizedRequestsDivideTheViewport)
{
    struct Row
    {
        int width, height, expectedWidth, expectedHeight;
    };
    // A negative size divides the camera's viewport: -2 gives 1024 / 2 = 512 and 768 / 2 = 384.
    // One negative side makes the whole request camera-sized, and the other side then counts as
    // full size if it is 0 or positive: 256 with -1 gives 1024 x 768, and -4 with 0 gives 256 x
    // 768. Two positive sides are taken as they are.
    const Row rows[] = {{-1, -1, 1024, 768}, {-2, -2, 512, 384}, {256, -1, 1024, 768}, {-4, 0, 256, 768},
                        {64, 32, 64, 32}};
    // Has to come before a current camera is set, since a camera-sized request has no viewport to
    // divide without one.
    EXPECT_EQ(Pool().GetTempBuffer(-1, -1, 0, 0, 0), nullptr) << "no current camera";
    SetWindow(1024, 768);
    Camera* camera = MakeCamera();
    GetRenderManager().SetCurrentCameraID(camera->GetInstanceID());
    for (const Row& row : rows)
    {
        RenderTexture* texture = Pool().GetTempBuffer(row.width, row.height, 0, 0, 0);
        ASSERT_NE(texture, nullptr) << row.width << " x " << row.height;
        EXPECT_EQ(texture->GetWidth(), row.expectedWidth) << row.width << " x " << row.height;
        EXPECT_EQ(texture->GetHeight(), row.expectedHeight) << row.width << " x " << row.height;
        Pool().ReleaseTempBuffer(texture);
    }
    // Refused although a camera is current by now, so the cube flag is the reason and not a
    // lacking viewport.
    EXPECT_EQ(Pool().GetTempBuffer(-1, -1, 0, 0, kTempBufferCube), nullptr) << "a cube map needs a size";
    GetRenderManager().SetCurrentCameraID(0);
}

TEST_F(RenderBufferManagerTest, AReleasedTextureIsReusedOnlyForTheSameDescription)
{
    RenderTexture* first = Pool().GetTempBuffer(64, 64, 1, 0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first->GetName()), "TempBuffer 1");
    Pool().ReleaseTempBuffer(first);

    struct Row
    {
        const char* what;
        int width, height, depth, colour;
        uint32_t flags;
        int antiAliasing;
        bool reused;
    };
    // Each row but the last differs from the first request in one property. The last row passes
    // anti-aliasing 1 where the first request left it out, so the default has to match 1 for the
    // texture to be found again among the eight others.
    const Row rows[] = {
        {"another width", 32, 64, 1, 0, 0, 1, false},
        {"another height", 64, 32, 1, 0, 0, 1, false},
        {"another depth format", 64, 64, 2, 0, 0, 1, false},
        {"another colour format", 64, 64, 1, 2, 0, 1, false},
        {"the further option", 64, 64, 1, 0, kTempBufferOption, 1, false},
        {"with mip maps", 64, 64, 1, 0, kTempBufferMipMaps, 1, false},
        {"anti-aliased", 64, 64, 1, 0, 0, 4, false},
        {"a cube map", 64, 64, 1, 0, kTempBufferCube, 1, false},
        {"the same description", 64, 64, 1, 0, 0, 1, true},
    };
    for (const Row& row : rows)
    {
        RenderTexture* texture =
            Pool().GetTempBuffer(row.width, row.height, row.depth, row.colour, row.flags, 0, row.antiAliasing);
        ASSERT_NE(texture, nullptr) << row.what;
        EXPECT_EQ(texture == first, row.reused) << row.what;
        if (texture == first) {
            EXPECT_EQ(std::string(texture->GetName()), "TempBuffer 1") << "a reused texture keeps its name";
        }
        // Back into the pool for the next row (the reused one is at the end of the free list again).
        if (texture != first)
            Pool().ReleaseTempBuffer(texture);
    }
    // The first texture and the eight rows that differ make nine; the last row creates none.
    EXPECT_EQ(Pool().GetCreatedCount(), 9) << "one texture per description";
    // The loop releases only the other textures, so the first one is still handed out after the
    // last row. The next request depends on that.
    EXPECT_EQ(Pool().GetTakenCount(), 1u);

    // Two requests of one description while the first is still handed out: two textures.
    RenderTexture* second = Pool().GetTempBuffer(64, 64, 1, 0, 0);
    EXPECT_NE(second, first);
}

TEST_F(RenderBufferManagerTest, InvalidRequestsAreRefused)
{
    EXPECT_EQ(Pool().GetTempBuffer(64, 32, 0, 0, kTempBufferCube), nullptr) << "a cube map is square";
    EXPECT_EQ(Pool().GetTempBuffer(48, 48, 0, 0, kTempBufferCube), nullptr) << "with a power-of-two size";
    // Square and a power of two, so the two refusals above come from the size and not from asking
    // for a cube map.
    EXPECT_NE(Pool().GetTempBuffer(64, 64, 0, 0, kTempBufferCube), nullptr);
    EXPECT_EQ(Pool().GetTempBuffer(64, 64, 0, 0, 0, 0, 3), nullptr) << "anti-aliasing 3";
    EXPECT_EQ(Pool().GetTempBuffer(64, 64, 0, 0, 0, 0, 16), nullptr) << "anti-aliasing 16";
}

TEST_F(RenderBufferManagerTest, AFreeTextureSurvivesFifteenIdleFramesAndGoesOnTheSixteenth)
{
    RenderTexture* texture = Pool().GetTempBuffer(16, 16, 0, 0, 0);
    ASSERT_NE(texture, nullptr);
    // The id is kept because the pointer must not be used once the texture may be destroyed;
    // looking up the id then gives null.
    const int32_t id = texture->GetInstanceID();
    Pool().ReleaseTempBuffer(texture);
    for (int frame = 1; frame <= 15; ++frame)
    {
        // Each call counts as one idle frame for a free texture. With a limit of 15 it outlives
        // fifteen calls, and the call after the loop destroys it.
        Pool().GarbageCollect(15);
        ASSERT_NE(FindObjectByInstanceID(id), nullptr) << "after idle frame " << frame;
    }
    Pool().GarbageCollect(15);
    EXPECT_EQ(FindObjectByInstanceID(id), nullptr) << "destroyed on the sixteenth";
    EXPECT_EQ(Pool().GetFreeCount(), 0u);

    // Handed-out textures are never collected; with 0 frames every free one goes at once.
    RenderTexture* kept = Pool().GetTempBuffer(16, 16, 0, 0, 0);
    // The first texture is still handed out, so the same description gives a second one, and the
    // two can have different fates below.
    RenderTexture* freed = Pool().GetTempBuffer(16, 16, 0, 0, 0);
    // Both ids are read before the collection, while both pointers are still valid.
    const int32_t keptID = kept->GetInstanceID(), freedID = freed->GetInstanceID();
    Pool().ReleaseTempBuffer(freed);
    Pool().GarbageCollect(0);
    EXPECT_NE(FindObjectByInstanceID(keptID), nullptr);
    EXPECT_EQ(FindObjectByInstanceID(freedID), nullptr);
}

TEST_F(RenderBufferManagerTest, ReleasingTwiceOrAForeignTextureLogsAndChangesNothing)
{
    RenderTexture* texture = Pool().GetTempBuffer(16, 16, 0, 0, 0);
    ASSERT_NE(texture, nullptr);
    // Capturing starts before the first release, so the count of 0 shows that a proper release
    // logs nothing. The counts below add up over the whole test.
    LogCapture log;
    Pool().ReleaseTempBuffer(texture);
    EXPECT_EQ(log.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"), 0);
    // The texture is now free and no longer handed out, so the pool treats it like one it never
    // gave.
    Pool().ReleaseTempBuffer(texture);
    EXPECT_EQ(log.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"), 1);
    EXPECT_EQ(Pool().GetFreeCount(), 1u) << "the second release adds no entry";
    // This texture was made outside the pool: the release is logged as well.
    Pool().ReleaseTempBuffer(MakeRenderTexture(8, 8));
    EXPECT_EQ(log.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"), 2);
    // Releasing null is ignored without a message, so the count stays at 2.
    Pool().ReleaseTempBuffer(nullptr);
    EXPECT_EQ(log.Count("Attempting to release RenderTexture that were not gotten as a temp buffer"), 2);
}
} // namespace
