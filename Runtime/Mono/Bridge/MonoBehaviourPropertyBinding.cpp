/*
 * Lets animation curves read and write a component's enabled flag as a number. One shared instance
 * is registered under the script component's class id. ResolveBinding checks the target's type and
 * fills the bound value; the float accessors then cast that target without a check, so they need a
 * bound value whose target is a Behaviour.
 */
#include "Runtime/Mono/Bridge/MonoBehaviourPropertyBinding.h"

#include "Runtime/Animation/RendererAnimationBindings.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Mono/Bridge/MonoBehaviour.h"

namespace
{
MonoBehaviourPropertyBinding* g_Binding = nullptr;
}

float MonoBehaviourPropertyBinding::GetFloatValue(const BoundGenericValue& bound) const
{
    return static_cast<Behaviour*>(bound.target)->GetEnabled() ? 1.0f : 0.0f;
}

void MonoBehaviourPropertyBinding::SetFloatValue(const BoundGenericValue& bound, float value) const
{
    static_cast<Behaviour*>(bound.target)->SetEnabled(value > 0.001f || value < -0.001f);
}

bool MonoBehaviourPropertyBinding::BindsProperty(const std::string& attribute, bool isObjectReferenceCurve) const
{
    return !isObjectReferenceCurve && attribute == "m_Enabled";
}

int MonoBehaviourPropertyBinding::ResolveBinding(Object& target, uint32_t attribute, BoundGenericValue& out) const
{
    // Hashed on the first call and kept, so later calls compare only integers.
    static const uint32_t kEnabledHash = AnimationAttributeHash("m_Enabled");
    // A refusal returns before out is touched.
    if (attribute != kEnabledHash || dynamic_cast<Behaviour*>(&target) == nullptr)
        return -1;
    out.kind = kMonoBehaviourBindingIndex;
    out.customBinding = const_cast<MonoBehaviourPropertyBinding*>(this);
    out.target = &target;
    return kBindingValueBool;
}

void RegisterMonoBehaviourPropertyBinding()
{
    if (g_Binding != nullptr)
        return;
    g_Binding = new MonoBehaviourPropertyBinding();
    GetGenericBindingRegistry().Register(MonoBehaviour::kClassID, kMonoBehaviourBindingIndex, g_Binding);
}

void UnregisterMonoBehaviourPropertyBinding()
{
    if (g_Binding == nullptr)
        return;
    // Withdrawn before the delete, so that the registry is not left with a pointer to freed
    // memory.
    GetGenericBindingRegistry().Unregister(kMonoBehaviourBindingIndex, g_Binding);
    delete g_Binding;
    g_Binding = nullptr;
}
