// Stand-in for the Transform hierarchy: the Transform class (ClassID 4) with its parent and child links,
// local position, rotation and scale, as far as GameObjects, activation and component repair need them.
#pragma once

#include <vector>

#include "Runtime/GameObjects/Component.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

// Change bits recorded in the pending change mask.
enum TransformChangeMask
{
    kPositionChanged = 1,
    kRotationChanged = 2,
    kScaleChanged = 8,
    kParentingChanged = 32,
};

class Transform : public Component
{
public:
    static constexpr int kClassID = 4;
    static constexpr int kRectTransformClassID = 224;
    static constexpr const char* kTypeName = "Transform";
    using TransformComList = std::vector<Transform*>;

    Transform(MemoryLabel label, ObjectCreationMode mode);
    ~Transform() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void Reset() override;
    int32_t GetWantedNotifications() const override { return 0; }

    Transform* GetParent() const { return m_Father; }
    TransformComList& GetChildrenInternal() { return m_Children; }
    const TransformComList& GetChildren() const { return m_Children; }
    int GetChildrenCount() const { return static_cast<int>(m_Children.size()); }
    Transform* GetChild(int i) const { return m_Children[i]; }
    // Re-parents (null = root) and rechecks the activation of the moved GameObject; refused while the
    // GameObject is being activated.
    bool SetParent(Transform* parent);
    void RemoveFromParent();
    void SetParentLinkInternal(Transform* parent) { m_Father = parent; }

    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    void SetLocalPositionWithoutNotification(const Vector3f& p) { m_LocalPosition = p; }
    void SetLocalRotationWithoutNotification(const Quaternionf& q) { m_LocalRotation = q; }
    void SetLocalScaleWithoutNotification(const Vector3f& s) { m_LocalScale = s; }
    void RecomputeScaleKind() {}

    bool GetTransformChangedWanted() const { return m_HasChangedWanted; }
    void SetTransformChangedWanted(bool wanted) { m_HasChangedWanted = wanted; }
    int GetPendingChangeMask() const { return m_PendingChangeMask; }
    void AddPendingChange(int mask) { m_PendingChangeMask |= mask; }

    // The UI variant keeps an anchored position too; the plain Transform has none.
    virtual void SetAnchoredPositionFromLocal(const Vector2f&) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Component::Transfer(transfer);
    }

    static void RegisterClass();

private:
    Transform* m_Father = nullptr;
    TransformComList m_Children;
    Vector3f m_LocalPosition;
    Quaternionf m_LocalRotation;
    Vector3f m_LocalScale;
    bool m_HasChangedWanted = false;
    int m_PendingChangeMask = 0;
};

void RegisterClass_Transform();
