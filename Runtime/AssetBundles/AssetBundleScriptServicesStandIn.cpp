// Stand-in for the scripting manager's script look-up until the scripting bridge exists: scripts are
// records that tests declare; with none declared, no script is loaded and every script record is skipped.
#include "Runtime/AssetBundles/AssetBundleScriptServices.h"

#include <map>
#include <tuple>

namespace
{
using ScriptKey = std::tuple<std::string, std::string, std::string>;
std::map<ScriptKey, uint32_t>& Scripts()
{
    static std::map<ScriptKey, uint32_t> scripts;
    return scripts;
}
}  // namespace

bool FindLoadedScriptPropertiesHash(const std::string& className, const std::string& nameSpace,
                                    const std::string& assemblyName, uint32_t& hash, std::string& fullClassName)
{
    auto found = Scripts().find(ScriptKey(className, nameSpace, assemblyName));
    if (found == Scripts().end())
        return false;
    hash = found->second;
    fullClassName = nameSpace.empty() ? className : nameSpace + "." + className;
    return true;
}

void SetLoadedScriptForAssetBundles(const std::string& className, const std::string& nameSpace,
                                    const std::string& assemblyName, uint32_t hash)
{
    Scripts()[ScriptKey(className, nameSpace, assemblyName)] = hash;
}

void ClearLoadedScriptsForAssetBundles()
{
    Scripts().clear();
}
