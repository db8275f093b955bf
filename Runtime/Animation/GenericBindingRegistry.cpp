/*
 * Keeps one binding per index in a fixed table, plus a list of (class id, index) pairs that lets a
 * class find its bindings. FindCustomBinding walks the list in registration order and asks the
 * table's binding whether it takes the attribute. The table holds bare pointers it does not own,
 * so an owner must call Unregister before it deletes a binding.
 */
#include "Runtime/Animation/GenericBindingRegistry.h"

#include <algorithm>

#include "Runtime/Log/Log.h"

GenericBindingRegistry::GenericBindingRegistry() : m_CustomBindings(kCustomBindingCount, nullptr) {}

void GenericBindingRegistry::Register(int classID, int customIndex, IAnimationBinding* binding)
{
    if (customIndex < 0 || customIndex >= kCustomBindingCount)
    {
        ErrorString("Custom animation binding index " + std::to_string(customIndex) + " of class " +
                    std::to_string(classID) + " is out of range");
        return;
    }
    // Registering an index again replaces its binding but keeps the earlier pairs, which then lead
    // to the new one.
    m_Registrations.emplace_back(classID, customIndex);
    m_CustomBindings[customIndex] = binding;
}

void GenericBindingRegistry::Unregister(int customIndex, IAnimationBinding* binding)
{
    // The pointer comparison stops a former owner from clearing a binding that has since replaced
    // its own.
    if (customIndex < 0 || customIndex >= kCustomBindingCount || m_CustomBindings[customIndex] != binding)
        return;
    m_CustomBindings[customIndex] = nullptr;
    m_Registrations.erase(std::remove_if(m_Registrations.begin(), m_Registrations.end(),
                                         [customIndex](const std::pair<int, int>& r) { return r.second == customIndex; }),
                          m_Registrations.end());
}

IAnimationBinding* GenericBindingRegistry::GetCustomBinding(int customIndex) const
{
    if (customIndex < 0 || customIndex >= kCustomBindingCount)
        return nullptr;
    return m_CustomBindings[customIndex];
}

int GenericBindingRegistry::FindCustomBinding(int classID, const std::string& attribute, bool isObjectReferenceCurve) const
{
    for (const std::pair<int, int>& registration : m_Registrations)
    {
        IAnimationBinding* binding = m_CustomBindings[registration.second];
        if (registration.first == classID && binding != nullptr && binding->BindsProperty(attribute, isObjectReferenceCurve))
            return registration.second;
    }
    return -1;
}

GenericBindingRegistry& GetGenericBindingRegistry()
{
    static GenericBindingRegistry registry;
    return registry;
}
