// Installs the user-defaults-backed preference store for the engine (main thread, at start).
#pragma once

void InstallUserDefaultsPreferenceStore();
