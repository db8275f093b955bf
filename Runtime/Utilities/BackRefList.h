// Intrusive back-reference lists: assets that others use tell their users when they change or go away,
// and either side can drop a link in constant time, because each entry knows where it is mirrored on
// the other side (removal swaps the last entry into the hole and fixes one back index).
#pragma once

#include <cstdint>

#include "Runtime/Memory/MemoryLabel.h"

class Object;

// Both sides begin with their owner, so an entry reaches the owner of its other side without knowing
// which kind it is.
struct BackRefSide
{
    Object* owner; // the engine object that receives messages sent to this side; not owned
};

struct BackRefList;

// A one-link member of an object that can be attached to at most one list. Detaches when destroyed.
struct BackRefNode : BackRefSide
{
    explicit BackRefNode(Object* nodeOwner = nullptr) : BackRefSide{nodeOwner} {}
    ~BackRefNode() { Clear(); }
    BackRefNode(const BackRefNode&) = delete;
    BackRefNode& operator=(const BackRefNode&) = delete;

    // Detaches from its list; a detached node is left alone.
    void Clear();
    bool IsAttached() const { return list != nullptr; }

    BackRefList* list = nullptr; // null when detached
    int32_t index = -1;          // its entry in that list, -1 when detached
};

// backIndex -1: `other` is a node; otherwise `other` is a list holding the mirrored entry at backIndex.
struct BackRefEntry
{
    BackRefSide* other;
    int32_t backIndex;
};

// Main thread only; no locking. Clears itself when destroyed.
struct BackRefList : BackRefSide
{
    explicit BackRefList(Object* listOwner = nullptr, MemoryLabel label = VORNA_MEMLABEL(BaseObject));
    ~BackRefList();
    BackRefList(const BackRefList&) = delete;
    BackRefList& operator=(const BackRefList&) = delete;

    // Detaches the node from its current list if any, then appends it here.
    void AddNode(BackRefNode& node);
    // Links this list and another both ways (a list cannot be linked with itself).
    void AddMutual(BackRefList& other);
    // Removes entry i, moving the last entry into its place and telling that entry's other side.
    void RemoveIndex(int32_t i);
    // Detaches every node and removes every mirrored entry from other lists, then frees the entries.
    void Clear();
    void Reserve(uint32_t capacity);
    // Delivers the message (empty data) to the owner of each entry's other side, last entry first.
    // Receivers may detach themselves or others meanwhile: entries that move into visited slots are not
    // visited twice, and no index past the current count is read.
    void SendNativeMessage(int messageID);

    uint32_t GetCount() const { return m_Count; }
    uint32_t GetCapacity() const { return m_Capacity; }
    const BackRefEntry& GetEntry(uint32_t i) const { return m_Entries[i]; }

private:
    void Append(const BackRefEntry& entry);
    void TellNewIndex(int32_t i);

    BackRefEntry* m_Entries = nullptr; // owned, under m_Label
    uint32_t m_Count = 0;
    uint32_t m_Capacity = 0;
    MemoryLabel m_Label;
};
