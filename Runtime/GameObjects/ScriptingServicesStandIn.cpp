// Stand-in for the scripting bridge's script services: script classes and assets are records made by
// tests, the managed class of an engine class is one record per ClassID, and a script component's
// class, script, will-destroy flag and coroutines are kept beside it by instance id.
#include "Runtime/GameObjects/ScriptingServicesStandIn.h"

#include <cstdarg>
#include <map>
#include <memory>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/ScriptingObjectStandIn.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/GameObjects/Component.h"

namespace
{
struct BehaviourState
{
    ScriptingClass* scriptClass = nullptr;
    MonoScript* script = nullptr;
    bool willDestroy = false;
    std::vector<void*> coroutines;
};

struct StandInState
{
    std::vector<std::unique_ptr<ScriptingClass>> classes;
    std::vector<std::unique_ptr<MonoScript>> scripts;
    std::map<int, ScriptingClass*> engineClasses;
    std::map<int32_t, BehaviourState> behaviours;
    std::vector<int32_t> prepared;
};

StandInState& State()
{
    static StandInState state;
    return state;
}

BehaviourState* FindBehaviour(Component& behaviour)
{
    auto found = State().behaviours.find(behaviour.GetInstanceID());
    return found == State().behaviours.end() ? nullptr : &found->second;
}
}

// ---- Test control ----

ScriptingClass* StandInCreateScriptClass(const std::string& name, const std::string& nameSpace,
                                         ScriptingClass* parent)
{
    auto klass = std::make_unique<ScriptingClass>();
    klass->name = name;
    klass->nameSpace = nameSpace;
    klass->parent = parent ? parent : MonoManagerGetClassForClassID(114);
    State().classes.push_back(std::move(klass));
    return State().classes.back().get();
}

MonoScript* StandInCreateScript(const std::string& name, ScriptingClass* scriptClass, int status)
{
    auto script = std::make_unique<MonoScript>();
    script->name = name;
    script->className = scriptClass ? scriptClass->name : name;
    script->scriptClass = scriptClass;
    script->status = status;
    State().scripts.push_back(std::move(script));
    return State().scripts.back().get();
}

void StandInRunBehaviourDestroyHandler(Component& behaviour)
{
    BehaviourState& state = State().behaviours[behaviour.GetInstanceID()];
    state.willDestroy = true;
    if (state.scriptClass != nullptr && state.scriptClass->onDestroy != nullptr)
        state.scriptClass->onDestroy(behaviour);
}

void StandInAddBehaviourCoroutine(Component& behaviour, void* managedObject)
{
    State().behaviours[behaviour.GetInstanceID()].coroutines.push_back(managedObject);
}

std::vector<int32_t>& StandInPreparedForUnload() { return State().prepared; }

void StandInResetScripting()
{
    StandInState& state = State();
    state.behaviours.clear();
    state.scripts.clear();
    state.engineClasses.clear();
    state.classes.clear();
    state.prepared.clear();
}

// ---- Scripts and the scripting manager ----

int MonoScriptGetClassStatus(const MonoScript& script) { return script.status; }
bool MonoScriptIsEditorScript(const MonoScript& script) { return script.isEditorScript; }
std::string MonoScriptGetClassName(const MonoScript& script) { return script.className; }
std::string MonoScriptGetName(const MonoScript& script) { return script.name; }
ScriptingClassPtr MonoScriptGetScriptClass(const MonoScript& script) { return script.scriptClass; }
int32_t MonoScriptGetInstanceID(const MonoScript& script) { return script.instanceID; }

MonoScript* MonoManagerFindScriptForClass(ScriptingClassPtr scriptClass)
{
    if (scriptClass == nullptr)
        return nullptr;
    for (auto& script : State().scripts)
        if (script->scriptClass == scriptClass)
            return script.get();
    return nullptr;
}

MonoScript* MonoManagerFindScriptByClassName(const char* className)
{
    for (auto& script : State().scripts)
        if (script->className == className)
            return script.get();
    return nullptr;
}

ScriptingClassPtr MonoManagerGetClassForClassID(int classID)
{
    auto& engineClasses = State().engineClasses;
    auto found = engineClasses.find(classID);
    if (found != engineClasses.end())
        return found->second;
    if (classID != 0 && GetClassRecord(classID) == nullptr)
        return nullptr;
    auto klass = std::make_unique<ScriptingClass>();
    klass->name = classID == 0 ? std::string("Object") : GetClassName(classID);
    klass->nameSpace = "VornaEngine";
    klass->parent = classID == 0 ? nullptr : MonoManagerGetClassForClassID(GetBaseClassID(classID));
    ScriptingClass* result = klass.get();
    State().classes.push_back(std::move(klass));
    engineClasses[classID] = result;
    return result;
}

// ---- Script components ----

ScriptingClassPtr MonoBehaviourGetScriptClass(Component& behaviour)
{
    BehaviourState* state = FindBehaviour(behaviour);
    return state ? state->scriptClass : nullptr;
}

void MonoBehaviourSetScript(Component& behaviour, MonoScript& script)
{
    BehaviourState& state = State().behaviours[behaviour.GetInstanceID()];
    state.script = &script;
    state.scriptClass = script.scriptClass;
    if (state.scriptClass != nullptr && state.scriptClass->onBind != nullptr)
        state.scriptClass->onBind(behaviour);
}

void MonoBehaviourSetScriptClass(Component& behaviour, ScriptingClassPtr scriptClass)
{
    State().behaviours[behaviour.GetInstanceID()].scriptClass = scriptClass;
    if (scriptClass != nullptr && scriptClass->onBind != nullptr)
        scriptClass->onBind(behaviour);
}

bool MonoBehaviourIsWillDestroy(Component& behaviour)
{
    BehaviourState* state = FindBehaviour(behaviour);
    return state != nullptr && state->willDestroy;
}

std::string MonoBehaviourGetScriptClassName(Component& behaviour)
{
    BehaviourState* state = FindBehaviour(behaviour);
    if (state == nullptr)
        return std::string();
    if (state->script != nullptr)
        return state->script->className;
    return state->scriptClass ? state->scriptClass->name : std::string();
}

std::string MonoBehaviourGetScriptFullClassName(Component& behaviour)
{
    BehaviourState* state = FindBehaviour(behaviour);
    if (state == nullptr || state->scriptClass == nullptr)
        return MonoBehaviourGetScriptClassName(behaviour);
    if (state->scriptClass->nameSpace.empty())
        return state->scriptClass->name;
    return state->scriptClass->nameSpace + "." + state->scriptClass->name;
}

int32_t MonoBehaviourGetScriptInstanceID(Component& behaviour)
{
    BehaviourState* state = FindBehaviour(behaviour);
    return state && state->script ? state->script->instanceID : 0;
}

bool MonoBehaviourPrepareForUnload(Component& behaviour)
{
    State().prepared.push_back(behaviour.GetInstanceID());
    return true;
}

void MonoBehaviourGetCoroutineObjects(Component& behaviour, std::vector<void*>& objects)
{
    if (BehaviourState* state = FindBehaviour(behaviour))
        objects.insert(objects.end(), state->coroutines.begin(), state->coroutines.end());
}

// ---- Managed classes ----

bool ScriptingClassIsSubclassOf(ScriptingClassPtr klass, ScriptingClassPtr base)
{
    if (base == nullptr)
        return false;
    for (ScriptingClassPtr walk = klass; walk != nullptr; walk = walk->parent)
        if (walk == base)
            return true;
    return false;
}

std::string ScriptingClassGetName(ScriptingClassPtr klass) { return klass ? klass->name : std::string(); }
std::string ScriptingClassGetNamespace(ScriptingClassPtr klass) { return klass ? klass->nameSpace : std::string(); }

ScriptingClassPtr ScriptingObjectGetClass(void* managedObject)
{
    Object* native = managedObject ? ScriptingWrapperGetCachedPtr(managedObject) : nullptr;
    if (native == nullptr)
        return nullptr;
    if (native->GetClassID() == 114)
        return MonoBehaviourGetScriptClass(*static_cast<Component*>(native));
    return MonoManagerGetClassForClassID(native->GetClassID());
}

bool AttributeHelperGetRequiredComponents(ScriptingClassPtr scriptClass, std::vector<ScriptingClassPtr>& types)
{
    if (scriptClass == nullptr || !scriptClass->hasRequiredComponents)
        return false;
    types = scriptClass->requiredComponents;
    return true;
}

ScriptingClassPtr AttributeHelperGetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr scriptClass)
{
    for (ScriptingClassPtr walk = scriptClass; walk != nullptr; walk = walk->parent)
        if (walk->disallowMultiple)
            return walk;
    return nullptr;
}

// ---- Strings and exceptions ----

std::string ScriptingStringToUTF8(void* managedString)
{
    return managedString ? static_cast<StandInManagedString*>(managedString)->text : std::string();
}

void RaiseVornaException(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string message = FormatStringV(format, args);
    va_end(args);
    throw StandInVornaException(message);
}
