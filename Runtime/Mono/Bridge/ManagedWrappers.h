// Managed wrappers of engine objects: one per object, made on first request from the managed class of the
// object's class id, held by the object's pinned GC handle and unbound when the object dies; and the
// helpers the script field serialization uses. Main thread unless a call says otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Mono/ScriptingRuntime.h"

class Object;

// A new object (no constructor run) of the managed class registered for the class id, walking up the base
// class ids while an entry is empty; null when none is found.
ScriptingObjectPtr NewManagedObjectForClassID(int classID);
// Under the object-creation lock: the object's cached wrapper when it has one (the new managed object is
// left to the collector), else the new one with its two engine fields written, made the cached wrapper.
ScriptingObjectPtr BindManagedWrapper(Object& object, ScriptingObjectPtr wrapper);
// Null for null and for a script component without an instance; else the cached or a new bound wrapper.
ScriptingObjectPtr GetOrCreateManagedWrapper(Object* object);
ScriptingObjectPtr InstanceIDToManagedObject(int32_t instanceID);
// With transfer flag 0x800000 (data read on the loading thread): the object found or loaded on the
// calling thread under the object-creation lock.
ScriptingObjectPtr InstanceIDToManagedObjectForTransfer(int32_t instanceID, uint32_t transferFlags);

// Runs the class's own parameterless constructor when it has one; a thrown exception comes back through
// the out parameter (null otherwise).
void ScriptingRunDefaultConstructorCatch(ScriptingObjectPtr object, ScriptingObjectPtr* exception);
// The same, logging an exception with instance id 0; nothing for null.
void ScriptingRunDefaultConstructorLogged(ScriptingObjectPtr object);

// The core library's List`1 and its element array field ("_items"; null for other classes).
bool ScriptingIsGenericList(ScriptingClassRecord klass);
const void* ScriptingGetListItemsField(ScriptingClassRecord klass);
// "Unsupported enum type '%s' used for field '%s' in class '%s'" of the field.
std::string FormatUnsupportedEnumFieldMessage(const void* field);
