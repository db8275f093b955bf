// The post-load queue.
#include "Runtime/Serialize/PostLoadQueue.h"

#include <algorithm>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"

namespace
{
constexpr int kAnimatorClassID = 95;
constexpr int kMonoBehaviourClassID = 114;
constexpr int kTerrainDataClassID = 156;
constexpr int kRigidbody2DClassID = 50;
constexpr int kRigidbodyClassID = 54;
constexpr int kGameObjectClassID = 1;
constexpr int kCanvasClassID = 223;
constexpr int kComponentClassID = 2;
constexpr int kGameManagerClassID = 9;
}

int PostLoadQueue::GetListIndex(int classID)
{
    if (classID == kAnimatorClassID)
        return 5;
    if (classID == kMonoBehaviourClassID)
        return 7;
    if (classID == kTerrainDataClassID)
        return 6;
    if (classID == kRigidbody2DClassID || classID == kRigidbodyClassID)
        return 2;
    if (classID == kGameObjectClassID)
        return 4;
    if (classID == kCanvasClassID)
        return 3;
    if (IsDerivedFrom(classID, kComponentClassID))
        return 4;
    if (IsDerivedFrom(classID, kGameManagerClassID))
        return 0;
    return 1;
}

void PostLoadQueue::Reserve(size_t n)
{
    for (int i = 1; i < kListCount; ++i)
        m_Lists[i].reserve(n);
}

void PostLoadQueue::Add(Object* object)
{
    const int classID = object != nullptr ? object->GetClassID() : 0;
    Item item{object, object != nullptr ? object->GetInstanceID() : 0, classID};
    std::vector<Item>& list = m_Lists[GetListIndex(classID)];
    if (list.size() == list.capacity())
        list.reserve(list.empty() ? 1 : list.capacity() * 2);
    list.push_back(item);
}

void PostLoadQueue::RegisterAll()
{
    LockObjectCreation();
    for (std::vector<Item>& list : m_Lists)
        for (Item& item : list)
            if (item.object != nullptr)
                item.object->SetClassIDAndInsertIntoIDMap(item.object->VirtualGetClassID());
    UnlockObjectCreation();
}

void PostLoadQueue::AwakeItems(const std::vector<Item>& items, int awakeMode)
{
    // Looked up again by id: an object destroyed by an earlier post-load call is skipped.
    for (const Item& item : items)
        if (Object* object = PPtrBase::Dereference(item.instanceID))
            object->AwakeAfterLoad(awakeMode);
}

void PostLoadQueue::AwakeList(int index, int awakeMode)
{
    std::vector<Item>& list = m_Lists[index];
    std::sort(list.begin(), list.end(), [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; });
    AwakeItems(list, awakeMode);
}

void PostLoadQueue::AwakeAll(int awakeMode)
{
    for (int i = 0; i < kListCount; ++i)
        AwakeList(i, awakeMode);
}

void PostLoadQueue::AwakeAllInScriptOrder(int awakeMode)
{
    for (int i = 0; i < kListCount; ++i)
    {
        std::vector<Item>& list = m_Lists[i];
        if (i == 7)
        {
            std::vector<std::pair<int, Item>> ordered;
            ordered.reserve(list.size());
            for (const Item& item : list)
                ordered.emplace_back(GetScriptExecutionOrderOfObject(PPtrBase::Dereference(item.instanceID)), item);
            std::sort(ordered.begin(), ordered.end(),
                      [](const auto& a, const auto& b)
                      {
                          if (a.first != b.first)
                              return a.first < b.first;
                          return a.second.instanceID > b.second.instanceID;
                      });
            for (size_t k = 0; k < ordered.size(); ++k)
                list[k] = ordered[k].second;
        }
        AwakeItems(list, awakeMode);
    }
}

void PostLoadQueue::ClearList(int index) { std::vector<Item>().swap(m_Lists[index]); }

void PostLoadQueue::ClearAll()
{
    for (int i = 0; i < kListCount; ++i)
        ClearList(i);
}
