// The bridge's own table of the engine's scripting services (Runtime/Mono/ScriptingBridge.h), over the
// started runtime, the mono manager and the script component.
#pragma once

// Installs the table; the player calls it before the engine starts, tests on the runtime in their set-up.
void InstallMonoScriptingBridge();
