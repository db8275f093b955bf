// Stand-in for the shell's later views and services: the GPU is supported; the clean-up's calls are noted in the call
// trace; the rest does nothing.
#include "StandIns/CallTrace/StandInCallTrace.h"
#include "StandIns/PlayerShellServices/PlayerShellServicesStandInControl.h"

namespace PlayerShellServicesStandIn
{
namespace
{

std::string GpuNotSupportedReason() { return std::string(); }

void HideOnScreenKeyboardIfShown() {}

void HideOnScreenKeyboard() { NoteStandInCall("HideOnScreenKeyboard"); }

void JoinScreenshotThread() { NoteStandInCall("JoinScreenshotThread"); }

void ShutdownShellInput() {}

void FreeCursorRecord() { NoteStandInCall("FreeCursorRecord"); }

void FreeLogObservers() { NoteStandInCall("FreeLogObservers"); }

PlayerShellServices MakeTable()
{
    PlayerShellServices table{};
    table.GpuNotSupportedReason = GpuNotSupportedReason;
    table.HideOnScreenKeyboardIfShown = HideOnScreenKeyboardIfShown;
    table.HideOnScreenKeyboard = HideOnScreenKeyboard;
    table.JoinScreenshotThread = JoinScreenshotThread;
    table.ShutdownShellInput = ShutdownShellInput;
    table.FreeCursorRecord = FreeCursorRecord;
    table.FreeLogObservers = FreeLogObservers;
    return table;
}
} // namespace
} // namespace PlayerShellServicesStandIn

void InstallPlayerShellServicesStandIn()
{
    static const PlayerShellServices table = PlayerShellServicesStandIn::MakeTable();
    InstallPlayerShellServices(&table);
}
