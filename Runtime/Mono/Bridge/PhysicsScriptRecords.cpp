// The record classes and fields of the physics natives' script records.
#include "Runtime/Mono/Bridge/PhysicsScriptRecords.h"

#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "libzentu/vm/Api.h"

// Gives the physics natives their script classes and field addresses; a missing manager or an
// empty entry in its table falls through to a lookup by name.
ScriptingClassRecord EngineScriptClass(ScriptingClassRecord CommonScriptingClasses::*entry, const char* name)
{
    if (ScriptingManager* manager = GetScriptingManagerPtr())
        if (ScriptingClassRecord found = manager->GetCommonClasses().*entry)
            return found;
    return ScriptingFindClass("VornaEngine.dll", "VornaEngine", name);
}

void* ScriptFieldAddress(ScriptingObjectPtr object, const char* field)
{
    if (object == nullptr)
        return nullptr;
    zentu::vm::ZentuField* found =
        zentu::vm::ZentuApiClassGetFieldFromName(zentu::vm::ZentuApiObjectGetClass(object), field);
    // The offset counts from the start of the object itself, so it is added to the object pointer
    // as bytes.
    return found != nullptr ? reinterpret_cast<char*>(object) + zentu::vm::ZentuApiFieldGetOffset(found) : nullptr;
}
