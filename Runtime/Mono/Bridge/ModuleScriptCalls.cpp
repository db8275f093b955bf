// The one registration of the modules' script sides (ModuleScriptCalls.h).
#include "Runtime/Mono/Bridge/ModuleScriptCalls.h"

void RegisterModuleScriptCalls()
{
    RegisterFontScriptCalls();
    RegisterPhysicsScriptCalls();
    RegisterPhysics2DScriptCalls();
    RegisterCanvasScriptCalls();
}
