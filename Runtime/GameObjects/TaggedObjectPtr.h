// One pointer-sized reference to an engine object: a pointer, or an instance id tagged with the low bit
// that the first reader resolves through the lookup-or-load and stores back as a pointer.
#pragma once

#include <cstdint>

class Object;

class TaggedObjectPtr
{
public:
    TaggedObjectPtr() = default;
    explicit TaggedObjectPtr(Object* object) : m_Word(reinterpret_cast<uintptr_t>(object)) {}

    static TaggedObjectPtr FromInstanceID(int32_t instanceID)
    {
        TaggedObjectPtr p;
        // The id is shifted above the tag bit so that odd ids survive too; 0 stays null.
        if (instanceID != 0)
            p.m_Word = (static_cast<uintptr_t>(static_cast<uint32_t>(instanceID)) << 1) | 1;
        return p;
    }

    bool IsNull() const { return m_Word == 0; }
    bool IsTagged() const { return (m_Word & 1) != 0; }
    // The pointer when resolved, null while still tagged.
    Object* GetPointerIfResolved() const { return IsTagged() ? nullptr : reinterpret_cast<Object*>(m_Word); }
    // The instance id: from the word when tagged, from the object when a pointer, 0 when null.
    int32_t GetInstanceID() const;
    // Resolves a tagged id once (storing the pointer back). A failed lookup, or an object that is not of
    // the class the reference must have (a damaged file can name any object), gives null and keeps the id.
    Object* Resolve(int classID);
    void Set(Object* object) { m_Word = reinterpret_cast<uintptr_t>(object); }

    bool operator==(const TaggedObjectPtr& o) const { return m_Word == o.m_Word; }

private:
    int32_t TaggedID() const { return static_cast<int32_t>(static_cast<uint32_t>(m_Word >> 1)); }
    uintptr_t m_Word = 0;
};
