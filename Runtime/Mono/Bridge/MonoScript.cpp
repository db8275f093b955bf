// The script asset's class look-up and its cache reference.
#include "Runtime/Mono/Bridge/MonoScript.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Mono/Bridge/MonoManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "libzentu/vm/Api.h"

using namespace zentu::vm;

MonoScript::~MonoScript()
{
    if (m_ScriptCache != nullptr)
        m_ScriptCache->Release();
}

void MonoScript::AwakeAfterLoad(int awakeMode)
{
    TextAsset::AwakeAfterLoad(awakeMode);
    // A load whose mode contains the value 2 leaves the build to AwakeOnLoadingThread, so the
    // class is not looked up twice.
    if ((awakeMode & 2) == 0)
        RebuildCache();
}

void MonoScript::AwakeOnLoadingThread() { RebuildCache(); }

void MonoScript::RebuildCache()
{
    ScriptingClassRecord klass = ScriptingFindClass(m_AssemblyName.c_str(), m_Namespace.c_str(), m_ClassName.c_str());
    if (m_ScriptCache != nullptr)
        m_ScriptCache->Release();
    // The result is either a cache that other scripts already share or a new one that nobody has
    // registered yet. Retain takes this script's reference and also hands the cache to the
    // scripting manager, where later builds for the same class find it.
    m_ScriptCache = BuildScriptMethodCache(klass, GetInstanceID());
    m_ScriptCache->Retain();
}

ScriptingClassRecord MonoScript::GetClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetClass() : nullptr;
}

int MonoScript::GetScriptStatus() const { return m_ScriptCache != nullptr ? m_ScriptCache->GetStatus() : -1; }

std::string MonoScript::GetFullClassName() const
{
    return m_Namespace.empty() ? m_ClassName : m_Namespace + "." + m_ClassName;
}

void MonoScript::Init(const std::string& scriptText, const std::string& className, const std::string& nameSpace,
                      const std::string& assemblyName, bool isEditorScript)
{
    SetScriptTextDefault(scriptText);
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
    m_PropertiesHash = 0;
    m_IsEditorScript = isEditorScript;
    // Only the instance id is stored there. A mono manager must exist, since GetMonoManager aborts
    // without one.
    GetMonoManager().RegisterScript(*this);
}

void MonoScript::InitFromClass(ScriptingClassRecord klass)
{
    // The runtime's image names already carry the extension; a bare name gets ".dll".
    std::string assemblyName = ZentuApiClassGetImageName(klass);
    // The length test keeps size() - 4 from wrapping below zero. "Game.dll" stays as it is, "Game"
    // becomes "Game.dll"; the comparison is case-sensitive.
    if (assemblyName.size() < 4 || assemblyName.compare(assemblyName.size() - 4, 4, ".dll") != 0)
        assemblyName += ".dll";
    Init(std::string(), ZentuApiClassGetName(klass), ZentuApiClassGetNamespace(klass), assemblyName, false);
}

MonoScript* CreateMonoScriptForClass(ScriptingClassRecord klass)
{
    auto* script = static_cast<MonoScript*>(
        CreateObjectOfClass(MonoScript::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    // Created with a new instance id already.
    script->Reset();
    script->InitFromClass(klass);
    // Has to follow InitFromClass, because the wake-up looks the class up by the names stored
    // there. Mode 4 does not contain the value 2, so the cache is built in this call.
    script->AwakeAfterLoad(4);
    return script;
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(MonoScript)
VORNA_REGISTER_CLASS(MonoScript, TextAsset, kConcrete)
