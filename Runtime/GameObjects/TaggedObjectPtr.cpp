// Resolution of tagged object references.
//
// Rules kept: the instance id is kept shifted above the tag bit, so odd ids survive; a failed lookup leaves the id
// in place (not a null pointer), so the repair can still report it; `Resolve(classID)` resolves only to that class.
#include "Runtime/GameObjects/TaggedObjectPtr.h"

#include "Runtime/BaseClasses/Object.h"

int32_t TaggedObjectPtr::GetInstanceID() const
{
    if (m_Word == 0)
        return 0;
    if (IsTagged())
        return TaggedID();
    return reinterpret_cast<Object*>(m_Word)->GetInstanceID();
}

Object* TaggedObjectPtr::Resolve(int classID)
{
    if (!IsTagged())
        return reinterpret_cast<Object*>(m_Word);
    Object* object = PPtrBase::Dereference(TaggedID());
    if (object == nullptr || !object->IsDerivedFrom(classID))
        return nullptr;
    m_Word = reinterpret_cast<uintptr_t>(object);
    return object;
}
