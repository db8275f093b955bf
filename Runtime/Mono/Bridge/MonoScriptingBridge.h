// The bridge's own table of the engine's scripting services (Runtime/BaseClasses/ScriptingBridge.h), over the
// started runtime, the mono manager and the script component.
#pragma once

#include <cstdint>

// Installs the table; the player calls it before the engine starts, tests on the runtime in their set-up.
void InstallMonoScriptingBridge();

// Runs user code: hands the script side the screens available to the engine, in order, as the new display list
// (`Display.RecreateDisplayList` with an array of native display handles). Nothing without a scripting manager.
void RecreateScriptDisplayList(void* const* screens, uint32_t count);
