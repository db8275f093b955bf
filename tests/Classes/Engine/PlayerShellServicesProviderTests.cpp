// The shell's table of the player's services as the player installs it: the keyboard hidden at a level switch
// only while it is shown, the cursor record and the log's observer freed at clean-up, the GPU check against
// the made device.
#include <gtest/gtest.h>

#include "Runtime/LevelLoading/PlayerShellServices.h"
#include "Classes/UI/Keyboard.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/CursorState.h"

void InstallShellServicesForEngine();

namespace
{
class PlayerShellServicesProvider : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InstallShellServicesForEngine();
        KeyboardDelegate::Destroy();
    }
    void TearDown() override { KeyboardDelegate::Destroy(); }
};

int gRewrites = 0;
void CountRewrite(const char*, std::string&, std::string&, int, std::string&, int&, uint32_t, int) { ++gRewrites; }
}

TEST_F(PlayerShellServicesProvider, TheKeyboardIsHiddenOnlyWhileItIsShown)
{
    // No keyboard was ever opened: nothing to hide, and none is made for it.
    HideOnScreenKeyboardIfShown();
    HideOnScreenKeyboard();
    EXPECT_EQ(KeyboardDelegate::Existing(), nullptr);

    KeyboardShowParam param;
    param.placeholder = "Name";
    KeyboardDelegate* keyboard = KeyboardDelegate::Instance();
    keyboard->Show(param, "Ann");
    ASSERT_TRUE(keyboard->Active());
    ASSERT_FALSE(keyboard->Done());
    HideOnScreenKeyboardIfShown();
    EXPECT_TRUE(keyboard->Done());
    EXPECT_EQ(keyboard->Text(), "Ann");

    // Gone with the system's notice already: the level switch leaves the state as the scripts last saw it,
    // while the clean-up's hide closes it whatever it shows.
    keyboard->Show(param, "Bo");
    keyboard->SystemKeyboardDidHide();
    ASSERT_FALSE(keyboard->Active());
    HideOnScreenKeyboardIfShown();
    EXPECT_FALSE(keyboard->Done());
    HideOnScreenKeyboard();
    EXPECT_TRUE(keyboard->Done());
}

TEST_F(PlayerShellServicesProvider, CleanUpFreesTheCursorRecordAndTheLogObserver)
{
    CursorState::Get().changed = true;
    ASSERT_TRUE(CursorState::Exists());
    FreeCursorRecord();
    EXPECT_FALSE(CursorState::Exists());
    FreeCursorRecord();
    EXPECT_FALSE(CursorState::Exists());

    gRewrites = 0;
    SetLogRewriteHook(&CountRewrite);
    LogMessage("before", 0, "", 1, LogModeInfo);
    EXPECT_EQ(gRewrites, 1);
    FreeLogObservers();
    LogMessage("after", 0, "", 2, LogModeInfo);
    EXPECT_EQ(gRewrites, 1);
    SetLogRewriteHook(nullptr);
}

TEST_F(PlayerShellServicesProvider, TheGpuCheckAcceptsTheMadeDeviceAndNamesAMissingOne)
{
    ASSERT_FALSE(IsGfxDevice());
    EXPECT_FALSE(GpuNotSupportedReason().empty());
    RecordingGfxDevice device;
    SetGfxDevice(&device);
    SetRealGfxDevice(&device);
    EXPECT_EQ(GpuNotSupportedReason(), "");
    SetGfxDevice(nullptr);
    SetRealGfxDevice(nullptr);
    // The store thread's join returns at once when nothing is stored.
    JoinScreenshotThread();
}
