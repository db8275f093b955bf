// Field tables of native classes and the resolution of generic float and object-reference bindings.
#include "Runtime/Animator/PropertyBinding.h"

#include <algorithm>
#include <map>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Kinetra/NameHash.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
constexpr int kGameObjectClassID = 1;
constexpr int kAnimatorClassID = 95;
constexpr int kScriptClassID = 114;
constexpr int32_t kIgnoreForAnimation = 0x800000;
constexpr int32_t kByteIsBoolean = 0x100;

using FieldTable = std::vector<FieldBindingEntry>;
std::map<int, FieldTable>* gClassTables = nullptr;

const uint32_t kActiveHash = kinetra::HashName("m_IsActive");

int32_t BindableKind(const TypeTree& node)
{
    if ((node.m_MetaFlag & kIgnoreForAnimation) != 0)
        return kBoundNothing;
    if (node.m_Type == "float")
        return kBoundFloatField;
    if (node.m_Type == "bool" || (node.m_Type == "UInt8" && (node.m_MetaFlag & kByteIsBoolean) != 0))
        return kBoundBoolField;
    return kBoundNothing;
}

// Depth first below `node`, each field's hash continuing its parent's state with "." and its name.
void CollectFields(const TypeTree& node, uint32_t state, FieldTable& table)
{
    for (const TypeTree& child : node.m_Children)
    {
        const uint32_t childState = kinetra::AppendHashWithSeparator(state, child.m_Name.c_str(), '.');
        const int32_t kind = BindableKind(child);
        if (child.m_ByteOffset >= 0 && kind != kBoundNothing)
            table.push_back({childState ^ 0xFFFFFFFFu, child.m_ByteOffset, kind, -1});
        CollectFields(child, childState, table);
    }
}

const FieldTable& TableOf(Object& sample)
{
    if (gClassTables == nullptr)
        gClassTables = new std::map<int, FieldTable>();
    const int classID = sample.GetClassID();
    auto found = gClassTables->find(classID);
    if (found != gClassTables->end())
        return found->second;
    FieldTable table;
    TypeTree tree;
    GenerateTypeTree(sample, tree);
    CollectFields(tree, kinetra::kEmptyPathState, table);
    std::stable_sort(table.begin(), table.end(),
                     [](const FieldBindingEntry& a, const FieldBindingEntry& b) { return a.hash < b.hash; });
    return gClassTables->emplace(classID, std::move(table)).first->second;
}

void Clear(BoundGenericValue& out) { out = BoundGenericValue(); }

int BindNativeField(const GenericBinding& binding, GameObject& target, BoundGenericValue& out)
{
    Clear(out);
    Component* component = target.QueryComponentByClassID(binding.classID);
    if (component == nullptr)
        return -1;
    const FieldBindingEntry* entry = FindFieldBinding(*component, binding.attribute);
    if (entry == nullptr)
        return -1;
    // A float curve drives a float or bool field; object-reference fields of native classes are not bound.
    if (binding.isPPtrCurve != 0 || entry->kind == kBoundObjectField)
        return -1;
    out.address = reinterpret_cast<uint8_t*>(component) + entry->offset;
    out.kind = entry->kind;
    out.target = component;
    return entry->kind == kBoundBoolField ? kBindingValueBool : kBindingValueFloat;
}
} // namespace

const FieldBindingEntry* FindFieldBinding(Object& sample, uint32_t attribute)
{
    const FieldTable& table = TableOf(sample);
    auto found = std::lower_bound(table.begin(), table.end(), attribute,
                                  [](const FieldBindingEntry& e, uint32_t hash) { return e.hash < hash; });
    return found != table.end() && found->hash == attribute ? &*found : nullptr;
}

void ReleaseFieldBindingTables()
{
    delete gClassTables;
    gClassTables = nullptr;
}

int BindFloat(const GenericBinding& binding, GameObject& target, BoundGenericValue& out)
{
    Clear(out);
    // Custom bindings and script fields are resolved by their own subsystems, which this animator does
    // not reach yet: such values stay unbound.
    if (binding.customType != 0 || binding.classID == kScriptClassID)
        return -1;
    if (binding.classID == kAnimatorClassID)
        return kBindingValueFloat; // drives an animator parameter; nothing in the scene is bound
    if (binding.classID == kGameObjectClassID)
    {
        if (binding.attribute != kActiveHash || binding.path == 0)
            return -1;
        out.kind = kBoundActiveFlag;
        out.target = &target;
        return kBindingValueBool;
    }
    return BindNativeField(binding, target, out);
}

int BindObjectReference(const GenericBinding& binding, GameObject&, BoundGenericValue& out)
{
    // Object references reach only custom bindings and script fields (see BindFloat).
    Clear(out);
    (void)binding;
    return -1;
}

float GetBoundFloat(const BoundGenericValue& bound)
{
    switch (bound.kind)
    {
    case kBoundFloatField:
        return *static_cast<const float*>(bound.address);
    case kBoundBoolField:
        return *static_cast<const uint8_t*>(bound.address) != 0 ? 1.0f : 0.0f;
    case kBoundActiveFlag:
        return static_cast<GameObject*>(bound.target)->IsSelfActive() ? 1.0f : 0.0f;
    default:
        return bound.customBinding != nullptr ? bound.customBinding->GetFloatValue(bound) : 0.0f;
    }
}

bool SetBoundFloat(const BoundGenericValue& bound, float value)
{
    const bool on = value > 0.001f || value < -0.001f;
    switch (bound.kind)
    {
    case kBoundActiveFlag:
        static_cast<GameObject*>(bound.target)->SetActive(on);
        return false;
    case kBoundBoolField:
    {
        auto* field = static_cast<uint8_t*>(bound.address);
        const uint8_t previous = *field;
        *field = on ? 1 : 0;
        return previous != *field;
    }
    case kBoundFloatField:
    {
        auto* field = static_cast<float*>(bound.address);
        const bool changed = *field != value;
        *field = value;
        return changed;
    }
    default:
        if (bound.customBinding != nullptr)
            bound.customBinding->SetFloatValue(bound, value);
        return false;
    }
}

int32_t GetBoundObjectReference(const BoundGenericValue& bound)
{
    return bound.customBinding != nullptr ? bound.customBinding->GetObjectReferenceValue(bound) : 0;
}

bool SetBoundObjectReference(const BoundGenericValue& bound, int32_t instanceID)
{
    if (bound.customBinding != nullptr)
        bound.customBinding->SetObjectReferenceValue(bound, instanceID);
    return false;
}

void NotifyBoundTargetWritten(Object& target) { target.AwakeAfterLoad(16); }
