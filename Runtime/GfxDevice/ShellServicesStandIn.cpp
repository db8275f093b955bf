// Stand-in for the engine core's render-thread permission: the core has no no-render-thread modes
// yet, so a render thread is always allowed.
#include "Runtime/GfxDevice/ShellServices.h"

bool IsRenderThreadAllowed() { return true; }
