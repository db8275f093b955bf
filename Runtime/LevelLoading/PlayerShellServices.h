// What the engine's player asks of the application shell beyond the renderer choice, the preference
// synchronisation and the hardware report (Runtime/Player/HardwareStatsServices.h): the GPU check,
// the on-screen keyboard, the screenshot thread, the shell's input, its cursor record and log observers. The
// shell installs the table (InstallPlayerShellServicesProvider, target VornaPlayerShellServicesProvider).
// Main thread only.
#pragma once

#include <string>

#include "Runtime/Core/ServiceTable.h"

struct PlayerShellServices
{
    static constexpr const char* kServiceName = "player shell services";

    std::string (*GpuNotSupportedReason)();
    void (*HideOnScreenKeyboardIfShown)();
    void (*HideOnScreenKeyboard)();
    void (*JoinScreenshotThread)();
    void (*ShutdownShellInput)();
    void (*FreeCursorRecord)();
    void (*FreeLogObservers)();
};

inline void InstallPlayerShellServices(const PlayerShellServices* table)
{
    ServiceTable<PlayerShellServices>::Install(table);
}
inline const PlayerShellServices& GetPlayerShellServices() { return ServiceTable<PlayerShellServices>::Get(); }

// The shell's table: installed by the player at launch, and by the tests that run the player's start-up.
void InstallPlayerShellServicesProvider();

// A non-empty reason when the GPU is not supported.
inline std::string GpuNotSupportedReason() { return GetPlayerShellServices().GpuNotSupportedReason(); }
inline void HideOnScreenKeyboardIfShown() { GetPlayerShellServices().HideOnScreenKeyboardIfShown(); }
inline void HideOnScreenKeyboard() { GetPlayerShellServices().HideOnScreenKeyboard(); }
inline void JoinScreenshotThread() { GetPlayerShellServices().JoinScreenshotThread(); }
// The shell's own ShutdownShellInput (Classes/TouchInput.h) is what the table calls; the player's clean-up
// calls it through the table.
inline void FreeCursorRecord() { GetPlayerShellServices().FreeCursorRecord(); }
inline void FreeLogObservers() { GetPlayerShellServices().FreeLogObservers(); }
