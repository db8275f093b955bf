// Services of the engine core around GameObjects: adding components under the requirement rules,
// creating GameObjects with components, immediate destruction and deletion lists, and the searches
// and broadcasts over GameObjects (GameObjectSearches.h). Main thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "Runtime/GameObjects/ComponentRequirements.h"
#include "Runtime/GameObjects/GameObjectSearches.h"

class Object;
class GameObject;
class Component;
class MonoScript;
struct ScriptingClass;

// ---- Adding components (AddComponent.cpp) ----

// Adds a component of the class (for script components 114 with the script class), first adding every
// required component the GameObject lacks; every check runs before anything is created. Null on
// failure, with the message in `error` when one is given. Runs user code (the new components' Awake and
// OnEnable), which may destroy them or change the component list: pointers taken before may be stale.
Component* AddComponent(GameObject& gameObject, int classID, ScriptingClass* scriptClass, std::string* error);
// By class name ("VornaEngine." is dropped), else by script class name.
Component* AddComponentByName(GameObject& gameObject, const char* className, std::string* error);
// Adds each name in turn, logging each failure; an empty list or a null first name does nothing.
void AddComponentsByName(GameObject& gameObject, std::initializer_list<const char*> classNames);
// Creates, resets, names, awakes (mode 4) and activates a GameObject, then adds the named components.
GameObject& CreateGameObjectWithComponents(const char* name, std::initializer_list<const char*> classNames);
// As above with the hide flags set before the reset; activates only when told to.
GameObject& CreateGameObjectWithHideFlags(const char* name, bool activate, int hideFlags,
                                          std::initializer_list<const char*> classNames);
// The script API's constructor: name null gives "New Game Object", with a Transform alone.
GameObject& CreateGameObjectWithTransform(const char* name);

// Creates, resets and attaches one component without the requirement checks (the fix-up of a missing
// transform and the creation step of AddComponent use it). `script` may be null.
Component* CreateAndAttachComponent(GameObject& gameObject, int classID, ScriptingClass* scriptClass,
                                    MonoScript* script, std::string* error);
// The same, finding the script of the script class first.
Component* CreateAndAttachComponentForClass(GameObject& gameObject, int classID, ScriptingClass* scriptClass,
                                            std::string* error);
// Older name of CreateAndAttachComponent kept for its callers.
inline Component* AddComponentUnchecked(GameObject& gameObject, int classID, ScriptingClass* scriptClass,
                                        MonoScript* script, std::string* error)
{
    return CreateAndAttachComponent(gameObject, classID, scriptClass, script, error);
}

// ---- Objects kept across level loads (KeptAcrossLevelLoads.cpp) ----

// Enters the object's instance id (0 for null) in the set of objects kept across level loads.
void MarkDontDestroyOnLoad(Object* object);
// Whether a level load keeps the game object by that set: it, one of its components, or a game object
// above it in its hierarchy (or one of that one's components) was marked.
bool IsKeptAcrossLevelLoads(GameObject& gameObject);

// ---- Destroying objects (DestroyObjects.cpp) ----

// Destroys a component, a GameObject with its hierarchy, or any other object at once; refusals are
// logged. Null is ignored. Runs user code (OnDisable, OnDestroy) and invalidates every pointer to what it
// destroyed and every component index of the GameObject.
void DestroyObjectImmediate(Object* object, bool skipDependencyCheck);
// Whether the component may be taken off its GameObject; on refusal `error` holds the message, on success
// it is emptied.
bool CanRemoveComponent(Component& component, std::string* error);
void DestroyGameObjectHierarchy(GameObject& gameObject);
// The class name, or for a script component its script class name followed by " (Script)".
std::string GetComponentDisplayName(Component& component);

// Objects deleted together under one object-creation lock; entries may be null.
struct DeletionList
{
    uint64_t capacity;
    uint64_t count;
    Object** objects;
};
DeletionList* CreateDeletionList(uint64_t capacity);
// A persistent object is made unpersistent first; the list grows when full.
void AddToDeletionList(Object* object, DeletionList& list);
// Unregisters and frees every listed object under the lock, then frees the list.
void DeleteObjectList(DeletionList* list);
// Ids that name no object give empty entries.
void DeleteObjectsByInstanceID(const int32_t* instanceIDs, int count);
// Frees the objects the ids name, as DeleteObjectsByInstanceID does, but leaves persistent ones known to
// the persistent manager: a later reference through the same id loads the object again from its file.
void UnloadObjectsByInstanceID(const int32_t* instanceIDs, int count);

// The game-object destroy hook: called with each GameObject before it is marked for destruction.
using GameObjectDestroyHook = void (*)(GameObject& gameObject);
void SetGameObjectDestroyHook(GameObjectDestroyHook hook);
