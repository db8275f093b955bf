// Custom animation property bindings: the interface a component class implements so that animation
// curves can drive a property that is not a plain serialized field, and the process-wide registry that
// holds one binding per custom binding index.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class Object;
class IAnimationBinding;

// What a binding resolves to. For a custom binding (kinds 20 to 24) the binding decides what `address`
// holds; `target` is the component that owns the value.
struct BoundGenericValue
{
    void* address = nullptr;
    int32_t kind = 0; // 0 not bound, or the custom binding index
    IAnimationBinding* customBinding = nullptr;
    Object* target = nullptr;
};

// Value types the bindings report.
constexpr int kBindingValueInt = 100000;
constexpr int kBindingValueBool = 100001;
constexpr int kBindingValueFloat = 100002;

// A custom property binding. The eight operations, in slot order.
class IAnimationBinding
{
public:
    virtual float GetFloatValue(const BoundGenericValue& bound) const = 0;
    virtual void SetFloatValue(const BoundGenericValue& bound, float value) const = 0;
    virtual void SetObjectReferenceValue(const BoundGenericValue& bound, int32_t instanceID) const = 0;
    // The instance id of the referenced object, 0 for none.
    virtual int32_t GetObjectReferenceValue(const BoundGenericValue& bound) const = 0;
    // Whether a curve of that attribute (an object-reference curve or a value curve) is this binding's.
    virtual bool BindsProperty(const std::string& attribute, bool isObjectReferenceCurve) const = 0;
    // kBindingValueBool, kBindingValueFloat, or the class id of the objects a reference accepts.
    virtual int GetValueType() const = 0;
    // The curve attribute of a serialized property path of the target, or "".
    virtual std::string PropertyPathToAttribute(Object* target, const std::string& propertyPath) const = 0;
    // The serialized property path a bound value drives, or "".
    virtual std::string BoundCurveToPropertyPath(const BoundGenericValue& bound) const = 0;
    // Completes `out` (which arrives holding the index, this binding and the target) for the generic
    // binding's attribute on the target component; returns the value type, or -1 when the target has no
    // such property (`out` is then left as it came).
    virtual int ResolveBinding(Object& target, uint32_t attribute, BoundGenericValue& out) const
    {
        (void)target, (void)attribute, (void)out;
        return -1;
    }

protected:
    ~IAnimationBinding() = default; // bindings are owned and deleted by the classes that register them
};

// Custom binding indices run from 0 to kCustomBindingCount - 1 (the engine's own use 20 to 24).
constexpr int kCustomBindingCount = 25;

class GenericBindingRegistry
{
public:
    GenericBindingRegistry();

    // Records (class id, index) and stores the binding at the index. An index outside the table is
    // refused with an error and changes nothing.
    void Register(int classID, int customIndex, IAnimationBinding* binding);
    // Withdraws a binding its owner is about to free: clears the index (when it still holds that binding)
    // and drops the index's registrations.
    void Unregister(int customIndex, IAnimationBinding* binding);

    // The binding at the index, null when none or the index is outside the table.
    IAnimationBinding* GetCustomBinding(int customIndex) const;
    // Every registration still in force, in the order of the Register calls: (class id, index).
    const std::vector<std::pair<int, int>>& GetRegistrations() const { return m_Registrations; }
    // The index whose binding is registered for the class id and binds the attribute, or -1.
    int FindCustomBinding(int classID, const std::string& attribute, bool isObjectReferenceCurve) const;

private:
    std::vector<std::pair<int, int>> m_Registrations;
    std::vector<IAnimationBinding*> m_CustomBindings;
};

GenericBindingRegistry& GetGenericBindingRegistry();
