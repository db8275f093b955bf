// Notification records: remote payload parsing, local copies, the token and error of the registration,
// the calendar table, date ticks, and the conversion into managed objects (through a recording builder).
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Classes/Notifications/NotificationRecords.h"

namespace
{
HostValue Str(const char* text) { return HostValue::String(text); }
// Takes the value by copy and moves it into the entry, so nested dictionaries can be written
// inline.
HostValueEntry Entry(const char* key, HostValue value) { return HostValueEntry{Str(key), std::move(value)}; }

TEST(RemoteNotificationRecordTest, PlainAlertTextGivesTheBodyAndAnAction)
{
    // The first argument of HostValue::Integer is a type code and the second is the number. The
    // badge is read from a "q" value here.
    const HostValue payload = HostValue::Dictionary({Entry(
        "aps", HostValue::Dictionary({Entry("alert", Str("Your energy is full")),
                                      Entry("badge", HostValue::Integer("q", 3)), Entry("sound", Str("ping.caf"))}))});
    const RemoteNotificationRecord record = RemoteNotificationRecord::Create(payload);
    EXPECT_STREQ(RemoteNotificationRecord::GetAlertBody(record), "Your energy is full");
    // A plain text alert cannot say whether there is an action, so the default of true stands.
    EXPECT_TRUE(record.hasAction);
    EXPECT_EQ(record.badgeNumber, 3);
    EXPECT_EQ(record.soundName, "ping.caf");
    // aps is the only key, so nothing is left over and userInfo stays unset instead of becoming an
    // empty dictionary.
    EXPECT_FALSE(record.userInfo.has_value());
}

TEST(RemoteNotificationRecordTest, AnAlertDictionaryGivesItsBodyAndShowView)
{
    // With a dictionary as alert, the text comes from body, and a show-view of 0 turns the action
    // off. The payloads further down that lack show-view leave it on.
    const HostValue payload = HostValue::Dictionary(
        {Entry("aps", HostValue::Dictionary(
                          {Entry("alert", HostValue::Dictionary({Entry("body", Str("Come back")),
                                                                 Entry("show-view", HostValue::Integer("c", 0))}))}))});
    const RemoteNotificationRecord record = RemoteNotificationRecord::Create(payload);
    EXPECT_EQ(record.alertBody, "Come back");
    EXPECT_FALSE(record.hasAction);
}

TEST(RemoteNotificationRecordTest, WithoutApsEverythingIsUserInfoAndCopiesAreDeep)
{
    const HostValue payload =
        HostValue::Dictionary({Entry("stage", Str("7")), Entry("gift", HostValue::Integer("i", 50))});
    // Without aps there is nothing to take out, so both entries go to userInfo in their original
    // order: stage at 0, gift at 1.
    RemoteNotificationRecord record = RemoteNotificationRecord::Create(payload);
    EXPECT_EQ(record.alertBody, "");
    EXPECT_EQ(record.badgeNumber, 0);
    EXPECT_EQ(record.soundName, "");
    ASSERT_TRUE(record.userInfo.has_value());
    ASSERT_EQ(record.userInfo->entries.size(), 2u);
    EXPECT_EQ(record.userInfo->entries[0].key.text, "stage");
    EXPECT_EQ(record.userInfo->entries[1].value.integer, 50);
    RemoteNotificationRecord copy = RemoteNotificationRecord::Copy(record);
    // Destroy empties the record in place, so the variable can still be read afterwards. The copy
    // must keep both entries, which it would not if the two shared their storage.
    RemoteNotificationRecord::Destroy(record);
    EXPECT_FALSE(record.userInfo.has_value());
    ASSERT_TRUE(copy.userInfo.has_value());
    EXPECT_EQ(copy.userInfo->entries.size(), 2u);
}

TEST(RemoteNotificationRecordTest, DamagedPayloadsGiveTheDefaults)
{
    // The damage moves one level deeper each time: the payload is no dictionary, then aps is none,
    // then alert and badge inside aps have the wrong types. Each case must give the defaults
    // without raising anything.
    for (const HostValue& payload :
         {Str("not a dictionary"), HostValue::Dictionary({Entry("aps", Str("not a dictionary"))}),
          HostValue::Dictionary({Entry(
              "aps", HostValue::Dictionary({Entry("alert", HostValue::Integer("i", 1)), Entry("badge", Str("x"))}))})})
    {
        const RemoteNotificationRecord record = RemoteNotificationRecord::Create(payload);
        EXPECT_EQ(record.alertBody, "");
        // The default is true, so damage must not be read as a request to hide the action.
        EXPECT_TRUE(record.hasAction);
        EXPECT_EQ(record.badgeNumber, 0);
    }
}

TEST(LocalNotificationRecordTest, RecordsHoldCopiesAndAnswerTheBodyAndUserInfo)
{
    HostLocalNotification notification;
    notification.alertBody = "Daily reward";
    notification.userInfo = {{"kind", "daily"}};
    LocalNotificationRecord record = LocalNotificationRecord::Create(notification);
    // The source is changed after Create, so a record that only referred to it would answer
    // "changed" below.
    notification.alertBody = "changed";
    LocalNotificationRecord copy = LocalNotificationRecord::Copy(record);
    EXPECT_STREQ(LocalNotificationRecord::GetAlertBody(record), "Daily reward");
    const std::optional<HostValue> info = LocalNotificationRecord::GetUserInfo(copy);
    ASSERT_TRUE(info.has_value());
    // Find gives null for an absent key, so it is checked before the next line dereferences it.
    ASSERT_NE(info->Find("kind"), nullptr);
    EXPECT_EQ(info->Find("kind")->text, "daily");
    LocalNotificationRecord::Destroy(record);
    // A destroyed record answers null and not an empty string, which tells it apart from one with
    // a text.
    EXPECT_EQ(LocalNotificationRecord::GetAlertBody(record), nullptr);
    EXPECT_FALSE(LocalNotificationRecord::GetUserInfo(record).has_value());
    EXPECT_STREQ(LocalNotificationRecord::GetAlertBody(copy), "Daily reward");
    HostLocalNotification silent;
    // A body that was left unset gives null as well.
    EXPECT_EQ(LocalNotificationRecord::GetAlertBody(LocalNotificationRecord::Create(silent)), nullptr);
}

TEST(RemoteRegistrationTest, RegisteringClearsTokenAndErrorAndAsksTheApplication)
{
    HostApplicationDelegate delegate;
    // RegisterForRemoteNotifications takes no application, yet the counts read below are those of
    // this object, so it has to exist before the call.
    HostApplication app(&delegate);
    SetDeviceToken({1, 2, 3});
    // An empty reason is replaced by a fixed text. That keeps the empty string free to mean that
    // there is no error, the state expected after registering again.
    SetRegistrationError("");
    EXPECT_EQ(GetRegistrationError(), "unknown error");
    EXPECT_EQ(GetDeviceTokenLength(), 3u);
    // Drops the result of the previous registration, so nobody reads an old token while the new
    // answer is outstanding: the length goes from 3 to 0 and the bytes become null.
    RegisterForRemoteNotifications(7);
    EXPECT_EQ(GetDeviceTokenBytes(), nullptr);
    EXPECT_EQ(GetDeviceTokenLength(), 0u);
    EXPECT_EQ(GetRegistrationError(), "");
    EXPECT_EQ(app.UserNotificationTypes(), 7);
    EXPECT_EQ(app.RemoteRegistrationCount(), 1);
    // With this flag off, the types go through the older call and show up in
    // LegacyRemoteNotificationTypes. The registration count rises on either path, from 1 to 2
    // here.
    app.respondsToIsRegisteredForRemoteNotifications = false;
    RegisterForRemoteNotifications(3);
    EXPECT_EQ(app.LegacyRemoteNotificationTypes(), 3);
    EXPECT_EQ(app.RemoteRegistrationCount(), 2);
    SetDeviceToken({9, 8});
    // A new token replaces the old one completely; its length is 2, not 5.
    ASSERT_EQ(GetDeviceTokenLength(), 2u);
    EXPECT_EQ(GetDeviceTokenBytes()[0], 9);
    SetRegistrationError("no network");
    EXPECT_EQ(GetRegistrationError(), "no network");
}

TEST(CalendarTableTest, IdentifiersAndIndexesMapBothWays)
{
    EXPECT_EQ(CalendarIndexForIdentifier("gregorian"), 0);
    EXPECT_EQ(CalendarIndexForIdentifier("islamic-civil"), 5);
    // Index 10 is the last one. Looking up 11 gives null, and an unknown identifier gives -1,
    // which is no valid index either.
    EXPECT_EQ(CalendarIndexForIdentifier("iso8601"), 10);
    EXPECT_EQ(CalendarIndexForIdentifier("coptic"), -1);
    EXPECT_STREQ(CalendarIdentifierForIndex(7), "roc");
    EXPECT_EQ(CalendarIdentifierForIndex(11), nullptr);
}

TEST(DateTicksTest, TheReferenceDateAndLaterDates)
{
    // Ticks are units of 100 nanoseconds counted from the year 1, and the reference date is the
    // start of 2001. So 1.5 seconds add 15,000,000 ticks.
    EXPECT_EQ(DateTimeTicksFromReferenceDate(0.0), 631139040000000000LL);
    EXPECT_EQ(DateTimeTicksFromReferenceDate(1.5), 631139040015000000LL);
    // This is minus half a tick. Rounding down would end in ...39999999999, one tick before the
    // reference date; the expected result stays on it.
    EXPECT_EQ(DateTimeTicksFromReferenceDate(-0.00000005), 631139040000000000LL);
    // The value is far outside the range of int64_t, where a plain cast from double is undefined
    // in C++, so the result stops at the maximum.
    EXPECT_EQ(DateTimeTicksFromReferenceDate(1e300), INT64_MAX);
}

// Writes what it is asked to build as text, so a conversion can be compared as one string.
class RecordingBuilder : public ManagedValueBuilder
{
public:
    std::vector<std::string> objects;
    void* Make(const std::string& text)
    {
        objects.push_back(text);
        // The handle is the position plus one, so the first object gets 1 and no object is ever
        // represented by a null pointer.
        return (void*)(uintptr_t)objects.size();
    }
    // Undoes the plus one. The reference lasts only until the next Make, because push_back may
    // move the strings.
    std::string& At(void* object) { return objects[(uintptr_t)object - 1]; }
    // The bracket is never closed, since entries are appended at the end and no call marks a table
    // as finished. The expected strings below therefore lack closing brackets.
    void* NewHashtable() override { return Make("Hashtable{"); }
    // Copies the text of the value at this moment, so a nested list has to be filled before it is
    // added to its table; anything appended to it later would not show.
    void HashtableAdd(void* table, void* key, void* value) override { At(table) += At(key) + ":" + At(value) + ";"; }
    void* NewArrayList() override { return Make("ArrayList["); }
    void ArrayListAdd(void* list, void* value) override { At(list) += At(value) + ","; }
    void* NewString(const std::string& utf8) override { return Make("'" + utf8 + "'"); }
    void* NewDateTime(int64_t ticks) override { return Make("DateTime(" + std::to_string(ticks) + ")"); }
    void* BoxBoolean(bool value) override { return Make(value ? "true" : "false"); }
    // std::to_string prints six decimals, so 0.5 becomes "double 0.500000".
    void* BoxDouble(double value) override { return Make("double " + std::to_string(value)); }
    void* BoxSingle(float value) override { return Make("float " + std::to_string(value)); }
    void* BoxInt32(int32_t value) override { return Make("int " + std::to_string(value)); }
    void* BoxInt64(int64_t value) override { return Make("long " + std::to_string(value)); }
    void* BoxByte(uint8_t value) override { return Make("byte " + std::to_string(value)); }
    // Never returns, so a conversion ends at the point where it raises.
    [[noreturn]] void Raise(const char* message) override { throw std::runtime_error(message); }
};

TEST(ConvertToManagedTest, NestedValuesBecomeTablesListsAndBoxedNumbers)
{
    // The type codes decide the outcome: "c" becomes a boolean and "d" a double. The numbers with
    // codes "s" and "xx" get no managed object and are left out, the first from its list and the
    // second together with its key, without raising.
    const HostValue value =
        HostValue::Dictionary({Entry("names", HostValue::Array({Str("a"), Str("b"), HostValue::Integer("s", 4)})),
                               Entry("flag", HostValue::Integer("c", 1)), Entry("when", HostValue::Date(0.0)),
                               Entry("blob", HostValue::Data({7, 255})), Entry("ratio", HostValue::Real("d", 0.5)),
                               Entry("skipped", HostValue::Integer("xx", 1))});
    RecordingBuilder builder;
    void* table = ConvertToManaged(value, builder);
    // Data becomes a list of boxed bytes, so {7, 255} gives two elements, and the date 0.0 gives
    // the ticks of the reference date.
    EXPECT_EQ(builder.At(table), "Hashtable{'names':ArrayList['a','b',;'flag':true;'when':DateTime(631139040000000000);"
                                 "'blob':ArrayList[byte 7,byte 255,;'ratio':double 0.500000;");
}

TEST(ConvertToManagedTest, KeysThatAreNoStringsAndUnknownValuesRaise)
{
    RecordingBuilder builder;
    const HostValue numberKey = HostValue::Dictionary({HostValueEntry{HostValue::Integer("i", 1), Str("value")}});
    try
    {
        // Caught by hand because the message is compared too; the check at the end of the test
        // looks only at the type of the exception.
        ConvertToManaged(numberKey, builder);
        FAIL() << "no exception";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(), "Invalid key/value type.");
    }
    // A default-constructed HostValue is of no known kind and raises, unlike a number with an
    // unknown type code, which is just skipped.
    EXPECT_THROW(ConvertToManaged(HostValue(), builder), std::runtime_error);
}
} // namespace
