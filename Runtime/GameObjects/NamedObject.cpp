// NamedObject: its name under the object's memory label; abstract, so its factory creates nothing.
#include "Runtime/GameObjects/NamedObject.h"

#include <cstring>

#include "Runtime/BaseClasses/ClassRegistration.h"

NamedObject::NamedObject(MemoryLabel label, ObjectCreationMode mode) : EditorExtension(label, mode) {}

NamedObject::~NamedObject() { m_Name.Release(); }

const char* NamedObject::GetName() const
{
    const char* name = m_Name.c_str();
    return name ? name : "";
}

void NamedObject::SetName(const char* name)
{
    if (name == nullptr)
        name = "";
    if (strcmp(GetName(), name) == 0 && m_Name.c_str() != nullptr)
        return;
    m_Name.AssignText(name, GetMemoryLabel());
}

VORNA_REGISTER_CLASS(NamedObject, EditorExtension, kAbstract)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(NamedObject)
