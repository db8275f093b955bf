// Natives of VornaEngine.LocalNotification, RemoteNotification and NotificationServices over the shell's
// received notifications: a managed notification's first field holds its own native copy.
#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Mono/Bridge/ShellScriptServices.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ResourceQueries.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

// These types stay incomplete here: the natives take pointers to them and never look inside,
// reaching only the native pointer in the first field through CopyField. A Get native asks the
// shell for a copy and stores it in a new managed object, the getters read through that pointer,
// and Destroy ends the copy's life.
struct VornaEngine_LocalNotification_t;
struct VornaEngine_RemoteNotification_t;
struct System_Collections_IDictionary_t;

namespace
{

// Hands out a reference, so the same helper reads, stores and clears the pointer. It has no null
// test of its own: NativeCopy, WrapCopy and the Destroy natives all make sure of a non-null object
// before they come here.
void*& CopyField(void* managed) { return ScriptingNativePointerField(static_cast<ManagedObject*>(managed)); }

// Null means either a null managed object or a field that holds no copy, and callers treat both
// alike. The cast is unchecked, so Copy must be the type that WrapCopy stored for that managed
// class.
template <class Copy>
Copy* NativeCopy(void* managed)
{
    return managed != nullptr ? static_cast<Copy*>(CopyField(managed)) : nullptr;
}

// Keeps a missing text apart from an empty one: null stays a null string for the script, while ""
// goes on to the string constructor.
ManagedString* NewStringOrNull(const char* text)
{
    return text != nullptr ? zentu::vm::ZentuApiStringNew(text) : nullptr;
}

// A new managed notification of the class holding the copy; the copy is freed again when there is no
// class to hold it.
template <class Copy>
ManagedObject* WrapCopy(ScriptingClassRecord klass, Copy* copy, void (*destroy)(Copy*))
{
    // A missing class and a failed allocation both end in the null branch, so the copy has one
    // owner on either path. The destroy function must be the one for this kind of copy.
    ManagedObject* managed = klass != nullptr ? zentu::vm::ZentuApiObjectNew(klass) : nullptr;
    if (managed == nullptr)
    {
        destroy(copy);
        return nullptr;
    }
    // From here the managed object carries the only pointer to the copy that this code keeps, and
    // the matching Destroy native releases it through this field.
    CopyField(managed) = copy;
    return managed;
}

// Null when there is no scripting manager. The Get natives then pass a null class to WrapCopy,
// which frees the copy and gives the script null instead of an exception.
const CommonScriptingClasses* CommonClasses()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

// With a count of 3, indices 0 to 2 pass while -1 and 3 raise; a count of 0 rejects every index.
// It runs before the shell is asked for a copy, so nothing has to be freed when it raises.
void CheckIndex(int32_t index, int count)
{
    if (index < 0 || index >= count)
        RaiseVornaExceptionFormat("Index out of bounds.");
}

// The class library's objects for the shell's conversion of a notification's user info: tables and lists
// through their own constructors and Add, dates through DateTime(long), numbers boxed. An exception of a
// managed call goes on to the script.
class ScriptValueBuilder final : public ManagedValueBuilder
{
public:
    void* NewHashtable() override { return NewObject("System.Collections", "Hashtable"); }
    void HashtableAdd(void* table, void* key, void* value) override
    {
        // Reference arguments go into the array as the object pointers themselves, so a number or
        // date must already be boxed. NewDateTime differs: its parameter is a plain long, so it
        // passes the address of the value.
        void* arguments[] = {key, value};
        Invoke(Method("System.Collections", "Hashtable", "Add", 2), table, arguments);
    }
    void* NewArrayList() override { return NewObject("System.Collections", "ArrayList"); }
    void ArrayListAdd(void* list, void* value) override
    {
        void* arguments[] = {value};
        Invoke(Method("System.Collections", "ArrayList", "Add", 1), list, arguments);
    }
    void* NewString(const std::string& utf8) override
    {
        // The length is passed explicitly, so a zero byte inside the text does not cut the string
        // short.
        return zentu::vm::ZentuApiStringNewLen(utf8.data(), static_cast<uint32_t>(utf8.size()));
    }
    // The ticks are checked by the constructor (ArgumentOutOfRangeException outside DateTime's range).
    void* NewDateTime(int64_t ticks) override
    {
        // The box is made first with a zero value, then the constructor runs on the storage inside
        // it. Unboxing gives that storage's address, which a value type's method needs as its
        // instance, so the boxed date itself receives the ticks.
        ManagedObject* date = Box("System", "DateTime", nullptr);
        void* arguments[] = {&ticks};
        Invoke(Method("System", "DateTime", ".ctor", 1), zentu::vm::ZentuApiObjectUnbox(date), arguments);
        return date;
    }
    // Each Box call below takes the address of the parameter, which lives until the call ends. The
    // C++ type must have the size of the named class, such as eight bytes for Int64, because
    // boxing reads the value as raw memory.
    void* BoxBoolean(bool value) override { return Box("System", "Boolean", &value); }
    void* BoxDouble(double value) override { return Box("System", "Double", &value); }
    void* BoxSingle(float value) override { return Box("System", "Single", &value); }
    void* BoxInt32(int32_t value) override { return Box("System", "Int32", &value); }
    void* BoxInt64(int64_t value) override { return Box("System", "Int64", &value); }
    void* BoxByte(uint8_t value) override { return Box("System", "Byte", &value); }
    // The message goes in as an argument of "%s", so a percent sign within it is not read as a
    // format directive.
    [[noreturn]] void Raise(const char* message) override { RaiseVornaExceptionFormat("%s", message); }

private:
    // Raises instead of returning null, so Method, NewObject and Box use the result without a
    // test.
    static ScriptingClassRecord Class(const char* nameSpace, const char* name)
    {
        ScriptingClassRecord klass = ScriptingFindClass("mscorlib", nameSpace, name);
        if (klass == nullptr)
            RaiseVornaExceptionFormat("%s.%s is missing from the class library.", nameSpace, name);
        return klass;
    }
    // Matches by name and argument count alone, not by parameter types. A new caller must pick a
    // method that these two identify, as one argument does for DateTime's constructor.
    static const zentu::vm::ZentuMethod* Method(const char* nameSpace, const char* name, const char* method,
                                                int argumentCount)
    {
        const ScriptingMethod found = ScriptingFindMethod(Class(nameSpace, name), method, argumentCount);
        if (!found)
            RaiseVornaExceptionFormat("%s.%s::%s is missing from the class library.", nameSpace, name, method);
        return found.method;
    }
    static void Invoke(const zentu::vm::ZentuMethod* method, void* instance, void** arguments)
    {
        // The invoke reports a managed exception through this pointer, and it is raised again so
        // that a half-built table or list never continues as if the call had worked. The method's
        // return value is dropped, such as the index from ArrayList's Add.
        ManagedObject* exception = nullptr;
        zentu::vm::ZentuRuntimeInvoke(method, instance, arguments, &exception);
        if (exception != nullptr)
            zentu::vm::ZentuApiRaiseException(exception);
    }
    ManagedObject* NewObject(const char* nameSpace, const char* name)
    {
        // Allocation alone runs no constructor, so the parameterless one is invoked before the
        // object is handed out; Hashtable and ArrayList set up their storage there.
        ManagedObject* object = zentu::vm::ZentuApiObjectNew(Class(nameSpace, name));
        Invoke(Method(nameSpace, name, ".ctor", 0), object, nullptr);
        return object;
    }
    // A zero value when value is null.
    static ManagedObject* Box(const char* nameSpace, const char* name, void* value)
    {
        ScriptingClassRecord klass = Class(nameSpace, name);
        if (value != nullptr)
            return zentu::vm::ZentuApiValueBox(klass, value);
        // Boxing copies as many bytes as the class's value takes, so this buffer must be at least
        // that large. Only NewDateTime passes null and comes here; a larger value type would need
        // a larger buffer.
        uint8_t zero[16] = {};
        return zentu::vm::ZentuApiValueBox(klass, zero);
    }
};

} // namespace

namespace zentu::icall
{

// Null has two sources: the copy is gone after Destroy, or the shell has no alert text for it.
ManagedString* VornaEngine_LocalNotification_get_alertBody(VornaEngine_LocalNotification_t* self)
{
    const LocalNotificationCopy* copy = NativeCopy<LocalNotificationCopy>(self);
    return copy != nullptr ? NewStringOrNull(GetShellScriptServices().localNotificationAlertBody(copy)) : nullptr;
}

// Null once the copy is destroyed.
System_Collections_IDictionary_t* VornaEngine_LocalNotification_get_userInfo(VornaEngine_LocalNotification_t* self)
{
    const LocalNotificationCopy* copy = NativeCopy<LocalNotificationCopy>(self);
    if (copy == nullptr)
        return nullptr;
    // The builder holds no state and lives only for this call. The shell drives the conversion
    // through it, and its result is cast without a check, so the outermost object must be a
    // dictionary such as the one from NewHashtable.
    ScriptValueBuilder builder;
    return static_cast<System_Collections_IDictionary_t*>(
        GetShellScriptServices().localNotificationUserInfo(copy, builder));
}

// The field is cleared before the copy is freed, so a second call frees nothing.
void VornaEngine_LocalNotification_Destroy(VornaEngine_LocalNotification_t* self)
{
    LocalNotificationCopy* copy = NativeCopy<LocalNotificationCopy>(self);
    if (copy == nullptr)
        return;
    CopyField(self) = nullptr;
    GetShellScriptServices().destroyLocalNotification(copy);
}

ManagedString* VornaEngine_RemoteNotification_get_alertBody(VornaEngine_RemoteNotification_t* self)
{
    const RemoteNotificationCopy* copy = NativeCopy<RemoteNotificationCopy>(self);
    return copy != nullptr ? NewStringOrNull(GetShellScriptServices().remoteNotificationAlertBody(copy)) : nullptr;
}

// Keeps the same order as the local notification's Destroy: the field is cleared first, so later
// getters see null and a repeated call returns early.
void VornaEngine_RemoteNotification_Destroy(VornaEngine_RemoteNotification_t* self)
{
    RemoteNotificationCopy* copy = NativeCopy<RemoteNotificationCopy>(self);
    if (copy == nullptr)
        return;
    CopyField(self) = nullptr;
    GetShellScriptServices().destroyRemoteNotification(copy);
}

// Asked of the shell on each call and not cached here, so a count that a script read earlier may
// no longer hold when it fetches by index.
int32_t VornaEngine_NotificationServices_get_localNotificationCount()
{
    return GetShellScriptServices().localNotificationCount();
}

// Each successful call wraps a copy of its own, so two calls with the same index give two managed
// objects that are destroyed separately.
VornaEngine_LocalNotification_t* VornaEngine_NotificationServices_GetLocalNotification_Int32(int32_t index_)
{
    const ShellScriptServices& shell = GetShellScriptServices();
    CheckIndex(index_, shell.localNotificationCount());
    LocalNotificationCopy* copy = shell.copyLocalNotification(index_);
    // A null copy is possible even after the index passed, and it gets the same exception as a bad
    // index. WrapCopy therefore never receives a null copy to store or destroy.
    if (copy == nullptr)
        RaiseVornaExceptionFormat("Index out of bounds.");
    const CommonScriptingClasses* classes = CommonClasses();
    return reinterpret_cast<VornaEngine_LocalNotification_t*>(
        WrapCopy(classes != nullptr ? classes->localNotification : nullptr, copy, shell.destroyLocalNotification));
}

int32_t VornaEngine_NotificationServices_get_remoteNotificationCount()
{
    return GetShellScriptServices().remoteNotificationCount();
}

// Follows the local version step by step with the remote count, copy, class and destroy function.
// These four must stay of one kind, since the managed object keeps only an untyped pointer.
VornaEngine_RemoteNotification_t* VornaEngine_NotificationServices_GetRemoteNotification_Int32(int32_t index_)
{
    const ShellScriptServices& shell = GetShellScriptServices();
    CheckIndex(index_, shell.remoteNotificationCount());
    RemoteNotificationCopy* copy = shell.copyRemoteNotification(index_);
    if (copy == nullptr)
        RaiseVornaExceptionFormat("Index out of bounds.");
    const CommonScriptingClasses* classes = CommonClasses();
    return reinterpret_cast<VornaEngine_RemoteNotification_t*>(
        WrapCopy(classes != nullptr ? classes->remoteNotification : nullptr, copy, shell.destroyRemoteNotification));
}

// Acts on the shell's list only. Managed notifications already handed out keep their own copies
// and still need their Destroy.
void VornaEngine_NotificationServices_ClearRemoteNotifications() { GetShellScriptServices().clearRemoteNotifications(); }

void VornaEngine_NotificationServices_RegisterForRemoteNotificationTypes_VornaEngine_RemoteNotificationType(
    int32_t notificationTypes_)
{
    GetShellScriptServices().registerForRemoteNotificationTypes(notificationTypes_);
}

ManagedArray* VornaEngine_NotificationServices_get_deviceToken()
{
    // The shell fills in the length along with the returned pointer. A null pointer gives the
    // script a null array, so having no token stays distinct from an array of length zero.
    size_t length = 0;
    const uint8_t* token = GetShellScriptServices().deviceToken(&length);
    if (token == nullptr)
        return nullptr;
    return ScriptingByteArrayFrom(token, length);
}

} // namespace zentu::icall
