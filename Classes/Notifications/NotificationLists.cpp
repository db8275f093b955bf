// The received-notification lists.
#include "Classes/Notifications/NotificationLists.h"

namespace
{
// Keeps received notifications as records held by pointer, and gives readers copies, so a caller's
// record stays valid after the list is cleared. Queueing turns the host's data into a record at
// once, and indexes follow arrival order. Device tokens and registration errors pass straight
// through to the registration state and are not listed.
std::vector<std::unique_ptr<LocalNotificationRecord>> gLocal;
std::vector<std::unique_ptr<RemoteNotificationRecord>> gRemote;
}

void QueueLocalNotification(const HostLocalNotification& notification)
{
    gLocal.push_back(std::make_unique<LocalNotificationRecord>(LocalNotificationRecord::Create(notification)));
}

void QueueRemoteNotification(const HostValue& payload)
{
    gRemote.push_back(std::make_unique<RemoteNotificationRecord>(RemoteNotificationRecord::Create(payload)));
}

HostValue PayloadFromDictionary(const HostDictionary& dictionary)
{
    std::vector<HostValueEntry> entries;
    // Entries keep the dictionary's iteration order.
    for (const auto& [key, value] : dictionary)
        entries.push_back(HostValueEntry{HostValue::String(key), HostValue::String(value)});
    return HostValue::Dictionary(std::move(entries));
}

void ReceiveDeviceToken(const std::vector<uint8_t>& token) { SetDeviceToken(token); }
void ReceiveRegistrationError(const std::string& description) { SetRegistrationError(description); }

int GetLocalNotificationCount() { return (int)gLocal.size(); }
int GetRemoteNotificationCount() { return (int)gRemote.size(); }

// An index outside the list is refused here too, not only by the script bindings' range check.
std::unique_ptr<LocalNotificationRecord> CopyLocalNotification(int index)
{
    // The size is cast to int so that a negative index is compared as signed.
    if (index < 0 || index >= (int)gLocal.size())
        return nullptr;
    // Copies the notification too, so the caller's record shares nothing with the list.
    return std::make_unique<LocalNotificationRecord>(LocalNotificationRecord::Copy(*gLocal[(size_t)index]));
}

std::unique_ptr<RemoteNotificationRecord> CopyRemoteNotification(int index)
{
    if (index < 0 || index >= (int)gRemote.size())
        return nullptr;
    return std::make_unique<RemoteNotificationRecord>(RemoteNotificationRecord::Copy(*gRemote[(size_t)index]));
}

void ClearReceivedRemoteNotifications()
{
    // Destroy empties each record's contents; clear then frees the records themselves and brings
    // the count to 0.
    for (std::unique_ptr<RemoteNotificationRecord>& record : gRemote)
        RemoteNotificationRecord::Destroy(*record);
    gRemote.clear();
}

void ResetNotificationListsForTesting()
{
    for (std::unique_ptr<LocalNotificationRecord>& record : gLocal)
        LocalNotificationRecord::Destroy(*record);
    gLocal.clear();
    // Remote records take the same path as a normal clear, so the two cannot drift apart.
    ClearReceivedRemoteNotifications();
}
