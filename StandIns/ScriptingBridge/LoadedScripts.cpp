// Stand-in for the scripting manager's look-up of loaded scripts by class: scripts are records that tests
// declare; with none declared, no script is loaded.
#include <map>
#include <tuple>

#include "StandIns/ScriptingBridge/ScriptingBridgeStandInControl.h"
#include "StandIns/ScriptingBridge/ScriptingBridgeStandInState.h"

namespace ScriptingBridgeStandIn
{
namespace
{
using ScriptKey = std::tuple<std::string, std::string, std::string>;
// Keyed by class name, namespace and assembly in that order, so equal class names in different
// assemblies stay separate.
std::map<ScriptKey, uint32_t>& Scripts()
{
    static std::map<ScriptKey, uint32_t> scripts;
    return scripts;
}

// Needs an exact match on all three names. On a miss it returns false and leaves both output
// arguments as they were.
bool MonoManagerFindLoadedScriptPropertiesHash(const std::string& className, const std::string& nameSpace,
                                               const std::string& assemblyName, uint32_t& hash,
                                               std::string& fullClassName)
{
    auto found = Scripts().find(ScriptKey(className, nameSpace, assemblyName));
    if (found == Scripts().end())
        return false;
    hash = found->second;
    // Namespace "Game" and class "Door" give "Game.Door"; an empty namespace gives "Door" with no
    // leading dot.
    fullClassName = nameSpace.empty() ? className : nameSpace + "." + className;
    return true;
}
} // namespace

void FillLoadedScripts(ScriptingBridge& bridge)
{
    bridge.MonoManagerFindLoadedScriptPropertiesHash = MonoManagerFindLoadedScriptPropertiesHash;
}
} // namespace ScriptingBridgeStandIn

// Declaring the same three names again replaces the earlier hash.
void SetLoadedScriptForAssetBundles(const std::string& className, const std::string& nameSpace,
                                    const std::string& assemblyName, uint32_t hash)
{
    ScriptingBridgeStandIn::Scripts()[ScriptingBridgeStandIn::ScriptKey(className, nameSpace, assemblyName)] = hash;
}

// The map lasts as long as the process, so declared scripts stay visible to later look-ups until
// this is called.
void ClearLoadedScriptsForAssetBundles() { ScriptingBridgeStandIn::Scripts().clear(); }
