// InternedName heap copies (UInt32 header: count in bits 0-15, label in bits 16-31, then the text)
// and the shared constant-text table.
//
// Rules kept: counts share 16 bits with the label, so a copy already shared 65,535 times makes a fresh heap copy
// instead of carrying into the label.
#include "Runtime/BaseClasses/InternedName.h"

#include <atomic>
#include <cstring>

#include "Runtime/Memory/MemoryManager.h"

namespace
{
// Stores a name as one tagged word: an even address points at a text owned by the shared table, an
// odd one at a counted heap copy. Assigning a text searches the table first and allocates only
// when nothing equal is found. Copying a name raises the count in the header before the text, and
// the release that drops the last reference frees the block under the label kept in that header.
// Table texts are not counted, so names pointing at them must not be read after
// CommonStringTable::Cleanup.
struct StringTable
{
    char** entries; // under label "DynamicArray"
    int count;
    int capacity;
};
StringTable* gTable = nullptr; // the table object under label "String"

constexpr uint32_t kCountMask = 0xFFFF;

// Clears the tag bit, then steps back over the 4 header bytes in front of the text.
inline std::atomic_ref<uint32_t> HeaderOf(uintptr_t word)
{
    return std::atomic_ref<uint32_t>(*reinterpret_cast<uint32_t*>((word & ~uintptr_t(1)) - 4));
}

// "Cube" takes 9 bytes: 4 of header, 4 of text and the terminator. The 16-byte alignment makes the
// text address even, which leaves its low bit free for the tag. A failed allocation gives 0, the
// same as no name.
uintptr_t MakeHeapCopy(const char* text, MemoryLabel label)
{
    const size_t length = strlen(text);
    char* block = static_cast<char*>(AllocateMemory(length + 5, 16, label, kAllocateOptionNone, "", __LINE__));
    if (block == nullptr)
        return 0;
    const uint32_t header = 1u | (static_cast<uint32_t>(label.identifier) << 16);
    memcpy(block, &header, sizeof(header));
    memcpy(block + 4, text, length + 1);
    return reinterpret_cast<uintptr_t>(block + 4) | 1;
}
}

void CommonStringTable::Initialize()
{
    if (gTable != nullptr)
        return;
    gTable = static_cast<StringTable*>(
        AllocateMemory(sizeof(StringTable), 16, VORNA_MEMLABEL(String), kAllocateOptionNone, "", __LINE__));
    *gTable = StringTable{nullptr, 0, 0};
    // The empty text goes in first because GetEmpty returns entry 0. Add calls Initialize again,
    // which returns at once since gTable is already set.
    Add("");
    Add("TextMesh");
}

void CommonStringTable::Cleanup()
{
    if (gTable == nullptr)
        return;
    for (int i = 0; i < gTable->count; ++i)
        FreeMemory(gTable->entries[i], VORNA_MEMLABEL(StaticString));
    FreeMemory(gTable->entries, VORNA_MEMLABEL(DynamicArray));
    FreeMemory(gTable, VORNA_MEMLABEL(String));
    gTable = nullptr;
}

void CommonStringTable::Add(const char* text)
{
    Initialize();
    // Capacity goes 1, 2, 4 and so on. Only the pointer array may move; the texts keep their
    // addresses, so names already pointing at them stay valid.
    if (gTable->count == gTable->capacity)
    {
        const int capacity = gTable->capacity == 0 ? 1 : gTable->capacity * 2;
        char** grown =
            static_cast<char**>(ReallocateMemory(gTable->entries, sizeof(char*) * capacity, 16,
                                                 VORNA_MEMLABEL(DynamicArray), kAllocateOptionNone, "", __LINE__));
        if (grown == nullptr)
            return;
        gTable->entries = grown;
        gTable->capacity = capacity;
    }
    const size_t length = strlen(text);
    char* copy = static_cast<char*>(
        AllocateMemory(length + 1, 16, VORNA_MEMLABEL(StaticString), kAllocateOptionNone, "", __LINE__));
    if (copy == nullptr)
        return;
    memcpy(copy, text, length + 1);
    // The count rises only after the copy exists, so a failed allocation leaves no empty entry for
    // Find to compare.
    gTable->entries[gTable->count++] = copy;
}

const char* CommonStringTable::Find(const char* text)
{
    if (gTable == nullptr || text == nullptr)
        return nullptr;
    for (int i = 0; i < gTable->count; ++i)
        if (strcmp(gTable->entries[i], text) == 0)
            return gTable->entries[i];
    return nullptr;
}

const char* CommonStringTable::GetEmpty()
{
    Initialize();
    return gTable->count > 0 ? gTable->entries[0] : nullptr;
}

void InternedName::InitEmpty()
{
    Release();
    m_Word = reinterpret_cast<uintptr_t>(CommonStringTable::GetEmpty());
}

void InternedName::AssignText(const char* text, MemoryLabel label)
{
    Release();
    if (text == nullptr)
        text = "";
    if (const char* shared = CommonStringTable::Find(text))
    {
        m_Word = reinterpret_cast<uintptr_t>(shared);
        return;
    }
    m_Word = MakeHeapCopy(text, label);
}

void InternedName::Assign(const InternedName& other)
{
    // Both names already share the text. Going on would release this name's reference first, which
    // could free the very copy about to be shared.
    if (other.m_Word == m_Word)
        return;
    Release();
    if (!other.IsHeapCopy())
    {
        m_Word = other.m_Word;
        return;
    }
    // The count has 16 bits: a copy already shared 65,535 times gets a new copy instead of an increment
    // that would carry into the label bits.
    std::atomic_ref<uint32_t> header = HeaderOf(other.m_Word);
    uint32_t current = header.load();
    // A plain increment could pass the limit between check and add. A failed exchange reloads
    // current, so the limit is tested again on each try. With label 5 and a full count the header
    // is 0x0005FFFF; one more would turn it into label 6 with count 0.
    while ((current & kCountMask) != kCountMask)
    {
        if (header.compare_exchange_weak(current, current + 1))
        {
            m_Word = other.m_Word;
            return;
        }
    }
    m_Word = MakeHeapCopy(other.c_str(), MemoryLabel{static_cast<int32_t>(current >> 16), nullptr});
}

void InternedName::Release()
{
    if (IsHeapCopy())
    {
        // The value before the subtraction tells which thread dropped the last reference, so
        // exactly one frees the block. It also carries the label, so the header is not read again
        // after another thread may have freed it.
        const uint32_t before = HeaderOf(m_Word).fetch_sub(1);
        if ((before & kCountMask) == 1)
            FreeMemory(reinterpret_cast<char*>(m_Word & ~uintptr_t(1)) - 4,
                       MemoryLabel{static_cast<int32_t>(before >> 16), nullptr});
    }
    // Makes a repeated Release harmless, including the destructor's.
    m_Word = 0;
}

int InternedName::GetReferenceCount() const
{
    return IsHeapCopy() ? static_cast<int>(HeaderOf(m_Word).load() & kCountMask) : 0;
}
