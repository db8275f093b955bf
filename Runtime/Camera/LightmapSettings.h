// LightmapSettings (ClassID 157): the scene's baked lighting: the lightmaps that renderers select with their
// lightmap index, the lightmaps mode, the light probe asset, and a table of texture identifiers per lightmap
// for the render loops. LightProbeGroup (ClassID 220): the component that marks where probes were placed;
// at run time it holds its switch only. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Serialize/PPtr.h"

class LightProbes;
class Texture2D;

enum LightmapsMode : int32_t
{
    kSingleLightmapsMode = 0,
    kDualLightmapsMode = 1,
    kDirectionalLightmapsMode = 2,
};

// Renderer lightmap indices 0..253; 254 and 255 mean not lightmapped.
constexpr int kMaxLightmaps = 254;

// "Single Lightmaps", "Dual Lightmaps", "Directional Lightmaps"; null outside 0..2.
const char* GetLightmapsModeName(int mode);

struct LightmapData
{
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;
    PPtr<Texture2D> m_ThirdLightmap; // not stored; reading leaves it null

    static const char* GetTypeString() { return "LightmapData"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Lightmap, "m_Lightmap");
        transfer.Transfer(m_IndirectLightmap, "m_IndirectLightmap");
    }
};

class LightmapSettings : public LevelGameManager
{
public:
    static constexpr int kClassID = 157;

    LightmapSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    ~LightmapSettings() override = default;

    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void Reset() override;
    void AwakeAfterLoad(int awakeMode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClass();

    LightProbes* GetLightProbes() const;
    void SetLightProbes(LightProbes* probes);
    int32_t GetLightProbesID() const { return m_LightProbes.GetInstanceID(); }
    const std::vector<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    // Replaces the list and rebuilds the texture table.
    void SetLightmaps(const std::vector<LightmapData>& lightmaps);
    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }
    int GetBakedColorSpace() const { return m_BakedColorSpace; }
    bool GetUseDualLightmapsInForwardFlag() const { return m_UseDualLightmapsInForward; }
    void SetUseDualLightmapsInForward(bool use) { m_UseDualLightmapsInForward = use; }
    // Dual mode and the flag.
    bool GetUseDualLightmapsInForward() const;

    // Appends what fits below the 254-lightmap limit (logging when something does not fit), then rebuilds the
    // texture table. The current mode is kept.
    void AppendLightmaps(const std::vector<LightmapData>& lightmaps);
    void RebuildTextureTable();
    size_t GetTextureTableCount() const { return m_TextureTable.size(); }
    // The record of a lightmap index; null outside the table.
    const LightmapTextures* GetLightmapTextures(int index) const;

private:
    PPtr<LightProbes> m_LightProbes;
    std::vector<LightmapData> m_Lightmaps;
    int32_t m_LightmapsMode = kDualLightmapsMode;
    int32_t m_BakedColorSpace = 0;
    bool m_UseDualLightmapsInForward = false;
    std::vector<LightmapTextures> m_TextureTable;
};

void RegisterClass_LightmapSettings();
// The scene's manager, or null when the slot is empty.
LightmapSettings* GetLightmapSettings();

class LightProbeGroup : public Behaviour
{
public:
    static constexpr int kClassID = 220;

    LightProbeGroup(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AddToManager() override {}
    void RemoveFromManager() override {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Behaviour::Transfer(transfer);
    }

    static void RegisterClass();
};

void RegisterClass_LightProbeGroup();

template <class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    LevelGameManager::Transfer(transfer);
    transfer.Transfer(m_LightProbes, "m_LightProbes");
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Transfer(m_BakedColorSpace, "m_BakedColorSpace");
    transfer.Transfer(m_UseDualLightmapsInForward, "m_UseDualLightmapsInForward");
    transfer.Align();
}
