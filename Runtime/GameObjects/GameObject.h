// GameObject: a named, layered, tagged engine object with an ordered component list whose first entry
// is its Transform; activation over the hierarchy and the two lists of active GameObjects.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/InternedName.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/Component.h"
#include "Runtime/GameObjects/SerializedPPtr.h"
#include "Runtime/GameObjects/TaggedObjectPtr.h"
#include "Runtime/Memory/StlAllocator.h"

class Transform;
class PostLoadQueue;
struct MessageIdentifier;
struct MessageData;

// Wanted-notification bits of components.
enum WantedNotification
{
    kWantsCollisionStay = 1,
    kWantsCollisionEnterExit = 2,
    kWantsTransformChanged = 8,
    kWantsWillRenderObject = 16,
    kWantsVelocityChange = 32,
    kWantsAnimatorMove = 64,
    kWantsAnimatorIK = 128,
    kWantsCollisions2D = 256,
};

struct ComponentEntry
{
    int32_t classID = 0; // the component's ClassID when it was added or loaded
    TaggedObjectPtr component;

    // The component, resolved once. Null when it cannot be loaded, or when the object is not a component of
    // the entry's class: messages and downcasts go by that class, and a damaged file can name any object.
    Component* Resolve();
};

// Membership of one GameObject in a circular active list; prev is null while not linked.
struct GameObjectListNode
{
    GameObjectListNode* prev = nullptr;
    GameObjectListNode* next = nullptr;
    GameObject* owner = nullptr;

    bool IsLinked() const { return prev != nullptr; }
    void Unlink();
    // Appends before the sentinel `head`.
    void InsertBefore(GameObjectListNode& head);
};

// The two circular lists of GameObjects active in the hierarchy: tagged (m_Tag != 0) and untagged.
struct ActiveGameObjectLists
{
    GameObjectListNode tagged;
    GameObjectListNode untagged;
    ActiveGameObjectLists();
    // GameObjects in list order, tagged list first when both are asked for.
    std::vector<GameObject*> Collect(bool taggedList) const;
};
// Created by the GameObject class's init callback; null before and after.
ActiveGameObjectLists* GetActiveGameObjectLists();

class GameObject : public EditorExtension
{
public:
    static constexpr int kClassID = 1;
    static constexpr const char* kTypeName = "GameObject";
    using Container = std::vector<ComponentEntry, StlAllocator<ComponentEntry, kMemBaseObjectId>>;

    GameObject(MemoryLabel label, ObjectCreationMode mode);
    ~GameObject() override;

    int VirtualGetClassID() const override { return kClassID; }
    void AwakeAfterLoad(int awakeMode) override;
    void CheckConsistency() override;
    void Reset() override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    void SetHideFlags(int flags) override;
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Queries.
    // Answered from the cached state when it is known (the update passes ask it of every behaviour).
    bool IsActive() const { return m_IsActiveCached != 255 ? m_IsActiveCached != 0 : ComputeIsActive(); }
    bool IsSelfActive() const { return m_IsActive; }
    // A hint only: asks the caches for the state IsActive reads.
    void PrefetchActiveState() const { __builtin_prefetch(&m_IsActiveCached); }
    Transform* GetTransformPtr();
    Transform& GetTransform() { return *GetTransformPtr(); }
    Component* QueryComponentExactClassID(int classID);
    Component* QueryComponentByClassID(int classID);
    int CountDerivedComponents(int classID) const;
    Component* FindConflictingComponent(int classID);
    int GetComponentCount() const { return static_cast<int>(m_Component.size()); }
    Component* GetComponentPtrAtIndex(int index);
    int GetComponentClassIDAtIndex(int index) const { return m_Component[index].classID; }
    int GetComponentIndex(const Component* component);
    Container& GetComponentContainerInternal() { return m_Component; }

    // Activation. Runs user code (Awake, OnEnable, OnDisable of the hierarchy's behaviours), which may
    // add, remove or destroy components and GameObjects: component pointers and indices taken before
    // the call may be stale after it.
    void Activate();
    void Deactivate(DeactivateOperation operation);
    void SetActive(bool active);
    void RecheckActivation();
    void ActivateAwakeRecursively(DeactivateOperation operation);
    bool IsActivating() const { return m_IsActivating; }
    bool IsDestroying() const { return m_IsDestroying; }
    // 0, 1 or 255 (not computed).
    uint8_t GetIsActiveCachedForTests() const { return m_IsActiveCached; }

    // Changes.
    uint32_t GetLayer() const { return m_Layer; }
    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    void SetLayer(uint32_t layer);
    uint16_t GetTag() const { return m_Tag; }
    void SetTag(uint16_t tag);
    void SetIsStatic(bool) {}
    // Invalidate component indices and pointers into the component list taken before the call;
    // AddComponentInternal also runs user code (the component's awake and activation).
    void AddComponentInternal(Component* component);
    void AddComponentEntry(Component* component);
    void RemoveComponentAtIndex(int index);
    // The component of an entry, resolved once. Resolving may load objects whose repair changes this list:
    // the entry is read again afterwards and the pointer stored back only while it still names that id.
    Component* ResolveComponentAt(size_t index);
    // True when an entry names the component, by pointer or id, without resolving any.
    bool ListsComponent(const Component& component) const;
    void UpdateWantedNotifications();
    int32_t GetWantedNotifications() const { return m_WantedNotifications; }
    void UpdateActiveList();
    void WillDestroyGameObject();
    void EnsureUniqueTransform(bool preferAddedTransform, bool force);

    // Messages. Runs user code (the receivers' handlers), which may change the component list.
    void SendNativeMessage(const MessageIdentifier& message, MessageData& data);
    bool WillHandleMessage(const MessageIdentifier& message);

    const GameObjectListNode& GetActiveListNode() const { return m_ActiveListNode; }

    static void RegisterClass();
    static void InitializeClass();
    static void CleanupClass();

private:
    // Works the state out from the own switch and the parents' and caches it.
    bool ComputeIsActive() const;
    void ActivateAwakeRecursivelyInternal(DeactivateOperation operation, PostLoadQueue& queue);
    template <class TransferFunction>
    void TransferComponents(TransferFunction& transfer);

    Container m_Component;
    uint32_t m_Layer; // set by Reset or loading
    uint16_t m_Tag = 0;
    bool m_IsActive = false;        // the GameObject's own switch; active in the hierarchy needs every parent's too
    uint8_t m_IsActiveCached = 255; // IsActive() as last computed: 0 or 1, 255 after any change that may alter it
    bool m_IsDestroying = false;    // set once destruction began; never cleared, no component is added after
    bool m_IsActivating = false;    // true only inside Activate/Deactivate of this GameObject (re-entry guard)
    int32_t m_WantedNotifications = 0;
    InternedName m_Name;
    GameObjectListNode m_ActiveListNode;
};

void RegisterClass_GameObject();

// The serialized form of one component entry: ("first" ClassID, "second" reference).
struct ComponentPair
{
    int32_t first = 0;
    PPtr<Component> second;
    static std::string GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

template <class TransferFunction>
void GameObject::TransferComponents(TransferFunction& transfer)
{
    std::vector<ComponentPair> pairs;
    if (!transfer.IsReading())
        for (const ComponentEntry& entry : m_Component)
            pairs.push_back(ComponentPair{entry.classID, PPtr<Component>(entry.component.GetInstanceID())});
    transfer.Transfer(pairs, "m_Component", kOwnerReferenceMetaFlags);
    if (transfer.IsRemapping())
    {
        for (size_t i = 0; i < pairs.size() && i < m_Component.size(); ++i)
            if (pairs[i].second.GetInstanceID() != m_Component[i].component.GetInstanceID())
                m_Component[i].component = TaggedObjectPtr::FromInstanceID(pairs[i].second.GetInstanceID());
    }
    else if (transfer.IsReading())
    {
        if (pairs.size() != m_Component.size())
        {
            Container resized;
            resized.reserve(pairs.size());
            resized.resize(pairs.size());
            m_Component.swap(resized);
        }
        for (size_t i = 0; i < pairs.size(); ++i)
            m_Component[i] =
                ComponentEntry{pairs[i].first, TaggedObjectPtr::FromInstanceID(pairs[i].second.GetInstanceID())};
    }
}

template <class TransferFunction>
void GameObject::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(4);
    EditorExtension::Transfer(transfer);
    if (!(transfer.GetFlags() & kTransferSkipOwnerReference))
        TransferComponents(transfer);
    transfer.Transfer(m_Layer, "m_Layer");
    std::string name = GetName();
    transfer.Transfer(name, "m_Name");
    transfer.Align();
    if (transfer.IsReading())
        SetName(name.c_str());
    transfer.Transfer(m_Tag, "m_Tag");
    transfer.Transfer(m_IsActive, "m_IsActive");
}
