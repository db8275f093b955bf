// The script asset's class look-up and its cache reference.
#include "Runtime/Mono/Bridge/MonoScript.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Mono/ScriptingRuntime.h"

MonoScript::~MonoScript()
{
    if (m_ScriptCache != nullptr)
        m_ScriptCache->Release();
}

void MonoScript::AwakeAfterLoad(int awakeMode)
{
    TextAsset::AwakeAfterLoad(awakeMode);
    if ((awakeMode & 2) == 0)
        RebuildCache();
}

void MonoScript::AwakeOnLoadingThread() { RebuildCache(); }

void MonoScript::RebuildCache()
{
    ScriptingClassRecord klass = ScriptingFindClass(m_AssemblyName.c_str(), m_Namespace.c_str(), m_ClassName.c_str());
    if (m_ScriptCache != nullptr)
        m_ScriptCache->Release();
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

VORNA_IMPLEMENT_OBJECT_TRANSFERS(MonoScript)
VORNA_REGISTER_CLASS(MonoScript, TextAsset, kConcrete)
