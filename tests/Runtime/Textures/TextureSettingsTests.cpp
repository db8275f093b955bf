// Texture sampling settings: the anisotropy sent to the device, consistency clamps, the user limits.
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Textures/TextureSettings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// The anisotropy argument (fifth) of the last SetTextureParams the device recorded.
std::string LastAniso(const RecordingGfxDevice& device)
{
    const RecordedCall* call = device.FindLastCall("SetTextureParams");
    // "none" equals no expected number, so a missing call shows up as a failed comparison and not
    // as a null dereference.
    if (call == nullptr)
        return "none";
    std::string args = call->arguments;
    // Each round drops the text up to and including the next comma. After four rounds "a, b, c, d,
    // 9, f" is " 9, f", and the lines below trim it to "9".
    for (int i = 0; i < 4; ++i)
        args = args.substr(args.find(',') + 1);
    args = args.substr(args.find_first_not_of(' '));
    return args.substr(0, args.find(','));
}
} // namespace

TEST(GLTextureSettings, AppliedAnisotropyByTable)
{
    RecordingGfxDevice device;
    // The device is a local, so it must be taken out again before the test returns. The checks in
    // the loop are EXPECTs, which let a failing row run on to that clean-up.
    SetGfxDevice(&device);
    // The requested value is held between the limits: 8 with a minimum of 9 sends 9, and 32 with a
    // maximum of 16 sends 16. Point filtering and a request of 0 send 1 even when the minimum is 9
    // or the request is higher.
    struct Case
    {
        int filter, aniso, minLimit, maxLimit;
        const char* sent;
    } cases[] = {
        {kTexFilterNearest, 8, 1, 16, "1"},                                          // point filtering: no anisotropy
        {kTexFilterBilinear, 8, 9, 16, "9"},                                         // force-enable range
        {kTexFilterBilinear, 32, 1, 16, "16"}, {kTexFilterTrilinear, 0, 9, 16, "1"}, // 0 is off
        {kTexFilterBilinear, 8, 1, 1, "1"},                                          // disabled
        {kTexFilterBilinear, 4, 1, 16, "4"},
    };
    for (const Case& c : cases)
    {
        // The limits are global and not part of the settings object, so they have to be in place
        // before Apply.
        SetAnisoLimits(c.minLimit, c.maxLimit);
        GLTextureSettings settings;
        settings.m_FilterMode = c.filter;
        settings.m_Aniso = c.aniso;
        settings.Apply(TextureID(40), 2, true, 0);
        EXPECT_EQ(LastAniso(device), c.sent) << c.filter << " " << c.aniso << " " << c.minLimit;
    }
    // Puts the global limits back to 1 and 16 for the tests that follow.
    SetAnisoLimits(1, 16);
    SetGfxDevice(nullptr);
}

TEST(GLTextureSettings, DefaultsAndConsistency)
{
    GLTextureSettings settings;
    EXPECT_EQ(settings.m_FilterMode, 1);
    EXPECT_EQ(settings.m_Aniso, 1);
    EXPECT_EQ(settings.m_MipBias, 0.0f);
    EXPECT_EQ(settings.m_WrapMode, 0);
    // Filter and wrap mode are taken out of range at opposite ends and come back to the nearest
    // end, 5 to 2 and -1 to 0.
    settings.m_FilterMode = 5;
    settings.m_WrapMode = -1;
    settings.m_Aniso = 99;
    settings.m_MipBias = -2.0f;
    settings.CheckConsistency();
    EXPECT_EQ(settings.m_FilterMode, 2);
    EXPECT_EQ(settings.m_WrapMode, 0);
    // Anisotropy is not clamped here. The user limits act on it only when the settings are
    // applied, as the table test shows.
    EXPECT_EQ(settings.m_Aniso, 99);
    EXPECT_EQ(settings.m_MipBias, -2.0f);
    settings.Reset();
    EXPECT_EQ(settings.m_FilterMode, 1);
}

TEST(GLTextureSettings, OutOfRangeLimitsAreLoggedAndKept)
{
    // The errors this test provokes, each by its text.
    ExpectLoggedError("gUserMinAniso < 1");
    ExpectLoggedError("gUserMaxAniso > 16");
    LogCapture log;
    // One step outside at each end, so a single call trips both checks, the minimum first.
    SetAnisoLimits(0, 17);
    const std::vector<CapturedLine> lines = log.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, LogCapture::FormatEntry("gUserMinAniso < 1"));
    EXPECT_EQ(lines[1].text, LogCapture::FormatEntry("gUserMaxAniso > 16"));
    int minAniso = 0, maxAniso = 0;
    GetAnisoLimits(minAniso, maxAniso);
    // The limits are reported but stored unclamped.
    EXPECT_EQ(minAniso, 0);
    EXPECT_EQ(maxAniso, 17);
    SetAnisoLimits(1, 16);
}
