// What adding, destroying and searching components use of the scripting bridge: script assets and
// their classes, script components (ClassID 114) and managed classes. Served by
// ScriptingServicesStandIn.cpp until the scripting bridge exists. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class Component;
class MonoScript;
struct ScriptingClass;
using ScriptingClassPtr = ScriptingClass*;

// Script class status of a script asset: 0 derives from MonoBehaviour, 1 from ScriptableObject, -1 not
// initialised, -2 neither, -3 no such class, -4 abstract, -5 interface, -6 generic.
int MonoScriptGetClassStatus(const MonoScript& script);
bool MonoScriptIsEditorScript(const MonoScript& script);
// m_ClassName, and the asset's own name.
std::string MonoScriptGetClassName(const MonoScript& script);
std::string MonoScriptGetName(const MonoScript& script);
ScriptingClassPtr MonoScriptGetScriptClass(const MonoScript& script);
int32_t MonoScriptGetInstanceID(const MonoScript& script);

// The scripting manager's lookups; null when nothing matches.
MonoScript* MonoManagerFindScriptForClass(ScriptingClassPtr scriptClass);
MonoScript* MonoManagerFindScriptByClassName(const char* className);
// The managed class bound to a native ClassID (walking up base classes); 0 gives the managed base
// class of all engine objects.
ScriptingClassPtr MonoManagerGetClassForClassID(int classID);

// Script components.
ScriptingClassPtr MonoBehaviourGetScriptClass(Component& behaviour);
// Bind the script and build the scripting instance; script code runs and may destroy the component.
void MonoBehaviourSetScript(Component& behaviour, MonoScript& script);
void MonoBehaviourSetScriptClass(Component& behaviour, ScriptingClassPtr scriptClass);
// The will-destroy flag, set by the component's own WillDestroyComponent.
bool MonoBehaviourIsWillDestroy(Component& behaviour);
std::string MonoBehaviourGetScriptClassName(Component& behaviour);
std::string MonoBehaviourGetScriptFullClassName(Component& behaviour);
// Instance id of the component's script asset (m_Script); 0 without one.
int32_t MonoBehaviourGetScriptInstanceID(Component& behaviour);
// Calls the script's "OnDisable" and "OnDisableINTERNAL" where it has them; false when the managed
// instance died meanwhile.
bool MonoBehaviourPrepareForUnload(Component& behaviour);
// The managed objects held by the component's active coroutines, in list order.
void MonoBehaviourGetCoroutineObjects(Component& behaviour, std::vector<void*>& objects);

// Managed classes and objects.
bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base);  // true for itself too
std::string ScriptingClassGetName(ScriptingClassPtr klass);
std::string ScriptingClassGetNamespace(ScriptingClassPtr klass);
ScriptingClassPtr ScriptingObjectGetClass(void* managedObject);

// The engine script library's attribute helpers, called with the System.Type of a script class.
// False when GetRequiredComponents returns null; an element may be null (an empty entry or one that
// names no class).
bool AttributeHelperGetRequiredComponents(ScriptingClassPtr scriptClass, std::vector<ScriptingClassPtr>& types);
ScriptingClassPtr AttributeHelperGetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr scriptClass);

// Managed strings and script exceptions.
std::string ScriptingStringToUTF8(void* managedString);
// Raises the script exception "VornaException" of the "VornaEngine" namespace; does not return.
[[noreturn]] void RaiseVornaException(const char* format, ...) __attribute__((format(printf, 1, 2)));
