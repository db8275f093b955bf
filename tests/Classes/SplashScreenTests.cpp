// The splash screen's choices: flags from the supported orientations, launch image names by device,
// screen size, scale, system and orientation, and the splash view's turn.
#include <gtest/gtest.h>

#include <cmath>

#include "Classes/UI/SplashScreen.h"

namespace
{
// Builds a device with isPad left at its default; the tests set that field afterwards for a
// tablet.
SplashDevice Phone(float width, float height, float scale, bool os7 = true, bool os8 = true)
{
    SplashDevice device;
    device.width = width;
    device.height = height;
    device.scale = scale;
    device.os7 = os7;
    device.os8 = os8;
    return device;
}
}

TEST(SplashScreen, LaunchImageNamesFollowDeviceScreenScaleAndOrientation)
{
    struct Case
    {
        SplashDevice device;
        const char* supported;
        int orientation;
        const char* name;
    };
    SplashDevice pad = Phone(768, 1024, 2);
    pad.isPad = true;
    // With both system flags off and scale 1, the expected name loses the "-700" and "@2x" parts
    // that the newer tablet has.
    SplashDevice oldPad = Phone(768, 1024, 1, false, false);
    oldPad.isPad = true;
    const char* both = "UIInterfaceOrientationPortrait,UIInterfaceOrientationLandscapeLeft";
    const char* landscape = "UIInterfaceOrientationLandscapeRight,UIInterfaceOrientationLandscapeLeft";
    // The orientation appears only in some names. The 736-point phone gets "Landscape" for 3 and
    // "Portrait" for 1, while the 568-point phone in orientation 3 gets neither. The newer tablet
    // is asked for orientation 1 but supports landscape only, so the supported list wins and the
    // name says "Landscape".
    const Case cases[] = {
        {Phone(375, 667, 3, true, true), "", 1, "LaunchImage-800-667h@2x"},
        {Phone(414, 736, 3), both, 3, "LaunchImage-800-Landscape-736h@3x"},
        {Phone(414, 736, 3), both, 1, "LaunchImage-800-Portrait-736h@3x"},
        {pad, landscape, 1, "LaunchImage-700-Landscape@2x~ipad"},
        {oldPad, both, 3, "LaunchImage-Landscape~ipad"},
        {Phone(320, 568, 2), both, 3, "LaunchImage-700-568h@2x"},
        {Phone(320, 480, 1, false, false), "", 1, "LaunchImage"},
        {Phone(320, 480, 2), "", 1, "LaunchImage-700@2x"},
    };
    for (const Case& c : cases)
    {
        const SplashFlags flags = ComputeSplashFlags(c.device, c.supported, "");
        EXPECT_EQ(SplashImageName(flags, c.device, c.orientation), c.name) << c.name;
    }
}

TEST(SplashScreen, FlagsComeFromWholeOrientationNames)
{
    const SplashFlags upsideDownOnly =
        ComputeSplashFlags(Phone(320, 568, 2), "UIInterfaceOrientationPortraitUpsideDown", "");
    // "UIInterfaceOrientationPortrait" is the beginning of the upside-down name, so a plain
    // substring search would set both flags.
    EXPECT_FALSE(upsideDownOnly.portrait) << "a prefix of another name is not the name";
    EXPECT_TRUE(upsideDownOnly.portraitUpsideDown);
    EXPECT_FALSE(upsideDownOnly.rotating);
    // This is the phone size whose image names carry an orientation in the table above.
    EXPECT_TRUE(ComputeSplashFlags(Phone(414, 736, 3), "", "").rotating);

    // The storyboard splash: "LaunchScreen" on a phone with system 8.
    const SplashFlags storyboard =
        ComputeSplashFlags(Phone(320, 568, 2), "UIInterfaceOrientationLandscapeRight", "LaunchScreen");
    EXPECT_TRUE(storyboard.storyboard);
    // The supported list names landscape right alone, so no portrait form is left.
    EXPECT_TRUE(storyboard.landscapeOnlyStoryboard);
    // A storyboard replaces the launch image, so there is no image name to look up.
    EXPECT_EQ(SplashImageName(storyboard, Phone(320, 568, 2), 3), "");
    // The same phone without the system 8 flag does not use the storyboard, and neither does the
    // tablet below, although its flag is set.
    EXPECT_FALSE(ComputeSplashFlags(Phone(320, 568, 2, true, false), "", "LaunchScreen").storyboard);
    SplashDevice pad = Phone(768, 1024, 2);
    pad.isPad = true;
    EXPECT_FALSE(ComputeSplashFlags(pad, "", "LaunchScreen").storyboard);
}

TEST(SplashScreen, AQuarterTurnSwapsTheSplashBoundsAndAHalfTurnKeepsThem)
{
    SplashScreen view(HostRectMake(0, 0, 320, 568));
    HostViewController portrait;
    // Orientation 1 is upright portrait, the position in which the view's 320 x 568 bounds were
    // given. The turns below are measured from it.
    portrait.interfaceOrientation = 1;
    ApplyOrientationToView(&portrait, &view, 3);
    EXPECT_NEAR(view.frame.size.width, 568, 0.01);
    EXPECT_NEAR(view.frame.size.height, 320, 0.01);
    EXPECT_NEAR(view.rotation, M_PI / 2, 1e-6);
    // The frame is already 568 x 320 from the first turn. Swapping on each call would bring back
    // 320 x 568 here.
    ApplyOrientationToView(&portrait, &view, 4);
    EXPECT_NEAR(view.frame.size.width, 568, 0.01) << "from one landscape to the other is a half turn";
    // Back to portrait is a quarter turn again, so the sides swap and the rotation returns to
    // zero.
    ApplyOrientationToView(&portrait, &view, 1);
    EXPECT_NEAR(view.frame.size.width, 320, 0.01);
    EXPECT_NEAR(view.rotation, 0, 1e-6);
    // A value that is no orientation gives no rotation.
    EXPECT_EQ(OrientationRotation(9), 0.0f);
    EXPECT_NEAR(OrientationRotation(2), M_PI, 1e-6);
}
