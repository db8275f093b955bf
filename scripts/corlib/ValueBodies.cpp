// ValueType's field-wise Equals and GetHashCode, Object's type and shallow copy, Delegate.CreateDelegate,
// the environment queries and GC.SuppressFinalize, over the natives.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "mscorlib.Runtime.gen.h"
#include "mscorlib.System.gen.h"
#include "libzentu/icalls/mscorlib/System/CoreCalls.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Reflection.h"
#include "libzentu/vm/StackTrace.h"
#include "libzentu/vm/TypeName.h"
#include "libzentu/vm/Class.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;
namespace icall = zentu::icalls::mscorlib::System;

namespace
{

ManagedObject* AsObject(void* p) { return static_cast<ManagedObject*>(p); }

// Takes the address of element 0 and steps by pointer size, so the array must hold references. The
// index is not checked; callers bound it with the array's length.
ManagedObject* Element(ManagedArray* array, uint32_t i)
{
    return static_cast<ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), 0))[i];
}

} // namespace

// The fields the native could not compare in place come back as pairs, each compared with the first
// value's own Equals (null equals null only).
bool System_ValueType_Equals_Object(System_ValueType_t* self, ManagedObject* obj_, const ZentuMethod*)
{
    ManagedObject* value = AsObject(zentu::gen::NotNull(self));
    if (!obj_)
        return false;
    ManagedArray* pairs = nullptr;
    // There are three outcomes: true settles equality, false without pairs settles inequality, and
    // false with pairs leaves the answer to the loop below.
    if (icall::StructValue::Equals(value, obj_, &pairs))
        return true;
    if (!pairs)
        return false;
    // Pairs lie side by side as a0, b0, a1, b1, so a length of 4 gives i = 0 and 2. Testing i + 1
    // keeps the second read inside the array.
    for (uint32_t i = 0; i + 1 < zentu::vm::ZentuArrayGetLength(pairs); i += 2)
    {
        ManagedObject* a = Element(pairs, i);
        ManagedObject* b = Element(pairs, i + 1);
        // Covers both the same object and two nulls, without a virtual call.
        if (a == b)
            continue;
        // At most one of the two can be null by now, and that alone makes the values differ. The
        // null tests must come first, since the call dispatches on a.
        if (!a || !b || !CallVirtual_System_Object_Equals_Object(reinterpret_cast<System_Object_t*>(a), b))
            return false;
    }
    return true;
}

// Int32 and string fields hashed in place; each other field's hash code is mixed in after them.
int32_t System_ValueType_GetHashCode(System_ValueType_t* self, const ZentuMethod*)
{
    ManagedArray* others = nullptr;
    // The native returns the hash of what it handled itself and leaves the remaining fields in
    // others, which stays null if there are none. Those are combined by XOR, so their order does
    // not affect the result, and a null field leaves the hash unchanged.
    int32_t hash = icall::StructValue::Hash(AsObject(zentu::gen::NotNull(self)), &others);
    if (others)
        for (uint32_t i = 0; i < zentu::vm::ZentuArrayGetLength(others); ++i)
            if (ManagedObject* field = Element(others, i))
                hash ^= CallVirtual_System_Object_GetHashCode(reinterpret_cast<System_Object_t*>(field));
    return hash;
}

// Type and method are checked before the native sees them. The first argument is passed on
// unchecked, since null is a legal value that the two-argument overload relies on.
System_Delegate_t* System_Delegate_CreateDelegate_System_Type_Object_System_Reflection_MethodInfo(
    System_Type_t* type_, ManagedObject* firstArgument_, System_Reflection_MethodInfo_t* method_, const ZentuMethod*)
{
    if (!type_)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("type"));
    if (!method_)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("method"));
    ManagedObject* delegate =
        icall::Delegate::CreateBound(AsObject(type_), firstArgument_, reinterpret_cast<ManagedObject*>(method_));
    // Creation takes two steps: CreateBound makes the object, and its invoke setup is then done
    // from its class. Both must be finished before the delegate is handed out.
    icall::Delegate::SetInvokeFromClass(delegate);
    return reinterpret_cast<System_Delegate_t*>(delegate);
}

// Same as the overload above with a null first argument; the null checks on type and method happen
// there.
System_Delegate_t* System_Delegate_CreateDelegate_System_Type_System_Reflection_MethodInfo(
    System_Type_t* type_, System_Reflection_MethodInfo_t* method_, const ZentuMethod*)
{
    return Call_System_Delegate_CreateDelegate_System_Type_Object_System_Reflection_MethodInfo(type_, nullptr, method_);
}

ManagedObject* System_Delegate_get_Target(System_Delegate_t* self, const ZentuMethod*)
{
    return zentu::gen::NotNull(self)->m_target;
}

// The method the delegate calls, as reflection gives it for its declaring class (one object per
// method, kept in method_info).
System_Reflection_MethodInfo_t* System_Delegate_get_Method(System_Delegate_t* self, const ZentuMethod*)
{
    System_Delegate_t* d = zentu::gen::NotNull(self);
    // Looked up on the first request and kept for later ones. If method_ is not set either,
    // nothing is looked up and the result is null.
    if (!d->method_info && d->method_)
        d->method_info = reinterpret_cast<System_Reflection_MethodInfo_t*>(
            zentu::vm::ZentuReflectionGetMethodObject(reinterpret_cast<const ZentuMethod*>(d->method_), nullptr));
    return d->method_info;
}

int32_t System_Environment_get_TickCount(const ZentuMethod*) { return icall::EnvironmentInfo::TickCount(); }

ManagedString* System_Environment_get_NewLine(const ZentuMethod*) { return icall::EnvironmentInfo::NewLine(); }

ManagedString* System_Environment_GetEnvironmentVariable_String(ManagedString* variable_, const ZentuMethod*)
{
    // Only null is refused here; an empty name goes on to the native.
    if (!variable_)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("variable"));
    return icall::EnvironmentInfo::GetVariable(variable_);
}

void System_GC_SuppressFinalize_Object(ManagedObject* obj_, const ZentuMethod*)
{
    icall::Collector::SuppressFinalize(obj_);
}

// The managed frames of the calling thread, innermost first, one "  at Type.Method ()" line each; the
// frames of Environment itself are left out.
ManagedString* System_Environment_get_StackTrace(const ZentuMethod*)
{
    const std::vector<const ZentuMethod*> frames = zentu::vm::ZentuStackTraceCapture();
    std::string text;
    // The capture lists the outermost frame first, so it is walked backwards to put the innermost
    // on top.
    for (auto it = frames.rbegin(); it != frames.rend(); ++it)
    {
        const ZentuMethod* frame = *it;
        // Both the method and its class are read below, so an entry lacking either is passed over.
        if (!frame || !frame->klass)
            continue;
        // Name and namespace must both match, so a class called Environment in another namespace
        // keeps its line.
        if (std::strcmp(frame->klass->name, "Environment") == 0 && std::strcmp(frame->klass->namespaze, "System") == 0)
            continue;
        // The separator goes before each line except the first. Skipped frames therefore leave no
        // blank lines, and the text does not end in a newline.
        if (!text.empty())
            text += '\n';
        text += "  at " + zentu::vm::ZentuTypeGetName(frame->klass->byvalType, zentu::vm::kTypeNameFormatFullName) +
                "." + frame->name + " ()";
    }
    // The length is passed explicitly; if every frame was skipped it is 0 and the result is an
    // empty string.
    return zentu::vm::ZentuStringNewUtf8(text.data(), static_cast<int32_t>(text.size()));
}

void System_Attribute_ctor(System_Attribute_t*, const ZentuMethod*) {}

// Runs the base constructor, as a managed constructor would, although that one has nothing to set.
void System_FlagsAttribute_ctor(System_FlagsAttribute_t* self, const ZentuMethod*) { Call_System_Attribute_ctor(self); }
