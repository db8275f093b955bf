// ScriptMapper (ClassID 94, global manager slot 4): the shaders that can be found by name, and the table
// of old shader names that content may still use. Main thread.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Runtime/Managers/GameManager.h"
#include "Runtime/Mono/Bridge/TextAsset.h"
#include "Runtime/Serialize/SharedTransfers.h"

class Shader;
class ScriptMapper;

// One stored (shader, name) pair of the map.
struct ShaderNameEntry
{
    NamedReference<kPPtrShaderType> first;
    std::string second;
    static std::string GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        TransferAlignedByteString(transfer, second, "second");
    }
};

// Shader -> name (stored, ordered by instance id) and name -> shaders (rebuilt after every read; equal
// names keep the instance-id order).
class NameToObjectMap
{
public:
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        std::vector<ShaderNameEntry> entries;
        entries.reserve(m_ObjectToName.size());
        for (const auto& [id, name] : m_ObjectToName)
            entries.push_back(ShaderNameEntry{{id}, name});
        TransferArrayAs(transfer, entries, "m_ObjectToName", "map", 0, 12);
        bool changed = false;
        if constexpr (requires { transfer.IsReading(); })
            changed = changed || transfer.IsReading();
        if constexpr (requires { transfer.IsRemapping(); })
            changed = changed || transfer.IsRemapping();
        if (changed)
            Assign(entries);
    }
    static std::string GetTypeString() { return "NameToObjectMap"; }

    // Adds (or renames) a shader under a name.
    void Add(int32_t shaderInstanceID, const std::string& name);
    Shader* Find(const std::string& name) const;
    const std::map<int32_t, std::string>& GetObjectToName() const { return m_ObjectToName; }

private:
    // Both maps from the entries in order; of two entries for one shader the first is kept.
    void Assign(const std::vector<ShaderNameEntry>& entries);
    void RebuildNameMap();

    std::map<int32_t, std::string> m_ObjectToName;
    std::multimap<std::string, int32_t> m_NameToObject;
};

class ScriptMapper : public GlobalGameManager
{
public:
    static constexpr int kClassID = 94;
    ScriptMapper(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    bool GetClassFlag() const override { return true; }
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        GlobalGameManager::Transfer(transfer);
        transfer.Transfer(m_Shaders, "m_Shaders");
    }
    static void RegisterClass();

    // By name; then, when nothing is stored under it, by the current name of an old one (once, never
    // chained). Null when nothing is found.
    Shader* FindShader(const std::string& name) const;
    NameToObjectMap& GetShaders() { return m_Shaders; }

private:
    NameToObjectMap m_Shaders;
};

// The current name paired with an old shader name (exact, case-sensitive), or null.
const char* GetOldShaderNameReplacement(const std::string& name);

ScriptMapper* GetScriptMapper();
void RegisterClass_ScriptMapper();
