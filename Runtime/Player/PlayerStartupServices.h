// What the player's start-up, level loading and shutdown call beyond its own modules: the file
// question, the preference synchronisation the application shell installs, and the GPU check, the
// hardware report, the GUI font, the keyboard and the shell input, which PlayerStartupServicesStandIn.cpp
// answers for until they are built. Main thread only.
#pragma once

#include <string>

bool IsRegularFile(const std::string& path);
// A non-empty reason when the GPU is not supported.
std::string GpuNotSupportedReason();
void SendHardwareStats();
void ReleaseHardwareStatsRequest();
void LoadDefaultGUIFont(const char* name);
void HideOnScreenKeyboardIfShown();
void ShutdownShellInput();

// The preference store's synchronisation with its backing store, installed by the application shell
// (which owns the store over the user defaults); null, the default, has nothing to synchronise.
using PreferenceSyncFunction = void (*)();
void SetPreferenceSyncFunction(PreferenceSyncFunction sync);
// Called by the clean-up: runs the installed synchronisation, if any.
void SyncPreferenceStoreForCleanup();
