// Notification records, registration state, the calendar table and the managed conversion.
#include "Classes/Notifications/NotificationRecords.h"

namespace
{
// Turns host notifications into records that scripts can read, and host values into managed
// objects. Records own their data, so the text pointers they give out last only as long as the
// record keeps that data. The token and the error set here are shared by all callers: registering
// clears both, and the host's answer fills one in later. Calendar lookups and date conversion are
// plain functions without state.
std::optional<std::vector<uint8_t>> gDeviceToken;
// Empty means no error, which is why SetRegistrationError never stores an empty text.
std::string gRegistrationError;

// The position is the index given to callers, so reordering or inserting names changes the meaning
// of indexes already in use.
constexpr const char* kCalendars[] = {"gregorian", "buddhist", "chinese", "hebrew", "islamic", "islamic-civil",
                                      "japanese",  "roc",      "persian", "indian", "iso8601"};
constexpr int kCalendarCount = (int)(sizeof kCalendars / sizeof kCalendars[0]);
constexpr const char kInvalidValue[] = "Invalid key/value type.";
} // namespace

LocalNotificationRecord LocalNotificationRecord::Create(const HostLocalNotification& notification)
{
    LocalNotificationRecord record;
    record.notification = std::make_unique<HostLocalNotification>(notification);
    return record;
}

LocalNotificationRecord LocalNotificationRecord::Copy(const LocalNotificationRecord& record)
{
    LocalNotificationRecord copy;
    // Copying a destroyed or empty record gives another empty record.
    if (record.notification)
        copy.notification = std::make_unique<HostLocalNotification>(*record.notification);
    return copy;
}

void LocalNotificationRecord::Destroy(LocalNotificationRecord& record) { record.notification.reset(); }

const char* LocalNotificationRecord::GetAlertBody(const LocalNotificationRecord& record)
{
    // An empty body counts as none. Otherwise the pointer belongs to the notification and ends
    // with Destroy.
    if (!record.notification || record.notification->alertBody.empty())
        return nullptr;
    return record.notification->alertBody.c_str();
}

std::optional<HostValue> LocalNotificationRecord::GetUserInfo(const LocalNotificationRecord& record)
{
    if (!record.notification)
        return std::nullopt;
    return HostValueFromTextMap(record.notification->userInfo);
}

RemoteNotificationRecord RemoteNotificationRecord::Create(const HostValue& payload)
{
    RemoteNotificationRecord record;
    // A payload of another kind gives the defaults: no texts, badge 0, hasAction true and no user
    // info.
    if (payload.kind != HostValue::kDictionary)
        return record;
    for (const HostValueEntry& entry : payload.entries)
    {
        const bool isAps = entry.key.kind == HostValue::kString && entry.key.text == "aps";
        if (!isAps)
        {
            // Made at the first entry other than "aps", so a payload with nothing else leaves
            // userInfo absent, not empty.
            if (!record.userInfo)
                record.userInfo = HostValue::Dictionary({});
            record.userInfo->entries.push_back(entry);
            continue;
        }
        const HostValue& aps = entry.value;
        // An "aps" of another kind is dropped; it does not go to userInfo either.
        if (aps.kind != HostValue::kDictionary)
            continue;
        if (const HostValue* alert = aps.Find("alert"))
        {
            if (alert->kind == HostValue::kDictionary)
            {
                if (const HostValue* body = alert->Find("body"); body != nullptr && body->kind == HostValue::kString)
                    record.alertBody = body->text;
                // Only a number changes the default: "show-view" 0 makes hasAction false, 1 keeps
                // it true, and without the entry it stays true.
                if (const HostValue* show = alert->Find("show-view");
                    show != nullptr && show->kind == HostValue::kNumber)
                    record.hasAction = show->integer != 0;
            }
            else if (alert->kind == HostValue::kString)
                record.alertBody = alert->text;
        }
        // Each field is checked for its kind on its own, so a badge sent as text leaves 0 and the
        // sound is still read.
        if (const HostValue* badge = aps.Find("badge"); badge != nullptr && badge->kind == HostValue::kNumber)
            record.badgeNumber = (int32_t)badge->integer;
        if (const HostValue* sound = aps.Find("sound"); sound != nullptr && sound->kind == HostValue::kString)
            record.soundName = sound->text;
    }
    return record;
}

void RemoteNotificationRecord::Destroy(RemoteNotificationRecord& record)
{
    // badgeNumber and hasAction keep their values; only the texts and the user info are released.
    record.userInfo.reset();
    record.alertBody.clear();
    record.soundName.clear();
}

void RegisterForRemoteNotifications(int32_t types)
{
    // Cleared before asking, so that a token or error read afterwards comes from this request and
    // not an earlier one. This happens even when there is no application to ask.
    gRegistrationError.clear();
    gDeviceToken.reset();
    HostApplication* app = HostApplication::Shared();
    if (app == nullptr)
        return;
    if (app->respondsToIsRegisteredForRemoteNotifications)
    {
        app->RegisterUserNotificationSettings(types);
        app->RegisterForRemoteNotifications();
    }
    else
        app->RegisterForRemoteNotificationTypes(types);
}

void SetDeviceToken(const std::vector<uint8_t>& token) { gDeviceToken = token; }

// Points into the stored token, so it is valid only until the next SetDeviceToken or registration.
const uint8_t* GetDeviceTokenBytes() { return gDeviceToken ? gDeviceToken->data() : nullptr; }

size_t GetDeviceTokenLength() { return gDeviceToken ? gDeviceToken->size() : 0; }

void SetRegistrationError(const std::string& description)
{
    gRegistrationError = description.empty() ? "unknown error" : description;
}

const std::string& GetRegistrationError() { return gRegistrationError; }

int CalendarIndexForIdentifier(const std::string& identifier)
{
    // The match is exact, including case: "islamic-civil" gives 5 and "Gregorian" gives -1.
    for (int i = 0; i < kCalendarCount; ++i)
        if (identifier == kCalendars[i])
            return i;
    return -1;
}

const char* CalendarIdentifierForIndex(int index)
{
    return index >= 0 && index < kCalendarCount ? kCalendars[index] : nullptr;
}

int64_t DateTimeTicksFromReferenceDate(double secondsSinceReferenceDate)
{
    constexpr int64_t kReferenceTicks = 631139040000000000LL;
    // A tick is 100 nanoseconds, so 1.5 seconds is 15000000 ticks and the result is
    // 631139040015000000.
    const double ticks = secondsSinceReferenceDate * 10000000.0;
    // A date outside what the ticks can hold (or NaN) saturates instead of converting with undefined behaviour.
    if (!(ticks > -9.0e18 && ticks < 8.5e18))
        return ticks > 0.0 ? INT64_MAX : INT64_MIN;
    // The cast drops the fraction towards zero, so a date before 2001 moves to the later tick.
    return (int64_t)ticks + kReferenceTicks;
}

void* ConvertToManaged(const HostValue& value, ManagedValueBuilder& builder)
{
    switch (value.kind)
    {
    case HostValue::kDictionary:
    {
        void* table = builder.NewHashtable();
        for (const HostValueEntry& entry : value.entries)
        {
            if (entry.key.kind != HostValue::kString)
                builder.Raise(kInvalidValue);
            void* key = builder.NewString(entry.key.text);
            // Nested dictionaries and arrays are converted by recursion, to the depth of the value
            // itself.
            void* converted = ConvertToManaged(entry.value, builder);
            // A number with an unlisted type code converts to null, so its pair is left out and
            // the rest of the table is kept.
            if (key != nullptr && converted != nullptr)
                builder.HashtableAdd(table, key, converted);
        }
        return table;
    }
    case HostValue::kArray:
    {
        void* list = builder.NewArrayList();
        for (const HostValue& element : value.elements)
            if (void* converted = ConvertToManaged(element, builder))
                builder.ArrayListAdd(list, converted);
        return list;
    }
    case HostValue::kString:
        return builder.NewString(value.text);
    case HostValue::kData:
    {
        void* list = builder.NewArrayList();
        // One boxed object is made for each byte, so empty data gives an empty list and not null.
        for (uint8_t byte : value.bytes)
            builder.ArrayListAdd(list, builder.BoxByte(byte));
        return list;
    }
    case HostValue::kDate:
        return builder.NewDateTime(DateTimeTicksFromReferenceDate(value.secondsSinceReferenceDate));
    case HostValue::kNumber:
        // This code is taken as a truth value: any integer other than 0 becomes true.
        if (value.typeCode == "c")
            return builder.BoxBoolean(value.integer != 0);
        if (value.typeCode == "d")
            return builder.BoxDouble(value.real);
        if (value.typeCode == "f")
            return builder.BoxSingle((float)value.real);
        if (value.typeCode == "i")
            return builder.BoxInt32((int32_t)value.integer);
        if (value.typeCode == "q")
            return builder.BoxInt64(value.integer);
        // Returns without raising, unlike an unsupported kind, so one such number does not stop
        // the conversion of its container.
        return nullptr;
    case HostValue::kNone:
        break;
    }
    // Reached by kNone and by any kind without a case above; the other cases return on their own.
    builder.Raise(kInvalidValue);
    return nullptr;
}
