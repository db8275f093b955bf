// ProceduralMaterial (ClassID 185): a material whose textures are generated from one graph of a procedural
// package (named by its prototype name), with its tweakable inputs and a loading behaviour that decides when
// it is linked and generated. Loaded like any asset; the procedural system (SubstanceSystem.h) links and
// computes it on its worker. Input values change only under the process-wide inputs mutex.
#pragma once

#include <atomic>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Shaders/Material.h"
#include "Runtime/Substance/SubstanceArchive.h"

struct SubstanceHandle;
struct SubstanceTextureInput;
class ProceduralTexture;
class Texture2D;

struct SubstanceValue
{
    float scalar[4] = {0, 0, 0, 0};
    int32_t texture = 0; // PPtr<Texture2D>
    static std::string GetTypeString() { return "SubstanceValue"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct SubstanceEnumItem
{
    int32_t value = 0;
    std::string text;
    static std::string GetTypeString() { return "SubstanceEnumItem"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

struct SubstanceInput
{
    // Flags.
    static constexpr uint32_t kNeverHint = 0x1;
    static constexpr uint32_t kChanged = 0x2;
    static constexpr uint32_t kHint = 0x4;
    static constexpr uint32_t kMustPush = 0x8;
    static constexpr uint32_t kClamp = 0x10;

    std::string name, label, group;
    int32_t type = 1;
    SubstanceValue value;
    int32_t internalType = 0;
    uint32_t internalIndex = 0xffffffffu;
    uint32_t internalIdentifier = 0;
    uint32_t linkedIdentifier = 0; // not stored
    std::vector<std::string> componentLabels;
    float minimum = -3.4028235e38f;
    float maximum = 3.4028235e38f;
    float step = 0.0f;
    std::vector<SubstanceEnumItem> enumValues;
    uint32_t flags = kMustPush;
    std::set<uint32_t> alteredTexturesUID;

    static std::string GetTypeString() { return "SubstanceInput"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Components of an internal type: 1-4 for 0-3, 1 for 4, none for 5-7, 2-4 for 8-10.
int SubstanceComponentCount(int internalType);
bool IsSubstanceIntegerType(int internalType);

// The linked data and kit handle shared by the materials linked in one batch.
struct SubstanceHandleRecord
{
    uint8_t* linkedData = nullptr; // "Substance"; or the package's stored block (flag 0x80)
    SubstanceHandle* handle = nullptr;
    int32_t users = 0;
};

// One image input's working state.
struct SubstanceImageSlot
{
    Texture2D* texture = nullptr;
    std::vector<uint8_t> image; // pixels of the engine format
    int32_t imageFormat = 0;
    uint8_t record[32] = {};    // the kit's texture-input record
    void* buffer16 = nullptr;   // 16-bit copy, "Substance"
};

class ProceduralMaterial : public Material
{
public:
    static constexpr int kClassID = 185;
    // m_Flags.
    static constexpr uint32_t kAnimated = 0x4;
    static constexpr uint32_t kCloneUsesSourceTextures = 0x8;
    static constexpr uint32_t kConstSizeAndSeed = 0x20;
    static constexpr uint32_t kGenerateAfterLink = 0x40;
    static constexpr uint32_t kSharedLinkedData = 0x80;
    static constexpr uint32_t kInvalid = 0x800;
    static constexpr uint32_t kReadable = 0x1000;
    static constexpr uint32_t kLastOfLinkPass = 0x2000;
    static constexpr uint32_t kRemoved = 0x4000;
    static constexpr uint32_t kCacheWritten = 0x8000;
    static constexpr uint32_t kInputChangedByScript = 0x10000;

    ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralMaterial() override;

    int VirtualGetClassID() const override { return kClassID; }
    void AwakeAfterLoad(int awakeMode) override;
    void AwakeOnLoadingThread() override;
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    static void RegisterClass();

    void ResolveReferences(bool onLoadingThread);
    void FixAlphaSourceIds();
    void RequestRebuild();
    void MakeOwnTextures();
    // The renderer's instance of this material (the caller names it and copies the material state).
    ProceduralMaterial* Clone();
    void ReleaseHandle();
    static void OnTextureReload(bool unload, bool reload);

    bool IsValid() const { return (m_Flags & kInvalid) == 0; }
    // Any thread: the worker's link publishes the record; the main thread asks while it may be linking.
    bool IsLinked() const { return m_HandleRecord.load(std::memory_order_acquire) != nullptr; }
    uint32_t GetFlags() const { return m_Flags; }
    void SetFlags(uint32_t flags) { m_Flags = flags; }
    void AddFlags(uint32_t flags) { m_Flags |= flags; }
    void ClearFlags(uint32_t flags) { m_Flags &= ~flags; }
    int32_t GetLoadingBehavior() const { return m_LoadingBehavior; }
    void SetLoadingBehavior(int32_t behaviour) { m_LoadingBehavior = behaviour; }
    SubstanceArchive* GetSubstancePackage() const { return m_SubstancePackagePtr; }
    int32_t GetSubstancePackageID() const { return m_SubstancePackage; }
    void SetSubstancePackageID(int32_t id) { m_SubstancePackage = id; }
    const std::string& GetPrototypeName() const { return m_PrototypeName; }
    void SetPrototypeName(const std::string& name) { m_PrototypeName = name; }
    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    void SetSize(int32_t width, int32_t height)
    {
        m_Width = width;
        m_Height = height;
    }
    std::vector<int32_t>& GetTextureIDs() { return m_Textures; }
    const std::vector<ProceduralTexture*>& GetTextures() const { return m_TexturePtrs; }
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }
    const std::vector<SubstanceInput>& GetInputs() const { return m_Inputs; }
    SubstanceInput* FindInput(const std::string& name);
    // A texture being destroyed leaves the resolved list.
    void ForgetTexture(const ProceduralTexture* texture);
    std::vector<SubstanceImageSlot>& GetImageSlots() { return m_ImageSlots; }
    SubstanceHandleRecord* GetHandleRecord() const { return m_HandleRecord.load(std::memory_order_acquire); }
    void SetHandleRecord(SubstanceHandleRecord* record) { m_HandleRecord.store(record, std::memory_order_release); }
    const uint8_t* GetHash() const { return m_Hash; }
    void SetHash(const uint8_t hash[16])
    {
        for (int i = 0; i < 16; ++i)
            m_Hash[i] = hash[i];
    }
    int32_t GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int32_t rate) { m_AnimationUpdateRate = rate; }
    float GetLastTimeUpdate() const { return m_LastTimeUpdate; }
    void SetLastTimeUpdate(float t) { m_LastTimeUpdate = t; }
    int32_t& WorkingBudgetLevel() { return m_WorkingBudgetLevel; }
    int32_t& IdleBudgetLevel() { return m_IdleBudgetLevel; }

private:
    int32_t m_WorkingBudgetLevel = 0;
    int32_t m_IdleBudgetLevel = 4;
    int32_t m_SubstancePackage = 0; // PPtr<SubstanceArchive>
    SubstanceArchive* m_SubstancePackagePtr = nullptr;
    std::atomic<SubstanceHandleRecord*> m_HandleRecord{nullptr};
    std::string m_PrototypeName;
    int32_t m_Width = 9;
    int32_t m_Height = 9;
    bool m_GenerateMipmaps = true;
    std::vector<int32_t> m_Textures; // PPtr<ProceduralTexture>
    std::vector<ProceduralTexture*> m_TexturePtrs;
    std::vector<SubstanceInput> m_Inputs;
    uint8_t m_Hash[16] = {};
    std::vector<SubstanceImageSlot> m_ImageSlots;
    int32_t m_AnimationUpdateRate = 42;
    float m_LastTimeUpdate = 0.0f;
    // Changed by the main thread, the loading thread and the worker (its cache write, its link passes).
    std::atomic<uint32_t> m_Flags{0};
    int32_t m_LoadingBehavior = 1;
};

void RegisterClass_ProceduralMaterial();
