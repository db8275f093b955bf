// Control of the stand-in scripting services (ScriptingServicesStandIn.cpp), for tests: script classes,
// script assets and script-component state are plain records.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Runtime/GameObjects/ScriptingServices.h"

struct ScriptingClass
{
    std::string name;
    std::string nameSpace;
    ScriptingClass* parent = nullptr;
    // Answer of GetRequiredComponents: null unless set.
    bool hasRequiredComponents = false;
    std::vector<ScriptingClass*> requiredComponents;
    // Marked as allowed only once per GameObject.
    bool disallowMultiple = false;
    // Script code run when a component binds the class, and by its destroy handler.
    void (*onBind)(Component& behaviour) = nullptr;
    void (*onDestroy)(Component& behaviour) = nullptr;
};

class MonoScript
{
public:
    std::string name;
    std::string className;
    int status = 0;
    bool isEditorScript = false;
    ScriptingClass* scriptClass = nullptr;
    int32_t instanceID = 0;
};

// A managed string of the stand-in: its UTF-8 text.
struct StandInManagedString
{
    std::string text;
};

// What RaiseVornaException throws in the stand-in; what() is the formatted message.
class StandInVornaException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A script class deriving from `parent` (null: the managed class of MonoBehaviour); owned by the stand-in.
ScriptingClass* StandInCreateScriptClass(const std::string& name, const std::string& nameSpace,
                                         ScriptingClass* parent = nullptr);
// A script asset for the class that the scripting manager finds; owned by the stand-in.
MonoScript* StandInCreateScript(const std::string& name, ScriptingClass* scriptClass, int status = 0);
// What a script component's WillDestroyComponent does: sets its will-destroy flag, runs the destroy handler.
void StandInRunBehaviourDestroyHandler(Component& behaviour);
void StandInAddBehaviourCoroutine(Component& behaviour, void* managedObject);
// Instance ids of the components MonoBehaviourPrepareForUnload ran on, in call order.
std::vector<int32_t>& StandInPreparedForUnload();
// Drops every script class, script and component state made since the last reset.
void StandInResetScripting();
