// The collector's call into the persistent manager: close the streams whose objects are gone.
#include "Runtime/AssetCollection/PersistentStreams.h"

#include "Runtime/Persistence/PersistentManager.h"

void UnloadNonDirtyPersistentStreams()
{
    if (PersistentManager* manager = GetPersistentManager())
        manager->UnloadNonDirtyStreams();
}
