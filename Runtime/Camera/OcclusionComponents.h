// What a scene holds for its baked occlusion data. SceneSettings (ClassID 29, slot 17, a level manager) keeps
// the occlusion kit's blob with the renderer of each static object and the portal of each gate; loading or
// unloading it marks the renderer scene's occlusion layout dirty. OcclusionArea (192) marks a box for the
// offline bake; OcclusionPortal (41) marks an opening whose gate blocks the view while it is closed. Main
// thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/Component.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Transform/Transform.h"

namespace occlusion
{
struct Data;
} // namespace occlusion

class OcclusionPortal;
class Renderer;
struct OcclusionLayoutSource;

// The blob's bytes (empty for none).
std::vector<uint8_t> GetOcclusionBytes(const occlusion::Data* data);

class SceneSettings : public LevelGameManager
{
public:
    static constexpr int kClassID = 29;

    SceneSettings(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    ~SceneSettings() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClass();
    // Class init: the renderer scene is made, and its occlusion hooks installed; clean-up destroys it.
    static void InitializeClass();
    static void CleanupClass();

    // Replaces the data with the blob; an unusable blob logs "Loading deprecated Occlusion Culling is not
    // supported. Please rebake the occlusion culling data." and leaves none. False then.
    bool SetOcclusionBlob(const std::vector<uint8_t>& bytes);
    const occlusion::Data* GetOcclusionData() const { return m_OcclusionData; }
    std::vector<PPtr<Renderer>>& GetStaticRenderers() { return m_PVSObjectsArray; }
    std::vector<PPtr<OcclusionPortal>>& GetPortals() { return m_PVSPortalsArray; }

private:
    occlusion::Data* m_OcclusionData = nullptr;
    std::vector<PPtr<Renderer>> m_PVSObjectsArray;
    std::vector<PPtr<OcclusionPortal>> m_PVSPortalsArray;
    // The arrays as instance ids, as the renderer scene reads them.
    mutable std::vector<int32_t> m_ObjectIDs, m_PortalIDs;

    void ReleaseData();
    friend bool SceneOcclusionSource(OcclusionLayoutSource& out);
};

class OcclusionArea : public Component
{
public:
    static constexpr int kClassID = 192;

    OcclusionArea(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void Reset() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClass();

    Vector3f m_Size{0.0f, 0.0f, 0.0f};
    Vector3f m_Center{0.0f, 0.0f, 0.0f};
    bool m_IsViewVolume = true;
};

class OcclusionPortal : public Component
{
public:
    static constexpr int kClassID = 41;

    OcclusionPortal(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;
    void Deactivate(DeactivateOperation operation) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClass();

    // Open without a game object, on an inactive one, or when set open.
    bool IsOpen() const;
    void SetOpen(bool open);
    int32_t GetPortalIndex() const { return m_PortalIndex; }
    void SetPortalIndex(int32_t index) { m_PortalIndex = index; }

    bool m_Open = true;
    Vector3f m_Center{0.0f, 0.0f, 0.0f};
    Vector3f m_Size{1.0f, 1.0f, 1.0f};

private:
    int32_t m_PortalIndex = -1;
};

void RegisterClass_SceneSettings();
void RegisterClass_OcclusionArea();
void RegisterClass_OcclusionPortal();
SceneSettings* GetSceneSettings();

template <class TransferFunction>
void SceneSettings::Transfer(TransferFunction& transfer)
{
    LevelGameManager::Transfer(transfer);
    std::vector<uint8_t> bytes;
    if (!transfer.IsReading())
        bytes = GetOcclusionBytes(m_OcclusionData);
    transfer.Transfer(bytes, "m_PVSData");
    transfer.Align();
    if (transfer.IsReading())
        SetOcclusionBlob(bytes);
    transfer.Transfer(m_PVSObjectsArray, "m_PVSObjectsArray");
    transfer.Transfer(m_PVSPortalsArray, "m_PVSPortalsArray");
}

template <class TransferFunction>
void OcclusionArea::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    TransformSerializeDetail::Vector3Field size{m_Size}, center{m_Center};
    transfer.Transfer(size, "m_Size");
    transfer.Transfer(center, "m_Center");
    transfer.Transfer(m_IsViewVolume, "m_IsViewVolume");
    transfer.Align();
}

template <class TransferFunction>
void OcclusionPortal::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    transfer.Transfer(m_Open, "m_Open");
    transfer.Align();
    TransformSerializeDetail::Vector3Field center{m_Center}, size{m_Size};
    transfer.Transfer(center, "m_Center");
    transfer.Transfer(size, "m_Size");
}
