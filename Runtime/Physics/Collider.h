// Collider (ClassID 56, abstract): the component that owns one kit shape for its GameObject, carried by the
// actor of the nearest active Rigidbody on it or up its parents, or by a static actor of its own. It keeps
// the shape in step with the enabled and trigger flags, the material, the layer, the Transform and the
// hierarchy. Concrete shapes come from subclasses (Create, ScaleChanged). Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/GameObjects/Component.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/PPtr.h"

class NxShape;
struct NxShapeDesc;
struct NxMat34;
class PhysicMaterial;
class Rigidbody;
class Transform;

class Collider : public Component
{
public:
    static constexpr int kClassID = 56;

    Collider(MemoryLabel label, ObjectCreationMode mode);
    ~Collider() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;
    void SetWantedNotifications(int32_t mask) override;
    void Deactivate(DeactivateOperation operation) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    virtual void SetEnabled(bool enabled);
    virtual bool SupportsMaterial() const { return true; }
    virtual void SetIsTrigger(bool trigger);
    virtual AABB GetBounds();
    // Makes the shape; the Rigidbody to ignore (may be null) is skipped in the search for a carrier.
    virtual void Create(const Rigidbody* ignoreRigidbody) = 0;
    virtual void ScaleChanged() = 0;
    virtual void Cleanup();
    virtual void ReCreate();
    // The pose of transform relative to anchor (position and rotation, no scale); false when not finite.
    virtual bool GetRelativeToParentPositionAndRotation(Transform& transform, Transform& anchor, NxMat34& out);
    virtual void TransformChanged(int changeMask);
    virtual void FetchPoseFromTransform();
    virtual void* CreateCCDSkeleton(float scale)
    {
        (void)scale;
        return nullptr;
    }

    // The body whose actor carries the shape; null without a shape or on a static actor.
    Rigidbody* GetRigidbody() const;
    void SetMaterial(PPtr<PhysicMaterial> material);
    PPtr<PhysicMaterial> GetMaterial() const { return m_Material; }
    // The kit index of the material, or 0 when there is none.
    int GetMaterialIndex() const;
    NxShape* CreateShapeIfNeeded();
    void CreateIgnoringRigidbody(const Rigidbody* ignoreRigidbody);
    bool GetEnabled() const { return m_Enabled; }
    bool GetIsTrigger() const { return m_IsTrigger; }
    NxShape* GetShape() const { return m_Shape; }

    // "OnLayersChanged", "ForceRecreateCollider", "OnTransformChanged".
    void UpdateLayer();
    void ForceRecreateHandler();

    static void RegisterClass();
    static void InitializeClass();

protected:
    // Adds the trigger flags, the carrier, user data, material and group to desc, checks it and makes the
    // shape on the carrier's actor or on a static actor of its own.
    void FinalizeCreate(NxShapeDesc& desc, bool useMaterial, const Rigidbody* ignoreRigidbody);
    Rigidbody* FindNewAttachedRigidbody(const Rigidbody* ignoreRigidbody);
    void UpdateRigidbodyMass();
    void UpdateCCDSkeleton();
    // A world position and rotation relative to anchor's position and rotation; false when not finite.
    static bool ComputeRelativePose(const Vector3f& position, const Quaternionf& rotation, Transform& anchor,
                                    NxMat34& out);
    bool ComputeRelativePoseWithCenter(Transform& transform, Transform& anchor, const Vector3f& center, NxMat34& out);
    void FetchPoseFromTransformWithCenter(const Vector3f& center);

    PPtr<PhysicMaterial> m_Material;
    bool m_IsTrigger = false;
    bool m_Enabled = true;
    NxShape* m_Shape = nullptr; // owned through its actor; exists only while active and enabled
};

void RegisterClass_Collider();

// True when every component is finite; otherwise logs "Invalid parameter because it was infinity or nan."
// and gives false. The collider and body setters that take numbers from scripts check them with these
// before anything reaches the kit, and keep their previous values on a refusal.
bool FiniteParameter(float value);
bool FiniteParameter(const Vector3f& value);
bool FiniteParameter(const Quaternionf& value);

// In the header: the concrete colliders' transfers start with it.
template <class TransferFunction>
void Collider::Transfer(TransferFunction& transfer)
{
    Component::Transfer(transfer);
    if (SupportsMaterial())
        transfer.Transfer(m_Material, "m_Material", 0x800);
    transfer.Transfer(m_IsTrigger, "m_IsTrigger", 0x800);
    transfer.Transfer(m_Enabled, "m_Enabled", 0x101);
    transfer.Align();
}
