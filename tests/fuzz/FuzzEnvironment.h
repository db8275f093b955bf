// The engine state the object-loading targets share: classes registered, message tables built, a path
// persistent manager, the scripting bridge and a scripting manager, the main thread's allocators set up and the
// console silenced. Made once per process.
#pragma once

#include <cstdarg>

void EnsureFuzzEngine();
// A console output hook that prints nothing: damaged inputs log on every run, and printing them would slow
// the fuzzer down to the console's pace.
int FuzzSilentConsoleOutput(int, const char*, va_list);
// Deletes every object left by the last input, in id-map order (the order a bundle unload or a level
// change may use), so links between them must already have been cut or repaired.
void DestroyAllFuzzObjects();
