// The shell's services for the engine's player: the GPU check, the on-screen keyboard, the screenshot store
// thread, the shell's input, the cursor record and the log observers.
#include "Runtime/LevelLoading/PlayerShellServices.h"

#include "Classes/TouchInput.h"
#include "Classes/UI/Keyboard.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/CursorState.h"
#include "Runtime/Player/Screenshot.h"

namespace
{
// Every device the shell makes (OpenGL ES 2 or 3, Metal) can run the engine; a start-up that got no device
// has none to check.
std::string CheckGpu() { return IsGfxDevice() ? std::string() : std::string("no graphics device was made"); }

void HideKeyboardIfShown()
{
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    if (keyboard != nullptr && keyboard->Active())
        keyboard->Hide();
}

void HideKeyboard()
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::Existing())
        keyboard->Hide();
}

void FreeCursor() { CursorState::Destroy(); }

// The log's observer of every entry is the scripting runtime's rewrite hook (stack traces); past the
// engine's clean-up there is no runtime to serve it.
void FreeObservers() { SetLogRewriteHook(nullptr); }

const PlayerShellServices kPlayerShellServices = {
    &CheckGpu, &HideKeyboardIfShown, &HideKeyboard, &WaitForScreenshotStore, &ShutdownShellInput, &FreeCursor,
    &FreeObservers,
};
} // namespace

void InstallPlayerShellServicesProvider() { InstallPlayerShellServices(&kPlayerShellServices); }
