// GameObject: component list and lookups, activation over the hierarchy, active lists, layer, tag and
// hide-flag changes, wanted notifications and native message sending.
//
// Rules kept: entries resolve with the class they must have (`ComponentEntry::Resolve`), an object of another class
// to null: at load such an entry is dropped ("Component %s could not be loaded when loading game object. Cleaning
// up!"). Entries are resolved by index on a copy (`ResolveComponentAt`), the pointer stored back only while the
// entry still names that id (loading a component may repair this very list). Read from a file, an entry whose
// component names another owner is dropped ("Component %s belongs to another game object; removed from this one."),
// an owner-less component adopted; a second Transform is removed ("Game object has more than one Transform; removed
// the extra one."), judged by the object's class; an entry naming a component listed before is dropped ("Component
// %s is listed twice by its game object; removed the second entry."), so no component is destroyed twice.
#include "Runtime/GameObjects/GameObject.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Serialize/PostLoadQueue.h"

namespace
{
ActiveGameObjectLists* gActiveLists = nullptr;

void Unlink(GameObjectListNode& node)
{
    if (node.IsLinked())
        node.Unlink();
}
}

// ---- Active lists ----

void GameObjectListNode::Unlink()
{
    prev->next = next;
    next->prev = prev;
    prev = nullptr;
    next = nullptr;
}

void GameObjectListNode::InsertBefore(GameObjectListNode& head)
{
    prev = head.prev;
    next = &head;
    head.prev->next = this;
    head.prev = this;
}

ActiveGameObjectLists::ActiveGameObjectLists()
{
    tagged.prev = tagged.next = &tagged;
    untagged.prev = untagged.next = &untagged;
}

std::vector<GameObject*> ActiveGameObjectLists::Collect(bool taggedList) const
{
    std::vector<GameObject*> out;
    const GameObjectListNode& head = taggedList ? tagged : untagged;
    for (const GameObjectListNode* node = head.next; node != &head; node = node->next)
        out.push_back(node->owner);
    return out;
}

ActiveGameObjectLists* GetActiveGameObjectLists() { return gActiveLists; }

// ---- Construction ----

GameObject::GameObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode), m_Layer(0)
{
    m_ActiveListNode.owner = this;
}

GameObject::~GameObject()
{
    Unlink(m_ActiveListNode);
    m_Name.Release();
}

void GameObject::Reset()
{
    EditorExtension::Reset();
    m_Layer = 0;
    m_Tag = 0;
}

Component* ComponentEntry::Resolve()
{
    if (!::IsDerivedFrom(classID, Component::kClassID))
        return nullptr;
    return static_cast<Component*>(component.Resolve(classID));
}

bool GameObject::ListsComponent(const Component& component) const
{
    const int32_t id = component.GetInstanceID();
    for (const ComponentEntry& entry : m_Component)
        if (entry.component.GetPointerIfResolved() == &component || (id != 0 && entry.component.GetInstanceID() == id))
            return true;
    return false;
}

Component* GameObject::ResolveComponentAt(size_t index)
{
    if (index >= m_Component.size())
        return nullptr;
    if (!m_Component[index].component.IsTagged())
        return m_Component[index].Resolve();
    ComponentEntry copy = m_Component[index];
    Component* component = copy.Resolve();
    if (component != nullptr && index < m_Component.size() && m_Component[index].classID == copy.classID &&
        m_Component[index].component.IsTagged() &&
        m_Component[index].component.GetInstanceID() == component->GetInstanceID())
        m_Component[index].component = copy.component;
    return component;
}

void GameObject::AwakeAfterLoad(int awakeMode)
{
    // An entry whose object exists but is not a component of the entry's class (a damaged file) is dropped.
    // Read from a file, an entry whose component names another owner is dropped too: destroying either
    // owner would free the component the other still lists.
    const bool fromFile = (awakeMode & ~kActivateAwakeFromLoad) >= kDidLoadFromDisk &&
                          (awakeMode & ~kActivateAwakeFromLoad) <= kDidLoadThreaded;
    for (size_t i = 0; i < m_Component.size();)
    {
        Component* component = ResolveComponentAt(i);
        const bool missing = component == nullptr;
        if (i >= m_Component.size())
            break;
        // The same component listed twice would be destroyed twice.
        bool listedBefore = false;
        for (size_t j = 0; component != nullptr && j < i && !listedBefore; ++j)
            listedBefore = m_Component[j].component.GetInstanceID() == component->GetInstanceID();
        if (listedBefore && fromFile)
        {
            ErrorString(std::string("Component ") + component->GetClassName() +
                            " is listed twice by its game object; removed the second entry.",
                        GetInstanceID());
            m_Component.erase(m_Component.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (component != nullptr && fromFile && component->GetGameObjectInstanceID() != GetInstanceID())
        {
            if (component->GetGameObjectInstanceID() == 0)
                component->SetGameObjectInternal(this);
            else
            {
                ErrorString(std::string("Component ") + component->GetClassName() +
                                " belongs to another game object; removed from this one.",
                            GetInstanceID());
                m_Component.erase(m_Component.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
        }
        Object* loaded = missing && m_Component[i].component.IsTagged()
                             ? PPtrBase::Dereference(m_Component[i].component.GetInstanceID())
                             : nullptr;
        if (loaded != nullptr && i < m_Component.size())
        {
            ErrorString("Component " + ::GetClassName(m_Component[i].classID) +
                            " could not be loaded when loading game object. Cleaning up!",
                        GetInstanceID());
            m_Component.erase(m_Component.begin() + static_cast<std::ptrdiff_t>(i));
            // A component of another class that names this game object as its owner is no longer listed
            // here: its owner link goes too, so that destroying this one leaves it no link to freed memory.
            if (loaded->IsDerivedFrom(Component::kClassID) &&
                static_cast<Component*>(loaded)->GetGameObjectInstanceID() == GetInstanceID() &&
                !ListsComponent(*static_cast<Component*>(loaded)))
                static_cast<Component*>(loaded)->SetGameObjectInternal(nullptr);
            continue;
        }
        ++i;
    }
    // Read from a file, one Transform only: with a second one below the first, walks through the children's
    // game objects came back to this one (activity, destruction). The first one that resolves is kept; the
    // others lose this owner.
    if (fromFile)
    {
        // By the object's class: an entry of a base class (Component) may name a Transform too.
        bool kept = false;
        for (size_t i = 0; i < m_Component.size();)
        {
            Component* transform = ResolveComponentAt(i);
            if (i >= m_Component.size())
                break;
            if (transform == nullptr || !transform->IsDerivedFrom(Transform::kClassID) || !kept)
            {
                kept = kept || (transform != nullptr && transform->IsDerivedFrom(Transform::kClassID));
                ++i;
                continue;
            }
            ErrorString("Game object has more than one Transform; removed the extra one.", GetInstanceID());
            m_Component.erase(m_Component.begin() + static_cast<std::ptrdiff_t>(i));
            if (transform->GetGameObjectInstanceID() == GetInstanceID())
                transform->SetGameObjectInternal(nullptr);
        }
    }
    UpdateWantedNotifications();
    UpdateActiveList();
}

const char* GameObject::GetName() const
{
    const char* name = m_Name.c_str();
    return name ? name : "";
}

void GameObject::SetName(const char* name) { m_Name.AssignText(name ? name : "", GetMemoryLabel()); }

void GameObject::SetHideFlags(int flags)
{
    Object::SetHideFlags(flags);
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Object* component = ResolveComponentAt(i))
            component->SetHideFlags(flags);
}

// ---- Queries ----

Transform* GameObject::GetTransformPtr()
{
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].classID == Transform::kClassID || m_Component[i].classID == Transform::kRectTransformClassID)
            return static_cast<Transform*>(ResolveComponentAt(i));
    return nullptr;
}

Component* GameObject::QueryComponentExactClassID(int classID)
{
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (m_Component[i].classID == classID)
            return ResolveComponentAt(i);
    return nullptr;
}

Component* GameObject::QueryComponentByClassID(int classID)
{
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (::IsDerivedFrom(m_Component[i].classID, classID))
            return ResolveComponentAt(i);
    return nullptr;
}

int GameObject::CountDerivedComponents(int classID) const
{
    int count = 0;
    for (const ComponentEntry& entry : m_Component)
        if (::IsDerivedFrom(entry.classID, classID))
            ++count;
    return count;
}

Component* GameObject::FindConflictingComponent(int classID)
{
    const std::vector<int32_t>& conflicts = GetConflictingComponentClasses(classID);
    if (conflicts.empty())
        return nullptr;
    for (size_t i = 0; i < m_Component.size(); ++i)
        for (int32_t conflict : conflicts)
            if (::IsDerivedFrom(m_Component[i].classID, conflict))
                return ResolveComponentAt(i);
    return nullptr;
}

Component* GameObject::GetComponentPtrAtIndex(int index)
{
    if (index < 0 || index >= GetComponentCount())
        return nullptr;
    return ResolveComponentAt(size_t(index));
}

int GameObject::GetComponentIndex(const Component* component)
{
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (ResolveComponentAt(i) == component)
            return static_cast<int>(i);
    return -1;
}

// ---- Activation ----

bool GameObject::ComputeIsActive() const
{
    GameObject& self = const_cast<GameObject&>(*this);
    self.m_IsActiveCached = (m_IsActive && !IsPersistent()) ? 1 : 0;
    if (Transform* transform = self.GetTransformPtr())
        if (Transform* parent = transform->GetParent())
            if (self.m_IsActiveCached == 1)
            {
                GameObject* parentObject = parent->GetGameObjectPtr();
                self.m_IsActiveCached = (parentObject != nullptr && parentObject->IsActive()) ? 1 : 0;
            }
    return m_IsActiveCached != 0;
}

void GameObject::ActivateAwakeRecursively(DeactivateOperation operation)
{
    PostLoadQueue queue(VORNA_MEMLABEL(TempAlloc));
    ActivateAwakeRecursivelyInternal(operation, queue);
    queue.AwakeAllInScriptOrder(kActivateAwakeFromLoad);
}

void GameObject::ActivateAwakeRecursivelyInternal(DeactivateOperation operation, PostLoadQueue& queue)
{
    if (m_IsActivating)
    {
        ErrorString("GameObject is already being activated or deactivated.", GetInstanceID());
        return;
    }
    m_IsActivating = true;

    bool changed;
    bool state;
    if (m_IsActiveCached == 255)
    {
        state = IsActive();
        changed = true;
    }
    else
    {
        const bool old = m_IsActiveCached != 0;
        m_IsActiveCached = 255;
        state = IsActive();
        changed = old != state;
    }

    if (Transform* transform = GetTransformPtr())
    {
        // Copied: a deactivation handler may re-parent a child.
        Transform::TransformComList children = transform->GetChildren();
        for (Transform* child : children)
            if (GameObject* childObject = child ? child->GetGameObjectPtr() : nullptr)
                childObject->ActivateAwakeRecursivelyInternal(operation, queue);
    }

    if (changed)
    {
        for (size_t i = 0; i < m_Component.size(); ++i)
        {
            Component* component = ResolveComponentAt(i);
            if (component == nullptr)
                continue;
            if (state)
            {
                component->SetGameObjectInternal(this);
                queue.Add(component);
            }
            else
                component->Deactivate(operation);
        }
        if (state)
            UpdateActiveList();
        else
            Unlink(m_ActiveListNode);
    }
    m_IsActivating = false;
}

void GameObject::Activate()
{
    if (IsActive())
        return;
    m_IsActive = true;
    ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::Deactivate(DeactivateOperation operation)
{
    if (!IsActive())
    {
        m_IsActive = false;
        return;
    }
    m_IsActive = false;
    ActivateAwakeRecursively(operation);
}

void GameObject::SetActive(bool active)
{
    if (active)
        Activate();
    else
        Deactivate(kNormalDeactivate);
}

void GameObject::RecheckActivation()
{
    if (m_IsActiveCached == 255)
        return;
    ActivateAwakeRecursively(kNormalDeactivate);
}

void GameObject::UpdateActiveList()
{
    Unlink(m_ActiveListNode);
    if (!IsActive() || gActiveLists == nullptr)
        return;
    m_ActiveListNode.InsertBefore(m_Tag != 0 ? gActiveLists->tagged : gActiveLists->untagged);
}

// ---- Components ----

void GameObject::AddComponentInternal(Component* component)
{
    if (component == nullptr)
        return;
    m_Component.push_back(ComponentEntry{component->GetClassID(), TaggedObjectPtr(component)});
    component->SetHideFlags(GetHideFlags());
    component->SetGameObjectInternal(this);
    component->AwakeAfterLoad(IsActive() ? kActivateAwakeFromLoad : kDefaultAwakeFromLoad);
    MessageData data;
    data.SetObject(Component::kClassID, component);
    SendNativeMessage(kDidAddComponent, data);
    UpdateWantedNotifications();
}

void GameObject::AddComponentEntry(Component* component)
{
    if (component == nullptr)
        return;
    m_Component.push_back(ComponentEntry{component->GetClassID(), TaggedObjectPtr(component)});
    component->SetGameObjectInternal(this);
}

void GameObject::RemoveComponentAtIndex(int index)
{
    if (index < 0 || index >= GetComponentCount())
        return;
    Component* component = ResolveComponentAt(size_t(index));
    if (index >= GetComponentCount())
        return;
    m_Component.erase(m_Component.begin() + index);
    if (component != nullptr)
        component->SetGameObjectInternal(nullptr);
    UpdateWantedNotifications();
}

void GameObject::UpdateWantedNotifications()
{
    const int32_t old = m_WantedNotifications;
    m_WantedNotifications = 0;
    if (m_IsDestroying)
        return;
    int32_t mask = 0;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = ResolveComponentAt(i))
            mask |= component->GetWantedNotifications();
    m_WantedNotifications = mask;
    if (mask == old)
        return;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = ResolveComponentAt(i))
            component->SetWantedNotifications(mask);
}

void GameObject::WillDestroyGameObject()
{
    m_IsDestroying = true;
    for (size_t i = 0; i < m_Component.size(); ++i)
        if (Component* component = ResolveComponentAt(i))
            component->WillDestroyComponent();
}

// ---- Layer and tag ----

void GameObject::SetLayer(uint32_t layer)
{
    if (layer >= 32)
    {
        ErrorString("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    m_Layer = layer;
    MessageData data;
    SendNativeMessage(kLayersChanged, data);
}

void GameObject::SetTag(uint16_t tag)
{
    m_Tag = tag;
    UpdateActiveList();
    MessageData data;
    SendNativeMessage(kLayersChanged, data);
}

// ---- Messages ----

void GameObject::SendNativeMessage(const MessageIdentifier& message, MessageData& data)
{
    if (!HasNativeMessageTable())
        return;
    MessageHandler& table = GetNativeMessageTable();
    // The length is re-read after each call: components a handler appends get the message too.
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int classID = m_Component[i].classID;
        if (!table.HasMessageCallback(classID, message.messageID))
            continue;
        Object* component = ResolveComponentAt(i);
        if (component != nullptr)
            table.HandleMessage(component, classID, message.messageID, data);
    }
}

bool GameObject::WillHandleMessage(const MessageIdentifier& message)
{
    if (!HasNativeMessageTable())
        return false;
    MessageHandler& table = GetNativeMessageTable();
    for (size_t i = 0; i < m_Component.size(); ++i)
    {
        const int classID = m_Component[i].classID;
        if (!table.HasMessageCallback(classID, message.messageID))
            continue;
        Object* component = ResolveComponentAt(i);
        if (component != nullptr && table.WillHandleMessage(component, classID, message))
            return true;
    }
    return false;
}

// ---- Class ----

VORNA_REGISTER_CLASS(GameObject, EditorExtension, kConcrete, .init = GameObject::InitializeClass,
                     .cleanup = GameObject::CleanupClass)

void GameObject::InitializeClass()
{
    if (gActiveLists == nullptr)
        gActiveLists = VORNA_NEW(ActiveGameObjectLists, VORNA_MEMLABEL(BaseObject));
}

void GameObject::CleanupClass()
{
    if (gActiveLists != nullptr)
    {
        for (GameObjectListNode* head : {&gActiveLists->tagged, &gActiveLists->untagged})
            while (head->next != head)
                head->next->Unlink();
        gActiveLists->~ActiveGameObjectLists();
        FreeMemory(gActiveLists, VORNA_MEMLABEL(BaseObject));
        gActiveLists = nullptr;
    }
    FreeMessageHandler();
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(GameObject)
