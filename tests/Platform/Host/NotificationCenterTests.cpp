// Notification centre: order, object filter, changes during a post.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Host/NotificationCenter.h"

// The callbacks unwrap the payload with any_cast<std::string>, which throws on any other type, so
// the post must pass a std::string and not a bare literal. With the payload "1", the two matching
// observers leave a1 and then b1.
TEST(HostNotificationCenter, ObserversRunInRegistrationOrderWithPayload)
{
    HostNotificationCenter center;
    std::vector<std::string> seen;
    int a = 0, b = 0;
    center.AddObserver(
        &a, "n", [&](const HostNotification& n) { seen.push_back("a" + std::any_cast<std::string>(n.userInfo)); });
    center.AddObserver(
        &b, "n", [&](const HostNotification& n) { seen.push_back("b" + std::any_cast<std::string>(n.userInfo)); });
    // One observer address may hold several registrations. This one differs from the previous only
    // in its name, so "wrong" would appear if a post ignored the name.
    center.AddObserver(&b, "other", [&](const HostNotification&) { seen.push_back("wrong"); });
    center.Post("n", nullptr, std::string("1"));
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1"}));
}

TEST(HostNotificationCenter, ObjectFilterAndRemoval)
{
    HostNotificationCenter center;
    int observer = 0, poster = 0, otherPoster = 0;
    int calls = 0;
    center.AddObserver(
        &observer, "n", [&](const HostNotification&) { ++calls; }, &poster);
    // The registration is limited to &poster, so a post with the right name from another object
    // leaves calls at 0.
    center.Post("n", &otherPoster);
    EXPECT_EQ(calls, 0);
    center.Post("n", &poster);
    EXPECT_EQ(calls, 1);
    center.RemoveObserver(&observer);
    center.Post("n", &poster);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center.ObserverCount("n"), 0);
}

TEST(HostNotificationCenter, ChangesDuringPostTakeEffectSafely)
{
    HostNotificationCenter center;
    int first = 0, second = 0, late = 0;
    std::vector<std::string> seen;
    center.AddObserver(&first, "n",
                       [&](const HostNotification&)
                       {
                           seen.push_back("first");
                           // Both changes happen while the post is still under way: second loses
                           // its turn although it was registered when the post began, and late has
                           // to wait for the next post.
                           center.RemoveObserver(&second);
                           center.AddObserver(&late, "n", [&](const HostNotification&) { seen.push_back("late"); });
                       });
    center.AddObserver(&second, "n", [&](const HostNotification&) { seen.push_back("second"); });
    center.Post("n");
    EXPECT_EQ(seen, (std::vector<std::string>{"first"}));
    seen.clear();
    // Without this removal the second post would run first again and register late once more.
    center.RemoveObserver(&first);
    center.Post("n");
    EXPECT_EQ(seen, (std::vector<std::string>{"late"}));
}
