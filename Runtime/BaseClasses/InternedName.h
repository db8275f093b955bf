// One-word object names: a pointer into the shared table of constant texts (low bit 0), or a
// reference-counted heap copy tagged with its memory label (low bit 1).
#pragma once

#include <cstdint>

#include "Runtime/Memory/MemoryLabel.h"

class InternedName
{
public:
    InternedName() = default;
    InternedName(const InternedName& other) { Assign(other); }
    InternedName& operator=(const InternedName& other)
    {
        if (this != &other)
            Assign(other);
        return *this;
    }
    ~InternedName() { Release(); }

    // Points at the table's empty entry.
    void InitEmpty();
    // A text of the shared table is pointed at; any other is copied under the label.
    void AssignText(const char* text, MemoryLabel label);
    void Assign(const InternedName& other);
    void Release();

    // Null when no name was set.
    const char* c_str() const { return reinterpret_cast<const char*>(m_Word & ~uintptr_t(1)); }
    bool IsHeapCopy() const { return (m_Word & 1) != 0; }
    // The reference count of a heap copy, 0 otherwise.
    int GetReferenceCount() const;

private:
    uintptr_t m_Word = 0;
};

// The shared constant texts: "" and "TextMesh". Written during single-threaded start-up and shut-down.
struct CommonStringTable
{
    static void Initialize();
    static void Cleanup();
    static void Add(const char* text);
    // The table's own copy of an equal text, or null.
    static const char* Find(const char* text);
    static const char* GetEmpty();
};
