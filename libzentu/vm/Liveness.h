// The liveness calculation: with the world stopped, walks the object graph from given roots (objects, or
// the static fields of every class) and reports each reachable object of a filter class, in batches.
#pragma once

#include <cstdint>

namespace zentu::vm
{

struct ManagedClass;
struct ManagedObject;
struct ZentuLivenessState;

// Batches of at most 64 objects; the array is only valid during the call (the world is stopped).
using ZentuLivenessReportCallback = void (*)(void** objects, int32_t count, void* userData);
// The world-stopping callback runs right before each stop, the world-started one right after each restart.
using ZentuLivenessWorldCallback = void (*)();

// Stops the world until End (it runs again only while a list grows). Null filter: every class passes.
// expectedCount sizes the lists (at least 1000).
ZentuLivenessState* ZentuLivenessBegin(ManagedClass* filter, int32_t expectedCount, ZentuLivenessReportCallback report,
                                       void* userData, ZentuLivenessWorldCallback onWorldStarted,
                                       ZentuLivenessWorldCallback onWorldStopping);
// The root is traversed but never reported itself. Objects found by earlier calls on the same state are
// neither traversed nor reported again.
void ZentuLivenessFromRoot(ManagedObject* root, ZentuLivenessState* state);
// The static fields of every class with static data, except the core library's.
void ZentuLivenessFromStatics(ZentuLivenessState* state);
// Clears every mark, restarts the world and frees the state.
void ZentuLivenessEnd(ZentuLivenessState* state);

} // namespace zentu::vm
