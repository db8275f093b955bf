// The engine's records of received local and remote notifications, the remote-notification registration
// state (device token, registration error), the calendar table, and the conversion of platform values into
// managed objects for scripts. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Host/Application.h"
#include "Runtime/Mono/Bridge/ShellScriptServices.h"
#include "Platform/Host/PropertyList.h"

// Holds a copy of the platform's notification; handing one to a script makes a further copy.
struct LocalNotificationRecord
{
    std::unique_ptr<HostLocalNotification> notification;

    static LocalNotificationRecord Create(const HostLocalNotification& notification);
    static LocalNotificationRecord Copy(const LocalNotificationRecord& record);
    static void Destroy(LocalNotificationRecord& record);
    // Null without notification or without alert body.
    static const char* GetAlertBody(const LocalNotificationRecord& record);
    // The notification's user info as a platform dictionary (empty without user info); null without
    // notification. The scripting bridge converts it with ConvertToManaged.
    static std::optional<HostValue> GetUserInfo(const LocalNotificationRecord& record);
};

struct RemoteNotificationRecord
{
    std::string alertBody;
    bool hasAction = true;
    int32_t badgeNumber = 0;
    std::string soundName;
    // Every top-level payload entry other than "aps"; absent when there are none.
    std::optional<HostValue> userInfo;

    // Parses the payload's "aps" dictionary ("alert" text or {"body", "show-view"}, "badge", "sound").
    static RemoteNotificationRecord Create(const HostValue& payload);
    static RemoteNotificationRecord Copy(const RemoteNotificationRecord& record) { return record; }
    static void Destroy(RemoteNotificationRecord& record);
    static const char* GetAlertBody(const RemoteNotificationRecord& record) { return record.alertBody.c_str(); }
};

// Clears the registration error and the stored token, then asks the application for permission and a token
// (the settings-based form where the system offers it, else the legacy one with the type bits).
void RegisterForRemoteNotifications(int32_t types);
void SetDeviceToken(const std::vector<uint8_t>& token);
// Null and 0 without token.
const uint8_t* GetDeviceTokenBytes();
size_t GetDeviceTokenLength();
// The platform's description; "unknown error" when it has none.
void SetRegistrationError(const std::string& description);
const std::string& GetRegistrationError();

// The platform's calendar identifiers and their indexes 0..10 ("gregorian" 0 ... "iso8601" 10); -1 and null
// outside the table.
int CalendarIndexForIdentifier(const std::string& identifier);
const char* CalendarIdentifierForIndex(int index);

// Ticks of the managed DateTime for a platform date: seconds since 2001-01-01 times 10^7, truncated, plus
// the ticks of 2001-01-01 (631139040000000000).
int64_t DateTimeTicksFromReferenceDate(double secondsSinceReferenceDate);

// Through the builder the scripting bridge hands over (Runtime/Mono/Bridge/ShellScriptServices.h).
// Dictionaries become Hashtables (string keys only, pairs with a null side skipped), arrays ArrayLists
// (null elements skipped), strings strings, data an ArrayList of boxed bytes, dates DateTimes, numbers boxed
// by type code ("c", "d", "f", "i", "q"; others null); anything else raises "Invalid key/value type.".
void* ConvertToManaged(const HostValue& value, ManagedValueBuilder& builder);
