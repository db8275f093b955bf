// Transform (ClassID 4): a GameObject's place in space and in the scene hierarchy. Local values are
// stored; world poses and matrices are derived on demand, the world matrix cached per Transform.
// Main thread only.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "Runtime/GameObjects/Component.h"
#include "Runtime/GameObjects/TaggedObjectPtr.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

class Transform;
struct MessageIdentifier;
struct MessageData;

// Bits carried by change notifications.
enum TransformChangeMask
{
    kPositionChanged = 1,
    kRotationChanged = 2,
    kScaleChanged = 8,
    kParentingChanged = 32,
    kLoadAwakeChanged = 64,
    kSiblingOrderChanged = 128,
    kChangedByAncestor = 256,
};

// ScaleKind bits.
enum TransformScaleKind
{
    kNoScale = 0,
    kUniformScale = 1,
    kNonUniformScale = 2,
    kMirroredScale = 4,
};

// Re-parenting modes.
enum SetParentOption
{
    kWorldPositionStays = 1,
    kLocalPositionStays = 2,
};

// A parent or child link: a pointer, or a loaded instance id resolved (and stored back) on first use.
class TransformLink
{
public:
    TransformLink() = default;
    TransformLink(Transform* transform); // NOLINT: links convert from and to pointers freely
    static TransformLink FromInstanceID(int32_t instanceID)
    {
        TransformLink link;
        link.m_Ptr = TaggedObjectPtr::FromInstanceID(instanceID);
        return link;
    }
    // Null when empty or when the id cannot be resolved.
    operator Transform*() const;
    Transform* operator->() const { return *this; }
    int32_t GetInstanceID() const { return m_Ptr.GetInstanceID(); }
    bool IsNull() const { return m_Ptr.IsNull(); }
    // The pointer without resolving: null while still an id.
    Transform* GetIfResolved() const;
    // The Transform when it is in memory, looked up by id without loading anything; null otherwise.
    Transform* GetIfInMemory() const;
    // True when the link names t, by pointer or by id, without resolving.
    bool Names(const Transform* t) const;
    bool operator==(const TransformLink& o) const
    {
        return static_cast<Transform*>(*this) == static_cast<Transform*>(o);
    }
    bool operator==(const Transform* t) const { return static_cast<Transform*>(*this) == t; }
    bool operator==(Transform* t) const { return static_cast<Transform*>(*this) == t; }

private:
    // Looks the id up once; only a Transform is stored back (a damaged file may name another object).
    Transform* ResolveTagged() const;
    mutable TaggedObjectPtr m_Ptr;
};

class Transform : public Component
{
public:
    static constexpr int kClassID = 4;
    static constexpr int kRectTransformClassID = 224;
    static constexpr const char* kTypeName = "Transform";
    using TransformComList = std::vector<TransformLink>;

    Transform(MemoryLabel label, ObjectCreationMode mode);
    ~Transform() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    int32_t GetWantedNotifications() const override;
    void SetWantedNotifications(int32_t mask) override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // ---- Hierarchy ----
    Transform* GetParent() const { return m_Father; }
    // Mutable access counts as a change of the hierarchy's links (see GetHierarchyChangeCount).
    TransformComList& GetChildrenInternal()
    {
        NoteHierarchyChange();
        return m_Children;
    }
    const TransformComList& GetChildren() const { return m_Children; }
    int GetChildrenCount() const { return static_cast<int>(m_Children.size()); }
    Transform* GetChild(int i) const { return m_Children[i]; }
    void SetParentLinkInternal(Transform* parent)
    {
        NoteHierarchyChange();
        m_Father = parent;
    }
    // Counts every change of any Transform's parent or child links (and every Transform deleted), on any
    // thread: the change walk replays a subtree's order recorded while this count stood still.
    static uint64_t GetHierarchyChangeCount() { return s_HierarchyChanges.load(std::memory_order_relaxed); }
    static void NoteHierarchyChange() { s_HierarchyChanges.fetch_add(1, std::memory_order_relaxed); }
    // False (nothing changed) while either GameObject is being destroyed or activated, or when the new
    // parent is this Transform or a descendant.
    bool SetParent(Transform* newParent, SetParentOption mode = kWorldPositionStays);
    // Takes this Transform out of its parent's list; the parent link stays.
    void RemoveFromParent(bool notify = true);
    void RemoveChild(Transform* child);
    void SetAsFirstSibling();
    bool IsChildOf(const Transform* t) const;
    int GetDepth() const;
    // Index in m_Children, or the list's size.
    int FindChildEntry(const Transform* t) const;
    // Relative path from here: "", "..", "../x", "a/b"; a leading "/" searches the roots.
    Transform* Find(const char* path);

    // ---- Queries ----
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    void GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const;
    int GetPositionRotationAndKind(Vector3f& position, Quaternionf& rotation) const;
    Matrix3x3f GetWorldRotationAndScale() const;
    Vector3f GetWorldScaleLossy() const;
    Vector3f TransformPoint(const Vector3f& p) const;
    Vector3f InverseTransformPoint(const Vector3f& p) const;
    Vector3f TransformDirection(const Vector3f& d) const;
    Vector3f InverseTransformDirection(const Vector3f& d) const;
    Matrix4x4f GetLocalToWorldMatrix();
    // The world matrix through the cache; returns its ScaleKind.
    int ComputeLocalToWorld(Matrix4x4f& out);
    Matrix4x4f GetWorldToLocalMatrix() const;
    Matrix4x4f GetPositionRotationMatrix() const;
    Matrix4x4f GetInversePositionRotationMatrix() const;
    Matrix4x4f GetWorldScaleMatrix();
    int GetWorldMatricesSplitScale(Matrix4x4f& positionRotation, Matrix4x4f& scale, float& uniformScale) const;
    Vector3f GetLocalEulerAngles() const;

    const Vector3f& GetLocalPosition() const { return m_LocalPosition; }
    const Quaternionf& GetLocalRotation() const { return m_LocalRotation; }
    const Vector3f& GetLocalScale() const { return m_LocalScale; }
    int GetLocalScaleKind() const { return m_LocalScaleKind; }
    bool IsWorldMatrixCacheValid() const { return m_CacheValid != 0; }
    int GetCachedScaleKind() const { return m_CachedKind; }

    // ---- Setters that notify ----
    void SetLocalPosition(const Vector3f& v);
    void SetPosition(const Vector3f& v);
    void SetLocalRotation(const Quaternionf& q);
    void SetLocalEulerAngles(const Vector3f& degrees);
    void SetRotation(const Quaternionf& q);
    void SetRotationUnnormalized(const Quaternionf& q);
    void SetLocalScale(const Vector3f& v);
    void SetLocalTRS(const Vector3f& p, const Quaternionf& q, const Vector3f& s);
    void SetPositionAndRotation(const Vector3f& p, const Quaternionf& q);
    void SetPositionToMatchPoint(const Vector3f& worldPoint, const Vector3f& localPoint);

    // ---- Setters without notification: the caller announces the change ----
    // World values stored as the matching local values; cache and hasChanged untouched.
    void SetPositionWithoutNotification(const Vector3f& worldPosition);
    void SetRotationWithoutNotification(const Quaternionf& worldRotation);
    void SetPositionAndRotationWithoutNotification(const Vector3f& worldPosition, const Quaternionf& worldRotation);
    void SetLocalPositionWithoutNotification(const Vector3f& p) { m_LocalPosition = p; }
    void SetLocalRotationWithoutNotification(const Quaternionf& q) { m_LocalRotation = q; }
    void SetLocalScaleWithoutNotification(const Vector3f& s) { m_LocalScale = s; }
    // Local scale set so that the world rotation-and-scale comes as close to `m` as a diagonal allows.
    void SetWorldRotationAndScale(const Matrix3x3f& m);
    void RecomputeScaleKind();

    // ---- Deferred setters (many writes, one announcement) ----
    void SetLocalPositionDeferred(const Vector3f& v);
    void SetLocalRotationDeferred(const Quaternionf& q);
    void SetLocalScaleDeferred(const Vector3f& v);
    // Announces the pending changes of the subtree.
    void FlushPendingChanges();

    // ---- Notification ----
    void NotifyChanged(int mask);
    // Notes a call that may change child lists while a change walk is in progress (see NotifyChanged).
    static void CountNotifyCallout();
    void InvalidateWorldMatrixCache();
    void SendBeforeParentChanged();
    // Pre-order over the subtree, children in sibling order; Transforms without a GameObject are skipped.
    void BroadcastNativeMessage(const MessageIdentifier& message, MessageData& data);

    bool GetHasChanged() const { return m_HasChanged != 0; }
    // Where the flag lies, for readers that take it in place from a transform they hold.
    const uint8_t* GetHasChangedAddress() const { return &m_HasChanged; }
    void SetHasChanged(bool changed) { m_HasChanged = changed ? 1 : 0; }
    bool GetTransformChangedWanted() const { return m_TransformChangedWanted != 0; }
    void SetTransformChangedWanted(bool wanted) { m_TransformChangedWanted = wanted ? 1 : 0; }
    int GetPendingChangeMask() const { return m_PendingChangeMask; }
    void AddPendingChange(int mask) { m_PendingChangeMask = static_cast<uint8_t>(m_PendingChangeMask | mask); }

    // ---- Hooks of the UI rectangle transform ----
    virtual void SetAnchoredPositionFromLocal(const Vector2f&) {}
    // Called by SetParent around a re-parenting of a RectTransform that keeps its world pose.
    virtual void RecordWorldRect(Vector3f& worldPosition, Vector2f& rectState)
    {
        (void)worldPosition;
        (void)rectState;
    }
    virtual void RestoreWorldRect(const Vector3f& worldPosition, const Vector2f& rectState)
    {
        (void)worldPosition;
        (void)rectState;
    }

    // One (local, ancestors...) kind classification.
    static int ClassifyScale(const Vector3f& scale);
    // Combines a parent's (finished) kind with a child's local kind: OR, mirrored by parity.
    static constexpr int CombineScaleKind(int parentKind, int localKind)
    {
        const int mirrored = (parentKind ^ localKind) & kMirroredScale;
        return FinishScaleKind(((parentKind | localKind) & (kUniformScale | kNonUniformScale)) | mirrored);
    }
    static constexpr int FinishScaleKind(int kind)
    {
        return (kind & kNonUniformScale) ? (kind & ~kUniformScale) : kind;
    }

    static void RegisterClass();

private:
    Matrix4x4f ComputeLocalMatrix() const;
    void ComputeLocalToWorldDeep();
    // ComputeLocalToWorld when the parent's cache is stale too.
    [[gnu::noinline]] int ComputeLocalToWorldFromAncestors(Matrix4x4f& out);
    // The change notification of this Transform alone (flags and messages); returns its children's mask.
    int NotifySelf(int mask);
    // The same, setting `calledOut` when it sent messages.
    int NotifySelf(int mask, bool& calledOut);
    // The messages of NotifySelf, when any is due.
    void SendChangeMessages(int ownMask);
    Transform* FindRelative(const char* path, size_t length);
    // Child i when it names this Transform as its father; walks down the hierarchy follow only such
    // children, so child and father lists that disagree cannot make a walk loop.
    Transform* GetOwnChild(size_t i) const;
    // Load-time repair of the hierarchy links: a parent of another class or a parent chain leading back
    // here is cut, the parent is made to list this Transform, and the child list keeps only children
    // that name this Transform as their father, once each.
    void RepairHierarchyLinks();

    // First, on a 16-byte boundary of the object (which the allocator keeps at 16 bytes or more): the matrix
    // is written and read in 16-byte columns, and a column across two cache lines slows each product and copy
    // of a walk down the hierarchy, the parent's matrix being read right after it was written.
    alignas(16) Matrix4x4f m_CachedWorldMatrix; // meaningful only while m_CacheValid
    Quaternionf m_LocalRotation;
    Vector3f m_LocalPosition;
    Vector3f m_LocalScale;
    uint8_t m_CachedKind = 0;
    uint8_t m_CacheValid = 0;
    uint8_t m_HasChanged = 0;
    // Changes of the deferred setters not yet announced.
    uint8_t m_PendingChangeMask = 11;
    uint8_t m_LocalScaleKind = 0;
    uint8_t m_TransformChangedWanted = 0;
    TransformComList m_Children;
    TransformLink m_Father;

    static std::atomic<uint64_t> s_HierarchyChanges;
};

// The first Transform of an active GameObject matching the absolute path; null when none.
Transform* FindTransformByPath(const char* path);

void RegisterClass_Transform();

// Made by class id with the objects' label, a Transform takes its own (and so its own allocator, ALLOC_TRANSFORM);
// any other label is kept.
template <>
Object* ProduceObject<Transform>(MemoryLabel label, ObjectCreationMode mode);

inline TransformLink::TransformLink(Transform* transform) : m_Ptr(static_cast<Object*>(transform)) {}
inline TransformLink::operator Transform*() const
{
    if (!m_Ptr.IsTagged())
        return static_cast<Transform*>(m_Ptr.GetPointerIfResolved());
    return ResolveTagged();
}
inline Transform* TransformLink::GetIfResolved() const { return static_cast<Transform*>(m_Ptr.GetPointerIfResolved()); }

// Inline (forced: the compiler left it out of line in the change walk, a call per level): the change
// notification and the cache invalidation ask it for every child on every move.
[[gnu::always_inline]] inline Transform* Transform::GetOwnChild(size_t i) const
{
    Transform* child = m_Children[i];
    return child != nullptr && child != this && child->GetParent() == this ? child : nullptr;
}

namespace TransformSerializeDetail
{
// The serialized shapes of the local values ("Quaternionf", "Vector3f").
struct QuaternionField
{
    Quaternionf& q;
    static const char* GetTypeString() { return "Quaternionf"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(q.x, "x");
        transfer.Transfer(q.y, "y");
        transfer.Transfer(q.z, "z");
        transfer.Transfer(q.w, "w");
    }
};
struct Vector3Field
{
    Vector3f& v;
    static const char* GetTypeString() { return "Vector3f"; }
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(v.x, "x");
        transfer.Transfer(v.y, "y");
        transfer.Transfer(v.z, "z");
    }
};
}

template <class TransferFunction>
void Transform::Transfer(TransferFunction& transfer)
{
    using namespace TransformSerializeDetail;
    Component::Transfer(transfer);
    constexpr int kPoseFlags = 2048 | 0x200000;
    QuaternionField rotation{m_LocalRotation};
    Vector3Field position{m_LocalPosition};
    Vector3Field scale{m_LocalScale};
    transfer.Transfer(rotation, "m_LocalRotation", kPoseFlags);
    transfer.Transfer(position, "m_LocalPosition", kPoseFlags);
    transfer.Transfer(scale, "m_LocalScale", kPoseFlags);
    if ((transfer.GetFlags() & kTransferSkipOwnerReference) == 0)
    {
        std::vector<PPtr<Transform>> children;
        if (!transfer.IsReading())
        {
            children.reserve(m_Children.size());
            for (const TransformLink& child : m_Children)
                children.push_back(PPtr<Transform>(child.GetInstanceID()));
        }
        transfer.Transfer(children, "m_Children", 65601);
        if (transfer.IsReading() || transfer.IsRemapping())
            NoteHierarchyChange();
        if (transfer.IsReading())
        {
            m_Children.clear();
            m_Children.reserve(children.size());
            for (const PPtr<Transform>& child : children)
                m_Children.push_back(TransformLink::FromInstanceID(child.GetInstanceID()));
        }
        else if (transfer.IsRemapping())
        {
            for (size_t i = 0; i < children.size() && i < m_Children.size(); ++i)
                if (children[i].GetInstanceID() != m_Children[i].GetInstanceID())
                    m_Children[i] = TransformLink::FromInstanceID(children[i].GetInstanceID());
        }
        PPtr<Transform> father(m_Father.GetInstanceID());
        transfer.Transfer(father, "m_Father", 65537);
        if (transfer.IsReading() || (transfer.IsRemapping() && father.GetInstanceID() != m_Father.GetInstanceID()))
            m_Father = TransformLink::FromInstanceID(father.GetInstanceID());
    }
    if (transfer.IsReading())
        RecomputeScaleKind();
}
