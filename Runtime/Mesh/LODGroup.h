// LODGroup (ClassID 205): binds renderers to up to eight levels of detail; and the LOD group manager, one
// compact entry per registered group with its distances precomputed, from which each camera gets one byte
// of LOD bits per group (which levels are shown) and a cross-fade value. Culling drops a renderer whose
// node's level bits meet none of its group's shown levels. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Culling/CullingParameters.h"
#include "Runtime/GameObjects/Component.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Memory/GrowableArray.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Transform/Transform.h"

class Renderer;
class LODGroup;

constexpr int kMaximumLODLevels = 8;

struct LODRenderer
{
    PPtr<Renderer> renderer;
    static const char* GetTypeString() { return "LODRenderer"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(renderer, "renderer");
    }
};

struct LOD
{
    float screenRelativeHeight = 0.0f;
    std::vector<LODRenderer> renderers;
    static const char* GetTypeString() { return "LOD"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(screenRelativeHeight, "screenRelativeHeight");
        transfer.Transfer(renderers, "renderers");
    }
};

struct LODGroupEntry
{
    Vector3f worldReferencePoint;
    float maximumDistanceSqr = 0.0f;
    float distances[kMaximumLODLevels] = {};
    int32_t lodCount = 0;
    float fadeDistance = 0.0f; // 0 = no cross-fade
    LODGroup* group = nullptr;
};

class LODGroupManager
{
public:
    LODGroupManager();

    // The entry's index; entry 0 is never a group.
    int AddLODGroup(LODGroup& group);
    // The last entry's group takes over the slot.
    void RemoveLODGroup(int index);
    void UpdateLODGroupParameters(int index, LODGroup& group);
    void UpdateReferencePoint(int index, const Vector3f& point) { m_Entries[uint64_t(index)].worldReferencePoint = point; }

    // One mask byte and one fade value per entry (both arrays sized to the entry count).
    void CalculateLODMasks(const LODParameters& camera, GrowableArray<uint8_t>& masks, GrowableArray<float>& fades) const;

    uint64_t GetEntryCount() const { return m_Entries.size(); }
    const LODGroupEntry& GetEntry(int index) const { return m_Entries[uint64_t(index)]; }
    float GetLODBias() const { return m_LODBias; }
    void SetLODBias(float bias) { m_LODBias = bias; }
    int GetMaximumLOD() const { return m_MaximumLOD; }
    void SetMaximumLOD(int level) { m_MaximumLOD = level; }

    static void Create();
    static void Destroy();

private:
    GrowableArray<LODGroupEntry> m_Entries{RendererSceneLabel()};
    float m_LODBias = 1.0f;
    int32_t m_MaximumLOD = 0;
};

// Null before Create and after Destroy.
LODGroupManager* GetLODGroupManagerPtr();
LODGroupManager& GetLODGroupManager();

class LODGroup : public Component
{
public:
    static constexpr int kClassID = 205;
    static constexpr int kNotRegistered = -1;

    LODGroup(MemoryLabel label, ObjectCreationMode mode);
    ~LODGroup() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int awakeMode) override;
    void Deactivate(DeactivateOperation operation) override;
    void Reset() override;
    // Reset, then three levels (0.6, 0.3, 0.1) without renderers.
    void ResetFromContext() override;
    // At most eight levels.
    void CheckConsistency() override;

    void GetLODGroupIndexAndMask(const Renderer* renderer, int32_t& index, uint32_t& mask) const;
    void RemoveFromCachedRenderers(Renderer* renderer);
    void OnTransformChanged(int changeMask);

    void Register();
    void Unregister();

    // -1 unregistered, 0 registered while disabled, >= 1 entry in the manager.
    int GetLODGroupIndex() const { return m_LODGroupIndex; }
    // Called by the manager when this group's entry moves.
    void SetLODGroupIndex(int index);
    Vector3f GetWorldReferencePoint();
    // m_Size times the largest absolute component of the transform's lossy world scale.
    float GetWorldSpaceSize();

    const Vector3f& GetLocalReferencePoint() const { return m_LocalReferencePoint; }
    void SetLocalReferencePoint(const Vector3f& v) { m_LocalReferencePoint = v; }
    float GetSize() const { return m_Size; }
    void SetSize(float size) { m_Size = size; }
    float GetScreenRelativeTransitionHeight() const { return m_ScreenRelativeTransitionHeight; }
    void SetScreenRelativeTransitionHeight(float v) { m_ScreenRelativeTransitionHeight = v; }
    std::vector<LOD>& GetLODs() { return m_LODs; }
    const std::vector<LOD>& GetLODs() const { return m_LODs; }
    bool GetEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    const std::vector<Renderer*>& GetCachedRenderers() const { return m_CachedRenderers; }

    static void InitializeClass();
    static void CleanupClass();
    static void RegisterClass();

private:
    void RegisterCachedRenderers();
    void ClearCachedRenderers();

    Vector3f m_LocalReferencePoint;
    float m_Size = 1.0f;
    float m_ScreenRelativeTransitionHeight = 0.0f;
    std::vector<LOD> m_LODs;
    bool m_Enabled = true;
    int32_t m_LODGroupIndex = kNotRegistered;
    std::vector<Renderer*> m_CachedRenderers;
};

void RegisterClass_LODGroup();


template <class TransferFunction>
void LODGroup::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    TransformSerializeDetail::Vector3Field reference{m_LocalReferencePoint};
    transfer.Transfer(reference, "m_LocalReferencePoint");
    transfer.Transfer(m_Size, "m_Size");
    transfer.Transfer(m_ScreenRelativeTransitionHeight, "m_ScreenRelativeTransitionHeight");
    transfer.Transfer(m_LODs, "m_LODs");
    transfer.Transfer(m_Enabled, "m_Enabled");
    transfer.Align();
}
