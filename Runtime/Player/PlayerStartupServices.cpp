// The player's start-up and shutdown services: the file question and the preference synchronisation.
#include "Runtime/Player/PlayerStartupServices.h"

#include <sys/stat.h>

namespace
{
PreferenceSyncFunction gPreferenceSync = nullptr;
}

bool IsRegularFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void SetPreferenceSyncFunction(PreferenceSyncFunction sync) { gPreferenceSync = sync; }

void SyncPreferenceStoreForCleanup()
{
    if (gPreferenceSync != nullptr)
        gPreferenceSync();
}
