// Cloth (ClassID 183, an abstract Behaviour) and InteractiveCloth (160): a triangle mesh simulated as a kit
// cloth. The base holds the shared parameters with their validation, the mesh's conversion into simulation
// and render buffers (welded positions, seams, attributes), cooking, the acceleration of every fixed step,
// pausing, and the bookkeeping after tearing. The interactive kind simulates its mesh asset in world space in
// the main scene: it collides, attaches to colliders, tears and takes pressure; a ClothRenderer draws it.
// All cloths draw from one shared random generator (ClothRandom). Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Serialize/PPtr.h"

class Collider;
class Mesh;
class NxCloth;
class NxClothMesh;
class NxScene;
struct NxClothDesc;
struct NxMeshData;

// The shared generator: xorshift-128. Reset seeds it (at start-up and after every level load); Float draws
// a value in 0..1 inclusive.
void ResetClothRandom();
uint32_t ClothRandomStep();
float ClothRandomFloat();

// The kit's cloth flags this module uses.
enum ClothKitFlag : uint32_t
{
    kClothFlagPressure = 1,
    kClothFlagStatic = 2,
    kClothFlagDisableCollision = 4,
    kClothFlagSelfCollision = 8,
    kClothFlagGravity = 32,
    kClothFlagBending = 64,
    kClothFlagDamping = 256,
    kClothFlagTwoWay = 512,
    kClothFlagTearable = 4096,
};

class Cloth : public Behaviour
{
public:
    static constexpr int kClassID = 183;
    Cloth(MemoryLabel label, ObjectCreationMode mode);
    ~Cloth() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void Deactivate(DeactivateOperation operation) override;
    void FixedUpdate() override;
    void SetEnabled(bool enabled) override;
    void AddToManager() override;
    void RemoveFromManager() override;

    // Consume a finished simulation step into the render buffers (tearing's new vertices and indices).
    virtual void ProcessMeshForRenderer();
    virtual void PauseSimulation();
    virtual void ResumeSimulation();
    virtual void Create() = 0;
    virtual void Cleanup();

    // Setters log an invalid value and store the nearest valid one; a change wakes the cloth at the next
    // fixed step and reaches the live kit cloth.
    void SetBendingStiffness(float value);
    void SetStretchingStiffness(float value);
    void SetDamping(float value);
    void SetThickness(float value);
    void SetUseGravity(bool value);
    void SetSelfCollision(bool value);
    void SetExternalAcceleration(const Vector3f& value);
    void SetRandomAcceleration(const Vector3f& value);
    // One pause request more (true) or less (false).
    void ChangePauseCount(bool pause);

    NxCloth* GetKitCloth() const { return m_PhysicsCloth; }
    int32_t GetPauseCount() const { return m_PauseCount; }
    bool GetNeedsWakeUp() const { return m_NeedsWakeUp; }

    PPtr<Mesh> m_Mesh;
    float m_BendingStiffness = 0;
    float m_StretchingStiffness = 1;
    float m_Damping = 0;
    float m_Thickness = 0.2f;
    bool m_UseGravity = true;
    bool m_SelfCollision = false;
    Vector3f m_ExternalAcceleration{0, 0, 0};
    Vector3f m_RandomAcceleration{0, 0, 0};

    // Counters the kit and the renderer share (see the algorithms in Cloth.cpp).
    uint32_t m_NumSimVertices = 0, m_KitNumVertices = 0, m_NumRenderVertices = 0;
    uint32_t m_NumSimIndices = 0, m_KitNumIndices = 0, m_NumRenderIndices = 0, m_KitNumParentIndices = 0;
    std::vector<Vector3f> m_SimPositions, m_SimNormals;
    std::vector<uint16_t> m_SimIndices, m_ParentIndices;
    std::vector<Vector3f> m_RenderPositions, m_RenderNormals;
    std::vector<uint16_t> m_RenderIndices;
    std::vector<Vector3f>* m_DrawnPositions = &m_SimPositions;
    std::vector<Vector3f>* m_DrawnNormals = &m_SimNormals;
    std::vector<uint16_t>* m_DrawnIndices = &m_SimIndices;
    std::vector<Vector4f> m_Tangents;
    std::vector<Vector2f> m_UV0, m_UV1;
    std::vector<ColorRGBA32> m_Colors;
    std::vector<uint16_t> m_RenderToSimMap;

    static void RegisterClass();

protected:
    // The mesh into the buffers; false when it cannot be simulated.
    bool SetupMeshData(bool toWorld, bool skinned, int capacityFactor);
    NxClothMesh* CookClothMesh(bool tearable);
    void FillMeshData(NxMeshData& data);
    void FillClothDesc(NxClothDesc& desc, bool tearable);
    // A value that differs from the field is stored and wakes the cloth at the next fixed step.
    template <class T>
    void Store(T& field, T value);
    // Read, change one bit of and write back the kit cloth's flags.
    void SetKitFlag(uint32_t flag, bool value);

    NxCloth* m_PhysicsCloth = nullptr;
    NxScene* m_PhysicsScene = nullptr;
    int32_t m_PauseCount = 0;
    bool m_PausedBySleep = false;
    bool m_NeedsWakeUp = false;

private:
    BehaviourListNode m_FixedUpdateNode;
};

struct ClothAttachment
{
    PPtr<Collider> m_Collider;
    bool m_TwoWayInteraction = false;
    bool m_Tearable = false;
    static const char* GetTypeString() { return "ClothAttachment"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Collider, "m_Collider");
        transfer.Transfer(m_TwoWayInteraction, "m_TwoWayInteraction");
        transfer.Transfer(m_Tearable, "m_Tearable");
    }
};

class InteractiveCloth : public Cloth
{
public:
    static constexpr int kClassID = 160;
    InteractiveCloth(MemoryLabel label, ObjectCreationMode mode) : Cloth(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    void FixedUpdate() override;
    void ProcessMeshForRenderer() override;
    void PauseSimulation() override;
    void ResumeSimulation() override;
    void Create() override;

    void SetFriction(float value);
    void SetDensity(float value);
    void SetPressure(float value);
    void SetCollisionResponse(float value);
    void SetTearFactor(float value);
    void SetAttachmentTearFactor(float value);
    void SetAttachmentResponse(float value);
    // Attaches the cloth to the collider's shape (made when missing); nothing without one.
    void AttachToCollider(Collider* collider, bool tearable, bool twoWay);

    bool IsTorn() const { return m_Torn; }

    float m_Friction = 0.5f;
    float m_Density = 1;
    float m_Pressure = 0;
    float m_CollisionResponse = 0;
    float m_TearFactor = 0;
    float m_AttachmentTearFactor = 0.5f;
    float m_AttachmentResponse = 0.2f;
    std::vector<ClothAttachment> m_AttachedColliders;

    static void RegisterClass();

private:
    void CheckTearing();
    bool m_Torn = false;
    int32_t m_CreatedMeshId = 0;
};

void RegisterClass_Cloth();
void RegisterClass_InteractiveCloth();
