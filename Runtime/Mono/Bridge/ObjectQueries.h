// The engine-side bodies of the script API's object queries: components of a game object by System.Type or
// class (on the object, its descendants or its ancestors), every live object of a type, ScriptableObject
// creation, destruction from script code, and managed objects of native records that are no engine
// objects. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingRuntime.h"

class Component;
class GameObject;
class Object;

namespace zentu::vm
{
struct ManagedArray;
}

// The class a System.Type object stands for (its type record is its first field); null for null.
ScriptingClassRecord ScriptingClassFromSystemType(ScriptingObjectPtr type);
// The System.Type object of a class; null for null.
ScriptingObjectPtr ScriptingSystemTypeOf(ScriptingClassRecord klass);

// A managed object for a native record whose first field is a GC handle (Int32, 0 = none): the handle's
// live target, or a new object of the class whose first field is the record's address and to which the
// record now holds a pinned handle (a dead handle is freed first). Null for a null record.
ScriptingObjectPtr CreateManagedObjectForHandleOwner(void* record, ScriptingClassRecord klass);

// Kind 0: the managed class of a native class (classID set); kind 1: a script class or an interface.
struct ComponentSearchType
{
    int kind;
    int classID;
    ScriptingClassRecord klass;
};
ComponentSearchType ResolveComponentSearchType(ScriptingClassRecord klass);

// The game object's own components in list order; with includeInactive false an inactive game object
// (in its hierarchy) has none. A class-id match is the class itself or, unless the id is 20 (Camera) or
// 111 (Animation), a class derived from it; a script match is a script component whose script class is
// the class or derives from it, interfaces counted.
Component* FindFirstComponentByClassID(GameObject& gameObject, bool includeInactive, int classID);
Component* FindFirstScriptComponent(GameObject& gameObject, bool includeInactive, ScriptingClassRecord klass);
// Every match appended; true when anything was.
bool FindComponentsByClassID(GameObject& gameObject, bool includeInactive, int classID,
                             std::vector<Component*>& components);
bool FindScriptComponents(GameObject& gameObject, bool includeInactive, ScriptingClassRecord klass,
                          std::vector<Component*>& components);
// The game object, then each child's game object depth first (each with its own activity test).
bool FindComponentsByClassIDInChildren(GameObject& gameObject, bool includeInactive, int classID,
                                       std::vector<Component*>& components);
bool FindScriptComponentsInChildren(GameObject& gameObject, bool includeInactive, ScriptingClassRecord klass,
                                    std::vector<Component*>& components);
// The game object, then its parents' up to the root.
bool FindComponentsByClassIDInParents(GameObject& gameObject, bool includeInactive, int classID,
                                      std::vector<Component*>& components);
bool FindScriptComponentsInParents(GameObject& gameObject, bool includeInactive, ScriptingClassRecord klass,
                                   std::vector<Component*>& components);

// Inactive game objects included; a null class finds nothing.
bool FindFirstComponent(GameObject& gameObject, ScriptingClassRecord klass, Component*& component);
// Components of the System.Type's class found as the search table says; returns the element class of a
// result array: the class itself when useSearchType is set, else the managed Component class.
ScriptingClassRecord GetComponentsImplementation(GameObject& gameObject, ScriptingObjectPtr type, bool useSearchType,
                                                 bool recursive, bool includeInactive, bool inParents,
                                                 std::vector<Component*>& components);

// The first component's wrapper or null; a null type raises ArgumentException "Type cannot be null.".
ScriptingObjectPtr ScriptingGetComponent(GameObject& gameObject, ScriptingObjectPtr type);
ScriptingObjectPtr ScriptingGetComponentOfClass(GameObject& gameObject, ScriptingClassRecord klass);
// A new array of the element class with the wrappers of the components found.
zentu::vm::ManagedArray* ScriptingGetComponents(GameObject& gameObject, ScriptingObjectPtr type, bool useSearchType,
                                                bool recursive, bool includeInactive, bool inParents);
// Fills a managed List<T>: its item array (replaced by one of the element type when shorter than the
// result), null after the results, its size and a new version. A null list raises ArgumentException
// "The results list cannot be null".
void ScriptingGetComponentsForList(GameObject& gameObject, ScriptingObjectPtr type, ScriptingObjectPtr elementType,
                                   bool recursive, bool includeInactive, bool inParents, ScriptingObjectPtr list);

enum FindObjectsMode
{
    kFindSceneObjects = 1, // Object.FindObjectsOfType
    kFindAllObjects = 2,   // Resources.FindObjectsOfTypeAll
};
// The wrappers of the live objects of the type, in ascending instance id order; null (and an error) for
// a null type or one not derived from VornaEngine.Object.
zentu::vm::ManagedArray* ScriptingFindObjectsOfType(ScriptingObjectPtr type, int mode);

// ScriptableObject instances: script components of class 114 without a game object; each returns the
// managed instance (null when none could be made).
ScriptingObjectPtr CreateScriptableObjectFromType(ScriptingObjectPtr type);
ScriptingObjectPtr CreateScriptableObjectFromName(const std::string& className);
// The managed ScriptableObject constructor's call: an instance made with `new` (no instance id yet) gets
// its script component, with the warning that CreateInstance is the way.
void CreateScriptableObjectForManagedObject(ScriptingObjectPtr object);

// Object.Destroy: with a delay of 0 or less a behaviour, or the behaviours of a game object and of its
// direct children, are disabled at once; the destruction is scheduled with the delay.
void ScheduleObjectDestruction(int32_t instanceID, float delay);
