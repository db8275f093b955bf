// The received-notification lists: arrival order, copies owned by the caller, the clear of the remote list
// only, and indexes outside a list.
#include <gtest/gtest.h>

#include "Classes/Notifications/NotificationLists.h"

TEST(NotificationLists, ListsKeepArrivalOrderAndOnlyTheRemoteOneClears)
{
    // The lists outlive a test, so they are emptied before the counts are taken and again at the
    // end.
    ResetNotificationListsForTesting();
    HostLocalNotification first;
    first.alertBody = "first";
    HostLocalNotification second;
    second.alertBody = "second";
    QueueLocalNotification(first);
    QueueLocalNotification(second);
    // Two payload shapes are queued: a flat one made of texts, where aps is no dictionary, and a
    // nested one whose aps holds the alert.
    QueueRemoteNotification(PayloadFromDictionary({{"aps", "x"}, {"level", "3"}}));
    QueueRemoteNotification(HostValue::Dictionary({HostValueEntry{
        HostValue::String("aps"),
        HostValue::Dictionary({HostValueEntry{HostValue::String("alert"), HostValue::String("hi")}})}}));
    ASSERT_EQ(GetLocalNotificationCount(), 2);
    ASSERT_EQ(GetRemoteNotificationCount(), 2);

    // Index 1 is the later of the two, so this also checks that new entries go to the back.
    std::unique_ptr<LocalNotificationRecord> copy = CopyLocalNotification(1);
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(LocalNotificationRecord::GetAlertBody(*copy), "second");
    std::unique_ptr<RemoteNotificationRecord> remote = CopyRemoteNotification(1);
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(remote->alertBody, "hi");
    std::unique_ptr<RemoteNotificationRecord> texts = CopyRemoteNotification(0);
    // Keys beside aps land in userInfo, even when aps itself is only a text as it is here.
    ASSERT_TRUE(texts->userInfo.has_value());
    ASSERT_NE(texts->userInfo->Find("level"), nullptr);
    EXPECT_EQ(texts->userInfo->Find("level")->text, "3");
    // With two entries the valid indexes are 0 and 1. The count itself and a negative index both
    // answer null instead of being clamped to a neighbour.
    EXPECT_EQ(CopyLocalNotification(2), nullptr);
    EXPECT_EQ(CopyLocalNotification(-1), nullptr);
    EXPECT_EQ(CopyRemoteNotification(2), nullptr);

    ClearReceivedRemoteNotifications();
    EXPECT_EQ(GetRemoteNotificationCount(), 0);
    EXPECT_EQ(GetLocalNotificationCount(), 2) << "received local notifications stay listed";
    EXPECT_STREQ(LocalNotificationRecord::GetAlertBody(*copy), "second") << "a copy outlives the clear";

    // The token and the error are single values beside the lists, so they are read back without an
    // index.
    ReceiveDeviceToken({1, 2, 3});
    EXPECT_EQ(GetDeviceTokenLength(), 3u);
    ReceiveRegistrationError("offline");
    EXPECT_EQ(GetRegistrationError(), "offline");
    ResetNotificationListsForTesting();
}
