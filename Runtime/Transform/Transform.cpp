// Transform: poses through the parent chain, the cached world matrix, change notification, setters,
// re-parenting and sibling order.
//
// Rules kept:
// - `ComputeLocalToWorld` collects this Transform and at most 30 ancestors without a valid cache and composes down
//   from the first valid one; with the parent's cache current it is one product (`MultiplyMatrices4x4ElementwiseB`,
//   reading the just-written local matrix float by float rather than waiting on 16-byte loads of it). Any
//   notification invalidates the caches of the Transform and its subtree, Transforms without a GameObject included.
// - `NotifyChanged` walks the subtree in pre-order over a per-thread list of frames instead of nested calls, so any
//   depth fits (a 200,000-deep chain ran nested calls out of stack); once anything called out of the walk
//   (`CountNotifyCallout`) every step indexes the child list afresh. A walk over at least 32 Transforms that left
//   every link alone is recorded (per thread, four subtrees) and replayed while `GetHierarchyChangeCount` stands
//   still; a handler that changes links turns the replay into the walk. `InvalidateWorldMatrixCache`,
//   `BroadcastNativeMessage` and `FlushPendingChanges` walk on explicit stacks too, in the nested calls' order.
// - Walks down follow only children that name the walking Transform as their father, so lists that disagree cannot
//   loop. A Transform being deleted cuts its children's and parent's links to it (neighbours named by id are looked
//   up in memory, never loaded).
#include "Runtime/Transform/Transform.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Math/Rotation.h"

namespace
{
constexpr float kScaleEpsilon = 1e-4f;
constexpr float kNormalizeEpsilon = 1e-5f;
constexpr int kMaxCollectedLevels = 31;

Quaternionf NormalizeOrIdentity(const Quaternionf& q)
{
    const float length = std::sqrt(Dot(q, q));
    if (length < kNormalizeEpsilon)
        return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    return q / length;
}

// 1/s, or 0 for a component of magnitude up to 1e-5.
float SafeInverse(float s) { return std::fabs(s) <= 0.00001f ? 0.0f : 1.0f / s; }

Vector3f DivideScale(const Vector3f& p, const Vector3f& s)
{
    return Vector3f(std::fabs(s.x) <= 0.00001f ? 0.0f : p.x / s.x, std::fabs(s.y) <= 0.00001f ? 0.0f : p.y / s.y,
                    std::fabs(s.z) <= 0.00001f ? 0.0f : p.z / s.z);
}

Matrix3x3f Multiply3x3(const Matrix3x3f& a, const Matrix3x3f& b)
{
    Matrix3x3f out = a;
    out *= b;
    return out;
}

// CombineScaleKind of every pair of kinds, indexed parent * 8 + local: it reads only the three kind bits
// of each, and the one-product path of ComputeLocalToWorld looks the pair up instead of combining.
struct CombinedScaleKinds
{
    uint8_t kinds[64] = {};
    constexpr CombinedScaleKinds()
    {
        for (int parent = 0; parent < 8; ++parent)
            for (int local = 0; local < 8; ++local)
                kinds[parent * 8 + local] = static_cast<uint8_t>(Transform::CombineScaleKind(parent, local));
    }
    int operator()(int parentKind, int localKind) const { return kinds[(parentKind & 7) * 8 + (localKind & 7)]; }
};
constexpr CombinedScaleKinds kCombinedScaleKinds;

void SendToGameObject(GameObject* gameObject, const MessageIdentifier& message)
{
    if (gameObject == nullptr)
        return;
    MessageData data;
    gameObject->SendNativeMessage(message, data);
}
}

Transform* TransformLink::GetIfInMemory() const
{
    if (!m_Ptr.IsTagged())
        return static_cast<Transform*>(m_Ptr.GetPointerIfResolved());
    Object* object = FindObjectByInstanceID(m_Ptr.GetInstanceID());
    return object != nullptr && object->IsDerivedFrom(Transform::kClassID) ? static_cast<Transform*>(object) : nullptr;
}

bool TransformLink::Names(const Transform* t) const
{
    if (t == nullptr || m_Ptr.IsNull())
        return false;
    if (!m_Ptr.IsTagged())
        return m_Ptr.GetPointerIfResolved() == static_cast<const Object*>(t);
    return t->GetInstanceID() != 0 && m_Ptr.GetInstanceID() == t->GetInstanceID();
}

Transform* TransformLink::ResolveTagged() const
{
    // Resolving may load Transforms, whose repair can append to child lists a change walk is reading; and
    // a link found or not found now counts as a change of links for the walks' recordings.
    Transform::CountNotifyCallout();
    Transform::NoteHierarchyChange();
    Object* object = PPtrBase::Dereference(m_Ptr.GetInstanceID());
    if (object == nullptr || !object->IsDerivedFrom(Transform::kClassID))
        return nullptr;
    m_Ptr.Set(object);
    return static_cast<Transform*>(object);
}

// ---- Construction ----

Transform::Transform(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode), m_LocalRotation(0.0f, 0.0f, 0.0f, 1.0f), m_LocalPosition(0, 0, 0), m_LocalScale(0, 0, 0)
{
}

std::atomic<uint64_t> Transform::s_HierarchyChanges{0};

Transform::~Transform()
{
    // Recorded change walks may name this Transform (and a new one may be made at its address).
    NoteHierarchyChange();
    // Links to a Transform being deleted are cut so that no neighbour keeps a dangling pointer. Neighbours
    // still named by id are looked up too: a resolved link on the other side would otherwise survive.
    for (TransformLink& child : m_Children)
        if (Transform* c = child.GetIfInMemory())
            if (c != this && c->m_Father.Names(this))
                c->m_Father = TransformLink();
    if (Transform* parent = m_Father.GetIfInMemory())
    {
        auto& siblings = parent->m_Children;
        for (size_t i = siblings.size(); i-- > 0;)
            if (siblings[i].Names(this))
                siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void Transform::Reset()
{
    Component::Reset();
    m_LocalRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    m_LocalPosition = Vector3f(0, 0, 0);
    m_LocalScale = Vector3f(1, 1, 1);
    RecomputeScaleKind();
    m_CacheValid = 0;
    m_HasChanged = 1;
    if (GetGameObjectPtr() != nullptr)
        NotifyChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::AwakeAfterLoad(int awakeMode)
{
    Component::AwakeAfterLoad(awakeMode);
    // Read from a file (on the main thread, from a cached bundle or on the loading thread): the links may
    // be damaged, and every walk below relies on them.
    if (awakeMode >= 1 && awakeMode <= 3)
        RepairHierarchyLinks();
    InvalidateWorldMatrixCache();
    if ((awakeMode & 1) == 0)
    {
        RecomputeScaleKind();
        NotifyChanged(kPositionChanged | kRotationChanged | kScaleChanged | kLoadAwakeChanged);
    }
}

int32_t Transform::GetWantedNotifications() const
{
    GameObject* gameObject = const_cast<Transform*>(this)->GetGameObjectPtr();
    return gameObject != nullptr && gameObject->WillHandleMessage(kTransformChanged) ? 8 : 0;
}

void Transform::SetWantedNotifications(int32_t mask) { m_TransformChangedWanted = (mask & 8) != 0 ? 1 : 0; }

// ---- Scale kinds ----

int Transform::ClassifyScale(const Vector3f& s)
{
    if (std::fabs(s.x - s.y) < kScaleEpsilon && std::fabs(s.y - s.z) < kScaleEpsilon)
    {
        if (std::fabs(s.x - 1.0f) < kScaleEpsilon)
            return kNoScale;
        return s.x < 0.0f ? (kNonUniformScale | kMirroredScale) : kUniformScale;
    }
    return s.x * s.y * s.z < 0.0f ? (kNonUniformScale | kMirroredScale) : kNonUniformScale;
}

void Transform::RecomputeScaleKind() { m_LocalScaleKind = static_cast<uint8_t>(ClassifyScale(m_LocalScale)); }

// ---- Hierarchy queries ----

bool Transform::IsChildOf(const Transform* t) const
{
    for (const Transform* walk = this; walk != nullptr; walk = walk->GetParent())
        if (walk == t)
            return true;
    return false;
}

int Transform::GetDepth() const
{
    int depth = 0;
    for (const Transform* walk = GetParent(); walk != nullptr; walk = walk->GetParent())
        ++depth;
    return depth;
}

int Transform::FindChildEntry(const Transform* t) const
{
    // By pointer or id, without resolving: resolving may load and so change this list under the walk.
    for (size_t i = 0; i < m_Children.size(); ++i)
        if (t != nullptr ? m_Children[i].Names(t) : static_cast<Transform*>(TransformLink(m_Children[i])) == nullptr)
            return static_cast<int>(i);
    return static_cast<int>(m_Children.size());
}

// ---- Poses ----

Vector3f Transform::GetPosition() const
{
    Vector3f p = m_LocalPosition;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
        p = RotateVectorByQuat(a->m_LocalRotation, Scale(a->m_LocalScale, p)) + a->m_LocalPosition;
    return p;
}

Quaternionf Transform::GetRotation() const
{
    Quaternionf q = m_LocalRotation;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
        q = a->m_LocalRotation * q;
    return q;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    GetPositionRotationAndKind(position, rotation);
}

int Transform::GetPositionRotationAndKind(Vector3f& position, Quaternionf& rotation) const
{
    Vector3f p = m_LocalPosition;
    Quaternionf q = m_LocalRotation;
    int kind = m_LocalScaleKind;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
    {
        p = RotateVectorByQuat(a->m_LocalRotation, Scale(a->m_LocalScale, p)) + a->m_LocalPosition;
        q = a->m_LocalRotation * q;
        kind = CombineScaleKind(a->m_LocalScaleKind, kind);
    }
    position = p;
    rotation = q;
    return FinishScaleKind(kind);
}

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    Matrix3x3f rotation;
    Matrix3x3FromQuaternion(m_LocalRotation, rotation);
    Matrix3x3f scale;
    scale.SetScale(m_LocalScale);
    Matrix3x3f local = Multiply3x3(rotation, scale);
    if (const Transform* parent = GetParent())
        return Multiply3x3(parent->GetWorldRotationAndScale(), local);
    return local;
}

Vector3f Transform::GetWorldScaleLossy() const
{
    Matrix3x3f inverseRotation;
    Matrix3x3FromQuaternion(Conjugate(NormalizeOrIdentity(GetRotation())), inverseRotation);
    const Matrix3x3f m = Multiply3x3(inverseRotation, GetWorldRotationAndScale());
    return Vector3f(m.Get(0, 0), m.Get(1, 1), m.Get(2, 2));
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    Vector3f p = point;
    for (const Transform* a = this; a != nullptr; a = a->GetParent())
        p = RotateVectorByQuat(a->m_LocalRotation, Scale(a->m_LocalScale, p)) + a->m_LocalPosition;
    return p;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    Vector3f p = point;
    if (const Transform* parent = GetParent())
        p = parent->InverseTransformPoint(p);
    p -= m_LocalPosition;
    p = RotateVectorByQuat(Conjugate(m_LocalRotation), p);
    if (m_LocalScaleKind != kNoScale)
        p = DivideScale(p, m_LocalScale);
    return p;
}

Vector3f Transform::TransformDirection(const Vector3f& d) const { return RotateVectorByQuat(GetRotation(), d); }

Vector3f Transform::InverseTransformDirection(const Vector3f& d) const
{
    return RotateVectorByQuat(Conjugate(GetRotation()), d);
}

Vector3f Transform::GetLocalEulerAngles() const
{
    return EulerFromQuaternion(NormalizeOrIdentity(m_LocalRotation)) * 57.295776f;
}

// ---- World matrices ----

Matrix4x4f Transform::ComputeLocalMatrix() const
{
    Matrix4x4f m;
    if (m_LocalScaleKind == kNoScale)
        m.SetTR(m_LocalPosition, m_LocalRotation);
    else
        m.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    return m;
}

void Transform::ComputeLocalToWorldDeep()
{
    Matrix4x4f m = ComputeLocalMatrix();
    int kind = m_LocalScaleKind;
    Transform* a = GetParent();
    for (; a != nullptr && !a->m_CacheValid; a = a->GetParent())
    {
        const Matrix4x4f local = a->ComputeLocalMatrix();
        Matrix4x4f product;
        MultiplyMatrices4x4(&local, &m, &product);
        m = product;
        kind = CombineScaleKind(a->m_LocalScaleKind, kind);
    }
    if (a != nullptr)
    {
        Matrix4x4f product;
        MultiplyMatrices4x4(&a->m_CachedWorldMatrix, &m, &product);
        m = product;
        kind = CombineScaleKind(a->m_CachedKind, kind);
    }
    m_CachedWorldMatrix = m;
    m_CachedKind = static_cast<uint8_t>(FinishScaleKind(kind));
    m_CacheValid = 1;
}

int Transform::ComputeLocalToWorld(Matrix4x4f& out)
{
    if (!m_CacheValid)
    {
        // The common case of a walk down a hierarchy: the parent's matrix is current (or there is no
        // parent), so this one is one product, with the same steps as ComputeLocalToWorldFromAncestors. A
        // parent still named by id goes there too, where GetParent resolves it: this path holds no call
        // but the two matrix kernels, and so keeps few values across them.
        Transform* const parent = m_Father.GetIfResolved();
        if (parent != nullptr ? !parent->m_CacheValid : !m_Father.IsNull())
            return ComputeLocalToWorldFromAncestors(out);
        const int localKind = m_LocalScaleKind;
        // The kind first: only the matrices are live across the kernels.
        m_CachedKind = static_cast<uint8_t>(parent != nullptr ? kCombinedScaleKinds(parent->m_CachedKind, localKind)
                                                              : FinishScaleKind(localKind));
        Matrix4x4f local;
        if (localKind == kNoScale)
            local.SetTR(m_LocalPosition, m_LocalRotation);
        else
            local.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
        // The local matrix was just written element by element: the product reads it so.
        if (parent != nullptr)
            MultiplyMatrices4x4ElementwiseB(&parent->m_CachedWorldMatrix, &local, &m_CachedWorldMatrix);
        else
            m_CachedWorldMatrix = local;
        m_CacheValid = 1;
    }
    out = m_CachedWorldMatrix;
    return m_CachedKind;
}

// Out of line, so that the one-product path above keeps a small frame.
int Transform::ComputeLocalToWorldFromAncestors(Matrix4x4f& out)
{
    // This Transform and up to 30 ancestors without a valid cache, on a fixed-size stack list.
    Transform* chain[kMaxCollectedLevels];
    int count = 0;
    Transform* base = this;
    while (base != nullptr && !base->m_CacheValid && count < kMaxCollectedLevels)
    {
        chain[count++] = base;
        base = base->GetParent();
    }
    if (base != nullptr && !base->m_CacheValid)
        base->ComputeLocalToWorldDeep();

    for (int i = count - 1; i >= 0; --i)
    {
        Transform& entry = *chain[i];
        const Matrix4x4f local = entry.ComputeLocalMatrix();
        if (base != nullptr)
        {
            MultiplyMatrices4x4ElementwiseB(&base->m_CachedWorldMatrix, &local, &entry.m_CachedWorldMatrix);
            entry.m_CachedKind = static_cast<uint8_t>(CombineScaleKind(base->m_CachedKind, entry.m_LocalScaleKind));
        }
        else
        {
            entry.m_CachedWorldMatrix = local;
            entry.m_CachedKind = static_cast<uint8_t>(FinishScaleKind(entry.m_LocalScaleKind));
        }
        entry.m_CacheValid = 1;
        base = &entry;
    }
    out = m_CachedWorldMatrix;
    return m_CachedKind;
}

Matrix4x4f Transform::GetLocalToWorldMatrix()
{
    Matrix4x4f m;
    ComputeLocalToWorld(m);
    return m;
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    Matrix4x4f m;
    m.SetInverseTR(m_LocalPosition, m_LocalRotation);
    if (m_LocalScaleKind != kNoScale)
    {
        Matrix4x4f inverseScale;
        inverseScale.SetScale(
            Vector3f(SafeInverse(m_LocalScale.x), SafeInverse(m_LocalScale.y), SafeInverse(m_LocalScale.z)));
        Matrix4x4f product;
        MultiplyMatrices4x4(&inverseScale, &m, &product);
        m = product;
    }
    if (const Transform* parent = GetParent())
    {
        const Matrix4x4f parentMatrix = parent->GetWorldToLocalMatrix();
        Matrix4x4f product;
        MultiplyMatrices4x4(&m, &parentMatrix, &product);
        m = product;
    }
    return m;
}

Matrix4x4f Transform::GetPositionRotationMatrix() const
{
    Vector3f p;
    Quaternionf q;
    GetPositionAndRotation(p, q);
    Matrix4x4f m;
    m.SetTR(p, q);
    return m;
}

Matrix4x4f Transform::GetInversePositionRotationMatrix() const
{
    Vector3f p;
    Quaternionf q;
    GetPositionAndRotation(p, q);
    Matrix4x4f m;
    m.SetInverseTR(p, q);
    return m;
}

Matrix4x4f Transform::GetWorldScaleMatrix()
{
    Matrix4x4f world;
    const int kind = ComputeLocalToWorld(world);
    Matrix4x4f out;
    if ((kind & (kUniformScale | kNonUniformScale)) == 0)
    {
        out.SetIdentity();
        return out;
    }
    const Matrix4x4f inversePR = GetInversePositionRotationMatrix();
    MultiplyMatrices4x4(&inversePR, &world, &out);
    out.Get(0, 3) = 0.0f;
    out.Get(1, 3) = 0.0f;
    out.Get(2, 3) = 0.0f;
    return out;
}

int Transform::GetWorldMatricesSplitScale(Matrix4x4f& positionRotation, Matrix4x4f& scale, float& uniformScale) const
{
    // The world matrix without the cache.
    Matrix4x4f world = ComputeLocalMatrix();
    int kind = m_LocalScaleKind;
    float xScale = m_LocalScale.x;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
    {
        const Matrix4x4f local = a->ComputeLocalMatrix();
        Matrix4x4f product;
        MultiplyMatrices4x4(&local, &world, &product);
        world = product;
        kind = CombineScaleKind(a->m_LocalScaleKind, kind);
        xScale *= a->m_LocalScale.x;
    }
    kind = FinishScaleKind(kind);
    if (kind & kNonUniformScale)
    {
        positionRotation = GetPositionRotationMatrix();
        const Matrix4x4f inversePR = GetInversePositionRotationMatrix();
        MultiplyMatrices4x4(&inversePR, &world, &scale);
        scale.Get(0, 3) = 0.0f;
        scale.Get(1, 3) = 0.0f;
        scale.Get(2, 3) = 0.0f;
        uniformScale = 1.0f;
    }
    else
    {
        positionRotation = world;
        scale.SetIdentity();
        uniformScale = xScale;
    }
    return kind;
}

// ---- Notification ----

// Inline in the change walk (a call per Transform otherwise); the messages, rarely due, are out of line.
// `calledOut` is set when they were sent (a call out of the walk).
[[gnu::always_inline]] inline int Transform::NotifySelf(int mask, bool& calledOut)
{
    const int pending = m_PendingChangeMask;
    const int m = mask | pending;
    m_PendingChangeMask = 0;
    m_CacheValid = 0;
    m_HasChanged = 1;
    // The own mask differs from m in kChangedByAncestor alone, so m tells whether a message is due.
    if (m_TransformChangedWanted || (m & kParentingChanged) != 0)
    {
        SendChangeMessages(pending != 0 ? (m & ~kChangedByAncestor) : m);
        calledOut = true;
    }
    return m | kPositionChanged | kChangedByAncestor;
}

[[gnu::always_inline]] inline int Transform::NotifySelf(int mask)
{
    bool calledOut = false;
    return NotifySelf(mask, calledOut);
}

void Transform::SendChangeMessages(int ownMask)
{
    CountNotifyCallout();
    // The owner pointer as it is when already resolved (the usual case), without the out-of-line look-up.
    GameObject* gameObject =
        m_GameObject.IsTagged() ? GetGameObjectPtr() : static_cast<GameObject*>(m_GameObject.GetPointerIfResolved());
    if (gameObject != nullptr)
    {
        if (m_TransformChangedWanted)
        {
            MessageData data;
            data.SetInt(ownMask);
            gameObject->SendNativeMessage(kTransformChanged, data);
        }
        if (ownMask & (kParentingChanged | kSiblingOrderChanged))
        {
            gameObject->RecheckActivation();
            SendToGameObject(gameObject, kTransformParentChanged);
        }
    }
}

namespace
{
// One Transform of a change walk whose children are still being visited: the next child index, the size
// of the child list when the frame was made, the mask its children get, and its entry in the walk's
// recording. 32 bytes: the walk's count of frames is then a shift of the list's length in bytes.
struct alignas(32) NotifyWalkFrame
{
    Transform* transform;
    uint32_t next;
    uint32_t size;
    int childMask;
    uint32_t entry;
};
// The walks in progress on this thread; a walk started by a message handler of another walk works above
// the frames of that one and leaves them as it found them.
thread_local std::vector<NotifyWalkFrame> t_NotifyWalk;
// Counts the calls out of a walk that can change child lists (message handlers, activation, resolving a
// link by id, which may load and repair Transforms). While it stands still, every list is as it was.
thread_local uint64_t t_NotifyCallouts = 0;

// One Transform in a recorded walk, in visiting order: the entry of its parent and its index in the
// parent's child list.
struct NotifyOrderEntry
{
    Transform* transform;
    uint32_t parent;
    uint32_t index;
};

// The order a walk from `root` visited its subtree in, recorded while the hierarchy's links did not
// change (Transform::GetHierarchyChangeCount). While that count is still `changes`, every
// child list and parent link below `root` is as it was, so a walk from `root` visits the same Transforms
// in the same order: it goes down the array (the Transforms' addresses known ahead, the memory loads
// overlapping) instead of down the child lists (two dependent loads a level). `masks` holds each entry's
// children's mask during a replay.
struct NotifyOrder
{
    Transform* root = nullptr;
    uint64_t changes = 0;
    uint64_t lastUse = 0;
    bool busy = false; // a replay of it is in progress (a handler's walk neither replays nor replaces it)
    std::vector<NotifyOrderEntry> entries;
    std::vector<int> masks;
};
// Smaller subtrees walk their lists as fast as a replay.
constexpr size_t kMinRecordedWalk = 32;
constexpr size_t kNotifyOrderSlots = 4;
// How many entries ahead a replay asks for a Transform's memory.
constexpr size_t kNotifyPrefetchDistance = 8;
thread_local NotifyOrder t_NotifyOrders[kNotifyOrderSlots];
thread_local uint64_t t_NotifyOrderUses = 0;
// The entries of the walks in progress on this thread, each walk's above those of the walk it runs in.
thread_local std::vector<NotifyOrderEntry> t_NotifyRecording;

NotifyOrder* FindNotifyOrder(const Transform* root, uint64_t changes)
{
    for (NotifyOrder& order : t_NotifyOrders)
        if (order.root == root && order.changes == changes && !order.busy)
        {
            order.lastUse = ++t_NotifyOrderUses;
            return &order;
        }
    return nullptr;
}

void StoreNotifyOrder(Transform* root, uint64_t changes, const NotifyOrderEntry* entries, size_t count)
{
    NotifyOrder* slot = nullptr;
    for (NotifyOrder& order : t_NotifyOrders)
        if (!order.busy && (slot == nullptr || order.root == root || order.lastUse < slot->lastUse))
        {
            slot = &order;
            if (order.root == root)
                break;
        }
    if (slot == nullptr)
        return;
    slot->root = root;
    slot->changes = changes;
    slot->lastUse = ++t_NotifyOrderUses;
    slot->entries.assign(entries, entries + count);
    slot->masks.resize(count);
}

// Field by field, as the frames below: an entry built on the stack and copied in whole is read back as one
// 16-byte load before its three parts are stored, and the load waits for them.
inline void PushNotifyOrderEntry(std::vector<NotifyOrderEntry>& recording, Transform* transform, uint32_t parent,
                                 uint32_t index)
{
    recording.emplace_back();
    NotifyOrderEntry& entry = recording.back();
    entry.transform = transform;
    entry.parent = parent;
    entry.index = index;
}

// Field by field: a frame built on the stack and copied in whole is read back before its parts are stored.
inline void PushNotifyWalkFrame(std::vector<NotifyWalkFrame>& walk, Transform* transform, size_t next, size_t size,
                                int childMask, uint32_t entry)
{
    walk.emplace_back();
    NotifyWalkFrame& frame = walk.back();
    frame.transform = transform;
    frame.next = static_cast<uint32_t>(next);
    frame.size = static_cast<uint32_t>(size);
    frame.childMask = childMask;
    frame.entry = entry;
}
} // namespace

void Transform::CountNotifyCallout() { ++t_NotifyCallouts; }

// Pre-order over the subtree, children in sibling order, as a loop over an explicit list of frames: a
// 10,000-deep chain would otherwise be 10,000 nested calls. A handler may change a child list, so once
// anything has called out of the walk each step indexes the list afresh, as the nested calls did; until
// then the sizes noted in the frames hold, and a finished frame is dropped without reading its Transform.
// A walk that left every link as it was (its handlers too) is recorded (NotifyOrder), and the next walk
// from the same Transform replays the recording while the links are unchanged, calling the same
// notifications in the same order with the same masks; when a handler changes links, the replay turns
// into the walk over frames, with the frames the walk would have had at that point.
void Transform::NotifyChanged(int mask)
{
    const int childMask = NotifySelf(mask);
    if (m_Children.empty())
        return;
    std::vector<NotifyWalkFrame>& walk = t_NotifyWalk;
    const uint64_t callouts = t_NotifyCallouts;
    const size_t base = walk.size();
    const uint64_t changes = GetHierarchyChangeCount();
    // The recording of this walk, until something calls out of it.
    std::vector<NotifyOrderEntry>& recording = t_NotifyRecording;
    const size_t recordBase = recording.size();
    bool recordable = false;
    if (NotifyOrder* order = FindNotifyOrder(this, changes))
    {
        order->busy = true;
        const NotifyOrderEntry* entries = order->entries.data();
        int* masks = order->masks.data();
        const size_t count = order->entries.size();
        masks[0] = childMask;
        // The mask of the entry before is kept at hand: along a chain each entry's parent is the one before,
        // and a load of what was just stored would wait for the store.
        int previousMask = childMask;
        // Entry k's notification; false when it called out and the links changed, so that the recording no
        // longer holds from there on. Only the messages of a notification call out (and always count).
        const auto replay = [&](size_t k)
        {
            const NotifyOrderEntry& entry = entries[k];
            const int parentMask = entry.parent == k - 1 ? previousMask : masks[entry.parent];
            bool calledOut = false;
            previousMask = entry.transform->NotifySelf(parentMask, calledOut);
            masks[k] = previousMask;
            return !calledOut || GetHierarchyChangeCount() == changes;
        };
        // The entries with one to ask memory for ahead, then the last few.
        const size_t prefetchEnd = count > kNotifyPrefetchDistance ? count - kNotifyPrefetchDistance : 1;
        size_t k = 1;
        bool linksChanged = false;
        for (; k < prefetchEnd; ++k)
        {
            __builtin_prefetch(&entries[k + kNotifyPrefetchDistance].transform->m_HasChanged, 1);
            if (!replay(k))
            {
                linksChanged = true;
                break;
            }
        }
        if (!linksChanged)
            for (; k < count; ++k)
                if (!replay(k))
                    break;
        if (k == count)
        {
            order->busy = false;
            return;
        }
        // A handler changed links: the walk goes on over frames, those of entry k's ancestors (each next at
        // the child on the path), then its own.
        size_t depth = 0;
        for (size_t j = k; j != 0; j = entries[j].parent)
            ++depth;
        walk.resize(base + depth);
        size_t slot = base + depth;
        for (size_t j = k; j != 0; j = entries[j].parent)
        {
            const NotifyOrderEntry& parent = entries[entries[j].parent];
            NotifyWalkFrame& frame = walk[--slot];
            frame.transform = parent.transform;
            frame.next = entries[j].index + 1;
            frame.size = static_cast<uint32_t>(parent.transform->m_Children.size());
            frame.childMask = masks[entries[j].parent];
            frame.entry = 0;
        }
        Transform* const child = entries[k].transform;
        const int grandchildMask = masks[k];
        order->busy = false;
        if (!child->m_Children.empty())
            PushNotifyWalkFrame(walk, child, 0, child->m_Children.size(), grandchildMask, 0);
    }
    else
    {
        recordable = true;
        PushNotifyOrderEntry(recording, this, 0, 0);
        PushNotifyWalkFrame(walk, this, 0, m_Children.size(), childMask, 0);
    }
    while (walk.size() > base)
    {
        NotifyWalkFrame& top = walk.back();
        const bool unchanged = t_NotifyCallouts == callouts;
        if (unchanged && top.next >= top.size)
        {
            walk.pop_back();
            continue;
        }
        Transform* const parent = top.transform;
        Transform* child = nullptr;
        size_t i = top.next;
        for (; i < parent->m_Children.size(); ++i)
            if ((child = parent->GetOwnChild(i)) != nullptr)
                break;
        if (child == nullptr)
        {
            walk.pop_back();
            continue;
        }
        top.next = static_cast<uint32_t>(i + 1);
        uint32_t entry = 0;
        if (recordable)
        {
            recordable = GetHierarchyChangeCount() == changes;
            if (recordable)
            {
                entry = static_cast<uint32_t>(recording.size() - recordBase);
                PushNotifyOrderEntry(recording, child, top.entry, static_cast<uint32_t>(i));
            }
        }
        // Warning: the handlers NotifySelf calls may start walks of their own, which can move the frames.
        const int grandchildMask = child->NotifySelf(top.childMask);
        if (!child->m_Children.empty())
            PushNotifyWalkFrame(walk, child, 0, child->m_Children.size(), grandchildMask, entry);
    }
    const size_t recorded = recording.size() - recordBase;
    if (recordable && recorded >= kMinRecordedWalk && GetHierarchyChangeCount() == changes)
        StoreNotifyOrder(this, changes, recording.data() + recordBase, recorded);
    recording.resize(recordBase);
}

// The walks below go over the subtree on an explicit stack, as NotifyChanged does: a very deep hierarchy would
// otherwise be as many nested calls and overflow the thread's stack.
void Transform::InvalidateWorldMatrixCache()
{
    std::vector<Transform*> walk;
    walk.push_back(this);
    while (!walk.empty())
    {
        Transform* transform = walk.back();
        walk.pop_back();
        transform->m_CacheValid = 0;
        transform->m_HasChanged = 1;
        for (size_t i = 0; i < transform->m_Children.size(); ++i)
            if (Transform* child = transform->GetOwnChild(i))
                walk.push_back(child);
    }
}

namespace
{
// A Transform whose children a walk is going through, and the index of the next one. The list is indexed
// afresh at each step, as nested calls did, because a message handler may change it.
struct ChildWalkFrame
{
    Transform* transform;
    size_t next;
};
} // namespace

// Pre-order, children in sibling order: each game object gets the message before its descendants.
void Transform::BroadcastNativeMessage(const MessageIdentifier& message, MessageData& data)
{
    if (GameObject* gameObject = GetGameObjectPtr())
        gameObject->SendNativeMessage(message, data);
    std::vector<ChildWalkFrame> walk;
    walk.push_back(ChildWalkFrame{this, 0});
    while (!walk.empty())
    {
        ChildWalkFrame& top = walk.back();
        if (top.next >= top.transform->m_Children.size())
        {
            walk.pop_back();
            continue;
        }
        Transform* child = top.transform->GetOwnChild(top.next++);
        if (child == nullptr)
            continue;
        // Warning: the handlers may re-enter the hierarchy; `top` is not used past this call.
        if (GameObject* gameObject = child->GetGameObjectPtr())
            gameObject->SendNativeMessage(message, data);
        walk.push_back(ChildWalkFrame{child, 0});
    }
}

void Transform::SendBeforeParentChanged()
{
    MessageData data;
    BroadcastNativeMessage(kBeforeTransformParentChanged, data);
}

// ---- Setters ----

void Transform::SetLocalPosition(const Vector3f& v)
{
    m_LocalPosition = v;
    NotifyChanged(kPositionChanged);
}

void Transform::SetPositionWithoutNotification(const Vector3f& worldPosition)
{
    if (const Transform* parent = GetParent())
        m_LocalPosition = parent->InverseTransformPoint(worldPosition);
    else
        m_LocalPosition = worldPosition;
}

void Transform::SetPosition(const Vector3f& v)
{
    SetPositionWithoutNotification(v);
    NotifyChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& q)
{
    m_LocalRotation = NormalizeOrIdentity(q);
    NotifyChanged(kRotationChanged);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    SetLocalRotation(EulerToQuaternion(degrees * 0.017453294f));
}

void Transform::SetRotationWithoutNotification(const Quaternionf& worldRotation)
{
    if (const Transform* parent = GetParent())
        m_LocalRotation = Conjugate(parent->GetRotation()) * worldRotation;
    else
        m_LocalRotation = worldRotation;
}

void Transform::SetRotation(const Quaternionf& q)
{
    SetRotationWithoutNotification(q);
    m_LocalRotation = NormalizeOrIdentity(m_LocalRotation);
    NotifyChanged(kRotationChanged);
}

void Transform::SetRotationUnnormalized(const Quaternionf& q)
{
    SetRotationWithoutNotification(q);
    NotifyChanged(kRotationChanged);
}

void Transform::SetPositionAndRotationWithoutNotification(const Vector3f& worldPosition,
                                                          const Quaternionf& worldRotation)
{
    SetPositionWithoutNotification(worldPosition);
    SetRotationWithoutNotification(worldRotation);
    m_LocalRotation = NormalizeOrIdentity(m_LocalRotation);
}

void Transform::SetPositionAndRotation(const Vector3f& p, const Quaternionf& q)
{
    SetPositionAndRotationWithoutNotification(p, q);
    NotifyChanged(kPositionChanged | kRotationChanged);
}

void Transform::SetLocalScale(const Vector3f& v)
{
    m_LocalScale = v;
    RecomputeScaleKind();
    NotifyChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::SetLocalTRS(const Vector3f& p, const Quaternionf& q, const Vector3f& s)
{
    m_LocalPosition = p;
    m_LocalRotation = NormalizeOrIdentity(q);
    m_LocalScale = s;
    RecomputeScaleKind();
    NotifyChanged(kPositionChanged | kRotationChanged | kScaleChanged);
}

void Transform::SetPositionToMatchPoint(const Vector3f& worldPoint, const Vector3f& localPoint)
{
    SetPosition(GetPosition() + (worldPoint - TransformPoint(localPoint)));
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& m)
{
    m_LocalScale = Vector3f(1, 1, 1);
    Matrix3x3f inverse = GetWorldRotationAndScale();
    inverse.Invert();
    const Matrix3x3f residual = Multiply3x3(inverse, m);
    m_LocalScale = Vector3f(residual.Get(0, 0), residual.Get(1, 1), residual.Get(2, 2));
    RecomputeScaleKind();
}

// ---- Deferred setters ----

void Transform::SetLocalPositionDeferred(const Vector3f& v)
{
    if (SqrMagnitude(v - m_LocalPosition) < kNormalizeEpsilon * kNormalizeEpsilon)
        return;
    m_LocalPosition = v;
    AddPendingChange(kPositionChanged);
}

void Transform::SetLocalRotationDeferred(const Quaternionf& q)
{
    const Quaternionf difference = q - m_LocalRotation;
    const Quaternionf sum = q + m_LocalRotation;
    const float limit = kNormalizeEpsilon * kNormalizeEpsilon;
    if (Dot(difference, difference) < limit || Dot(sum, sum) < limit)
        return;
    m_LocalRotation = q;
    AddPendingChange(kRotationChanged | ((m_CachedKind & kMirroredScale) ? kScaleChanged : 0));
}

void Transform::SetLocalScaleDeferred(const Vector3f& v)
{
    if (SqrMagnitude(v - m_LocalScale) < kNormalizeEpsilon * kNormalizeEpsilon)
        return;
    m_LocalScale = v;
    AddPendingChange(kScaleChanged);
    RecomputeScaleKind();
}

// A Transform with pending changes is notified once (the notification covers its descendants); below one
// without, the walk goes on to its children.
namespace
{
// The frames of the flushes in progress on this thread, kept from call to call: a flush (every animator's,
// every frame) allocates nothing once the stack has grown. A nested flush (from a handler) works above
// the frames of the one it interrupts and leaves them as they were.
thread_local std::vector<ChildWalkFrame> t_FlushWalk;
} // namespace

void Transform::FlushPendingChanges()
{
    if (m_PendingChangeMask != 0)
    {
        NotifyChanged(0);
        return;
    }
    std::vector<ChildWalkFrame>& walk = t_FlushWalk;
    const size_t base = walk.size();
    walk.push_back(ChildWalkFrame{this, 0});
    while (walk.size() > base)
    {
        // Indexed afresh each step: a nested flush may have moved the stack.
        ChildWalkFrame& top = walk.back();
        if (top.next >= top.transform->m_Children.size())
        {
            walk.pop_back();
            continue;
        }
        Transform* child = top.transform->GetOwnChild(top.next++);
        if (child == nullptr)
            continue;
        if (child->m_PendingChangeMask != 0)
            child->NotifyChanged(0); // Warning: the handlers may re-enter the hierarchy.
        else
            walk.push_back(ChildWalkFrame{child, 0});
    }
}

// ---- Re-parenting and sibling order ----

bool Transform::SetParent(Transform* newParent, SetParentOption mode)
{
    GameObject* gameObject = GetGameObjectPtr();
    GameObject* newParentObject = newParent != nullptr ? newParent->GetGameObjectPtr() : nullptr;
    if ((gameObject != nullptr && gameObject->IsDestroying()) ||
        (newParentObject != nullptr && newParentObject->IsDestroying()))
        return false;

    Transform* oldParent = GetParent();
    GameObject* oldParentObject = oldParent != nullptr ? oldParent->GetGameObjectPtr() : nullptr;
    if ((oldParentObject != nullptr && oldParentObject->IsActivating()) ||
        (newParentObject != nullptr && newParentObject->IsActivating()))
    {
        ErrorString("Cannot change GameObject hierarchy while activating or deactivating the parent.", GetInstanceID());
        return false;
    }
    if (newParent != nullptr && newParent->IsChildOf(this))
        return false;

    SendBeforeParentChanged();

    Vector3f worldPosition;
    Quaternionf worldRotation;
    GetPositionAndRotation(worldPosition, worldRotation);
    const Matrix3x3f worldRotationAndScale = GetWorldRotationAndScale();
    const bool isRect = GetClassID() == kRectTransformClassID;
    Vector3f rectPosition(0, 0, 0);
    Vector2f rectState(0, 0);
    if (isRect)
        RecordWorldRect(rectPosition, rectState);

    // Handlers of the message above may have moved things: take the parent afresh.
    oldParent = GetParent();
    NoteHierarchyChange();
    if (oldParent != nullptr)
    {
        const int index = oldParent->FindChildEntry(this);
        if (index < oldParent->GetChildrenCount())
            oldParent->m_Children.erase(oldParent->m_Children.begin() + index);
    }
    if (newParent != nullptr)
        newParent->m_Children.push_back(TransformLink(this));
    m_Father = newParent;

    int mask;
    if (mode == kWorldPositionStays)
    {
        SetPositionAndRotationWithoutNotification(worldPosition, worldRotation);
        SetWorldRotationAndScale(worldRotationAndScale);
        if (isRect)
            RestoreWorldRect(rectPosition, rectState);
        mask = kParentingChanged;
    }
    else
        mask = kPositionChanged | kRotationChanged | kScaleChanged | kParentingChanged;

    NotifyChanged(mask);
    if (oldParent != nullptr)
        SendToGameObject(oldParent->GetGameObjectPtr(), kTransformChildrenChanged);
    if (newParent != nullptr)
        SendToGameObject(newParent->GetGameObjectPtr(), kTransformChildrenChanged);
    InvalidateWorldMatrixCache();
    return true;
}

void Transform::RemoveFromParent(bool notify)
{
    Transform* parent = GetParent();
    if (parent == nullptr)
        return;
    GameObject* gameObject = GetGameObjectPtr();
    const bool messages = notify && gameObject != nullptr;
    if (messages)
        SendBeforeParentChanged();
    NoteHierarchyChange();
    auto& siblings = parent->m_Children;
    if (!siblings.empty() && siblings.back() == this)
        siblings.pop_back();
    else
        parent->RemoveChild(this);
    if (messages)
    {
        NotifyChanged(kParentingChanged);
        SendToGameObject(parent->GetGameObjectPtr(), kTransformChildrenChanged);
    }
}

void Transform::RemoveChild(Transform* child)
{
    const int index = FindChildEntry(child);
    NoteHierarchyChange();
    if (index < GetChildrenCount())
        m_Children.erase(m_Children.begin() + index);
}

void Transform::SetAsFirstSibling()
{
    Transform* parent = GetParent();
    if (parent == nullptr || parent->GetChildrenCount() < 2)
        return;
    const int index = parent->FindChildEntry(this);
    if (index == 0 || index >= parent->GetChildrenCount())
        return;
    NoteHierarchyChange();
    auto& siblings = parent->m_Children;
    TransformLink self = siblings[index];
    siblings.erase(siblings.begin() + index);
    siblings.insert(siblings.begin(), self);
    NotifyChanged(kSiblingOrderChanged);
}

// ---- Registration ----

template <>
Object* ProduceObject<Transform>(MemoryLabel label, ObjectCreationMode mode)
{
    if (label.identifier == kMemBaseObjectId)
        label = VORNA_MEMLABEL(Transform);
    void* memory = AllocateMemory(sizeof(Transform), alignof(Transform), label, kAllocateOptionNone, "", __LINE__);
    if (memory == nullptr)
        return nullptr;
    return new (memory) Transform(label, mode);
}

VORNA_REGISTER_CLASS(Transform, Component, kConcrete)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(Transform)
