// The animation binding of the script component's enabled flag: curves of "m_Enabled" switch a script
// component on and off.
#pragma once

#include "Runtime/Animation/GenericBindingRegistry.h"

// The custom binding index of the script component class (class id 114).
constexpr int kMonoBehaviourBindingIndex = 24;

// Without state; the bound value's target is the script component.
class MonoBehaviourPropertyBinding final : public IAnimationBinding
{
public:
    // 1.0 when the behaviour is enabled, else 0.0.
    float GetFloatValue(const BoundGenericValue& bound) const override;
    // Enables the behaviour for any value farther than 0.001 from zero, either sign.
    void SetFloatValue(const BoundGenericValue& bound, float value) const override;
    void SetObjectReferenceValue(const BoundGenericValue&, int32_t) const override {}
    int32_t GetObjectReferenceValue(const BoundGenericValue&) const override { return 0; }
    // Only "m_Enabled", on a value curve.
    bool BindsProperty(const std::string& attribute, bool isObjectReferenceCurve) const override;
    int GetValueType() const override { return kBindingValueBool; }
    std::string PropertyPathToAttribute(Object*, const std::string&) const override { return std::string(); }
    std::string BoundCurveToPropertyPath(const BoundGenericValue&) const override { return std::string(); }
    // The animator's binding of "m_Enabled" (its CRC-32) on a script component.
    int ResolveBinding(Object& target, uint32_t attribute, BoundGenericValue& out) const override;
};

// The script component class's start-up and clean-up: create and register the one binding, and withdraw
// and free it.
void RegisterMonoBehaviourPropertyBinding();
void UnregisterMonoBehaviourPropertyBinding();
