// The lists of notifications the application has received, in arrival order, for the script API.
// Received local notifications stay listed for the life of the process; remote ones until cleared.
// Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "Classes/Notifications/NotificationRecords.h"

void QueueLocalNotification(const HostLocalNotification& notification);
void QueueRemoteNotification(const HostValue& payload);
// A payload of texts (as the host hands them over): each entry a string value.
HostValue PayloadFromDictionary(const HostDictionary& dictionary);
void ReceiveDeviceToken(const std::vector<uint8_t>& token);
void ReceiveRegistrationError(const std::string& description);
int GetLocalNotificationCount();
int GetRemoteNotificationCount();
// A new copy of the entry, owned by the caller; null for an index outside the list.
std::unique_ptr<LocalNotificationRecord> CopyLocalNotification(int index);
std::unique_ptr<RemoteNotificationRecord> CopyRemoteNotification(int index);
// Destroys every remote record, front to back.
void ClearReceivedRemoteNotifications();
// Tests only: both lists emptied.
void ResetNotificationListsForTesting();
