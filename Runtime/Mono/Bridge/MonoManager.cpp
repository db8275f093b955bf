// The mono manager: assembly loading at wake-up, the script set and its look-ups.
#include "Runtime/Mono/Bridge/MonoManager.h"

#include <cstdlib>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Mono/Bridge/MonoScript.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "Runtime/Mono/Bridge/ScriptingStackTrace.h"
#include "Runtime/Mono/ScriptingRuntime.h"

MonoManager::~MonoManager() { SetLogRewriteHook(nullptr); }

void MonoManager::LoadAssemblies() { ScriptingLoadAssemblies(m_AssemblyNames); }

ScriptingImagePtr MonoManager::GetAssemblyImage(int index) { return ScriptingGetAssemblyImage(index); }

int MonoManager::GetAssemblyIndex(ScriptingImagePtr image) { return ScriptingGetAssemblyIndex(image); }

void MonoManager::AwakeAfterLoad(int awakeMode)
{
    ScriptingManager::AwakeAfterLoad(awakeMode);
    // Processes that never start the runtime (the content builder, engine modules' tests) load a mono
    // manager as data only.
    if (!ScriptingRuntimeIsStarted())
        return;
    LoadAssemblies();
    // A program without script assemblies (the class library alone) has no engine script library whose
    // classes could be looked up: each look-up would only log its miss.
    if (!m_AssemblyNames.empty())
    {
        // An engine script library without the catcher simply has none to register.
        ScriptingInvocation catcher("VornaEngine.dll", "VornaEngine", "UnhandledExceptionHandler", "RegisterUECatcher");
        catcher.InvokeChecked();
        LookupCommonScriptingClasses(GetCommonClasses());
    }
    RebuildClassIDToScriptingClass();
    SetLogRewriteHook(ExtractStackTraceLogHook);
}

template <class Match>
MonoScript* MonoManager::FindScript(Match match)
{
    for (auto it = m_Scripts.begin(); it != m_Scripts.end();)
    {
        Object* object = PPtrBase::Dereference(*it);
        if (object == nullptr || !object->IsDerivedFrom(MonoScript::kClassID))
        {
            it = m_Scripts.erase(it);
            continue;
        }
        auto* script = static_cast<MonoScript*>(object);
        if (match(*script))
            return script;
        ++it;
    }
    return nullptr;
}

MonoScript* MonoManager::FindScriptByClassName(const std::string& className)
{
    return FindScript([&](const MonoScript& script) { return script.GetScriptClassName() == className; });
}

MonoScript* MonoManager::FindScriptByFullName(const std::string& className, const std::string& nameSpace,
                                              const std::string& assemblyName)
{
    return FindScript(
        [&](const MonoScript& script)
        {
            return script.m_ClassName == className && script.m_Namespace == nameSpace &&
                   script.m_AssemblyName == assemblyName;
        });
}

MonoScript* MonoManager::FindScriptForClass(ScriptingClassRecord klass)
{
    if (klass == nullptr)
        return nullptr;
    return FindScript([&](const MonoScript& script) { return script.GetClass() == klass; });
}

void MonoManager::RegisterScript(const MonoScript& script) { m_Scripts.insert(script.GetInstanceID()); }

MonoManager* GetMonoManagerPtr()
{
    return static_cast<MonoManager*>(GetManagerOfClassFromTable(kMonoManager, MonoManager::kClassID));
}

MonoManager& GetMonoManager()
{
    MonoManager* manager = GetMonoManagerPtr();
    if (manager == nullptr)
    {
        LogToConsoleError("mono manager: used before it exists\n");
        std::abort();
    }
    return *manager;
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(MonoManager)
VORNA_REGISTER_CLASS(MonoManager, GlobalGameManager, kConcrete)
