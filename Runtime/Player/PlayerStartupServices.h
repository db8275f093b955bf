// What the player's start-up, level loading and shutdown call in subsystems that are not part of this
// build yet: the keyboard, the preference store and the
// shell input. PlayerStartupServicesStandIn.cpp answers for them. Main thread only.
#pragma once

#include <string>

bool IsRegularFile(const std::string& path);
// A non-empty reason when the GPU is not supported.
std::string GpuNotSupportedReason();
void SendHardwareStats();
void ReleaseHardwareStatsRequest();
void LoadDefaultGUIFont(const char* name);
void HideOnScreenKeyboardIfShown();
void SyncPreferenceStoreForCleanup();
void ShutdownShellInput();
// The engine's registered start-up callbacks in their sorted order, and the clean-up ones in reverse.
void RunEngineStartupCallbacks();
void RunEngineCleanupCallbacks();
