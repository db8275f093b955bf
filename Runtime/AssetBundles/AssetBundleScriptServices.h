// What asset bundles ask of the scripting bridge: the properties hash of a loaded script class.
#pragma once

#include <cstdint>
#include <string>

// True with the script's properties hash and full class name when a script of that class is loaded.
bool FindLoadedScriptPropertiesHash(const std::string& className, const std::string& nameSpace,
                                    const std::string& assemblyName, uint32_t& hash, std::string& fullClassName);

// Test control of the stand-in: declares a loaded script class with its hash; Clear forgets them all.
void SetLoadedScriptForAssetBundles(const std::string& className, const std::string& nameSpace,
                                    const std::string& assemblyName, uint32_t hash);
void ClearLoadedScriptsForAssetBundles();
