// Installs the scripting bridge's own table before the tests of an engine module run. Such a test process
// does not start the runtime: the bridge then answers as in a player without scripts (no domain, no
// script found, no mono manager, execution order 0).
#include "Runtime/Mono/Bridge/MonoScriptingBridge.h"

namespace
{
const bool kInstalled = (InstallMonoScriptingBridge(), true);
}
