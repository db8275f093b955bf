// The player settings the player relies on: defaults, the stored-value fix-ups on read and write, the
// consistency clamps, the autorotation flags and the reserved flag that keeps the stored layout.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "tests/support/LogCapture.h"

namespace
{
// Drives a real PlayerSettings object through its fields, its stored bytes and its consistency
// check. The fixture builds a fresh object for each test and deletes it afterwards, so a test may
// change fields freely. The storage tests write the object to a byte vector, patch or inspect
// bytes at fixed offsets through IntAt and SetIntAt, and read the vector back into the same
// object. Those offsets pin the stored layout: adding, removing or reordering a stored field ahead
// of them breaks these tests.
class PlayerSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings = static_cast<PlayerSettings*>(
            CreateObjectOfClass(PlayerSettings::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override { DeleteObject(settings); }
    PlayerSettings* settings = nullptr;
};

// Copies the four bytes out instead of casting the pointer, so the offset needs no alignment.
// Nothing checks the range: offset + 4 must not pass the end of the vector.
int32_t IntAt(const std::vector<uint8_t>& bytes, size_t offset)
{
    int32_t value;
    memcpy(&value, bytes.data() + offset, 4);
    return value;
}

void SetIntAt(std::vector<uint8_t>& bytes, size_t offset, int32_t value) { memcpy(bytes.data() + offset, &value, 4); }

// The values are taken straight from the newly created object, before anything is read into it and
// before CheckConsistency runs.
TEST_F(PlayerSettingsTest, Defaults)
{
    EXPECT_EQ(settings->defaultScreenOrientation, 4);
    EXPECT_EQ(settings->targetIOSGraphics, -1);
    EXPECT_EQ(settings->accelerometerFrequency, 60);
    EXPECT_EQ(settings->defaultScreenWidth, 1024);
    EXPECT_EQ(settings->defaultScreenHeightWeb, 600);
    EXPECT_EQ(settings->m_RenderingPath, 1);
    EXPECT_TRUE(settings->m_MTRendering);
    EXPECT_FALSE(settings->m_MobileMTRendering);
    EXPECT_EQ(settings->iosShowActivityIndicatorOnLoading, -1);
    EXPECT_TRUE(settings->allowedAutorotateToLandscapeLeft);
    EXPECT_TRUE(settings->use24BitDepthBuffer);
    EXPECT_TRUE(settings->enableHWStatistics);
    EXPECT_EQ(settings->macFullscreenMode, 2);
    EXPECT_EQ(settings->iPhoneBundleIdentifier, "com.Company.ProductName");
    EXPECT_TRUE(settings->m_SupportedAspectRatios.others);
    EXPECT_EQ(settings->GetMobileRenderingPath(), 1);
}

// targetIOSGraphics is at byte 16 and targetResolution at byte 20 of the stored form.
TEST_F(PlayerSettingsTest, StoredOldValuesReadFixedAndWriteBackFixed)
{
    // Each row pairs a stored number with the one expected after reading. 9000 becomes 4 for the
    // graphics target; for the resolution 1 becomes 6 and 2 becomes 0. The other rows must come
    // through unchanged. Both arrays need the same length, because one loop index walks them
    // together.
    const struct
    {
        int stored, expected;
    } kGraphics[] = {{9000, 4}, {4, 4}, {-1, -1}, {2, 2}}, kResolution[] = {{1, 6}, {2, 0}, {3, 3}, {0, 0}};
    for (int i = 0; i < 4; ++i)
    {
        std::vector<uint8_t> bytes;
        // The object is written first only to get a complete, valid buffer. The two integers under
        // test are then overwritten, so values left by the previous round don't matter.
        WriteObjectToVector(*settings, bytes);
        SetIntAt(bytes, 16, kGraphics[i].stored);
        SetIntAt(bytes, 20, kResolution[i].stored);
        ReadObjectFromVector(*settings, bytes);
        EXPECT_EQ(settings->targetIOSGraphics, kGraphics[i].expected);
        EXPECT_EQ(settings->targetResolution, kResolution[i].expected);
        std::vector<uint8_t> written;
        WriteObjectToVector(*settings, written);
        // The fixed number must also be what gets stored again: after reading 9000, bytes 16 to 19
        // hold 4.
        EXPECT_EQ(IntAt(written, 16), kGraphics[i].expected);
        EXPECT_EQ(IntAt(written, 20), kResolution[i].expected);
    }
}

TEST_F(PlayerSettingsTest, ConsistencyClampsRenderingPathAndColorSpace)
{
    // Columns are rendering path in, color space in, rendering path out, color space out. The path
    // is held to 0..2 and the color space to 0..1, so {5, 7} gives {2, 1} and {-3, -1} gives {0,
    // 0}. The last two rows are already in range and must stay as they are.
    const int kCases[][4] = {{5, 7, 2, 1}, {-3, -1, 0, 0}, {1, 1, 1, 1}, {2, 0, 2, 0}};
    for (const auto& c : kCases)
    {
        settings->m_RenderingPath = c[0];
        settings->m_ActiveColorSpace = c[1];
        settings->CheckConsistency();
        EXPECT_EQ(settings->m_RenderingPath, c[2]);
        EXPECT_EQ(settings->m_ActiveColorSpace, c[3]);
    }
}

TEST_F(PlayerSettingsTest, AutorotationFlagsByIndex)
{
    // The two flags cleared here account for the false answers at indexes 1 and 3, while 0 and 2
    // still answer true from their defaults.
    settings->allowedAutorotateToPortraitUpsideDown = false;
    settings->allowedAutorotateToLandscapeLeft = false;
    EXPECT_TRUE(settings->GetAutorotationAllowed(0));
    EXPECT_FALSE(settings->GetAutorotationAllowed(1));
    EXPECT_TRUE(settings->GetAutorotationAllowed(2));
    EXPECT_FALSE(settings->GetAutorotationAllowed(3));
    LogCapture log;
    // Indexes on both sides of 0..3 answer false and log one message each, which makes the count
    // of 2.
    EXPECT_FALSE(settings->GetAutorotationAllowed(4));
    EXPECT_FALSE(settings->GetAutorotationAllowed(-1));
    EXPECT_EQ(log.Count("orientation out of range"), 2);
}

// The reserved flag sits between resizableWindow and gpuSkinning, so a stored gpuSkinning lands in its field.
TEST_F(PlayerSettingsTest, ReservedFlagKeepsTheLaterFlagsInPlace)
{
    settings->gpuSkinning = true;
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*settings, bytes);
    // With empty names the 19 flags from defaultIsFullScreen start at 104; the reserved one is the 12th.
    EXPECT_EQ(bytes[104 + 11], 0);
    // Index 12 is the 13th flag, directly after the reserved one. If the reserved byte were
    // dropped, gpuSkinning would move to 115 and this check would fail.
    EXPECT_EQ(bytes[104 + 12], 1);
    // The 19 flags fill bytes 104 to 122, so the next integer moves from 123 up to the four-byte
    // boundary at 124. The 2 is the default.
    EXPECT_EQ(IntAt(bytes, 124), 2) << "macFullscreenMode after the flags and one byte of padding";
    // Cleared before reading, so that true afterwards can only have come from the bytes.
    settings->gpuSkinning = false;
    ReadObjectFromVector(*settings, bytes);
    EXPECT_TRUE(settings->gpuSkinning);
    EXPECT_FALSE(settings->reservedFlag);
}
}
