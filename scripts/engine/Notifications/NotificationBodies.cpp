// VornaEngine.LocalNotification, RemoteNotification and NotificationServices: the finalizers free the
// native copies, and the list properties read the count once and fetch each notification in order.
#include "VornaEngine.gen.h"
#include "libzentu/vm/GeneratedCode.h"
#include "libzentu/vm/Object.h"
#include "scripts/engine/ObjectModel/NativeRecordFinalizer.h"

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;

namespace
{

// 2001-01-01 00:00:00 UTC in 100-nanosecond ticks since 0001-01-01: 730,485 days of 864,000,000,000 ticks.
constexpr int64_t kReferenceDateTicks = 730485LL * 864000000000LL;
static_assert(kReferenceDateTicks == 631139040000000000LL);

// A new array of count elements, element i the notification Get gives for i.
template <class Notification, class Get>
ManagedArray* CollectNotifications(int32_t count, int32_t typeIndex, Get get)
{
    if (count < 0)
        count = 0;
    ManagedArray* array = zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(typeIndex), count);
    for (int32_t i = 0; i < count; ++i)
        *static_cast<Notification**>(zentu::vm::ZentuArrayGetElementAddress(array, sizeof(void*), i)) = get(i);
    return array;
}

} // namespace

void VornaEngine_LocalNotification_cctor(const ZentuMethod*)
{
    Statics_VornaEngine_LocalNotification()->referenceDateTicks = kReferenceDateTicks;
}

void VornaEngine_LocalNotification_ctor(VornaEngine::LocalNotification* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
}

void VornaEngine_LocalNotification_Finalize(VornaEngine::LocalNotification* self, const ZentuMethod*)
{
    FinalizeAfterRelease(self, [](auto* owner) { owner->Destroy(); });
}

void VornaEngine_RemoteNotification_ctor(VornaEngine::RemoteNotification* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
}

void VornaEngine_RemoteNotification_Finalize(VornaEngine::RemoteNotification* self, const ZentuMethod*)
{
    FinalizeAfterRelease(self, [](auto* owner) { owner->Destroy(); });
}

ManagedArray* VornaEngine_NotificationServices_get_localNotifications(const ZentuMethod*)
{
    return CollectNotifications<VornaEngine::LocalNotification>(
        VornaEngine::NotificationServices::localNotificationCount(), zentu::gen::kType_VornaEngine_LocalNotification,
        [](int32_t i) { return VornaEngine::NotificationServices::GetLocalNotification(i); });
}

ManagedArray* VornaEngine_NotificationServices_get_remoteNotifications(const ZentuMethod*)
{
    return CollectNotifications<VornaEngine::RemoteNotification>(
        VornaEngine::NotificationServices::remoteNotificationCount(), zentu::gen::kType_VornaEngine_RemoteNotification,
        [](int32_t i) { return VornaEngine::NotificationServices::GetRemoteNotification(i); });
}
