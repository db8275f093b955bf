// What the unused-asset collector asks of the persistent manager: to close the file streams that hold
// no changed objects once their objects are gone.
#pragma once

void UnloadNonDirtyPersistentStreams();
