// The unused-asset collector: frees every loaded engine object that nothing alive refers to, by a mark
// and sweep over the instance-id map, then lets the persistent manager close its unused streams.
#pragma once

// Main thread only, while nothing else loads or destroys objects. With `traceManagedReferences` the
// scripting runtime's reachability pass reports the engine objects that managed code still holds.
void UnloadUnusedAssets(bool traceManagedReferences);
