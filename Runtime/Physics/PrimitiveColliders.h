// The primitive colliders: BoxCollider (65), SphereCollider (135), CapsuleCollider (136) and
// RaycastCollider (140, a thin swept capsule along the Transform's -Y, for ray-like contact probes). Each
// turns a few serialized numbers into one kit shape, scaled by the Transform's lossy world scale and offset
// by its centre. Changing a size resizes the existing shape; changing the centre moves it. Main thread only.
#pragma once

#include "Runtime/Physics/Collider.h"

// The smallest size handed to the kit for spheres, capsules and rays.
constexpr float kMinimumColliderSize = 1e-5f;

// What the four share (not an engine class of its own; each registers under Collider): the centre, the
// shape's world pose from it, the pose relative to a body or in the static actor, and the steps after a
// Transform change.
class PrimitiveCollider : public Collider
{
public:
    PrimitiveCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}

    bool GetRelativeToParentPositionAndRotation(Transform& transform, Transform& anchor, NxMat34& out) override;
    // Re-attaches on a parent change, re-poses the shape (refreshing the body's mass when the body is on
    // another GameObject, or on a scale or own-shape change), then resizes on a scale change.
    void TransformChanged(int changeMask) override;
    void FetchPoseFromTransform() override;

    // Stores a different centre and moves an existing shape.
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }

protected:
    // The shape's world pose: the centre through the Transform, its world rotation (turned by the class).
    virtual void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const;
    // The shape's pose on its body (with the mass refresh when asked) or in its static actor, then the
    // resize on a scale change.
    void RepositionShape(int changeMask, bool refreshMass);
    // Mass and skeleton follow a size change of the existing shape.
    void ShapeResized();
    Transform& GetOwnTransform() const;

    Vector3f m_Center;
};

class BoxCollider : public PrimitiveCollider
{
public:
    static constexpr int kClassID = 65;
    BoxCollider(MemoryLabel label, ObjectCreationMode mode) : PrimitiveCollider(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    // Without renderer bounds: the Reset values.
    void ResetFromContext() override;
    void AwakeAfterLoad(int awakeMode) override;

    void Create(const Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;

    void SetSize(const Vector3f& size);
    const Vector3f& GetSize() const { return m_Size; }
    // Half extents handed to the kit.
    Vector3f GetScaledHalfExtents() const;

    static void RegisterClass();

private:
    Vector3f m_Size;
};

class SphereCollider : public PrimitiveCollider
{
public:
    static constexpr int kClassID = 135;
    SphereCollider(MemoryLabel label, ObjectCreationMode mode) : PrimitiveCollider(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void ResetFromContext() override;
    void AwakeAfterLoad(int awakeMode) override;

    void Create(const Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    AABB GetBounds() override;

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    float GetScaledRadius() const;

    static void RegisterClass();

private:
    float m_Radius = 0;
};

class CapsuleCollider : public PrimitiveCollider
{
public:
    static constexpr int kClassID = 136;
    CapsuleCollider(MemoryLabel label, ObjectCreationMode mode) : PrimitiveCollider(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    // Keeps the direction.
    void ResetFromContext() override;
    void AwakeAfterLoad(int awakeMode) override;

    void Create(const Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    AABB GetBounds() override;

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetHeight(float height);
    float GetHeight() const { return m_Height; }
    // 0 = X, 1 = Y, 2 = Z; set by loading, or before the collider has a shape (the content builder).
    int GetDirection() const { return m_Direction; }
    // False (and nothing changes) for another axis number or once the shape exists.
    bool SetDirectionBeforeShape(int direction);
    // The kit's radius and height (the distance between the cap centres), from the lossy scale.
    float GetScaledRadius() const;
    float GetScaledHeight() const;

    static void RegisterClass();

protected:
    void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const override;

private:
    float m_Radius = 0;
    float m_Height = 0;
    int m_Direction = 0;
};

class RaycastCollider : public PrimitiveCollider
{
public:
    static constexpr int kClassID = 140;
    RaycastCollider(MemoryLabel label, ObjectCreationMode mode) : PrimitiveCollider(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void ResetFromContext() override;
    void AwakeAfterLoad(int awakeMode) override;

    void Create(const Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    // No re-attachment on a parent change and no mass refresh: the probe is not part of the body's mass.
    void TransformChanged(int changeMask) override;

    void SetLength(float length);
    float GetLength() const { return m_Length; }
    float GetScaledLength() const;

    static void RegisterClass();

protected:
    void GetShapeWorldPose(Vector3f& position, Quaternionf& rotation) const override;

private:
    float m_Length = 0;
};

void RegisterClass_BoxCollider();
void RegisterClass_SphereCollider();
void RegisterClass_CapsuleCollider();
void RegisterClass_RaycastCollider();
