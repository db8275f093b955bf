// Natives of assemblies and of the stack-trace classes: names, the types of an assembly, the calling
// assembly, assembly names, manifest resources, and the frames of an exception's trace and of the
// current thread.
#pragma once

#include <cstdint>

namespace zentu::vm
{
struct ManagedArray;
struct ManagedObject;
struct ManagedString;
struct ZentuField;
struct ZentuMethod;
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
    // Sets the assembly-name object's fields that its class has, by name: name, codebase, the version
    // numbers and a version object, the invariant culture, flags, hash algorithm, key pair (null), an
    // empty public key, the key token (null when all zero), versioncompat 2, processor_architecture 1.
    static void FillName(vm::ManagedObject* assembly, vm::ManagedObject* assemblyName);
    // The first byte of the named resource in the image's mapped resource file ("Resources/<image
    // name>-resources.dat" in the data folder), its size and the image's module object; null, the outs
    // untouched, when the file or the name (compared byte for byte in UTF-8) is missing.
    static const void* GetManifestResource(vm::ManagedObject* assembly, vm::ManagedString* name, int32_t* size,
                                           vm::ManagedObject** module);
};

// Fields and methods looked up by their runtime records, as the handle look-ups give them.
struct MemberHandles
{
    // Reflected as its declaring class; with a type, null unless that class is the type's class or one
    // of its bases.
    static vm::ManagedObject* FieldFromHandle(const vm::ZentuField* field, vm::ManagedObject* type);
    // With no type, reflected as its declaring class; with a type, null unless the generic definitions
    // of the declaring class and of the type's class are one class (a non-generic class is its own), and
    // then reflected as the type's class.
    static vm::ManagedObject* MethodFromHandle(const vm::ZentuMethod* method, vm::ManagedObject* type);
};

struct StackTraceFrames
{
    // One StackFrame per trace entry from skip on, its method field set; empty without a trace.
    static vm::ManagedArray* FromException(vm::ManagedObject* exception, int32_t skip);
    // The method object of the current thread's frame that many frames out from the caller of the
    // StackFrame or StackTrace constructor (their own frames are not counted); false outside the stack.
    // Only the method is written.
    static bool GetFrameInfo(int32_t skip, vm::ManagedObject** method);
    // The choice over a captured trace (outermost first): frames of the two stack classes are passed
    // over, then skip more from the innermost; null outside the trace.
    static const vm::ZentuMethod* PickFrame(const vm::ZentuMethod* const* trace, int32_t count, int32_t skip);
};

} // namespace zentu::icalls::mscorlib::Reflection
