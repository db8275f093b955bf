// Field tables of native classes and the resolution of generic float and object-reference bindings.
//
// Rules kept: script reference fields are bound by the managed field of that name at the top level; field tables are
// kept per script class.
#include "Runtime/Animator/PropertyBinding.h"

#include <algorithm>
#include <map>
#include <vector>

#include "Runtime/Animation/AnimationBinder.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Kinetra/NameHash.h"
#include "Runtime/Serialize/TypeTree.h"

namespace
{
// Resolves hashed float and object-reference bindings to a `BoundGenericValue`, then reads and
// writes the scene through it. `BindFloat` and `BindObjectReference` choose the route: a custom
// binding first, then a script field, and for floats also an animator parameter, an active flag or
// a native field. Field routes search tables that are built on first use from a generated type
// tree, sorted by hash and cached per class until released. The getters and setters need only the
// bound value, since it holds the final address and no pointer into a table.
constexpr int kGameObjectClassID = 1;
constexpr int kBoundAnimatorClassID = 95;
constexpr int kScriptClassID = 114;
constexpr int32_t kIgnoreForAnimation = 0x800000;
constexpr int32_t kByteIsBoolean = 0x100;

using FieldTable = std::vector<FieldBindingEntry>;
// `TableOf` hands out references into this map, which stay valid while other classes are added
// because map nodes do not move.
std::map<int, FieldTable>* gClassTables = nullptr;

const uint32_t kActiveHash = kinetra::HashName("m_IsActive");

// The ignore flag is tested first, so it excludes even a float. A `UInt8` counts as a bool only
// with the boolean flag set; without it the byte cannot be bound.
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
        // `childState` is the running CRC that the children continue, and the XOR yields the
        // finished hash for the table. Field `r` below `m_Color` is thus listed under the hash of
        // "m_Color.r". A negative offset keeps a field out of the table, but its children are
        // still visited.
        if (child.m_ByteOffset >= 0 && kind != kBoundNothing)
            table.push_back({childState ^ 0xFFFFFFFFu, child.m_ByteOffset, kind, -1});
        CollectFields(child, childState, table);
    }
}

// The first object met of a class supplies the type tree, and its offsets then serve all objects
// with that class id.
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
    // `Lookup` needs ascending hashes for its binary search. The stable sort keeps equal hashes in
    // tree order, so the first field in the tree is the one found.
    std::stable_sort(table.begin(), table.end(),
                     [](const FieldBindingEntry& a, const FieldBindingEntry& b) { return a.hash < b.hash; });
    return gClassTables->emplace(classID, std::move(table)).first->second;
}

void Clear(BoundGenericValue& out) { out = BoundGenericValue(); }

// A table entry bound at `base`, with `owner` as the target; the value type for the curve's kind.
int FromEntry(const FieldBindingEntry& entry, const GenericBinding& binding, uint8_t* base, Object& owner,
              BoundGenericValue& out)
{
    // The fields are filled before the kinds are compared, so a mismatch has to clear them again.
    // A float curve (`isPPtrCurve` 0) that meets an object field passes all three tests and ends
    // with -1 and an empty value.
    out.address = base + entry.offset;
    out.kind = entry.kind;
    out.target = &owner;
    if (binding.isPPtrCurve == 0 && entry.kind == kBoundBoolField)
        return kBindingValueBool;
    if (binding.isPPtrCurve == 0 && entry.kind == kBoundFloatField)
        return kBindingValueFloat;
    if (binding.isPPtrCurve != 0 && entry.kind == kBoundObjectField)
        return entry.classID;
    Clear(out);
    return -1;
}

const FieldBindingEntry* Lookup(const FieldTable& table, uint32_t attribute)
{
    auto found = std::lower_bound(table.begin(), table.end(), attribute,
                                  [](const FieldBindingEntry& e, uint32_t hash) { return e.hash < hash; });
    // The search stops at the first hash not below the wanted one, which may be a different hash
    // or the end, hence both tests.
    return found != table.end() && found->hash == attribute ? &*found : nullptr;
}

int BindNativeField(const GenericBinding& binding, GameObject& target, BoundGenericValue& out)
{
    Clear(out);
    Component* component = target.QueryComponentByClassID(binding.classID);
    if (component == nullptr)
        return -1;
    const FieldBindingEntry* entry = FindFieldBinding(*component, binding.attribute);
    if (entry == nullptr)
        return -1;
    // The table's offsets count from the start of the object, so the component's own address is
    // the base.
    return FromEntry(*entry, binding, reinterpret_cast<uint8_t*>(component), *component, out);
}

// ---- Script components ----

struct ScriptTable
{
    // Serves only as a key compared by address; it is not dereferenced here.
    const void* scriptClass = nullptr;
    FieldTable entries;
};
std::vector<ScriptTable>* gScriptTables = nullptr;

// The script component of the game object that runs the script asset, or null.
Component* FindScriptComponent(GameObject& gameObject, int32_t script)
{
    const AnimationScriptAccess* access = GetAnimationScriptAccess();
    // Without script access, or with script id 0, no component can match. Callers rely on a
    // non-null result also meaning that the access object exists.
    if (access == nullptr || script == 0)
        return nullptr;
    for (int i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        if (gameObject.GetComponentClassIDAtIndex(i) != kScriptClassID)
            continue;
        Component* component = gameObject.GetComponentPtrAtIndex(i);
        // With several components running the same script, the first in component order is bound.
        if (component != nullptr && access->scriptInstanceID(*component) == script)
            return component;
    }
    return nullptr;
}

// Float and bool fields of the managed instance at any depth, by their offset within the instance;
// top-level references to engine objects by their managed field.
void CollectScriptFields(const TypeTree& node, uint32_t state, bool topLevel, Component& script,
                         const uint8_t* instance, int32_t instanceSize, FieldTable& table)
{
    const AnimationScriptAccess& access = *GetAnimationScriptAccess();
    for (const TypeTree& child : node.m_Children)
    {
        const uint32_t childState = kinetra::AppendHashWithSeparator(state, child.m_Name.c_str(), '.');
        const uint32_t hash = childState ^ 0xFFFFFFFFu;
        const int32_t kind = BindableKind(child);
        const auto* direct = static_cast<const uint8_t*>(child.m_DirectPtr);
        if (kind != kBoundNothing)
        {
            // Offsets are relative to the managed instance, so a field stored elsewhere is left
            // out. With the instance at 0x1000 and a size of 64, a field at 0x1018 is entered with
            // offset 24.
            if (direct != nullptr && direct >= instance && direct < instance + instanceSize)
                table.push_back({hash, int32_t(direct - instance), kind, -1});
        }
        else if (topLevel)
        {
            int32_t offset = 0;
            int32_t classID = -1;
            // The whole pointer has to fit in the instance: with 8-byte pointers and a size of 64,
            // offset 56 is accepted and 60 is not.
            if (access.referenceField(script, child.m_Name.c_str(), offset, classID) && offset >= 0 &&
                offset + int32_t(sizeof(void*)) <= instanceSize)
                table.push_back({hash, offset, kBoundObjectField, classID});
        }
        // Passing false for `topLevel` limits object references to the script's own fields, while
        // floats and bools are collected at any depth.
        CollectScriptFields(child, childState, false, script, instance, instanceSize, table);
    }
}

const FieldTable* ScriptTableOf(Component& script, const uint8_t* instance, int32_t instanceSize)
{
    const AnimationScriptAccess& access = *GetAnimationScriptAccess();
    const void* klass = access.scriptClass(script);
    if (klass == nullptr)
        return nullptr;
    if (gScriptTables == nullptr)
        gScriptTables = new std::vector<ScriptTable>();
    // Tables are matched by class address, so they must be released before a reloaded class could
    // appear at an old address.
    for (const ScriptTable& table : *gScriptTables)
        if (table.scriptClass == klass)
            return &table.entries;
    ScriptTable table;
    table.scriptClass = klass;
    TypeTree tree;
    GenerateTypeTree(script, tree);
    CollectScriptFields(tree, kinetra::kEmptyPathState, true, script, instance, instanceSize, table.entries);
    std::stable_sort(table.entries.begin(), table.entries.end(),
                     [](const FieldBindingEntry& a, const FieldBindingEntry& b) { return a.hash < b.hash; });
    gScriptTables->push_back(std::move(table));
    // The pointer is good only until another script class is added, since growing the vector moves
    // its elements. `BindScriptField` copies what it needs before that can happen.
    return &gScriptTables->back().entries;
}

int BindScriptField(const GenericBinding& binding, GameObject& target, BoundGenericValue& out)
{
    Clear(out);
    Component* script = FindScriptComponent(target, binding.script);
    if (script == nullptr)
        return -1;
    int32_t instanceSize = 0;
    const void* instance = GetAnimationScriptAccess()->instance(*script, instanceSize);
    if (instance == nullptr)
        return -1;
    const FieldTable* table = ScriptTableOf(*script, static_cast<const uint8_t*>(instance), instanceSize);
    const FieldBindingEntry* entry = table != nullptr ? Lookup(*table, binding.attribute) : nullptr;
    if (entry == nullptr)
        return -1;
    return FromEntry(*entry, binding, static_cast<uint8_t*>(const_cast<void*>(instance)), *script, out);
}

int BindCustom(const GenericBinding& binding, GameObject& target, BoundGenericValue& out)
{
    Clear(out);
    // All scripts share one class id, so the script id must pick the component; other classes are
    // found by class id alone.
    Component* component = binding.classID == kScriptClassID ? FindScriptComponent(target, binding.script)
                                                             : target.QueryComponentByClassID(binding.classID);
    IAnimationBinding* custom = GetGenericBindingRegistry().GetCustomBinding(binding.customType);
    if (component == nullptr || custom == nullptr)
        return -1;
    // The custom binding receives a candidate with kind, binding and target already set. It is
    // copied to `out` only on success, so a failed resolution leaves `out` cleared.
    BoundGenericValue candidate;
    candidate.kind = binding.customType;
    candidate.customBinding = custom;
    candidate.target = component;
    const int type = custom->ResolveBinding(*component, binding.attribute, candidate);
    if (type != -1)
        out = candidate;
    return type;
}
} // namespace

// The returned entry belongs to the cached table and is valid until `ReleaseFieldBindingTables`.
const FieldBindingEntry* FindFieldBinding(Object& sample, uint32_t attribute) { return Lookup(TableOf(sample), attribute); }

void ReleaseFieldBindingTables()
{
    delete gClassTables;
    // The null pointer makes the next lookup build the tables afresh. Values bound earlier keep
    // working on their copied addresses.
    gClassTables = nullptr;
    ReleaseScriptFieldBindingTables();
}

void ReleaseScriptFieldBindingTables()
{
    delete gScriptTables;
    gScriptTables = nullptr;
}

int BindFloat(const GenericBinding& binding, GameObject& target, BoundGenericValue& out)
{
    Clear(out);
    // A custom type takes precedence over the class id, so even a script or game object binding
    // goes to the registered handler.
    if (binding.customType != 0)
        return BindCustom(binding, target, out);
    if (binding.classID == kScriptClassID)
        return BindScriptField(binding, target, out);
    // The type is valid but `out` keeps kind `kBoundNothing`, so callers must check the kind as
    // well as the return value before reading or writing.
    if (binding.classID == kBoundAnimatorClassID)
        return kBindingValueFloat; // drives an animator parameter; nothing in the scene is bound
    if (binding.classID == kGameObjectClassID)
    {
        // Path 0 is the root of the hierarchy, whose own active flag is not bound; of a game
        // object's attributes only the active flag is accepted.
        if (binding.attribute != kActiveHash || binding.path == 0)
            return -1;
        out.kind = kBoundActiveFlag;
        out.target = &target;
        return kBindingValueBool;
    }
    return BindNativeField(binding, target, out);
}

int BindObjectReference(const GenericBinding& binding, GameObject& target, BoundGenericValue& out)
{
    Clear(out);
    if (binding.customType != 0)
        return BindCustom(binding, target, out);
    if (binding.classID == kScriptClassID)
        return BindScriptField(binding, target, out);
    // Native field tables list only floats and bools, so a native object reference needs a custom
    // binding.
    return -1;
}

float GetBoundFloat(const BoundGenericValue& bound)
{
    switch (bound.kind)
    {
    case kBoundNothing:
        return 0.0f;
    case kBoundFloatField:
        return *static_cast<const float*>(bound.address);
    case kBoundBoolField:
        return *static_cast<const uint8_t*>(bound.address) != 0 ? 1.0f : 0.0f;
    case kBoundActiveFlag:
        return static_cast<GameObject*>(bound.target)->IsSelfActive() ? 1.0f : 0.0f;
    // Kinds without a case here belong to custom bindings; an object field also lands here and
    // reads as 0, having no custom binding.
    default:
        return bound.customBinding != nullptr ? bound.customBinding->GetFloatValue(bound) : 0.0f;
    }
}

bool SetBoundFloat(const BoundGenericValue& bound, float value)
{
    // A sampled curve value counts as on once it is more than 0.001 from zero in either direction:
    // 0.0005 is off, while 0.5 and -1 are on. A NaN fails both comparisons and is off.
    const bool on = value > 0.001f || value < -0.001f;
    switch (bound.kind)
    {
    case kBoundNothing:
    case kBoundObjectField:
        return false;
    case kBoundActiveFlag:
        static_cast<GameObject*>(bound.target)->SetActive(on);
        // `SetActive` is the object's own setter, so false is returned and no follow-up
        // notification is requested.
        return false;
    case kBoundBoolField:
    {
        auto* field = static_cast<uint8_t*>(bound.address);
        const uint8_t previous = *field;
        *field = on ? 1 : 0;
        // The stored byte is compared, not its truth: a previous 2 that becomes 1 counts as a
        // change.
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
    if (bound.kind == kBoundObjectField)
    {
        const AnimationScriptAccess* access = GetAnimationScriptAccess();
        return access != nullptr ? access->referencedInstanceID(bound.address) : 0;
    }
    return bound.customBinding != nullptr ? bound.customBinding->GetObjectReferenceValue(bound) : 0;
}

bool SetBoundObjectReference(const BoundGenericValue& bound, int32_t instanceID)
{
    if (bound.kind == kBoundObjectField)
    {
        const AnimationScriptAccess* access = GetAnimationScriptAccess();
        // The result is that of the store itself. With no script access nothing is written and the
        // answer is false.
        return access != nullptr && access->storeReference(bound.address, instanceID);
    }
    if (bound.customBinding != nullptr)
        bound.customBinding->SetObjectReferenceValue(bound, instanceID);
    return false;
}

void NotifyBoundTargetWritten(Object& target) { target.AwakeAfterLoad(16); }
