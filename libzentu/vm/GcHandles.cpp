// GC handles: four tables (weak, weak tracking resurrection, normal, pinned) of slots found by a bitmap
// search with a hint, grown by doubling, under one recursive mutex.
//
// Rules kept: one recursive mutex guards the four handle tables.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

#include "libzentu/os/Sync.h"
#include "libzentu/vm/GarbageCollector.h"

namespace zentu::vm
{
namespace
{

// Hands out 32-bit handles that stand for managed objects, each packing a slot number and a table
// kind. Allocation takes the first free slot from the bitmap, or doubles the table when none is
// left, then stores the object directly or registers a weak link on the entry. Lookup, retargeting
// and freeing first check the handle's low bits, then take the mutex and decode it back to a table
// and slot. The tables are shared by all threads, so their bitmap, entries and size are touched
// only under that mutex.
struct GcHandleTable
{
    uint32_t* bitmap;
    // Weak kinds: C heap, unscanned, entries hidden pointers; strong kinds: uncollectable, scanned.
    void** entries;
    uint32_t size;
    uint8_t kind;
    uint32_t slotHint : 24;
};

// The order matters: a handle's low bits index this array, so each table's kind must equal its
// position. Size 0 means nothing is allocated yet; the first allocation creates 32 slots.
GcHandleTable gTables[4] = {
    {nullptr, nullptr, 0, kGcHandleWeak, 0},
    {nullptr, nullptr, 0, kGcHandleWeakTrackResurrection, 0},
    {nullptr, nullptr, 0, kGcHandleNormal, 0},
    {nullptr, nullptr, 0, kGcHandlePinned, 0},
};

// Allocated once and never deleted, so handles can still be used while static objects are being
// destroyed at exit.
os::FastMutex& HandleMutex()
{
    static os::FastMutex* mutex = new os::FastMutex();
    return *mutex;
}

bool IsWeak(const GcHandleTable& table) { return table.kind <= kGcHandleWeakTrackResurrection; }

// Accepts low three bits 1 to 4, the four kinds plus one. Handle 0 fails too, since 0 - 1 wraps to
// all ones and has bit 2 set.
bool IsValid(uint32_t handle) { return ((handle - 1) & 4) == 0; }

void* CheckedCalloc(size_t count, size_t size)
{
    void* block = std::calloc(count, size);
    if (!block)
        throw std::bad_alloc();
    return block;
}

void** NewEntries(const GcHandleTable& table, uint32_t count)
{
    if (IsWeak(table))
        return static_cast<void**>(CheckedCalloc(count, sizeof(void*)));
    return static_cast<void**>(ZentuGcAllocFixed(count * sizeof(void*), nullptr));
}

// Scans whole words from the hint, then wraps to those before it; -1 means every slot is taken.
// With word 1 equal to 0x7, the complement's lowest set bit is 3, giving slot 35.
int32_t FindFreeSlot(GcHandleTable& table)
{
    uint32_t words = table.size / 32;
    auto take = [&](uint32_t w)
    {
        // Callers pass only words that are not full, because __builtin_ctz is undefined for 0.
        uint32_t free = ~table.bitmap[w];
        int bit = __builtin_ctz(free);
        table.slotHint = w;
        return static_cast<int32_t>(w * 32 + static_cast<uint32_t>(bit));
    };
    for (uint32_t w = table.slotHint; w < words; ++w)
        if (table.bitmap[w] != 0xFFFFFFFFu)
            return take(w);
    // Clamped so that a hint beyond the last word cannot lead the scan past the bitmap.
    uint32_t end = table.slotHint < words ? table.slotHint : words;
    for (uint32_t w = 0; w < end; ++w)
        if (table.bitmap[w] != 0xFFFFFFFFu)
            return take(w);
    return -1;
}

// Needs the mutex held and a full table. Returns the first new slot: growing from 32 to 64 returns
// 32, which the caller then marks as used.
uint32_t Grow(GcHandleTable& table)
{
    uint32_t oldSize = table.size;
    uint32_t newSize = oldSize * 2;
    auto* bitmap = static_cast<uint32_t*>(CheckedCalloc(newSize / 32, sizeof(uint32_t)));
    std::memcpy(bitmap, table.bitmap, oldSize / 32 * sizeof(uint32_t));
    std::free(table.bitmap);
    table.bitmap = bitmap;
    void** entries = NewEntries(table, newSize);
    if (IsWeak(table))
    {
        // No collection may clear a link between reading it and registering it anew.
        ZentuGcDisable();
        std::memcpy(entries, table.entries, oldSize * sizeof(void*));
        // Weak links are registered by slot address, so each must move to the new array before the
        // old one is freed; otherwise the collector could later write into freed memory.
        for (uint32_t i = 0; i < oldSize; ++i)
        {
            ManagedObject* target = ZentuGcGetWeakLink(&table.entries[i]);
            if (table.entries[i])
                ZentuGcRemoveWeakLink(&table.entries[i]);
            if (target)
                ZentuGcAddWeakLink(&entries[i], target);
        }
        std::free(table.entries);
        table.entries = entries;
        ZentuGcEnable();
    }
    else
    {
        std::memcpy(entries, table.entries, oldSize * sizeof(void*));
        // A freed block may still be scanned until it is reused: leave no references in it.
        std::memset(table.entries, 0, oldSize * sizeof(void*));
        ZentuGcFreeFixed(table.entries);
        table.entries = entries;
    }
    table.slotHint = oldSize + 1;
    table.size = newSize;
    return oldSize;
}

uint32_t ZentuGcHandleAllocate(GcHandleTable& table, ManagedObject* object)
{
    std::lock_guard<os::FastMutex> lock(HandleMutex());
    if (table.size == 0)
    {
        table.entries = NewEntries(table, 32);
        table.bitmap = static_cast<uint32_t*>(CheckedCalloc(1, sizeof(uint32_t)));
        table.size = 32;
    }
    int32_t found = FindFreeSlot(table);
    uint32_t slot = found >= 0 ? static_cast<uint32_t>(found) : Grow(table);
    table.bitmap[slot / 32] |= 1u << (slot % 32);
    table.entries[slot] = object;
    if (IsWeak(table))
    {
        if (object)
            ZentuGcAddWeakLink(&table.entries[slot], object);
        else
            table.entries[slot] = nullptr;
    }
    // Slot 5 of the pinned table gives 5 * 8 + 3 + 1 = 44; TableOf reads back 44 & 7 = 4, table 3,
    // and 44 >> 3 = 5.
    return slot * 8 + table.kind + 1u;
}

// The caller must have passed the handle through IsValid and hold the mutex. Null means the slot
// is out of range or not in use; a table still at size 0 is refused before its null bitmap is
// read.
GcHandleTable* TableOf(uint32_t handle, uint32_t* slot)
{
    GcHandleTable& table = gTables[(handle & 7) - 1];
    *slot = handle >> 3;
    if (*slot >= table.size || !(table.bitmap[*slot / 32] & (1u << (*slot % 32))))
        return nullptr;
    return &table;
}

} // namespace

uint32_t ZentuGcHandleNew(ManagedObject* object, bool pinned)
{
    return ZentuGcHandleAllocate(gTables[pinned ? kGcHandlePinned : kGcHandleNormal], object);
}

// For kinds 0 to 3 the handle argument is ignored. With -1, an invalid or freed handle is returned
// unchanged and nothing is stored.
uint32_t ZentuGcHandleGetTargetHandle(ManagedObject* object, uint32_t handle, int32_t kind)
{
    if (kind >= kGcHandleWeak && kind <= kGcHandlePinned)
        return ZentuGcHandleAllocate(gTables[kind], object);
    if (kind != -1)
        return 0;
    if (!IsValid(handle))
        return handle;
    std::lock_guard<os::FastMutex> lock(HandleMutex());
    uint32_t slot;
    GcHandleTable* table = TableOf(handle, &slot);
    if (!table)
        return handle;
    if (IsWeak(*table))
    {
        if (table->entries[slot])
            ZentuGcRemoveWeakLink(&table->entries[slot]);
        if (object)
            ZentuGcAddWeakLink(&table->entries[slot], object);
    }
    else
    {
        table->entries[slot] = object;
    }
    return handle;
}

ManagedObject* ZentuGcHandleGetTarget(uint32_t handle)
{
    if (!IsValid(handle))
        return nullptr;
    std::lock_guard<os::FastMutex> lock(HandleMutex());
    uint32_t slot;
    GcHandleTable* table = TableOf(handle, &slot);
    if (!table)
        return nullptr;
    // A weak entry holds a hidden pointer, so it must be read through the collector, not cast like
    // a strong one.
    if (IsWeak(*table))
        return ZentuGcGetWeakLink(&table->entries[slot]);
    return static_cast<ManagedObject*>(table->entries[slot]);
}

void ZentuGcHandleFree(uint32_t handle)
{
    if (!IsValid(handle))
        return;
    std::lock_guard<os::FastMutex> lock(HandleMutex());
    uint32_t slot;
    GcHandleTable* table = TableOf(handle, &slot);
    if (!table)
        return;
    if (IsWeak(*table))
    {
        if (table->entries[slot])
            ZentuGcRemoveWeakLink(&table->entries[slot]);
    }
    else
    {
        // Strong entries are scanned by the collector, so a reference left here would keep the
        // object alive after its handle is gone.
        table->entries[slot] = nullptr;
    }
    // From here lookups of this handle find nothing, until the slot is taken again and the same
    // number names the new object.
    table->bitmap[slot / 32] &= ~(1u << (slot % 32));
}

} // namespace zentu::vm
