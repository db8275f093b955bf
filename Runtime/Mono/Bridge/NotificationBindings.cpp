// Natives of VornaEngine.LocalNotification, RemoteNotification and NotificationServices over the shell's
// received notifications: a managed notification's first field holds its own native copy.
#include <cstdint>
#include <cstring>

#include "Classes/ShellScriptServices.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "Runtime/Mono/Bridge/ResourceQueries.h"
#include "Runtime/Mono/Bridge/ScriptingManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ManagedString;

struct VornaEngine_LocalNotification_t;
struct VornaEngine_RemoteNotification_t;

namespace
{

void*& CopyField(void* managed) { return ScriptingNativePointerField(static_cast<ManagedObject*>(managed)); }

template <class Copy>
Copy* NativeCopy(void* managed)
{
    return managed != nullptr ? static_cast<Copy*>(CopyField(managed)) : nullptr;
}

ManagedString* NewStringOrNull(const char* text)
{
    return text != nullptr ? zentu::vm::ZentuApiStringNew(text) : nullptr;
}

// A new managed notification of the class holding the copy; the copy is freed again when there is no
// class to hold it.
template <class Copy>
ManagedObject* WrapCopy(ScriptingClassRecord klass, Copy* copy, void (*destroy)(Copy*))
{
    ManagedObject* managed = klass != nullptr ? zentu::vm::ZentuApiObjectNew(klass) : nullptr;
    if (managed == nullptr)
    {
        destroy(copy);
        return nullptr;
    }
    CopyField(managed) = copy;
    return managed;
}

const CommonScriptingClasses* CommonClasses()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? &manager->GetCommonClasses() : nullptr;
}

void CheckIndex(int32_t index, int count)
{
    if (index < 0 || index >= count)
        RaiseVornaExceptionFormat("Index out of bounds.");
}

} // namespace

namespace zentu::icall
{

ManagedString* VornaEngine_LocalNotification_get_alertBody(VornaEngine_LocalNotification_t* self)
{
    const LocalNotificationCopy* copy = NativeCopy<LocalNotificationCopy>(self);
    return copy != nullptr ? NewStringOrNull(GetShellScriptServices().localNotificationAlertBody(copy)) : nullptr;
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

void VornaEngine_RemoteNotification_Destroy(VornaEngine_RemoteNotification_t* self)
{
    RemoteNotificationCopy* copy = NativeCopy<RemoteNotificationCopy>(self);
    if (copy == nullptr)
        return;
    CopyField(self) = nullptr;
    GetShellScriptServices().destroyRemoteNotification(copy);
}

int32_t VornaEngine_NotificationServices_get_localNotificationCount()
{
    return GetShellScriptServices().localNotificationCount();
}

VornaEngine_LocalNotification_t* VornaEngine_NotificationServices_GetLocalNotification_Int32(int32_t index_)
{
    const ShellScriptServices& shell = GetShellScriptServices();
    CheckIndex(index_, shell.localNotificationCount());
    LocalNotificationCopy* copy = shell.copyLocalNotification(index_);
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

void VornaEngine_NotificationServices_ClearRemoteNotifications() { GetShellScriptServices().clearRemoteNotifications(); }

void VornaEngine_NotificationServices_RegisterForRemoteNotificationTypes_VornaEngine_RemoteNotificationType(
    int32_t notificationTypes_)
{
    GetShellScriptServices().registerForRemoteNotificationTypes(notificationTypes_);
}

ManagedArray* VornaEngine_NotificationServices_get_deviceToken()
{
    size_t length = 0;
    const uint8_t* token = GetShellScriptServices().deviceToken(&length);
    if (token == nullptr)
        return nullptr;
    return ScriptingByteArrayFrom(token, length);
}

} // namespace zentu::icall
