// A script lists the notifications the shell received, reads their alert texts and user info and frees
// their copies, clears the remote ones, registers for remote notifications and reads the device token.
#include "Classes/Notifications/NotificationRecords.h"
#include "libzentu/vm/Api.h"
#include "tests/Runtime/Mono/Bridge/PlatformScriptFixture.h"

namespace
{

using Local = VornaEngine_LocalNotification_t;
using Remote = VornaEngine_RemoteNotification_t;

// The tests play both sides: the static Receive helpers queue notifications as the shell would,
// then the script API calls read them back. A script object made from a notification holds its own
// native copy under notificationHandle, so a test that makes one also destroys it before its end.
class NotificationScriptTest : public PlatformScriptTest
{
protected:
    // The device token is kept outside the fixture object, so a token set by one test would still
    // be there for the next, and WithNothingReceivedBothListsAreEmptyArrays expects null.
    void TearDown() override
    {
        // A registration drops the stored token.
        RegisterForRemoteNotifications(0);
        PlatformScriptTest::TearDown();
    }
    // Sets the alert text alone. The user info stays empty, which a script reads as an empty
    // table, and an empty alertBody reads back as null rather than as an empty string.
    static void ReceiveLocal(const char* alertBody)
    {
        HostLocalNotification notification;
        notification.alertBody = alertBody;
        QueueLocalNotification(notification);
    }
    // The finalizers would free the copies later, after the shell's table is gone: free them now.
    static void FreeAll(zentu::vm::ManagedArray* locals, zentu::vm::ManagedArray* remotes)
    {
        // Going over an object that a test has already destroyed does no harm: its handle is 0 by
        // then and a second Destroy does nothing.
        for (int i = 0; i < Length(locals); ++i)
            Call_VornaEngine_LocalNotification_Destroy(At<Local>(locals, i));
        for (int i = 0; i < Length(remotes); ++i)
            Call_VornaEngine_RemoteNotification_Destroy(At<Remote>(remotes, i));
    }
    static void ReceiveRemote(const char* alert)
    {
        // The alert text sits one level down, under "aps", and the script's alertBody is read from
        // there: ReceiveRemote("Gift") queues {aps: {alert: Gift}}.
        QueueRemoteNotification(HostValue::Dictionary({HostValueEntry{
            HostValue::String("aps"),
            HostValue::Dictionary({HostValueEntry{HostValue::String("alert"), HostValue::String(alert)}})}}));
    }

    // ---- for the NotificationUserInfoTest tests ----
    using Object = zentu::vm::ManagedObject;

    // The script's view of one value: its class name and its content ("Int32 7", "String abc",
    // "ArrayList[String a, String b]"); a table is described by Entry.
    static std::string Describe(Object* value)
    {
        // Null has no class to ask for, so it is answered first. Entry relies on this: a key that
        // is missing from a table also comes back as null and reads "<null>".
        if (value == nullptr)
            return "<null>";
        const std::string name = zentu::vm::ZentuApiClassGetName(zentu::vm::ZentuApiObjectGetClass(value));
        // Only a boxed value type has a payload to unbox. The three reference types named here get
        // a null raw pointer and are read through the object itself; another reference type
        // handled below would have to join this list.
        void* raw = name == "String" || name == "ArrayList" || name == "Hashtable" ? nullptr
                                                                                    : zentu::vm::ZentuApiObjectUnbox(value);
        if (name == "String")
            return "String " + Text(reinterpret_cast<zentu::vm::ManagedString*>(value));
        // In this and the following branches the cast must have the exact width of the boxed type,
        // since raw points straight at the payload.
        if (name == "Int32")
            return "Int32 " + std::to_string(*static_cast<int32_t*>(raw));
        if (name == "Int64")
            return "Int64 " + std::to_string(*static_cast<int64_t*>(raw));
        // std::to_string promotes the byte to int, so 255 gives "Byte 255" and not a character.
        if (name == "Byte")
            return "Byte " + std::to_string(*static_cast<uint8_t*>(raw));
        if (name == "Boolean")
            return std::string("Boolean ") + (*static_cast<bool*>(raw) ? "true" : "false");
        // std::to_string writes six decimals, so 1.5 gives "Single 1.500000"; the expected texts
        // are written to match.
        if (name == "Single")
            return "Single " + std::to_string(*static_cast<float*>(raw));
        if (name == "Double")
            return "Double " + std::to_string(*static_cast<double*>(raw));
        // The unboxed pointer serves as the struct's "this", which lets the class library's own
        // getter compute the ticks.
        if (name == "DateTime")
            return "DateTime " + std::to_string(Call_System_DateTime_get_Ticks(static_cast<System_DateTime_t*>(raw)));
        if (name == "ArrayList")
        {
            auto* list = reinterpret_cast<System_Collections_ArrayList_t*>(value);
            std::string text = "ArrayList[";
            // Elements are described by recursion, so their types show up in the text as well: a
            // list of "a" and "b" gives "ArrayList[String a, String b]". The separator is put
            // before every element but the first.
            for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(list); ++i)
                text += (i > 0 ? ", " : "") + Describe(CallVirtual_System_Collections_ArrayList_get_Item_Int32(list, i));
            return text + "]";
        }
        // A Hashtable ends here with its name alone, because its enumeration order is not defined
        // and a text of its contents could not be compared. Count and Entry look inside it
        // instead.
        return name;
    }
    // The cast is unchecked: the caller must know that the object is a Hashtable, which the tests
    // confirm with Describe where it is in question.
    static int32_t Count(Object* table)
    {
        return CallVirtual_System_Collections_Hashtable_get_Count(reinterpret_cast<System_Collections_Hashtable_t*>(table));
    }
    static std::string Entry(Object* table, const char* key)
    {
        // Hashtable compares keys with Equals, so a string with the same text finds the entry
        // although the converter stored another string object.
        return Describe(CallVirtual_System_Collections_Hashtable_get_Item_Object(
            reinterpret_cast<System_Collections_Hashtable_t*>(table), reinterpret_cast<Object*>(S(key))));
    }
    // Reading converts the notification's copy anew, so two calls give two different tables. After
    // Destroy the result is null.
    static Object* UserInfo(Local* local)
    {
        return reinterpret_cast<Object*>(Call_VornaEngine_LocalNotification_get_userInfo(local));
    }

    // The shell's table with the user info of every notification replaced by the given platform value,
    // converted by the shell's converter.
    static HostValue& GivenUserInfo()
    {
        // The lambda in ConvertGivenUserInfo captures nothing and reaches the value through this
        // static. It is read at conversion time, so a test may change it after the table is
        // installed. It also outlives the test, so a test using it must assign its own value
        // first.
        static HostValue value;
        return value;
    }
    void ConvertGivenUserInfo()
    {
        // Starting from the current table keeps the shell's other services working; a single entry
        // is replaced.
        m_Table = GetShellScriptServices();
        // The notification copy is ignored, so the user info of any notification converts from the
        // same given value.
        m_Table.localNotificationUserInfo = [](const LocalNotificationCopy*, ManagedValueBuilder& builder)
        { return ConvertToManaged(GivenUserInfo(), builder); };
        // The table is installed by address, which is why it is a fixture member and not a local
        // of this method.
        InstallShellScriptServicesTable(&m_Table);
    }
    // Makes string keys only; the cases with a number key build their HostValueEntry directly.
    static HostValueEntry Pair(const char* key, HostValue value) { return HostValueEntry{HostValue::String(key), value}; }

    ShellScriptServices m_Table{};
};

TEST_F(NotificationScriptTest, WithNothingReceivedBothListsAreEmptyArrays)
{
    EXPECT_EQ(Length(Call_VornaEngine_NotificationServices_get_localNotifications()), 0);
    EXPECT_EQ(Length(Call_VornaEngine_NotificationServices_get_remoteNotifications()), 0);
    // With nothing received even index 0 is out of range, and the script gets an exception rather
    // than a null object.
    EXPECT_EQ(Raised([] { Call_VornaEngine_NotificationServices_GetLocalNotification_Int32(0); }),
              "VornaException: Index out of bounds.");
    EXPECT_EQ(Call_VornaEngine_NotificationServices_get_deviceToken(), nullptr) << "no token before registration";
}

TEST_F(NotificationScriptTest, TheListsHoldTheReceivedNotificationsInOrder)
{
    ReceiveLocal("Lunch is ready");
    ReceiveLocal("");
    ReceiveRemote("A new quest");
    zentu::vm::ManagedArray* locals = Call_VornaEngine_NotificationServices_get_localNotifications();
    ASSERT_EQ(Length(locals), 2);
    EXPECT_EQ(Text(Call_VornaEngine_LocalNotification_get_alertBody(At<Local>(locals, 0))), "Lunch is ready");
    EXPECT_EQ(Text(Call_VornaEngine_LocalNotification_get_alertBody(At<Local>(locals, 1))), "<null>")
        << "no alert text";
    // Different handles show that the two objects do not share one native copy, so destroying one
    // leaves the other readable.
    EXPECT_NE(At<Local>(locals, 0)->notificationHandle, At<Local>(locals, 1)->notificationHandle);
    zentu::vm::ManagedArray* remotes = Call_VornaEngine_NotificationServices_get_remoteNotifications();
    ASSERT_EQ(Length(remotes), 1);
    EXPECT_EQ(Text(Call_VornaEngine_RemoteNotification_get_alertBody(At<Remote>(remotes, 0))), "A new quest");

    // These are the nearest invalid indices on both sides, as two local notifications allow 0 and
    // 1.
    for (int index : {-1, 2})
        EXPECT_EQ(Raised([=] { Call_VornaEngine_NotificationServices_GetLocalNotification_Int32(index); }),
                  "VornaException: Index out of bounds.")
            << index;
    // Index 1 would be valid in the local list; it fails here because the remote list is checked
    // against its own count of one.
    EXPECT_EQ(Raised([] { Call_VornaEngine_NotificationServices_GetRemoteNotification_Int32(1); }),
              "VornaException: Index out of bounds.");

    // Clearing empties the remote list only; an object already made keeps its own copy.
    Call_VornaEngine_NotificationServices_ClearRemoteNotifications();
    EXPECT_EQ(Call_VornaEngine_NotificationServices_get_remoteNotificationCount(), 0);
    EXPECT_EQ(Call_VornaEngine_NotificationServices_get_localNotificationCount(), 2);
    EXPECT_EQ(Text(Call_VornaEngine_RemoteNotification_get_alertBody(At<Remote>(remotes, 0))), "A new quest");
    // The remote objects still need freeing: clearing the list did not touch their copies.
    FreeAll(locals, remotes);
}

TEST_F(NotificationScriptTest, DestroyFreesTheCopyOnce)
{
    ReceiveLocal("Come back");
    ReceiveRemote("Gift");
    Local* local = Call_VornaEngine_NotificationServices_GetLocalNotification_Int32(0);
    Remote* remote = Call_VornaEngine_NotificationServices_GetRemoteNotification_Int32(0);
    // A handle other than 0 means that the object holds a copy; Destroy sets it to 0, which is how
    // later calls know that nothing is left.
    ASSERT_NE(local->notificationHandle, 0);
    Call_VornaEngine_LocalNotification_Destroy(local);
    EXPECT_EQ(local->notificationHandle, 0);
    // The second call meets the handle 0 and must return without freeing again.
    Call_VornaEngine_LocalNotification_Destroy(local);
    EXPECT_EQ(Text(Call_VornaEngine_LocalNotification_get_alertBody(local)), "<null>") << "no copy left";
    Call_VornaEngine_RemoteNotification_Destroy(remote);
    Call_VornaEngine_RemoteNotification_Destroy(remote);
    EXPECT_EQ(Text(Call_VornaEngine_RemoteNotification_get_alertBody(remote)), "<null>");
    // The received notifications themselves stay listed.
    Local* again = Call_VornaEngine_NotificationServices_GetLocalNotification_Int32(0);
    EXPECT_EQ(Text(Call_VornaEngine_LocalNotification_get_alertBody(again)), "Come back");
    // This object got a fresh copy of its own, so it needs its own Destroy.
    Call_VornaEngine_LocalNotification_Destroy(again);
}

TEST_F(NotificationScriptTest, RegistrationClearsTheTokenAndHandsTheTypesOn)
{
    SetDeviceToken({0xde, 0xad, 0x01});
    zentu::vm::ManagedArray* token = Call_VornaEngine_NotificationServices_get_deviceToken();
    ASSERT_EQ(Length(token), 3);
    // Elements are one byte wide, so index 1 addresses the second byte, 0xad.
    EXPECT_EQ(*static_cast<uint8_t*>(zentu::vm::ZentuArrayGetElementAddress(token, 1, 1)), 0xad);
    EXPECT_NE(Call_VornaEngine_NotificationServices_get_deviceToken(), token) << "a new array each time";

    // The flag decides which registration is used: false takes the older call, which receives the
    // type bits as they are (1 | 4 = 5), and true takes the settings-based one.
    m_App.respondsToIsRegisteredForRemoteNotifications = false;
    Call_VornaEngine_NotificationServices_RegisterForRemoteNotificationTypes_VornaEngine_RemoteNotificationType(1 | 4);
    EXPECT_EQ(m_App.LegacyRemoteNotificationTypes(), 5) << "the type bits unchanged";
    EXPECT_EQ(Call_VornaEngine_NotificationServices_get_deviceToken(), nullptr) << "cleared until a new one arrives";
    m_App.respondsToIsRegisteredForRemoteNotifications = true;
    Call_VornaEngine_NotificationServices_RegisterForRemoteNotificationTypes_VornaEngine_RemoteNotificationType(2);
    EXPECT_EQ(m_App.UserNotificationTypes(), 2) << "the settings-based registration";
    // One registration came through the older call and one through the settings, and both are
    // counted.
    EXPECT_EQ(m_App.RemoteRegistrationCount(), 2);
}

TEST_F(NotificationScriptTest, TheReferenceDateIs2001InTicks)
{
    // A tick is 100 ns. From 0001-01-01 to 2001-01-01 there are 730485 days, times 86400 seconds,
    // times 10^7 ticks, which gives 631139040000000000.
    EXPECT_EQ(Statics_VornaEngine_LocalNotification()->referenceDateTicks, 631139040000000000LL);
}


// The user info of a local notification, through the shell's record and conversion into the class
// library's objects.
using NotificationUserInfoTest = NotificationScriptTest;

TEST_F(NotificationUserInfoTest, TheUserInfoOfAReceivedNotificationIsAHashtableOfItsTexts)
{
    HostLocalNotification notification;
    notification.alertBody = "Your energy is full";
    // The record holds texts only, so "25" arrives in the script as a String and is not turned
    // into a number.
    notification.userInfo = {{"screen", "shop"}, {"reward", "25"}};
    QueueLocalNotification(notification);
    ReceiveLocal("No data");
    Local* withData = Call_VornaEngine_NotificationServices_GetLocalNotification_Int32(0);
    Local* without = Call_VornaEngine_NotificationServices_GetLocalNotification_Int32(1);

    Object* info = UserInfo(withData);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(Describe(info), "Hashtable");
    EXPECT_EQ(Count(info), 2);
    EXPECT_EQ(Entry(info, "screen"), "String shop");
    EXPECT_EQ(Entry(info, "reward"), "String 25");
    // Because the table is new on each read, a script that changes one does not alter what the
    // next read returns.
    EXPECT_NE(UserInfo(withData), info) << "a new table on every read";
    Object* empty = UserInfo(without);
    ASSERT_NE(empty, nullptr) << "no user info is an empty table, not null";
    EXPECT_EQ(Count(empty), 0);

    Call_VornaEngine_LocalNotification_Destroy(withData);
    // A destroyed object gives null, while a live one without user info gives an empty table, so a
    // script can tell the two apart.
    EXPECT_EQ(UserInfo(withData), nullptr) << "no copy left";
    Call_VornaEngine_LocalNotification_Destroy(without);
}

TEST_F(NotificationUserInfoTest, EveryValueKindBecomesItsScriptObject)
{
    // The type code picks the script class, not the size of the number: "i" gives Int32, "q"
    // Int64, "f" Single, "d" Double and "c" Boolean. 5000000000 is above the Int32 maximum of
    // 2147483647, so a cut to 32 bits would show. 1.5 and 0.25 are exact in binary, so their
    // printed texts are exact too.
    GivenUserInfo() = HostValue::Dictionary({
        Pair("level", HostValue::Integer("i", 7)),
        Pair("coins", HostValue::Integer("q", 5000000000LL)),
        Pair("scale", HostValue::Real("f", 1.5)),
        Pair("ratio", HostValue::Real("d", 0.25)),
        Pair("vip", HostValue::Integer("c", 1)),
        Pair("name", HostValue::String("Ann")),
        // A number of an unsupported type converts to null and is left out of its list and its table.
        Pair("tags", HostValue::Array({HostValue::String("a"), HostValue::Integer("Q", 3), HostValue::String("b")})),
        Pair("odd", HostValue::Integer("s", 2)),
        Pair("when", HostValue::Date(86400.0)),
        Pair("blob", HostValue::Data({0x00, 0xff})),
        Pair("nested", HostValue::Dictionary({Pair("inner", HostValue::Integer("i", -3))})),
    });
    ConvertGivenUserInfo();
    ReceiveLocal("Typed");
    Local* local = Call_VornaEngine_NotificationServices_GetLocalNotification_Int32(0);
    Object* info = UserInfo(local);
    ASSERT_NE(info, nullptr);
    // Eleven pairs go in and "odd" is dropped, which leaves 10.
    EXPECT_EQ(Count(info), 10) << "all but the unsupported number";
    EXPECT_EQ(Entry(info, "level"), "Int32 7");
    EXPECT_EQ(Entry(info, "coins"), "Int64 5000000000");
    EXPECT_EQ(Entry(info, "scale"), "Single 1.500000");
    EXPECT_EQ(Entry(info, "ratio"), "Double 0.250000");
    EXPECT_EQ(Entry(info, "vip"), "Boolean true");
    EXPECT_EQ(Entry(info, "name"), "String Ann");
    // The unsupported number leaves no null gap: the list closes up to two elements.
    EXPECT_EQ(Entry(info, "tags"), "ArrayList[String a, String b]");
    // The null alone would not tell a missing key from a null value; together with the count of 10
    // it shows that the key was left out.
    EXPECT_EQ(Entry(info, "odd"), "<null>");
    // One day after 2001-01-01: the reference ticks plus 86400 * 10^7.
    EXPECT_EQ(Entry(info, "when"), "DateTime 631139904000000000");
    // Raw data becomes a list of boxed bytes, not a byte array.
    EXPECT_EQ(Entry(info, "blob"), "ArrayList[Byte 0, Byte 255]");
    // Entry would give only the text "Hashtable", so the nested table is fetched as an object to
    // look inside it.
    Object* nested = CallVirtual_System_Collections_Hashtable_get_Item_Object(
        reinterpret_cast<System_Collections_Hashtable_t*>(info), reinterpret_cast<Object*>(S("nested")));
    EXPECT_EQ(Describe(nested), "Hashtable");
    EXPECT_EQ(Entry(nested, "inner"), "Int32 -3");
    Call_VornaEngine_LocalNotification_Destroy(local);
}

// A value the scripts have no object for, or a key that is not a string, at any depth, fails the read with
// the converter's exception; a date outside DateTime's range fails in DateTime's own check.
TEST_F(NotificationUserInfoTest, UnsupportedValuesAndKeysRaiseToTheScript)
{
    struct Case
    {
        const char* what;
        HostValue userInfo;
        // The start of the expected "class: message" text; the rest is not compared, so the class
        // name alone is enough for DateTime's exception.
        const char* raised;
    };
    // In the nested case the number key sits in a table within a list within the outer table. For
    // the date, year 1 begins 63113904000 seconds before 2001, so -7.0e10 lies before the first
    // value a DateTime can hold.
    const Case cases[] = {
        {"a value of no kind", HostValue::Dictionary({Pair("x", HostValue())}), "VornaException: Invalid key/value type."},
        {"a number key", HostValue::Dictionary({HostValueEntry{HostValue::Integer("i", 1), HostValue::String("v")}}),
         "VornaException: Invalid key/value type."},
        {"a number key in a nested table",
         HostValue::Dictionary({Pair("outer", HostValue::Array({HostValue::Dictionary(
                                                  {HostValueEntry{HostValue::Integer("i", 1), HostValue::String("v")}})}))}),
         "VornaException: Invalid key/value type."},
        {"a date before year 1", HostValue::Dictionary({Pair("when", HostValue::Date(-7.0e10))}),
         "ArgumentOutOfRangeException"},
    };
    ConvertGivenUserInfo();
    ReceiveLocal("Broken");
    // One object serves all cases, since a read converts the given value afresh and a failed read
    // leaves the object's copy in place.
    Local* local = Call_VornaEngine_NotificationServices_GetLocalNotification_Int32(0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GivenUserInfo() = c.userInfo;
        // rfind with position 0 can match only at the very start, so a result of 0 means "begins
        // with". The second read runs only when the check fails, to put the whole raised text into
        // the message.
        EXPECT_EQ(Raised([&] { Call_VornaEngine_LocalNotification_get_userInfo(local); }).rfind(c.raised, 0), 0u)
            << Raised([&] { Call_VornaEngine_LocalNotification_get_userInfo(local); });
    }
    Call_VornaEngine_LocalNotification_Destroy(local);
}

} // namespace
