// MonoScript (ClassID 115, under TextAsset): the asset naming one managed script class, and the holder of
// that class's method cache.
#pragma once

#include <cstdint>
#include <string>

#include "Runtime/Mono/Bridge/MonoScriptCache.h"
#include "Runtime/Mono/Bridge/TextAsset.h"

class MonoScript : public TextAsset
{
public:
    static constexpr int kClassID = 115;
    MonoScript(MemoryLabel label, ObjectCreationMode mode) : TextAsset(label, mode) {}
    ~MonoScript() override;
    int VirtualGetClassID() const override { return kClassID; }
    bool GetClassFlag() const override { return true; }
    VORNA_DECLARE_OBJECT_TRANSFERS

    // The name part, then the script's own fields (the text asset's are not stored for a script).
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(4);
        NamedObject::Transfer(transfer);
        transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder", 16);
        transfer.Transfer(m_PropertiesHash, "m_PropertiesHash", 16);
        transfer.Transfer(m_ClassName, "m_ClassName", 16);
        transfer.Align();
        transfer.Transfer(m_Namespace, "m_Namespace", 16);
        transfer.Align();
        transfer.Transfer(m_AssemblyName, "m_AssemblyName", 16);
        transfer.Align();
        transfer.Transfer(m_IsEditorScript, "m_IsEditorScript", 1);
    }
    static void RegisterClass();

    // Loading builds the cache (on the main thread unless the mode has bit 2).
    void AwakeAfterLoad(int awakeMode) override;
    void AwakeOnLoadingThread() override;
    const std::string& GetScriptClassName() const override { return m_ClassName; }

    // Finds the class in the loaded assemblies (the assembly name does not restrict the search) and holds
    // its cache, dropping the old one; a missing class gives a cache of status -7.
    void RebuildCache();
    // The cache's class, null without a cache; the cache's status, -1 without one.
    ScriptingClassRecord GetClass() const;
    int GetScriptStatus() const;
    MonoScriptCache* GetScriptCache() const { return m_ScriptCache; }
    uint32_t GetPropertiesHash() const { return m_PropertiesHash; }
    // "Namespace.ClassName", or the class name alone in the empty namespace.
    std::string GetFullClassName() const;

    // Stores the text, the names, hash 0 and the flag, then registers the script with the mono manager.
    void Init(const std::string& scriptText, const std::string& className, const std::string& nameSpace,
              const std::string& assemblyName, bool isEditorScript);
    // Init with an empty text, the class's names and its image name + ".dll".
    void InitFromClass(ScriptingClassRecord klass);

    int32_t m_ExecutionOrder = 0;
    uint32_t m_PropertiesHash = 0;
    std::string m_ClassName;
    std::string m_Namespace;
    std::string m_AssemblyName;
    bool m_IsEditorScript = false;

private:
    MonoScriptCache* m_ScriptCache = nullptr;
};

void RegisterClass_MonoScript();

// A script asset made at run time for a class no known script names: a new instance id, Reset,
// InitFromClass and a wake-up with mode 4.
MonoScript* CreateMonoScriptForClass(ScriptingClassRecord klass);
