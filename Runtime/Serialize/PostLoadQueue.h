// Objects read in one batch, kept in eight lists by class group and awoken list by list once the whole
// batch is read: managers, assets, rigid bodies, canvases, game objects and components, animators,
// terrain data, script behaviours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Memory/MemoryLabel.h"

class Object;

class PostLoadQueue
{
public:
    static constexpr int kListCount = 8;

    struct Item
    {
        Object* object;
        int32_t instanceID; // 0 when the object is null
        int32_t classID;
    };

    explicit PostLoadQueue(MemoryLabel label) : m_Label(label) {}

    // Room for n items in each list except list 0.
    void Reserve(size_t n);
    void Add(Object* object);
    // Under the object-creation lock: the ClassID bits from the class and the id-map entry of each item.
    void RegisterAll();
    // Each list sorted by instance id, then awoken.
    void AwakeAll(int awakeMode);
    void AwakeList(int index, int awakeMode);
    // In the order added, except list 7: by script execution order, then by instance id descending.
    void AwakeAllInScriptOrder(int awakeMode);
    void ClearList(int index);
    void ClearAll();

    const std::vector<Item>& GetList(int index) const { return m_Lists[index]; }
    // The list an object of this ClassID goes to.
    static int GetListIndex(int classID);

private:
    void AwakeItems(const std::vector<Item>& items, int awakeMode);

    MemoryLabel m_Label;
    std::vector<Item> m_Lists[kListCount];
};
