// The field kinds' names and widths, and the helpers the kinds' converters share.
#include "Runtime/Mono/Serialization/ScriptFieldKinds.h"

#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "Runtime/Mono/Bridge/ScriptingInvocation.h"
#include "libzentu/vm/Api.h"

using namespace zentu::vm;

namespace
{
// Keeps one table, indexed by field kind, with the type-tree name and byte width that converters
// ask for, and the helpers that touch managed objects for them. ScriptingObjectForTransfer turns
// an id into an object and passes it through the class test, so its callers get either a usable
// reference or null. InvokeSerializationCallback runs the method a callback command carries on the
// object or struct the context points at.
struct KindRecord
{
    const char* typeName;
    int32_t size;
};
// Rows follow the enum's order, since the kind is the index: a new kind needs its row at the same
// position. "ColorRGBA" stands twice because the float color takes 16 bytes and the packed one 4.
// A width of 0 marks a kind without a fixed size.
constexpr KindRecord kKinds[kScriptFieldKindCount] = {
    {"UInt8", 1},        {"SInt8", 1},          {"UInt16", 2},      {"SInt16", 2},     {"int", 4},
    {"unsigned int", 4}, {"SInt64", 8},         {"UInt64", 8},      {"float", 4},      {"double", 8},
    {"string", 0},       {"Vector3f", 12},      {"Vector2f", 8},    {"Vector4f", 16},  {"Rectf", 16},
    {"Quaternionf", 16}, {"Matrix4x4f", 64},    {"AABB", 24},       {"ColorRGBA", 16}, {"ColorRGBA", 4},
    {"BitField", 4},     {"AnimationCurve", 0}, {"GradientNEW", 0}, {"RectOffset", 0}, {"GUIStyle", 0},
    {nullptr, 0},
};
} // namespace

const char* ScriptFieldKindTypeName(ScriptFieldKind kind) { return kKinds[kind].typeName; }
int32_t ScriptFieldKindValueSize(ScriptFieldKind kind) { return kKinds[kind].size; }

bool ScriptingObjectIsInstanceOfClass(ScriptingObjectPtr object, ScriptingClassRecord klass)
{
    return object != nullptr && klass != nullptr &&
           ZentuApiClassIsSubclassOf(ZentuApiObjectGetClass(object), klass, true);
}

ScriptingObjectPtr ScriptingObjectForTransfer(int32_t instanceID, ScriptingClassRecord klass, uint32_t transferFlags)
{
    // Id 0 means no object, so no look-up is made.
    if (instanceID == 0)
        return nullptr;
    ScriptingObjectPtr object = InstanceIDToManagedObjectForTransfer(instanceID, transferFlags);
    // An id can resolve to an object of another class than the field declares; storing that would
    // break the field's type, so it becomes null.
    return ScriptingObjectIsInstanceOfClass(object, klass) ? object : nullptr;
}

void InvokeSerializationCallback(const SerializationCommand& command, ScriptTransferContext& context)
{
    if (context.base == nullptr)
        return;
    // A struct's method takes its storage as the instance; an object is passed as itself.
    ScriptingInvocationNoArgs invocation(command.callback);
    invocation.object = reinterpret_cast<ScriptingObjectPtr>(context.base);
    invocation.flag = context.isObject;
    ScriptingObjectPtr exception = nullptr;
    invocation.Invoke(&exception);
}
