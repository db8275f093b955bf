// The native-services bridge's application, notification and sharing objects: each call's effect on the
// host's native side (or the engine's notification services), the answers that come back in a later frame
// as the bridge's events, the received notifications and device token passed on once each, and the
// null-reference error of a caller while an object is missing.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "Classes/Notifications/NotificationLists.h"
#include "Classes/Notifications/NotificationRecords.h"
#include "GameScriptFixture.h"
#include "Platform/Host/Alerts.h"
#include "Platform/Host/Application.h"
#include "Runtime/Mono/Bridge/NativeServicesHost.h"

namespace
{

using game_test::S;
using game_test::Utf8;

// Calls the bridge's three script objects through their generated call functions and checks both
// what reaches the host and what comes back. Effects on the host show at once in the shared host
// record and the alert stack. Results come back as events that a separate listener script collects
// as text, so a test makes its calls, runs a frame and then reads Answers(). SetUp clears the
// lists, record and alerts before it creates the scripts, and attaches the log after a first
// frame. TearDown detaches the log while its object still exists, and only then lets the base
// fixture shut down.
class NativeServicesTest : public GameScriptTest
{
protected:
    void SetUp() override
    {
        GameScriptTest::SetUp();
        ResetNotificationListsForTesting();
        // Several tests compare whole lists in this record, such as the posts or the shown
        // screens, so entries left by an earlier test would make them fail.
        GetNativeServicesHostRecord() = NativeServicesHostRecord{};
        HostRemoveAllAlerts();
        GameObject& bridge = NewGameObject();
        m_Application = reinterpret_cast<Game_NativeApplication_t*>(AddScript(bridge, "NativeApplication")->GetInstance());
        m_Notifications =
            reinterpret_cast<Game_NativeNotifications_t*>(AddScript(bridge, "NativeNotifications")->GetInstance());
        m_Sharing = reinterpret_cast<Game_NativeSharing_t*>(AddScript(bridge, "NativeSharing")->GetInstance());
        GameObject& listener = NewGameObject();
        m_Log = reinterpret_cast<Game_NativeAnswerLog_t*>(AddScript(listener, "NativeAnswerLog")->GetInstance());
        Frame();
        Call_Game_NativeAnswerLog_Listen(m_Log);
    }
    void TearDown() override
    {
        Call_Game_NativeAnswerLog_Stop(m_Log);
        RegisterForRemoteNotifications(0);  // drops the stored token
        ResetNotificationListsForTesting();
        // setenv changes the whole process, so a version set by one test would otherwise still
        // hold in the next.
        unsetenv("VORNA_SYSTEM_VERSION");
        HostRemoveAllAlerts();
        GameScriptTest::TearDown();
    }
    // The answers the log kept since the last call, in order.
    std::vector<std::string> Answers()
    {
        std::vector<std::string> texts;
        const int32_t count = Call_System_Collections_ArrayList_get_Count(m_Log->entries);
        for (int32_t i = 0; i < count; ++i)
            texts.push_back(Utf8(reinterpret_cast<zentu::vm::ManagedString*>(
                CallVirtual_System_Collections_ArrayList_get_Item_Int32(m_Log->entries, i))));
        // Emptying the log makes each call a drain: a second call with no new event in between
        // returns an empty list, which is how the tests show that nothing was repeated.
        CallVirtual_System_Collections_ArrayList_Clear(m_Log->entries);
        return texts;
    }
    static System_DateTime_t Date(int year, int month, int day)
    {
        // The constructor fills storage that the caller provides, so the value starts zeroed and
        // is passed by address.
        System_DateTime_t date{};
        Call_System_DateTime_ctor_Int32_Int32_Int32(&date, year, month, day);
        return date;
    }

    Game_NativeApplication_t* m_Application = nullptr;
    Game_NativeNotifications_t* m_Notifications = nullptr;
    Game_NativeSharing_t* m_Sharing = nullptr;
    Game_NativeAnswerLog_t* m_Log = nullptr;
    // Must stay declared before m_App, which takes its address: members are built in declaration
    // order and destroyed in reverse, so the delegate outlives the application.
    HostApplicationDelegate m_AppDelegate;
    HostApplication m_App{&m_AppDelegate};
};

using Texts = std::vector<std::string>;

// Both requests are made in one frame and must stay unanswered until the next, then arrive in the
// order of the calls. The locale answer joins the four fields with '|', and the mailto address is
// answered False on this host.
TEST_F(NativeServicesTest, TheLocaleAndUrlChecksAreAnsweredInALaterFrame)
{
    m_Application->CountryCode = S("CH");
    m_Application->DisplayCountry = S("Schweiz");
    m_Application->PreferredLanguage = S("de");
    m_Application->DisplayLanguage = S("Deutsch");
    Call_Game_NativeApplication_RequestLocale(m_Application);
    Call_Game_NativeApplication_CheckUrl_String(m_Application, S("mailto:someone"));
    EXPECT_EQ(Answers(), Texts{});
    Frame();
    EXPECT_EQ(Answers(), (Texts{"locale:CH|Schweiz|de|Deutsch", "result:False"}));
    // Detached, the log hears nothing more.
    Call_Game_NativeAnswerLog_Stop(m_Log);
    Call_Game_NativeApplication_RequestLocale(m_Application);
    Frame();
    EXPECT_EQ(Answers(), Texts{});
    // Attached again so that the Stop in TearDown finds the log listening, as in the other tests.
    Call_Game_NativeAnswerLog_Listen(m_Log);
}

// A notification with an empty message is refused: it never enters the host's list and its result
// is False. The result events carry no id, so only their order ties them to the two calls.
TEST_F(NativeServicesTest, SchedulingReachesTheNativeSideAndAnswersItsResult)
{
    Call_Game_NativeNotifications_ScheduleLocalNotification_String_System_DateTime_String_Boolean_Int32_String_String(
        m_Notifications, S("energy"), Date(2030, 5, 17), S("Energy is full"), true, 3, S("stage=12"), S("chime.caf"));
    Call_Game_NativeNotifications_ScheduleLocalNotification_String_System_DateTime_String_Boolean_Int32_String_String(
        m_Notifications, S("empty"), Date(2030, 5, 18), S(""), false, 0, S(""), S(""));
    // Held by reference, so the badge number and the emptied list checked further down are seen
    // without fetching the record again.
    const NativeServicesHostRecord& host = GetNativeServicesHostRecord();
    ASSERT_EQ(host.scheduled.size(), 1u);
    const HostScheduledNotification& n = host.scheduled[0];
    EXPECT_EQ(n.id, "energy");
    EXPECT_EQ(n.message, "Energy is full");
    EXPECT_TRUE(n.sound);
    EXPECT_EQ(n.badgeNumber, 3);
    EXPECT_EQ(n.data, "stage=12");
    EXPECT_EQ(n.soundName, "chime.caf");
    // 2030-05-17: 741 213 days after 0001-01-01, in 100 ns ticks.
    EXPECT_EQ(n.fireDateTicks, 741213LL * 864000000000LL);
    EXPECT_EQ(Answers(), Texts{});
    Frame();
    EXPECT_EQ(Answers(), (Texts{"result:True", "result:False"}));

    Call_Game_NativeNotifications_SetBadgeNumber_Int32(m_Notifications, 5);
    EXPECT_EQ(host.badgeNumber, 5);
    Call_Game_NativeNotifications_CancelAllLocalNotifications(m_Notifications);
    EXPECT_TRUE(host.scheduled.empty());
}

// The version is looked up at each request, since the same object answers differently once the
// variable changes. At 7.1 neither the record nor the application sees a request; at 8.0 both show
// the mask 7, and the list holds that single request.
TEST_F(NativeServicesTest, PermissionIsAskedOnlyFromSystemVersionEight)
{
    setenv("VORNA_SYSTEM_VERSION", "7.1", 1);
    Call_Game_NativeNotifications_RequestPermission(m_Notifications);
    EXPECT_TRUE(GetNativeServicesHostRecord().permissionRequests.empty());
    EXPECT_EQ(m_App.UserNotificationTypes(), 0);
    setenv("VORNA_SYSTEM_VERSION", "8.0", 1);
    Call_Game_NativeNotifications_RequestPermission(m_Notifications);
    EXPECT_EQ(GetNativeServicesHostRecord().permissionRequests, std::vector<int32_t>{7});
    EXPECT_EQ(m_App.UserNotificationTypes(), 7);

    // A system without the settings-based registration takes the type mask itself.
    m_App.respondsToIsRegisteredForRemoteNotifications = false;
    Call_Game_NativeNotifications_RegisterForRemoteNotifications_Int32(m_Notifications, 7);
    EXPECT_EQ(m_App.LegacyRemoteNotificationTypes(), 7);
    EXPECT_EQ(m_App.RemoteRegistrationCount(), 1);
}

// The first frame delivers all three kinds, the second must deliver none. The local notification
// is still in the engine's list by then, so an empty list cannot be what keeps it from being sent
// twice.
TEST_F(NativeServicesTest, ReceivedNotificationsAndTheTokenArePassedOnOnce)
{
    HostLocalNotification local;
    local.alertBody = "Your forge is done";
    QueueLocalNotification(local);
    // The text passed on is the "alert" string inside the "aps" dictionary, so the payload needs
    // both levels.
    QueueRemoteNotification(HostValue::Dictionary({HostValueEntry{
        HostValue::String("aps"),
        HostValue::Dictionary({HostValueEntry{HostValue::String("alert"), HostValue::String("A new event")}})}}));
    // Each byte becomes two lowercase hex digits with its leading zero kept: 0x0a gives "0a", and
    // the three bytes give "0aff10".
    ReceiveDeviceToken({0x0a, 0xff, 0x10});
    Frame();
    EXPECT_EQ(Answers(), (Texts{"local:Your forge is done", "remote:A new event", "token:0aff10"}));
    Frame();
    EXPECT_EQ(Answers(), Texts{});
    // Remote notifications passed on leave the engine's list; local ones stay listed.
    EXPECT_EQ(Call_VornaEngine_NotificationServices_get_remoteNotificationCount(), 0);
    EXPECT_EQ(Call_VornaEngine_NotificationServices_get_localNotificationCount(), 1);
    QueueRemoteNotification(HostValue::Dictionary({HostValueEntry{
        HostValue::String("aps"),
        HostValue::Dictionary({HostValueEntry{HostValue::String("alert"), HostValue::String("Second")}})}}));
    // The new remote notification arrives alone, although the earlier local one is still listed.
    Frame();
    EXPECT_EQ(Answers(), Texts{"remote:Second"});
}

namespace
{
// The first 24 bytes of a PNG of the given size (signature, IHDR length and name, width, height), as Base64.
std::string PngHeaderText(uint32_t width, uint32_t height)
{
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG stores its sizes with the highest byte first: 613 is 0x0265 and becomes 00 00 02 65, 631
    // is 0x0277 and becomes 00 00 02 77.
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(uint8_t(v >> shift));
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    // Reads three bytes at a time without a bounds check or padding. That holds because 16 fixed
    // bytes and two sizes of 4 make 24, a multiple of three, giving 32 characters; a change to the
    // header must keep such a length.
    for (size_t i = 0; i < bytes.size(); i += 3)
    {
        const uint32_t group = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        // Takes the 24 bits as four 6-bit digits, highest first: 0x89 'P' 'N' splits into 34, 21,
        // 1 and 14, which is "iVBO".
        for (int k = 3; k >= 0; --k)
            text += kAlphabet[(group >> (6 * k)) & 63];
    }
    return text;
}
std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    // A file that cannot be opened gives an empty list, so the caller's comparison fails instead
    // of the read crashing.
    if (FILE* file = fopen(path.c_str(), "rb"))
    {
        // An int, not a char, so that the byte 0xff stays distinct from EOF.
        int c;
        while ((c = fgetc(file)) != EOF)
            bytes.push_back(uint8_t(c));
        fclose(file);
    }
    return bytes;
}
} // namespace

// A post's picture: its size in the alert, and with VORNA_SHARED_FOLDER set its bytes written there, the file
// named in the alert; without the setting nothing is written.
TEST_F(NativeServicesTest, APostedPictureIsSizedAndWrittenToTheSharedFolder)
{
    HostRemoveAllAlerts();
    // mkdtemp writes the chosen name over the X's, so this must be a writable array, and the
    // folder's name is read only after the call.
    char folderTemplate[] = "/tmp/vorna-shared-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    const std::string folder = folderTemplate;
    const std::string picture = PngHeaderText(613, 631);
    std::vector<uint8_t> want;
    // Decoding the text first checks the helper's encoding and gives the bytes the saved file must
    // match.
    ASSERT_TRUE(DecodeBase64Text(picture, want));
    ASSERT_EQ(want.size(), 24u);

    // The variable may already be set where the tests run, which would add a "Saved as" line to
    // the first alert. With empty text and link, that alert has just "Posted" and the picture's
    // size.
    unsetenv("VORNA_SHARED_FOLDER");
    Call_Game_NativeSharing_PostToServiceA_String_String_String(m_Sharing, S(""), S(""), S(picture.c_str()));
    ASSERT_NE(HostFrontAlert(), nullptr);
    EXPECT_EQ(HostFrontAlert()->message, "Posted\nWith a picture of 613 x 631 pixels.");
    HostDismissFrontAlert();

    setenv("VORNA_SHARED_FOLDER", folder.c_str(), 1);
    Call_Game_NativeSharing_PostToServiceA_String_String_String(m_Sharing, S("Mine"), S(""), S(picture.c_str()));
    // Unset right after the call, before any assertion can end the test early, because TearDown
    // does not clear this variable.
    unsetenv("VORNA_SHARED_FOLDER");
    ASSERT_NE(HostFrontAlert(), nullptr);
    const std::string message = HostFrontAlert()->message;
    HostRemoveAllAlerts();
    const std::string head = "Posted: Mine\nWith a picture of 613 x 631 pixels.\nSaved as ";
    // The 8 is the length of "/shared-". The rest of the file name is left open, so the path is
    // cut out of the message between the known head and the closing full stop.
    ASSERT_EQ(message.compare(0, head.size() + folder.size() + 8, head + folder + "/shared-"), 0) << message;
    ASSERT_EQ(message.back(), '.');
    const std::string path = message.substr(head.size(), message.size() - head.size() - 1);
    EXPECT_EQ(FileBytes(path), want);
    // rmdir removes only an empty folder, so the file has to go first.
    remove(path.c_str());
    rmdir(folder.c_str());
}

// Three posts cover a picture, no picture and broken Base64. An empty picture text is accepted and
// posts without one, while the '*' in the third makes the whole post fail: it gets a False result,
// no record entry and no alert.
TEST_F(NativeServicesTest, PostsSharesAndMessageBoxesReachTheNativeSide)
{
    Call_Game_NativeSharing_PostToServiceA_String_String_String(m_Sharing, S("Cleared stage 12"), S("https://example.org/g"),
                                                                S("iVBORw=="));
    Call_Game_NativeSharing_PostToServiceB_String_String_String(m_Sharing, S("No picture"), S(""), S(""));
    Call_Game_NativeSharing_PostToServiceB_String_String_String(m_Sharing, S("Broken"), S(""), S("iVBOR*=="));
    const NativeServicesHostRecord& host = GetNativeServicesHostRecord();
    ASSERT_EQ(host.posts.size(), 2u);
    EXPECT_EQ(host.posts[0].service, 0);
    EXPECT_EQ(host.posts[0].text, "Cleared stage 12");
    EXPECT_EQ(host.posts[0].link, "https://example.org/g");
    // "iVBO" gives 89 50 4e and "Rw==" the single byte 47. These four bytes are too few to hold a
    // PNG's size, so the alert below has no picture line.
    EXPECT_EQ(host.posts[0].picture, (std::vector<uint8_t>{0x89, 0x50, 0x4e, 0x47}));
    EXPECT_EQ(host.posts[1].service, 1);
    EXPECT_TRUE(host.posts[1].picture.empty());
    Frame();
    EXPECT_EQ(Answers(), (Texts{"result:True", "result:True", "result:False"}));
    // Each post came up as the host's alert of its service, with its text and link; the broken one did not.
    ASSERT_EQ(HostAlertCount(), 2u);
    // Alerts come to the front in the order they were raised, the second only after the first is
    // dismissed.
    EXPECT_EQ(HostFrontAlert()->title, "Social service A");
    EXPECT_EQ(HostFrontAlert()->message, "Posted: Cleared stage 12\nhttps://example.org/g");
    HostDismissFrontAlert();
    EXPECT_EQ(HostFrontAlert()->title, "Social service B");
    EXPECT_EQ(HostFrontAlert()->message, "Posted: No picture");
    HostDismissFrontAlert();

    Call_Game_NativeSharing_ShareTextWithPicture_String_String(m_Sharing, S("Look"), S("AAEC"));
    ASSERT_EQ(host.shares.size(), 1u);
    EXPECT_EQ(host.shares[0].text, "Look");
    EXPECT_EQ(host.shares[0].picture, (std::vector<uint8_t>{0, 1, 2}));
    // The host's share alert: the text; three bytes are no PNG, so no picture size.
    ASSERT_NE(HostFrontAlert(), nullptr);
    EXPECT_EQ(HostFrontAlert()->title, "Share");
    EXPECT_EQ(HostFrontAlert()->message, "Look");
    HostDismissFrontAlert();
    Call_Game_NativeSharing_ShowMessageBox_String_String(m_Sharing, S("Notice"), S("Maintenance at 10:00"));
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0].title, "Notice");
    EXPECT_EQ(host.messageBoxes[0].text, "Maintenance at 10:00");
}

// The game service's screens on this host: an alert over the game listing what the game reported, each
// leaderboard with its last score and each achievement with its progress in whole percent (0 to 100), in the
// order first reported; at most eight lines and then how many more; a line saying there is nothing yet.
TEST_F(NativeServicesTest, TheAchievementAndLeaderboardScreensShowWhatTheGameReported)
{
    // Checks the front alert, closes it and makes sure no other was waiting. It uses EXPECT
    // because ASSERT returns without a value, which a lambda returning a string cannot do; with no
    // alert it returns an empty text. The message is copied before the dismissal, as the pointer
    // may not be used after it.
    auto shown = [](const char* title) {
        const HostAlert* front = HostFrontAlert();
        EXPECT_NE(front, nullptr);
        if (front == nullptr)
            return std::string();
        EXPECT_EQ(front->title, title);
        EXPECT_EQ(front->buttonTitle, "OK");
        const std::string message = front->message;
        HostDismissFrontAlert();
        EXPECT_EQ(HostFrontAlert(), nullptr);
        return message;
    };
    Call_Game_NativeGameCenter_ShowLeaderboards();
    EXPECT_EQ(shown("Leaderboards"), "No scores reported yet.");
    Call_Game_NativeGameCenter_ShowAchievements();
    EXPECT_EQ(shown("Achievements"), "No achievements reported yet.");

    Call_Game_NativeGameCenter_ReportScore_String_String(S("1200"), S("vorna.board.level"));
    Call_Game_NativeGameCenter_ReportScore_String_String(S("30"), S("vorna.board.stage"));
    // A second score for a board replaces the first but keeps the board's place in the list. The
    // value is above the 32-bit limit of 2147483647, so it also shows that large scores are not
    // cut off.
    Call_Game_NativeGameCenter_ReportScore_String_String(S("9000000000"), S("vorna.board.level"));
    Call_Game_NativeGameCenter_ShowLeaderboards();
    EXPECT_EQ(Statics_Game_NativeGameCenter()->ShownScreen, 2);
    EXPECT_EQ(shown("Leaderboards"), "vorna.board.level: 9000000000\nvorna.board.stage: 30");

    // Progress is shown in whole percent: 100.5 is capped at 100, and 0 is still listed. The later
    // 66 replaces 33.7 without moving "a.first" from the top.
    Call_Game_NativeGameCenter_SubmitAchievementProgress_String_Single_Boolean(S("a.first"), 33.7f, true);
    Call_Game_NativeGameCenter_SubmitAchievementProgress_String_Single_Boolean(S("a.gold"), 100.5f, true);
    Call_Game_NativeGameCenter_SubmitAchievementProgress_String_Single_Boolean(S("a.none"), 0.0f, true);
    Call_Game_NativeGameCenter_SubmitAchievementProgress_String_Single_Boolean(S("a.first"), 66.0f, true);
    Call_Game_NativeGameCenter_ShowAchievements();
    EXPECT_EQ(Statics_Game_NativeGameCenter()->ShownScreen, 1);
    EXPECT_EQ(shown("Achievements"), "a.first: 66%\na.gold: 100%\na.none: 0%");

    // The reset clears both the stored progress and the screen's list, so the ten achievements
    // below start from an empty one.
    Call_Game_NativeGameCenter_ResetAchievements();
    EXPECT_FLOAT_EQ(Call_Game_NativeGameCenter_GetAchievementProgress_String(S("a.first")), 0.0f);
    Call_Game_NativeGameCenter_ShowAchievements();
    EXPECT_EQ(shown("Achievements"), "No achievements reported yet.");

    for (int i = 1; i <= 10; ++i)
        Call_Game_NativeGameCenter_SubmitAchievementProgress_String_Single_Boolean(S(("a" + std::to_string(i)).c_str()),
                                                                                  float(i * 10), false);
    Call_Game_NativeGameCenter_ShowAchievements();
    EXPECT_EQ(shown("Achievements"), "a1: 10%\na2: 20%\na3: 30%\na4: 40%\na5: 50%\na6: 60%\na7: 70%\na8: 80%\nand 2 more");
    // One entry for each of the six screens opened above, in order, with 2 for leaderboards and 1
    // for achievements.
    EXPECT_EQ(GetNativeServicesHostRecord().shownScreens, (std::vector<int32_t>{2, 1, 2, 1, 1, 1}));
}

// Standard Base64 only, with padding closing the text.
TEST(NativeServicesBase64, OnlyWellFormedTextDecodes)
{
    // The refused texts each break a rule: a letter after padding, a single digit whose 6 bits
    // make no byte, a length that is not a multiple of four, a character outside the standard
    // alphabet, padding before the end, and a space. Empty text is valid.
    const std::pair<const char*, bool> cases[] = {
        {"", true},     {"TWFu", true},  {"TWE=", true},  {"TQ==", true},  {"TQ=a", false},
        {"T===", false}, {"TWF", false}, {"TW-u", false}, {"TQ==TWFu", false}, {"TWFu TQ", false},
    };
    for (const auto& [text, valid] : cases)
    {
        // Starts with a marker byte to show that a failed decode leaves the caller's output as it
        // was.
        std::vector<uint8_t> out{9};
        EXPECT_EQ(DecodeBase64Text(text, out), valid) << text;
        if (!valid) {
            EXPECT_EQ(out, std::vector<uint8_t>{9}) << text;
        }
    }
    std::vector<uint8_t> out;
    ASSERT_TRUE(DecodeBase64Text("TWFuTWE=", out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "ManMa");
}

// The shared getters return the live scripts and turn null as soon as those are destroyed. The log
// is left alone because TearDown still calls it.
TEST_F(NativeServicesTest, MissingObjectsAreNull)
{
    EXPECT_EQ(Call_Game_NativeSharing_get_Shared(), m_Sharing);
    EXPECT_EQ(Call_Game_NativeNotifications_get_Shared(), m_Notifications);
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(m_Sharing);
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(m_Notifications);
    EXPECT_EQ(Call_Game_NativeSharing_get_Shared(), nullptr);
    EXPECT_EQ(Call_Game_NativeNotifications_get_Shared(), nullptr);
}

} // namespace
