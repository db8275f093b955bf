// The player's own start-up and shutdown services: the file question and the preference synchronisation
// the application shell installs. (What they ask of the shell's later views and services is in
// Runtime/LevelLoading/PlayerShellServices.h.) Main thread only.
#pragma once

#include <string>

bool IsRegularFile(const std::string& path);

// The preference store's synchronisation with its backing store, installed by the application shell
// (which owns the store over the user defaults); null, the default, has nothing to synchronise.
using PreferenceSyncFunction = void (*)();
void SetPreferenceSyncFunction(PreferenceSyncFunction sync);
// Called by the clean-up: runs the installed synchronisation, if any.
void SyncPreferenceStoreForCleanup();
