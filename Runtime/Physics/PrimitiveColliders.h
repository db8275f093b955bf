// The primitive colliders: BoxCollider (65), SphereCollider (135), CapsuleCollider (136) and
// RaycastCollider (140, a thin swept capsule along the Transform's -Y, for ray-like contact probes). Each
// turns a few serialized numbers into one kit shape, scaled by the Transform's lossy world scale and offset
// by its centre. Changing a size resizes the existing shape; changing the centre moves it. Main thread only.
#pragma once

#include "Runtime/Physics/Collider.h"

// The smallest size handed to the kit for spheres, capsules and rays.
constexpr float kMinimumColliderSize = 1e-5f;

class BoxCollider : public Collider
{
public:
    static constexpr int kClassID = 65;
    BoxCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}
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
    bool GetRelativeToParentPositionAndRotation(Transform& transform, Transform& anchor, NxMat34& out) override;
    void TransformChanged(int changeMask) override;
    void FetchPoseFromTransform() override;

    void SetSize(const Vector3f& size);
    const Vector3f& GetSize() const { return m_Size; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    // Half extents handed to the kit.
    Vector3f GetScaledHalfExtents() const;

    static void RegisterClass();

private:
    Vector3f m_Size;
    Vector3f m_Center;
};

class SphereCollider : public Collider
{
public:
    static constexpr int kClassID = 135;
    SphereCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void ResetFromContext() override;
    void AwakeAfterLoad(int awakeMode) override;

    void Create(const Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    bool GetRelativeToParentPositionAndRotation(Transform& transform, Transform& anchor, NxMat34& out) override;
    void TransformChanged(int changeMask) override;
    void FetchPoseFromTransform() override;
    AABB GetBounds() override;

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    float GetScaledRadius() const;

    static void RegisterClass();

private:
    float m_Radius = 0;
    Vector3f m_Center;
};

class CapsuleCollider : public Collider
{
public:
    static constexpr int kClassID = 136;
    CapsuleCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}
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
    bool GetRelativeToParentPositionAndRotation(Transform& transform, Transform& anchor, NxMat34& out) override;
    void TransformChanged(int changeMask) override;
    void FetchPoseFromTransform() override;
    AABB GetBounds() override;

    void SetRadius(float radius);
    float GetRadius() const { return m_Radius; }
    void SetHeight(float height);
    float GetHeight() const { return m_Height; }
    // 0 = X, 1 = Y, 2 = Z; set only by loading.
    int GetDirection() const { return m_Direction; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    // The kit's radius and height (the distance between the cap centres), from the lossy scale.
    float GetScaledRadius() const;
    float GetScaledHeight() const;

    static void RegisterClass();

private:
    void WorldPose(Vector3f& position, Quaternionf& rotation) const;

    float m_Radius = 0;
    float m_Height = 0;
    int m_Direction = 0;
    Vector3f m_Center;
};

class RaycastCollider : public Collider
{
public:
    static constexpr int kClassID = 140;
    RaycastCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode) {}
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
    void Reset() override;
    void ResetFromContext() override;
    void AwakeAfterLoad(int awakeMode) override;

    void Create(const Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    bool GetRelativeToParentPositionAndRotation(Transform& transform, Transform& anchor, NxMat34& out) override;
    void TransformChanged(int changeMask) override;
    void FetchPoseFromTransform() override;

    void SetLength(float length);
    float GetLength() const { return m_Length; }
    void SetCenter(const Vector3f& center);
    const Vector3f& GetCenter() const { return m_Center; }
    float GetScaledLength() const;

    static void RegisterClass();

private:
    void WorldPose(Vector3f& position, Quaternionf& rotation) const;

    Vector3f m_Center;
    float m_Length = 0;
};

void RegisterClass_BoxCollider();
void RegisterClass_SphereCollider();
void RegisterClass_CapsuleCollider();
void RegisterClass_RaycastCollider();
