// A script lists the notifications the shell received, reads their alert texts and frees their copies,
// clears the remote ones, registers for remote notifications and reads the device token.
#include "Classes/Notifications/NotificationRecords.h"
#include "tests/Runtime/Mono/Bridge/PlatformScriptFixture.h"

namespace
{

using Local = VornaEngine_LocalNotification_t;
using Remote = VornaEngine_RemoteNotification_t;

class NotificationScriptTest : public PlatformScriptTest
{
protected:
    void TearDown() override
    {
        // A registration drops the stored token.
        RegisterForRemoteNotifications(0);
        PlatformScriptTest::TearDown();
    }
    static void ReceiveLocal(const char* alertBody)
    {
        HostLocalNotification notification;
        notification.alertBody = alertBody;
        QueueLocalNotification(notification);
    }
    // The finalizers would free the copies later, after the shell's table is gone: free them now.
    static void FreeAll(zentu::vm::ManagedArray* locals, zentu::vm::ManagedArray* remotes)
    {
        for (int i = 0; i < Length(locals); ++i)
            Call_VornaEngine_LocalNotification_Destroy(At<Local>(locals, i));
        for (int i = 0; i < Length(remotes); ++i)
            Call_VornaEngine_RemoteNotification_Destroy(At<Remote>(remotes, i));
    }
    static void ReceiveRemote(const char* alert)
    {
        QueueRemoteNotification(HostValue::Dictionary({HostValueEntry{
            HostValue::String("aps"),
            HostValue::Dictionary({HostValueEntry{HostValue::String("alert"), HostValue::String(alert)}})}}));
    }
};

TEST_F(NotificationScriptTest, WithNothingReceivedBothListsAreEmptyArrays)
{
    EXPECT_EQ(Length(Call_VornaEngine_NotificationServices_get_localNotifications()), 0);
    EXPECT_EQ(Length(Call_VornaEngine_NotificationServices_get_remoteNotifications()), 0);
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
    EXPECT_NE(At<Local>(locals, 0)->notificationHandle, At<Local>(locals, 1)->notificationHandle);
    zentu::vm::ManagedArray* remotes = Call_VornaEngine_NotificationServices_get_remoteNotifications();
    ASSERT_EQ(Length(remotes), 1);
    EXPECT_EQ(Text(Call_VornaEngine_RemoteNotification_get_alertBody(At<Remote>(remotes, 0))), "A new quest");

    for (int index : {-1, 2})
        EXPECT_EQ(Raised([=] { Call_VornaEngine_NotificationServices_GetLocalNotification_Int32(index); }),
                  "VornaException: Index out of bounds.")
            << index;
    EXPECT_EQ(Raised([] { Call_VornaEngine_NotificationServices_GetRemoteNotification_Int32(1); }),
              "VornaException: Index out of bounds.");

    // Clearing empties the remote list only; an object already made keeps its own copy.
    Call_VornaEngine_NotificationServices_ClearRemoteNotifications();
    EXPECT_EQ(Call_VornaEngine_NotificationServices_get_remoteNotificationCount(), 0);
    EXPECT_EQ(Call_VornaEngine_NotificationServices_get_localNotificationCount(), 2);
    EXPECT_EQ(Text(Call_VornaEngine_RemoteNotification_get_alertBody(At<Remote>(remotes, 0))), "A new quest");
    FreeAll(locals, remotes);
}

TEST_F(NotificationScriptTest, DestroyFreesTheCopyOnce)
{
    ReceiveLocal("Come back");
    ReceiveRemote("Gift");
    Local* local = Call_VornaEngine_NotificationServices_GetLocalNotification_Int32(0);
    Remote* remote = Call_VornaEngine_NotificationServices_GetRemoteNotification_Int32(0);
    ASSERT_NE(local->notificationHandle, 0);
    Call_VornaEngine_LocalNotification_Destroy(local);
    EXPECT_EQ(local->notificationHandle, 0);
    Call_VornaEngine_LocalNotification_Destroy(local);
    EXPECT_EQ(Text(Call_VornaEngine_LocalNotification_get_alertBody(local)), "<null>") << "no copy left";
    Call_VornaEngine_RemoteNotification_Destroy(remote);
    Call_VornaEngine_RemoteNotification_Destroy(remote);
    EXPECT_EQ(Text(Call_VornaEngine_RemoteNotification_get_alertBody(remote)), "<null>");
    // The received notifications themselves stay listed.
    Local* again = Call_VornaEngine_NotificationServices_GetLocalNotification_Int32(0);
    EXPECT_EQ(Text(Call_VornaEngine_LocalNotification_get_alertBody(again)), "Come back");
    Call_VornaEngine_LocalNotification_Destroy(again);
}

TEST_F(NotificationScriptTest, RegistrationClearsTheTokenAndHandsTheTypesOn)
{
    SetDeviceToken({0xde, 0xad, 0x01});
    zentu::vm::ManagedArray* token = Call_VornaEngine_NotificationServices_get_deviceToken();
    ASSERT_EQ(Length(token), 3);
    EXPECT_EQ(*static_cast<uint8_t*>(zentu::vm::ZentuArrayGetElementAddress(token, 1, 1)), 0xad);
    EXPECT_NE(Call_VornaEngine_NotificationServices_get_deviceToken(), token) << "a new array each time";

    m_App.respondsToIsRegisteredForRemoteNotifications = false;
    Call_VornaEngine_NotificationServices_RegisterForRemoteNotificationTypes_VornaEngine_RemoteNotificationType(1 | 4);
    EXPECT_EQ(m_App.LegacyRemoteNotificationTypes(), 5) << "the type bits unchanged";
    EXPECT_EQ(Call_VornaEngine_NotificationServices_get_deviceToken(), nullptr) << "cleared until a new one arrives";
    m_App.respondsToIsRegisteredForRemoteNotifications = true;
    Call_VornaEngine_NotificationServices_RegisterForRemoteNotificationTypes_VornaEngine_RemoteNotificationType(2);
    EXPECT_EQ(m_App.UserNotificationTypes(), 2) << "the settings-based registration";
    EXPECT_EQ(m_App.RemoteRegistrationCount(), 2);
}

TEST_F(NotificationScriptTest, TheReferenceDateIs2001InTicks)
{
    EXPECT_EQ(Statics_VornaEngine_LocalNotification()->referenceDateTicks, 631139040000000000LL);
}

} // namespace
