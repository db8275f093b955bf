// The one registration of the modules' script sides (ModuleScriptCalls.h).
#include "Runtime/Mono/Bridge/ModuleScriptCalls.h"

#include "Runtime/Mono/Bridge/NetworkScriptCalls.h"

void RegisterModuleScriptCalls()
{
    RegisterFontScriptCalls();
    RegisterPhysicsScriptCalls();
    RegisterPhysics2DScriptCalls();
    RegisterCanvasScriptCalls();
    RegisterNetworkScriptCalls();
}
