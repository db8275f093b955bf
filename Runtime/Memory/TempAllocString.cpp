// TempAllocString storage and FormatTempString.
#include "Runtime/Memory/TempAllocString.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "Platform/NumberText/NumberText.h"
#include "Runtime/Memory/MemoryManager.h"

// Keeps a string as one block, a Rep header followed directly by the characters and a terminator,
// which copies share through a reference count. Changes to the text go through MakeUnique, which
// keeps the block if it is unshared and large enough and otherwise moves the text to a fresh one.
// Release drops one reference and frees the block with the last. A string without a Rep reads as
// empty.
TempAllocString::Rep* TempAllocString::MakeRep(size_t capacity)
{
    Rep* rep = static_cast<Rep*>(
        AllocateMemory(sizeof(Rep) + capacity + 1, 16, VORNA_MEMLABEL(TempAlloc), kAllocateOptionNone, "", __LINE__));
    if (rep == nullptr)
        return nullptr;
    rep->refCount = 1;
    rep->length = 0;
    rep->capacity = capacity;
    rep->Text()[0] = '\0';
    return rep;
}

TempAllocString::TempAllocString(const char* text) { Append(text); }

TempAllocString::TempAllocString(const TempAllocString& other) : m_Rep(other.m_Rep)
{
    if (m_Rep)
        std::atomic_ref<int>(m_Rep->refCount).fetch_add(1);
}

TempAllocString& TempAllocString::operator=(const TempAllocString& other)
{
    // Covers self-assignment, where Release would clear the very pointer that is copied next.
    if (other.m_Rep == m_Rep)
        return *this;
    Release();
    m_Rep = other.m_Rep;
    if (m_Rep)
        std::atomic_ref<int>(m_Rep->refCount).fetch_add(1);
    return *this;
}

void TempAllocString::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means that this was the last owner.
    if (m_Rep && std::atomic_ref<int>(m_Rep->refCount).fetch_sub(1) == 1)
        FreeMemory(m_Rep, VORNA_MEMLABEL(TempAlloc));
    m_Rep = nullptr;
}

bool TempAllocString::MakeUnique(size_t capacity)
{
    if (m_Rep && m_Rep->refCount == 1 && m_Rep->capacity >= capacity)
        return true;
    const size_t length = m_Rep ? m_Rep->length : 0;
    if (capacity < length)
        capacity = length;
    // A copy made only to end sharing keeps the larger old capacity, so room reserved earlier is
    // not lost.
    if (m_Rep && capacity < m_Rep->capacity)
        capacity = m_Rep->capacity;
    Rep* fresh = MakeRep(capacity);
    // Nothing has changed yet, so on failure the string keeps its old text and storage.
    if (fresh == nullptr)
        return false;
    if (m_Rep)
    {
        // Must come before Release, which may free the old block; the extra byte is the
        // terminator.
        memcpy(fresh->Text(), m_Rep->Text(), length + 1);
        fresh->length = length;
    }
    Release();
    m_Rep = fresh;
    return true;
}

bool TempAllocString::Reserve(size_t capacity) { return MakeUnique(capacity); }

TempAllocString& TempAllocString::Append(const char* text) { return Append(text, text ? strlen(text) : 0); }

TempAllocString& TempAllocString::Append(const char* text, size_t length)
{
    const size_t current = size();
    size_t wanted = current + length;
    // Small overruns double the capacity to make repeated appends cheap: with capacity 10 and size
    // 8, adding 5 asks for 20 instead of 13, while adding 30 asks for exactly 38.
    if (m_Rep && wanted > m_Rep->capacity && wanted < m_Rep->capacity * 2)
        wanted = m_Rep->capacity * 2;
    if (!MakeUnique(wanted))
        return *this;
    memcpy(m_Rep->Text() + current, text, length);
    m_Rep->length = current + length;
    m_Rep->Text()[m_Rep->length] = '\0';
    return *this;
}

const char* TempAllocString::c_str() const { return m_Rep ? m_Rep->Text() : ""; }
size_t TempAllocString::size() const { return m_Rep ? m_Rep->length : 0; }
size_t TempAllocString::capacity() const { return m_Rep ? m_Rep->capacity : 0; }

TempAllocString FormatTempString(const char* format, ...)
{
    char buffer[10240];
    va_list args;
    va_start(args, format);
    CLocaleVsnprintf(buffer, sizeof(buffer), format, args);
    va_end(args);
    // The new string has no Rep yet, so no doubling applies and its capacity equals the text
    // length.
    return TempAllocString(buffer);
}
