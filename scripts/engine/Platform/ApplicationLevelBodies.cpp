// VornaEngine.Application's level loading: a level by name, loaded in the background as a single level
// that need not complete in the next frame.
#include "VornaEngine.gen.h"

using zentu::vm::ZentuMethod;

VornaEngine::AsyncOperation* VornaEngine_Application_LoadLevelAsync_String(zentu::vm::ManagedString* levelName_,
                                                                           const ZentuMethod*)
{
    return Call_VornaEngine_Application_LoadLevelAsync_String_Int32_Boolean_Boolean(levelName_, -1, false, true);
}
