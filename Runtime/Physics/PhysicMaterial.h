// PhysicMaterial (ClassID 134): the surface properties of colliders — friction, bounce, how two materials
// combine, anisotropic friction — and the one kit material that holds them in the main scene. Colliders
// put its kit index into their shapes. Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Math/Vector3.h"

class NxMaterial;

class PhysicMaterial : public NamedObject
{
public:
    static constexpr int kClassID = 134;

    PhysicMaterial(MemoryLabel label, ObjectCreationMode mode);
    ~PhysicMaterial() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    // Pushes the fields into the kit material, creating it when missing.
    void AwakeAfterLoad(int awakeMode) override;
    void Reset() override;
    int CleanupOnMainThread() override { return ReleaseKitMaterial() ? 1 : 0; }

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void ApplyToKit();
    // This material's kit description into the main scene's material index 0.
    void CopyToDefaultMaterial();
    // Always true; the index keeps its last value.
    bool ReleaseKitMaterial();
    NxMaterial* GetKitMaterial() const { return m_NxMaterial; }
    // -1 until the first wake-up.
    int32_t GetMaterialIndex() const { return m_MaterialIndex; }
    // After a scene reset: the re-created kit material (may be null) and its index.
    void SetKitMaterial(NxMaterial* material, int32_t index)
    {
        m_NxMaterial = material;
        m_MaterialIndex = index;
    }

    float dynamicFriction = 0.4f;
    float staticFriction = 0.4f;
    float bounciness = 0.0f; // handed to the kit clamped to [0, 1]
    int32_t frictionCombine = 0;
    int32_t bounceCombine = 0;
    Vector3f frictionDirection2;
    float dynamicFriction2 = 0.0f;
    float staticFriction2 = 0.0f;

    static void RegisterClass();

private:
    void UpdateAnisotropy();

    NxMaterial* m_NxMaterial = nullptr; // owned by the main scene; released by ReleaseKitMaterial
    int32_t m_MaterialIndex = -1;
};

void RegisterClass_PhysicMaterial();
