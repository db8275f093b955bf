// Natives of Base64 decoding, the time-zone data and clocks, delegates, enums, the environment, the
// finalizer, objects, strings and value types.
#pragma once

#include <cstdint>

namespace zentu::vm
{
struct ManagedArray;
struct ManagedObject;
struct ManagedString;
} // namespace zentu::vm

namespace zentu::icalls::mscorlib::System
{

struct Base64
{
    // FormatException "Invalid character found.", "Invalid length." or "Invalid format."; nothing
    // partial escapes. All white space (or nothing) gives an empty array when allowed.
    static vm::ManagedArray* DecodeString(vm::ManagedString* text, bool allowWhitespaceOnly);
    static vm::ManagedArray* Decode(const char16_t* chars, int32_t count, bool allowWhitespaceOnly);
};

struct TimeZoneData
{
    // data: daylight start and end (ticks since 0001-01-01), UTC offset, daylight delta; names: standard
    // and daylight. The arrays are made even when the query fails (zero and null).
    static bool Get(int32_t year, vm::ManagedArray** data, vm::ManagedArray** names);
};

struct DateTime
{
    // 100-ns ticks since 0001-01-01 (local time) and since 1970-01-01 (UTC wall clock).
    static int64_t NowTicks();
    static int64_t ClockTicks();
};

struct Delegate
{
    // A new delegate of the type over the target and the method a reflection method object stands for.
    static vm::ManagedObject* CreateBound(vm::ManagedObject* type, vm::ManagedObject* target,
                                          vm::ManagedObject* method);
    // The delegate's invoke code: its class's "Invoke".
    static void SetInvokeFromClass(vm::ManagedObject* delegate);
};

struct Enum
{
    static vm::ManagedObject* BoxUnderlying(vm::ManagedObject* value);
    static int32_t CompareValues(vm::ManagedObject* a, vm::ManagedObject* b);
    static int32_t HashValue(vm::ManagedObject* value);
    // The integral value's low bytes as a new value of the enum type.
    static vm::ManagedObject* FromValue(vm::ManagedObject* type, vm::ManagedObject* value);
    static vm::ManagedObject* UnderlyingType(vm::ManagedObject* type);
};

// The managed MonoEnumInfo struct's first three fields.
struct MonoEnumInfoFields
{
    vm::ManagedObject* underlyingType;
    vm::ManagedArray* values;
    vm::ManagedArray* names;
};

struct MonoEnumInfo
{
    // Names and values of the enum's members in declaration order, and its underlying type.
    static void Fill(vm::ManagedObject* type, MonoEnumInfoFields* info);
};

struct EnvironmentInfo
{
    static vm::ManagedString* NewLine();
    static bool SocketSecurityEnabled();
    static int32_t TickCount();
    static vm::ManagedString* WindowsFolderPath(int32_t folder);
    static vm::ManagedString* HomeDirectory();
    static vm::ManagedString* MachineConfigPath();
    // Null when unset or empty.
    static vm::ManagedString* GetVariable(vm::ManagedString* name);
    static vm::ManagedString* OSVersionText();
    static int32_t Platform();
};

struct Collector
{
    static void SuppressFinalize(vm::ManagedObject* object);
};

struct Object
{
    static int32_t IdentityHash(vm::ManagedObject* object);
    static vm::ManagedObject* GetTypeObject(vm::ManagedObject* object);
    // A memberwise copy; arrays and strings are sized by their lengths.
    static vm::ManagedObject* ShallowClone(vm::ManagedObject* object);
};

struct String
{
    static vm::ManagedString* AllocateLength(int32_t length);
    // options bit 0 drops empty parts; a one-part answer holds the string itself.
    static vm::ManagedArray* Split(vm::ManagedString* text, vm::ManagedArray* separators, int32_t limit,
                                   int32_t options);
    [[noreturn]] static vm::ManagedString* RedirectToCreateString();
};

struct StructValue
{
    // Field by field; fields of kinds compared elsewhere come back in *fields as (this, that) pairs,
    // and the answer is then false for the caller to finish.
    static bool Equals(vm::ManagedObject* self, vm::ManagedObject* that, vm::ManagedArray** fields);
    // Int32 and string fields hashed in place; the other fields' values come back in *fields (or null).
    static int32_t Hash(vm::ManagedObject* value, vm::ManagedArray** fields);
};

} // namespace zentu::icalls::mscorlib::System
