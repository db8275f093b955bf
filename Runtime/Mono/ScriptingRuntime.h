// The engine's thin layer over the scripting runtime: start-up, the internal-call registry, the two
// engine fields of every managed wrapper, the loaded script assemblies, class and method look-ups by
// name, and managed exceptions raised from native code. Main thread unless a call says otherwise.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Mono/ScriptingMethodFilter.h"
#include "libzentu/vm/Registration.h"

namespace zentu::vm
{
struct ManagedClass;
struct ManagedObject;
struct ZentuImage;
struct ZentuMethod;
struct ZentuType;
} // namespace zentu::vm

class Object;

using ScriptingObjectPtr = zentu::vm::ManagedObject*;
using ScriptingClassRecord = zentu::vm::ManagedClass*;
using ScriptingImagePtr = const zentu::vm::ZentuImage*;

// A method handle as engine code keeps it: the method record (null for none) and a byte every look-up
// sets to 0. Copied by value.
struct ScriptingMethod
{
    const zentu::vm::ZentuMethod* method = nullptr;
    uint8_t flag = 0;

    bool IsNull() const { return method == nullptr; }
    explicit operator bool() const { return method != nullptr; }
};
inline ScriptingMethod ScriptingMethodFromRecord(const zentu::vm::ZentuMethod* method) { return {method, 0}; }
// MethodMatchesFilter for a method record.
bool ScriptingMethodMatchesFilter(const zentu::vm::ZentuMethod* method, int filterFlags);

// ---- Start-up ----
// Registers the internal calls, hands the command line, configuration folder and data folder to the
// runtime and starts it with the domain "ZENTU Root Domain". Returns true.
bool StartScriptingRuntime(const char* configFolder, const char* dataFolder, int argc, const char* const* argv);
void ScriptingAddInternalCall(const char* name, zentu::vm::ZentuMethodPointer function);
// True once StartScriptingRuntime has started the runtime in this process.
bool ScriptingRuntimeIsStarted();

// ---- The two engine fields of a managed wrapper: instance id at byte 16, native pointer at byte 24 ----
// Inline: the update passes read them for every component and frame.
constexpr size_t kScriptingWrapperInstanceIDOffset = 16;
constexpr size_t kScriptingWrapperCachedPtrOffset = 24;
inline int32_t ScriptingObjectGetInstanceID(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        return 0;
    int32_t id;
    std::memcpy(&id, reinterpret_cast<const unsigned char*>(wrapper) + kScriptingWrapperInstanceIDOffset, sizeof id);
    return id;
}
inline void ScriptingObjectSetInstanceID(ScriptingObjectPtr wrapper, int32_t instanceID)
{
    std::memcpy(reinterpret_cast<unsigned char*>(wrapper) + kScriptingWrapperInstanceIDOffset, &instanceID,
                sizeof instanceID);
}
inline Object* ScriptingObjectGetCachedPtr(ScriptingObjectPtr wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    Object* object;
    std::memcpy(&object, reinterpret_cast<const unsigned char*>(wrapper) + kScriptingWrapperCachedPtrOffset,
                sizeof object);
    return object;
}
inline void ScriptingObjectSetCachedPtr(ScriptingObjectPtr wrapper, Object* object)
{
    std::memcpy(reinterpret_cast<unsigned char*>(wrapper) + kScriptingWrapperCachedPtrOffset, &object, sizeof object);
}
inline ScriptingObjectPtr ScriptingNullObject() { return nullptr; }

// ---- The script assemblies, in load order ----
// One image per name: null for an empty name or an assembly that does not load. Replaces the earlier set.
void ScriptingLoadAssemblies(const std::vector<std::string>& assemblyNames);
// Null past the end.
ScriptingImagePtr ScriptingGetAssemblyImage(int index);
int ScriptingGetAssemblyIndex(ScriptingImagePtr image);
int ScriptingGetAssemblyCount();

// ---- Look-ups by name ----
// Filter flags are MethodFilter's (ScriptingMethodFilter.h): 1 rejects static methods, 2 instance methods,
// 4 methods with parameters; 8 keeps the search out of the base classes. A count of -1 takes any count.
ScriptingMethod ScriptingFindMethod(ScriptingClassRecord klass, const char* name, int argumentCount = -1,
                                    int filterFlags = 0);
// The core library first, then each loaded assembly in load order; the assembly name is not used.
ScriptingClassRecord ScriptingFindClass(const char* assemblyName, const char* nameSpace, const char* name);
// Only in the first loaded assembly; a miss that is not optional logs an error.
ScriptingClassRecord GetVornaEngineClass(const char* name, bool optional = false);
ScriptingClassRecord GetVornaEngineClass(const char* name, const char* nameSpace, bool optional);

// ---- Scripting-class queries other modules use (resource loading, components by type, object searches,
// animation events); each takes a context it ignores ----
// The object's class; null for null.
ScriptingClassRecord GetScriptingObjectClass(ScriptingObjectPtr object, const void* context = nullptr);
// The class a System.Type object describes (its type record is its first field); null for a null type.
ScriptingClassRecord GetScriptingClassOfSystemType(ScriptingObjectPtr type, const void* context = nullptr);
// 0 for no method.
int GetScriptingMethodParameterCount(ScriptingMethod method, const void* context = nullptr);
// Null when the index is not below the count (a negative one included).
const zentu::vm::ZentuType* GetScriptingMethodParameterType(ScriptingMethod method, int index,
                                                           const void* context = nullptr);

// ---- Managed exceptions raised from native code; none returns ----
// The message is the format applied to the arguments, cut to 5119 bytes.
[[noreturn]] void RaiseManagedException(const char* nameSpace, const char* name, const char* format, va_list args);
// VornaEngine.VornaException of the first loaded assembly (System.Exception when it has none).
[[noreturn]] void RaiseVornaExceptionFormatV(const char* format, va_list args);
[[noreturn]] void RaiseVornaExceptionFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseNullReferenceException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseArgumentException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseSecurityException(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void RaiseNullReferenceForObject(ScriptingObjectPtr object);
// The value itself; null raises NullReferenceException "(null)".
template <typename T>
T* ScriptingCheckArgumentNotNull(T* value)
{
    if (value == nullptr)
        RaiseNullReferenceException("(null)");
    return value;
}

// ---- Strings ----
// UTF-16 to UTF-8; null gives the empty string.
std::string ScriptingStringToUTF8(zentu::vm::ManagedObject* managedString);
