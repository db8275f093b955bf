// MonoManager (ClassID 116, global manager slot 5): the script assemblies to load, the set of known script
// assets and their look-ups, and the log hook that adds managed stack traces. Main thread only.
// Loaded where the runtime never started (the content builder, the engine modules' tests) it wakes as data
// only; one that lists no script assemblies looks up no common classes and registers no catcher. The loaded
// images stay in the runtime layer's image vector (VornaMono), whose class look-ups read them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Managers/TransferStringArray.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Serialize/SharedTransfers.h"
#include "Runtime/Serialize/TransferFunctions.h"

class MonoScript;

class MonoManager : public ScriptingManager
{
public:
    static constexpr int kClassID = 116;
    MonoManager(MemoryLabel label, ObjectCreationMode mode) : ScriptingManager(label, mode) {}
    // Removes the log hook; the loaded images stay with the runtime.
    ~MonoManager() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void RegisterClass();

    // Loads the assemblies, registers the unhandled-exception catcher, fills the common scripting
    // classes, rebuilds the class maps and installs the stack-trace log hook.
    void AwakeAfterLoad(int awakeMode) override;

    // One image per name, null for an empty name or a failed load.
    void LoadAssemblies();
    std::vector<std::string>& GetAssemblyNames() { return m_AssemblyNames; }
    static ScriptingImagePtr GetAssemblyImage(int index);
    static int GetAssemblyIndex(ScriptingImagePtr image);

    // The look-ups walk the set in ascending instance-id order and erase entries that no longer load.
    MonoScript* FindScriptByClassName(const std::string& className);
    MonoScript* FindScriptByFullName(const std::string& className, const std::string& nameSpace,
                                     const std::string& assemblyName);
    // Null for a null class.
    MonoScript* FindScriptForClass(ScriptingClassRecord klass);
    void RegisterScript(const MonoScript& script);
    const std::set<int32_t>& GetScripts() const { return m_Scripts; }

private:
    template <class Match>
    MonoScript* FindScript(Match match);

    std::vector<std::string> m_AssemblyNames;
};

void RegisterClass_MonoManager();
// The mono manager in slot 5, null when the slot holds none.
MonoManager* GetMonoManagerPtr();
MonoManager& GetMonoManager();

template <class TransferFunction>
void MonoManager::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    GlobalGameManager::Transfer(transfer);
    std::vector<PPtr<MonoScript>> scripts;
    if (!transfer.IsReading())
        for (int32_t id : m_Scripts)
            scripts.emplace_back(id);
    TransferArrayAs(transfer, scripts, "m_Scripts", "set", 0, 8);
    if (transfer.IsReading() || transfer.IsRemapping())
    {
        m_Scripts.clear();
        for (const PPtr<MonoScript>& script : scripts)
            m_Scripts.insert(script.GetInstanceID());
    }
    TransferStringArray(transfer, m_AssemblyNames, "m_AssemblyNames", 0);
}
