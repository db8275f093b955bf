// Linked into test programs that run the player's start-up, level loads or clean-up without the shell: the
// screen manager's services (the player's own) and a table of the shell's player services for a process
// with no shell. Its clean-up calls do what the shell's do to the engine (the screenshot store joined, the
// cursor record and the log's observer freed, Classes/Engine/PlayerShellServicesProvider.cpp); there is no
// keyboard to hide and no shell input to shut down.
#include "Runtime/LevelLoading/PlayerShellServices.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/CursorState.h"
#include "Runtime/Player/ScreenManager.h"
#include "Runtime/Player/Screenshot.h"

namespace
{
const PlayerShellServices kNoShellPlayerServices = {
    []() { return std::string(); }, []() {}, []() {}, &WaitForScreenshotStore, []() {},
    []() { CursorState::Destroy(); }, []() { SetLogRewriteHook(nullptr); },
};

const bool gPlayerServicesInstalled =
    (InstallPlayerShellServices(&kNoShellPlayerServices), InstallScreenServicesProvider(), true);
}
