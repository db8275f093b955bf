// Stand-in for the scripting bridge's script services: script classes and assets are records made by
// tests, the managed class of an engine class is one record per ClassID, and a script component's
// class, script, will-destroy flag and coroutines are kept beside it by instance id.
#include <cstdarg>
#include <map>
#include <memory>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/GameObjects/Component.h"
#include "StandIns/ScriptingBridge/ScriptingBridgeStandInControl.h"
#include "StandIns/ScriptingBridge/ScriptingBridgeStandInState.h"

namespace ScriptingBridgeStandIn
{
namespace
{
// Keeps the records that stand for script classes, script assets and script components, and
// answers the bridge's script calls from them. Tests make records with the StandIn functions at
// the end, FillScripts points the bridge table at the functions above it, and engine calls then
// read the same records. Handles are plain pointers to records, so a handle is good only until
// StandInResetScripting. All parts share one state object, which has no lock of its own.
struct BehaviourState
{
    ScriptingClassPtr scriptClass = nullptr;
    StandInScript* script = nullptr;
    bool willDestroy = false;
    std::vector<void*> coroutines;
};

struct StandInState
{
    // Held by unique_ptr so that a record keeps its address when the vector grows; handles given
    // out earlier point straight at it.
    std::vector<std::unique_ptr<StandInScriptClass>> classes;
    std::vector<std::unique_ptr<StandInScript>> scripts;
    // A cache of handles only: the records belong to `classes`, so both have to be emptied
    // together.
    std::map<int, ScriptingClassPtr> engineClasses;
    // An entry stays until the reset, even after the destroy handler has run for its component.
    // Adding an entry to a std::map leaves references to the others valid.
    std::map<int32_t, BehaviourState> behaviours;
    std::vector<int32_t> prepared;
};

// Built on the first call, so it can be used whatever the order in which static objects are set
// up.
StandInState& State()
{
    static StandInState state;
    return state;
}

// Looks up without creating, so a query about an unbound component returns null and adds no entry;
// the setters use operator[] instead.
BehaviourState* FindBehaviour(Component& behaviour)
{
    auto found = State().behaviours.find(behaviour.GetInstanceID());
    return found == State().behaviours.end() ? nullptr : &found->second;
}

// The records behind the bridge's opaque handles.
StandInScriptClass* Rec(ScriptingClassPtr klass) { return reinterpret_cast<StandInScriptClass*>(klass); }
ScriptingClassPtr Handle(StandInScriptClass* klass) { return reinterpret_cast<ScriptingClassPtr>(klass); }
// No real MonoScript stands behind these references: only handles made from a StandInScript record
// may be passed in.
const StandInScript& Rec(const MonoScript& script) { return reinterpret_cast<const StandInScript&>(script); }
MonoScript* Handle(StandInScript* script) { return reinterpret_cast<MonoScript*>(script); }

ScriptingClassPtr MonoManagerGetClassForClassID(int classID);

// ---- Scripts and the scripting manager ----

int MonoScriptGetClassStatus(const MonoScript& script) { return Rec(script).status; }
bool MonoScriptIsEditorScript(const MonoScript& script) { return Rec(script).isEditorScript; }
std::string MonoScriptGetClassName(const MonoScript& script) { return Rec(script).className; }
std::string MonoScriptGetName(const MonoScript& script) { return Rec(script).name; }
ScriptingClassPtr MonoScriptGetScriptClass(const MonoScript& script) { return Rec(script).scriptClass; }
int32_t MonoScriptGetInstanceID(const MonoScript& script) { return Rec(script).instanceID; }

// Several scripts may name the same class; the one created first is returned.
MonoScript* MonoManagerFindScriptForClass(ScriptingClassPtr scriptClass)
{
    // Scripts can be created without a class, so without this test a null class would match the
    // first of them.
    if (scriptClass == nullptr)
        return nullptr;
    for (auto& script : State().scripts)
        if (script->scriptClass == scriptClass)
            return Handle(script.get());
    return nullptr;
}

// Compares the text of the bare class name, without a namespace, so two classes of the same name
// in different namespaces give the script created first. The name must not be null.
MonoScript* MonoManagerFindScriptByClassName(const char* className)
{
    for (auto& script : State().scripts)
        if (script->className == className)
            return Handle(script.get());
    return nullptr;
}

// Makes the managed class of an engine class on first request, and its base classes with it by
// calling itself on the base ClassID until it reaches 0 or a class already made. Later calls
// return the same handle, so handles can be compared to test for the same class.
ScriptingClassPtr MonoManagerGetClassForClassID(int classID)
{
    auto& engineClasses = State().engineClasses;
    auto found = engineClasses.find(classID);
    if (found != engineClasses.end())
        return found->second;
    // ClassID 0 is the root and needs no registry record. An unknown id gives null and is not
    // cached, so it is looked up afresh next time.
    if (classID != 0 && GetClassRecord(classID) == nullptr)
        return nullptr;
    auto klass = std::make_unique<StandInScriptClass>();
    klass->name = classID == 0 ? std::string("Object") : GetClassName(classID);
    klass->nameSpace = "VornaEngine";
    // The recursive call adds to both `classes` and `engineClasses`; the std::map reference taken
    // above stays valid through that.
    klass->parent = classID == 0 ? nullptr : MonoManagerGetClassForClassID(GetBaseClassID(classID));
    // Take the handle before the move below, which leaves `klass` null.
    ScriptingClassPtr result = Handle(klass.get());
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

// Binds a script asset and its class, creating the component's state if needed. The class is
// copied from the script record now, so changing that record later does not rebind the component.
void MonoBehaviourSetScript(Component& behaviour, MonoScript& script)
{
    BehaviourState& state = State().behaviours[behaviour.GetInstanceID()];
    state.script = &const_cast<StandInScript&>(Rec(script));
    state.scriptClass = state.script->scriptClass;
    // Runs last, so that the callback already sees the new script and class when it asks about the
    // component.
    if (state.scriptClass != nullptr && Rec(state.scriptClass)->onBind != nullptr)
        Rec(state.scriptClass)->onBind(behaviour);
}

// Binds a class directly and leaves the script pointer alone, so a component can have a class and
// no script. A null class unbinds the class and runs no callback.
void MonoBehaviourSetScriptClass(Component& behaviour, ScriptingClassPtr scriptClass)
{
    State().behaviours[behaviour.GetInstanceID()].scriptClass = scriptClass;
    if (scriptClass != nullptr && Rec(scriptClass)->onBind != nullptr)
        Rec(scriptClass)->onBind(behaviour);
}

bool MonoBehaviourIsWillDestroy(Component& behaviour)
{
    BehaviourState* state = FindBehaviour(behaviour);
    return state != nullptr && state->willDestroy;
}

// The script asset's class name comes before the bound class's own name; with neither, or for an
// unknown component, the result is empty.
std::string MonoBehaviourGetScriptClassName(Component& behaviour)
{
    BehaviourState* state = FindBehaviour(behaviour);
    if (state == nullptr)
        return std::string();
    if (state->script != nullptr)
        return state->script->className;
    return state->scriptClass ? Rec(state->scriptClass)->name : std::string();
}

// Class "Mover" in namespace "Game" gives "Game.Mover", and with an empty namespace just "Mover".
std::string MonoBehaviourGetScriptFullClassName(Component& behaviour)
{
    BehaviourState* state = FindBehaviour(behaviour);
    // With no class bound, the script's class name is the best answer left. The qualified call
    // picks this file's function and keeps argument-dependent lookup out of the global namespace,
    // where Component lives.
    if (state == nullptr || state->scriptClass == nullptr)
        return ScriptingBridgeStandIn::MonoBehaviourGetScriptClassName(behaviour);
    const StandInScriptClass& klass = *Rec(state->scriptClass);
    if (klass.nameSpace.empty())
        return klass.name;
    return klass.nameSpace + "." + klass.name;
}

// 0 stands for no script, and is also the id of a script record until a test sets one.
int32_t MonoBehaviourGetScriptInstanceID(Component& behaviour)
{
    BehaviourState* state = FindBehaviour(behaviour);
    return state && state->script ? state->script->instanceID : 0;
}

bool MonoBehaviourPrepareForUnload(Component& behaviour)
{
    // Logs each call, so a component prepared twice is listed twice.
    State().prepared.push_back(behaviour.GetInstanceID());
    return true;
}

// Appends to the caller's list and keeps what is already in it.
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
    // Starts at the class itself, so a class counts as a subclass of itself. A null class ends the
    // loop at once and gives false.
    for (ScriptingClassPtr walk = klass; walk != nullptr; walk = Rec(walk)->parent)
        if (walk == base)
            return true;
    return false;
}

std::string ScriptingClassGetName(ScriptingClassPtr klass) { return klass ? Rec(klass)->name : std::string(); }
std::string ScriptingClassGetNamespace(ScriptingClassPtr klass)
{
    return klass ? Rec(klass)->nameSpace : std::string();
}

ScriptingClassPtr ScriptingObjectGetClass(void* managedObject)
{
    // Goes from the managed wrapper to its native object; a null wrapper, or one whose native
    // pointer is cleared, has no class here.
    Object* native = managedObject ? ScriptingWrapperGetCachedPtr(managedObject) : nullptr;
    if (native == nullptr)
        return nullptr;
    // 114 is the ClassID of script components: their class is the one bound to the component, not
    // the one record shared by the ClassID.
    if (native->GetClassID() == 114)
        return ScriptingBridgeStandIn::MonoBehaviourGetScriptClass(*static_cast<Component*>(native));
    return MonoManagerGetClassForClassID(native->GetClassID());
}

// False leaves `types` untouched. True replaces its contents, and the list may still be empty, so
// a caller can tell "none declared" from "declared but empty".
bool AttributeHelperGetRequiredComponents(ScriptingClassPtr scriptClass, std::vector<ScriptingClassPtr>& types)
{
    if (scriptClass == nullptr || !Rec(scriptClass)->hasRequiredComponents)
        return false;
    types = Rec(scriptClass)->requiredComponents;
    return true;
}

// Returns the nearest class that carries the mark, beginning with the class itself. If only `Base`
// is marked, asking for its subclass `Child` returns `Base`.
ScriptingClassPtr AttributeHelperGetParentTypeDisallowingMultipleInclusion(ScriptingClassPtr scriptClass)
{
    for (ScriptingClassPtr walk = scriptClass; walk != nullptr; walk = Rec(walk)->parent)
        if (Rec(walk)->disallowMultiple)
            return walk;
    return nullptr;
}

// ---- Strings and exceptions ----

std::string ScriptingStringToUTF8(void* managedString)
{
    return managedString ? static_cast<StandInManagedString*>(managedString)->text : std::string();
}

// Does not return: the formatted message leaves as a StandInVornaException, which a test can catch
// and read through what().
void RaiseVornaExceptionV(const char* format, va_list args)
{
    throw StandInVornaException(FormatStringV(format, args));
}
} // namespace

// Sets only the script members of the table. The names on the right resolve to the functions in
// this namespace, which hide global ones of the same name.
void FillScripts(ScriptingBridge& bridge)
{
    bridge.MonoScriptGetClassStatus = MonoScriptGetClassStatus;
    bridge.MonoScriptIsEditorScript = MonoScriptIsEditorScript;
    bridge.MonoScriptGetClassName = MonoScriptGetClassName;
    bridge.MonoScriptGetName = MonoScriptGetName;
    bridge.MonoScriptGetScriptClass = MonoScriptGetScriptClass;
    bridge.MonoScriptGetInstanceID = MonoScriptGetInstanceID;
    bridge.MonoManagerFindScriptForClass = MonoManagerFindScriptForClass;
    bridge.MonoManagerFindScriptByClassName = MonoManagerFindScriptByClassName;
    bridge.MonoManagerGetClassForClassID = MonoManagerGetClassForClassID;
    bridge.MonoBehaviourGetScriptClass = MonoBehaviourGetScriptClass;
    bridge.MonoBehaviourSetScript = MonoBehaviourSetScript;
    bridge.MonoBehaviourSetScriptClass = MonoBehaviourSetScriptClass;
    bridge.MonoBehaviourIsWillDestroy = MonoBehaviourIsWillDestroy;
    bridge.MonoBehaviourGetScriptClassName = MonoBehaviourGetScriptClassName;
    bridge.MonoBehaviourGetScriptFullClassName = MonoBehaviourGetScriptFullClassName;
    bridge.MonoBehaviourGetScriptInstanceID = MonoBehaviourGetScriptInstanceID;
    bridge.MonoBehaviourPrepareForUnload = MonoBehaviourPrepareForUnload;
    bridge.MonoBehaviourGetCoroutineObjects = MonoBehaviourGetCoroutineObjects;
    bridge.ScriptingClassIsSubclassOf = ScriptingClassIsSubclassOf;
    bridge.ScriptingClassGetName = ScriptingClassGetName;
    bridge.ScriptingClassGetNamespace = ScriptingClassGetNamespace;
    bridge.ScriptingObjectGetClass = ScriptingObjectGetClass;
    bridge.AttributeHelperGetRequiredComponents = AttributeHelperGetRequiredComponents;
    bridge.AttributeHelperGetParentTypeDisallowingMultipleInclusion =
        AttributeHelperGetParentTypeDisallowingMultipleInclusion;
    bridge.ScriptingStringToUTF8 = ScriptingStringToUTF8;
    bridge.RaiseVornaExceptionV = RaiseVornaExceptionV;
}
} // namespace ScriptingBridgeStandIn

// ---- Test control ----

using namespace ScriptingBridgeStandIn;

ScriptingClassPtr StandInCreateScriptClass(const std::string& name, const std::string& nameSpace,
                                           ScriptingClassPtr parent)
{
    auto klass = std::make_unique<StandInScriptClass>();
    klass->name = name;
    klass->nameSpace = nameSpace;
    // May itself add engine classes to `classes`, so it has to come before the push_back below for
    // back() to be the new record.
    klass->parent = parent ? parent : ScriptingBridgeStandIn::MonoManagerGetClassForClassID(114);
    State().classes.push_back(std::move(klass));
    return Handle(State().classes.back().get());
}

// The handle must not be null. The reference is writable, so tests set callbacks and marks through
// it.
StandInScriptClass& StandInScriptClassRecord(ScriptingClassPtr klass) { return *Rec(klass); }

MonoScript* StandInCreateScript(const std::string& name, ScriptingClassPtr scriptClass, int status)
{
    auto script = std::make_unique<StandInScript>();
    script->name = name;
    // The asset name and class name are separate: asset "MoverAsset" for class "Mover" gets class
    // name "Mover", and without a class it gets "MoverAsset".
    script->className = scriptClass ? Rec(scriptClass)->name : name;
    script->scriptClass = scriptClass;
    script->status = status;
    State().scripts.push_back(std::move(script));
    return Handle(State().scripts.back().get());
}

StandInScript& StandInScriptRecord(MonoScript* script) { return const_cast<StandInScript&>(Rec(*script)); }

void StandInRunBehaviourDestroyHandler(Component& behaviour)
{
    BehaviourState& state = State().behaviours[behaviour.GetInstanceID()];
    // Set before the handler runs, so script code that asks during its own destruction already
    // gets true.
    state.willDestroy = true;
    if (state.scriptClass != nullptr && Rec(state.scriptClass)->onDestroy != nullptr)
        Rec(state.scriptClass)->onDestroy(behaviour);
}

void StandInAddBehaviourCoroutine(Component& behaviour, void* managedObject)
{
    State().behaviours[behaviour.GetInstanceID()].coroutines.push_back(managedObject);
}

// The live list, not a copy: clearing it through the reference starts a new recording.
std::vector<int32_t>& StandInPreparedForUnload() { return State().prepared; }

// Makes every handle and record reference given out so far invalid. The cached engine classes go
// together with the class records, as a handle left in the cache would point at a freed record;
// they are made again on demand under new handles.
void StandInResetScripting()
{
    StandInState& state = State();
    state.behaviours.clear();
    state.scripts.clear();
    state.engineClasses.clear();
    state.classes.clear();
    state.prepared.clear();
}
