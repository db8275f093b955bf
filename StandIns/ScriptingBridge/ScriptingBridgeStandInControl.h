// Control of the stand-in scripting bridge (target VornaScriptingBridgeStandIn), for the engine modules' tests:
// its install function, and the records it keeps in place of managed classes, script assets, script
// components, wrappers, strings, static roots, and loaded script hashes.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingBridge.h"

// Installs the stand-in's table as the scripting bridge (start-up, main thread).
void InstallScriptingBridgeStandIn();

// ---- Managed classes and script assets ----

// The stand-in's record behind a ScriptingClassPtr.
struct StandInScriptClass
{
    std::string name;
    std::string nameSpace;
    ScriptingClassPtr parent = nullptr;
    // Answer of GetRequiredComponents: null unless set.
    bool hasRequiredComponents = false;
    std::vector<ScriptingClassPtr> requiredComponents;
    // Marked as allowed only once per GameObject.
    bool disallowMultiple = false;
    // Script code run when a component binds the class, and by its destroy handler.
    void (*onBind)(Component& behaviour) = nullptr;
    void (*onDestroy)(Component& behaviour) = nullptr;
};

// The stand-in's record behind a MonoScript*.
struct StandInScript
{
    std::string name;
    std::string className;
    int status = 0;
    bool isEditorScript = false;
    ScriptingClassPtr scriptClass = nullptr;
    int32_t instanceID = 0;
};

// A script class deriving from `parent` (null: the managed class of MonoBehaviour); owned by the stand-in.
ScriptingClassPtr StandInCreateScriptClass(const std::string& name, const std::string& nameSpace,
                                           ScriptingClassPtr parent = nullptr);
StandInScriptClass& StandInScriptClassRecord(ScriptingClassPtr klass);
// A script asset for the class that the scripting manager finds; owned by the stand-in.
MonoScript* StandInCreateScript(const std::string& name, ScriptingClassPtr scriptClass, int status = 0);
StandInScript& StandInScriptRecord(MonoScript* script);
// What a script component's WillDestroyComponent does: sets its will-destroy flag, runs the destroy handler.
void StandInRunBehaviourDestroyHandler(Component& behaviour);
void StandInAddBehaviourCoroutine(Component& behaviour, void* managedObject);
// Instance ids of the components MonoBehaviourPrepareForUnload ran on, in call order.
std::vector<int32_t>& StandInPreparedForUnload();
// Drops every script class, script and component state made since the last reset.
void StandInResetScripting();

// ---- Wrappers, strings and exceptions ----

// A wrapper of an engine object: the native object it points at and its instance id.
struct StandInScriptingWrapper
{
    Object* m_CachedPtr;
    int32_t m_InstanceID;
};

// A managed string: its UTF-8 text.
struct StandInManagedString
{
    std::string text;
};

// What RaiseVornaException throws; what() is the formatted message.
class StandInVornaException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// ---- The reachability pass ----

// A managed object held by a static field.
void StandInAddStaticRoot(void* managedObject);
// `reached` is referenced by `from`: tracing from `from` reaches it (and what it reaches).
void StandInAddManagedReference(void* from, void* reached);
// Number of passes begun and ended since the last reset.
int StandInLivenessPassesBegun();
int StandInLivenessPassesEnded();
void StandInResetLiveness();

// ---- Runtime threads ----

struct ScriptingRuntimeStandInCounts
{
    int attaches;
    int detaches;
    int badDetaches; // handles not given out by an attach, or detached twice
};
ScriptingRuntimeStandInCounts GetScriptingRuntimeStandInCounts();

// ---- Loaded scripts ----

// Declares a loaded script class with its properties hash; Clear forgets them all.
void SetLoadedScriptForAssetBundles(const std::string& className, const std::string& nameSpace,
                                    const std::string& assemblyName, uint32_t hash);
void ClearLoadedScriptsForAssetBundles();
