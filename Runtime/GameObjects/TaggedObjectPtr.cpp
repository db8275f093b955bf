// Resolution of tagged object references.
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
