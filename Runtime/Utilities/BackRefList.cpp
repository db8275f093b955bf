// Back-reference list operations: append with doubling, swap-removal with back-index fix-up, clearing.
#include "Runtime/Utilities/BackRefList.h"

#include <algorithm>

#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Utilities/NativeMessageDelivery.h"

// Keeps links between a list and a node, or between two lists, consistent from both ends. Each
// entry names its other side and the slot of its mirror there, while a node stores its own slot.
// New entries go at the end, so the count before appending is the new slot. RemoveIndex drops only
// its own list's entry, so whoever calls it must deal with the other side.
void BackRefNode::Clear()
{
    if (list == nullptr)
        return;
    list->RemoveIndex(index);
    list = nullptr;
    index = -1;
}

BackRefList::BackRefList(Object* listOwner, MemoryLabel label) : BackRefSide{listOwner}, m_Label(label) {}

BackRefList::~BackRefList() { Clear(); }

void BackRefList::Reserve(uint32_t capacity)
{
    if (capacity <= m_Capacity)
        return;
    m_Entries = static_cast<BackRefEntry*>(
        ReallocateMemory(m_Entries, sizeof(BackRefEntry) * capacity, alignof(BackRefEntry), m_Label, 0, "", __LINE__));
    m_Capacity = capacity;
}

void BackRefList::Append(const BackRefEntry& entry)
{
    if (m_Count == m_Capacity)
        Reserve(m_Capacity == 0 ? 1 : m_Capacity * 2);
    m_Entries[m_Count++] = entry;
}

void BackRefList::AddNode(BackRefNode& node)
{
    node.Clear();
    node.list = this;
    // Read after Clear, which may shrink this very list: re-adding a node to its list of 3 leaves
    // 2, so its new index is 2.
    node.index = static_cast<int32_t>(m_Count);
    Append(BackRefEntry{&node, -1});
}

void BackRefList::AddMutual(BackRefList& other)
{
    // Both entries would claim the same mirror slot, breaking the invariant.
    if (&other == this)
    {
        ErrorString("A back-reference list cannot be linked with itself");
        return;
    }
    // Both counts are taken before either append: with 2 and 5 entries, this list stores back
    // index 5 and the other stores 2.
    const int32_t a = static_cast<int32_t>(m_Count);
    const int32_t b = static_cast<int32_t>(other.m_Count);
    Append(BackRefEntry{&other, b});
    other.Append(BackRefEntry{this, a});
}

void BackRefList::TellNewIndex(int32_t i)
{
    const BackRefEntry& moved = m_Entries[i];
    if (moved.backIndex == -1)
        static_cast<BackRefNode*>(moved.other)->index = i;
    else
        static_cast<BackRefList*>(moved.other)->m_Entries[moved.backIndex].backIndex = i;
}

void BackRefList::RemoveIndex(int32_t i)
{
    if (i < 0 || static_cast<uint32_t>(i) >= m_Count)
        return;
    const uint32_t last = m_Count - 1;
    if (static_cast<uint32_t>(i) != last)
    {
        m_Entries[i] = m_Entries[last];
        TellNewIndex(i);
    }
    m_Count = last;
}

void BackRefList::Clear()
{
    for (uint32_t i = 0; i < m_Count; ++i)
    {
        // Read only when reached: if two lists are linked twice, RemoveIndex on the other may
        // rewrite the back index of a later entry here.
        const BackRefEntry entry = m_Entries[i];
        if (entry.backIndex == -1)
        {
            BackRefNode* node = static_cast<BackRefNode*>(entry.other);
            node->list = nullptr;
            node->index = -1;
        }
        else
        {
            static_cast<BackRefList*>(entry.other)->RemoveIndex(entry.backIndex);
        }
    }
    FreeMemory(m_Entries, m_Label);
    m_Entries = nullptr;
    m_Count = 0;
    m_Capacity = 0;
}

void BackRefList::SendNativeMessage(int messageID)
{
    uint32_t k = m_Count;
    while (k > 0)
    {
        SendNativeMessageToObject(m_Entries[k - 1].other->owner, messageID, nullptr);
        // If a handler cuts the list from 5 entries to 2 during the first delivery, k becomes
        // min(4, 2) = 2 and slot 1 is next.
        k = std::min(k - 1, m_Count);
    }
}
