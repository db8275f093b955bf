// The player's installable start-up and shutdown services: the preference synchronisation.
#include "Runtime/Player/PlayerStartupServices.h"

namespace
{
PreferenceSyncFunction gPreferenceSync = nullptr;
}

void SetPreferenceSyncFunction(PreferenceSyncFunction sync) { gPreferenceSync = sync; }

void SyncPreferenceStoreForCleanup()
{
    if (gPreferenceSync != nullptr)
        gPreferenceSync();
}
