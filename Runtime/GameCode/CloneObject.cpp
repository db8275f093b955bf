// Cloning: collect the objects to copy and create their clones, copy each through a binary write and read
// over reused memory blocks, remap references through the table, then awake the clones in one batch.
//
// Rules kept: a component that cannot be resolved or created while collecting is left out of the clone's list; a
// child Transform without a GameObject is left out of the cloned hierarchy; a script component's transfer carries
// its script asset only, so for one bound to its class alone the scripting bridge gives the clones the class before
// they wake (`CopyScriptClassesToClones`, Runtime/Mono/Bridge/ObjectBindings.cpp).
#include "Runtime/GameCode/CloneObject.h"

#include <algorithm>
#include <string>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameCode/BlockMemoryCacheWriter.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/CacheReader.h"
#include "Runtime/Serialize/PostLoadQueue.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Under this option Component leaves out m_GameObject and Transform its children and parent: the links
// built while collecting stay.
constexpr uint32_t kCloneTransferOptions = kSkipOwnerReference;

Object* ProduceClone(Object& source)
{
    // Null when the class has no factory.
    return CreateObjectOfClass(source.GetClassID(), 0, source.GetMemoryLabel(), kCreateObjectDefault);
}

// Returns the clone of t (null without one).
Transform* CollectGameObjectClone(GameObject& g, Transform* t, CloneRemapTable& table)
{
    GameObject* clone = static_cast<GameObject*>(
        CreateObjectOfClass(GameObject::kClassID, 0, g.GetMemoryLabel(), kCreateObjectDefault));
    if (clone == nullptr)
        return nullptr;
    table.Add(g.GetInstanceID(), clone->GetInstanceID());

    GameObject::Container& components = clone->GetComponentContainerInternal();
    components.clear();
    components.reserve(g.GetComponentCount());
    for (int i = 0; i < g.GetComponentCount(); ++i)
    {
        Component* component = g.GetComponentPtrAtIndex(i);
        // A component that cannot be resolved or created is left out of the copy.
        Object* produced = component != nullptr ? ProduceClone(*component) : nullptr;
        if (produced == nullptr)
            continue;
        Component* componentClone = static_cast<Component*>(produced);
        ComponentEntry entry;
        entry.classID = g.GetComponentClassIDAtIndex(i);
        entry.component.Set(componentClone);
        components.push_back(entry);
        componentClone->SetGameObjectInternal(clone);
        table.Add(component->GetInstanceID(), componentClone->GetInstanceID());
    }

    if (t == nullptr)
        return nullptr;
    Transform* transformClone = clone->GetTransformPtr();
    if (transformClone == nullptr)
        return nullptr;
    Transform::TransformComList& children = transformClone->GetChildrenInternal();
    children.clear();
    children.reserve(t->GetChildrenCount());
    for (int i = 0; i < t->GetChildrenCount(); ++i)
    {
        Transform* child = t->GetChild(i);
        GameObject* childObject = child != nullptr ? child->GetGameObjectPtr() : nullptr;
        if (childObject == nullptr)
            continue;
        Transform* childClone = CollectGameObjectClone(*childObject, child, table);
        if (childClone == nullptr)
            continue;
        childClone->SetParentLinkInternal(transformClone);
        children.push_back(TransformLink(childClone));
    }
    return transformClone;
}

void CollectObjectsToClone(Object& source, CloneRemapTable& table)
{
    GameObject* gameObject = nullptr;
    if (source.IsDerivedFrom(GameObject::kClassID))
        gameObject = static_cast<GameObject*>(&source);
    else if (source.IsDerivedFrom(Component::kClassID))
        gameObject = static_cast<Component&>(source).GetGameObjectPtr();

    if (gameObject != nullptr)
        CollectGameObjectClone(*gameObject, gameObject->GetTransformPtr(), table);
    else if (Object* clone = ProduceClone(source))
        table.Add(source.GetInstanceID(), clone->GetInstanceID());
    table.Sort();
}

void AppendCloneSuffix(Object& clone)
{
    // A component's name is its GameObject's, so the suffix lands on the GameObject.
    const std::string name = std::string(clone.GetName()) + "(Clone)";
    clone.SetName(name.c_str());
}

Transform* GetCloneTransform(Object& clone)
{
    if (clone.IsDerivedFrom(GameObject::kClassID))
        return static_cast<GameObject&>(clone).GetTransformPtr();
    if (clone.IsDerivedFrom(Component::kClassID))
        if (GameObject* gameObject = static_cast<Component&>(clone).GetGameObjectPtr())
            return gameObject->GetTransformPtr();
    return nullptr;
}
}

void CloneRemapTable::Sort()
{
    // The first pair added for a source wins.
    std::stable_sort(m_Pairs.begin(), m_Pairs.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m_Pairs.erase(
        std::unique(m_Pairs.begin(), m_Pairs.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
        m_Pairs.end());
}

int32_t CloneRemapTable::Find(int32_t source) const
{
    auto it = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), source,
                               [](const std::pair<int32_t, int32_t>& p, int32_t id) { return p.first < id; });
    return it != m_Pairs.end() && it->first == source ? it->second : 0;
}

int32_t RemapFunctorTempRemapTable::GenerateInstanceID(int32_t instanceID, int32_t)
{
    const int32_t clone = m_Table.Find(instanceID);
    return clone != 0 ? clone : instanceID;
}

Object* CloneObjectImpl(Object& source, CloneRemapTable& table)
{
    CollectObjectsToClone(source, table);

    BlockMemoryCacheWriter writer(VORNA_MEMLABEL(TempAlloc));
    RemapFunctorTempRemapTable functor(table);
    PPtrRemapTransfer remap(kCloneTransferOptions, true);
    remap.SetGenerateIDFunctor(&functor);

    for (const auto& pair : table.GetPairs())
    {
        Object* original = FindObjectByInstanceID(pair.first);
        Object* clone = FindObjectByInstanceID(pair.second);
        if (original == nullptr || clone == nullptr)
            continue;
        // Every object's bytes start over at the first block.
        BinaryWriteTransfer write(kCloneTransferOptions);
        write.GetCursor().Init(&writer);
        original->VirtualRedirectTransfer(write);
        write.GetCursor().CompleteWriting();

        const uint64_t length = writer.GetFileLength();
        MemoryCacherReadBlocks blocks(writer.GetBlocks(), static_cast<int32_t>(length),
                                      BlockMemoryCacheWriter::kBlockSize);
        BinaryReadTransfer read(kCloneTransferOptions);
        read.GetCursor().Init(&blocks, 0, length);
        clone->VirtualRedirectTransfer(read);

        clone->VirtualRedirectTransfer(remap);
    }
    return FindObjectByInstanceID(table.Find(source.GetInstanceID()));
}

void AwakeClones(CloneRemapTable& table)
{
    PostLoadQueue queue(VORNA_MEMLABEL(TempAlloc));
    for (const auto& pair : table.GetPairs())
    {
        Object* clone = FindObjectByInstanceID(pair.second);
        if (clone == nullptr)
            continue;
        clone->SetHideFlags(kHideFlagsNone);
        queue.Add(clone);
    }
    queue.AwakeAll(kInstantiateOrCreateFromCodeAwakeFromLoad);
}

Object* CloneObject(Object& source, CloneRemapTable& table)
{
    Object* clone = CloneObjectImpl(source, table);
    if (clone != nullptr)
        AppendCloneSuffix(*clone);
    return clone;
}

Object* CloneObject(Object& source)
{
    CloneRemapTable table;
    Object* clone = CloneObject(source, table);
    AwakeClones(table);
    return clone;
}

Object* CloneObjectAt(Object& source, const Vector3f& position, const Quaternionf& rotation, CloneRemapTable& table)
{
    Object* clone = CloneObjectImpl(source, table);
    if (clone == nullptr)
        return nullptr;
    Transform* transform = GetCloneTransform(*clone);
    AppendCloneSuffix(*clone);
    if (transform == nullptr)
        return clone;
    if (transform->GetClassID() == Transform::kRectTransformClassID)
        transform->AwakeAfterLoad(kDefaultAwakeFromLoad);
    transform->SetPosition(position);
    transform->SetRotation(rotation);
    return clone;
}

Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation)
{
    CloneRemapTable table;
    Object* clone = CloneObjectAt(source, position, rotation, table);
    AwakeClones(table);
    return clone;
}
