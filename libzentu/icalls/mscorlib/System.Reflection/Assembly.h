// Natives of assemblies and of the stack-trace classes: names, the types of an assembly, the calling
// assembly, and the frames of an exception's trace.
#pragma once

#include <cstdint>

namespace zentu::vm
{
struct ManagedArray;
struct ManagedObject;
struct ManagedString;
} // namespace zentu::vm

namespace zentu::icalls::mscorlib::Reflection
{

// Each takes a reflection assembly object first (its first field is the assembly record).
struct Assembly
{
    static vm::ManagedString* GetFullName(vm::ManagedObject* assembly);
    static vm::ManagedString* GetLocation(vm::ManagedObject* assembly);
    static vm::ManagedString* GetSimpleName(vm::ManagedObject* assembly);
    static bool IsGlobalAssemblyCache(vm::ManagedObject* assembly);
    // Every class of the image in definition order but "<Module>".
    static vm::ManagedArray* GetTypes(vm::ManagedObject* assembly);
    static vm::ManagedObject* GetCallingAssembly();
    // A type of this assembly's image by name, nested names, generic arguments and modifiers applied;
    // null, or TypeLoadException with throwOnError, for a name that does not parse or is not found.
    static vm::ManagedObject* GetType(vm::ManagedObject* assembly, vm::ManagedString* name, bool throwOnError,
                                      bool ignoreCase);
};

struct StackTraceFrames
{
    // One StackFrame per trace entry from skip on, its method field set; empty without a trace.
    static vm::ManagedArray* FromException(vm::ManagedObject* exception, int32_t skip);
};

} // namespace zentu::icalls::mscorlib::Reflection
