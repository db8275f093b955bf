// BuildSettings (ClassID 141, manager slot 10): the build's levels in build order and the data files
// holding them, the rendering features of the build, the data's engine version and the serialization
// hashes of the engine classes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Managers/GameManager.h"
#include "Runtime/Managers/TransferStringArray.h"
#include "Runtime/Serialize/SharedTransfers.h"

struct ClassHashPair
{
    int32_t first = 0;   // ClassID
    uint32_t second = 0; // hash
    static std::string GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

class BuildSettings : public GlobalGameManager
{
public:
    static constexpr int kClassID = 141;

    BuildSettings(MemoryLabel label, ObjectCreationMode mode);
    int VirtualGetClassID() const override { return kClassID; }
    void AwakeAfterLoad(int awakeMode) override;
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // The empty string out of range.
    std::string GetLevelFileName(int index) const;
    // The first level whose bare name equals the name (ASCII case ignored); -1 when none.
    int GetLevelIndex(const std::string& name) const;
    std::string GetLevelName(int index) const;
    // 0 when the ClassID has no entry.
    uint32_t GetRuntimeClassHash(int classID) const;
    int GetLevelCount() const { return static_cast<int>(levels.size()); }

    static void RegisterClass();

    std::vector<std::string> levels;
    std::vector<std::string> levelFileNames;       // rebuilt after load
    std::vector<ClassHashPair> runtimeClassHashes; // ascending ClassID
    bool hasShadows = true;
    bool hasSoftShadows = true;
    bool hasLocalLightShadows = true;
    bool enableDynamicBatching = true;
    bool isDebugBuild = true;
    bool usesOnMouseEvents = true;
    bool hasOculusPlugin = false;
    std::string m_AuthToken;
    uint32_t versionNumber;
    std::string m_Version = "1.6.0";
};

void RegisterClass_BuildSettings();
// Slot 10 of the manager table, or null.
BuildSettings* GetBuildSettings();

template <class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(2);
    TransferStringArray(transfer, levels, "levels", 0);
    transfer.Transfer(hasShadows, "hasShadows");
    transfer.Transfer(hasSoftShadows, "hasSoftShadows");
    transfer.Transfer(hasLocalLightShadows, "hasLocalLightShadows");
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    transfer.Transfer(hasOculusPlugin, "hasOculusPlugin");
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
    transfer.Align();
    transfer.Transfer(m_AuthToken, "m_AuthToken");
    transfer.Align();
    TransferArrayAs(transfer, runtimeClassHashes, "runtimeClassHashes", "map", 0, 8);
}
