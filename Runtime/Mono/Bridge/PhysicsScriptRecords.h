// What the 3D and 2D physics natives share to build the script records they hand over: the engine
// assembly's class of a record, and a field of a new record written by its name. Main thread.
#pragma once

#include <cstring>

#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingRuntime.h"

// The class the scripting manager looked up at start-up, else the engine assembly's class of the name
// (null when neither has it).
ScriptingClassRecord EngineScriptClass(ScriptingClassRecord CommonScriptingClasses::*entry, const char* name);

// The address of the named instance field of the object; null when its class has no such field.
void* ScriptFieldAddress(ScriptingObjectPtr object, const char* field);

template <class T>
void SetScriptField(ScriptingObjectPtr object, const char* field, const T& value)
{
    if (void* address = ScriptFieldAddress(object, field))
        std::memcpy(address, &value, sizeof(T));
}
