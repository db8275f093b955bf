// The social platform end to end: a script's requests through GameCenterPlatform, the shell's Game Center
// bridge over the host's game service kit, and the answers that reach the script's callbacks — at once or
// one queued callback a frame.
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/GameCenter/GameCenter.h"
#include "Platform/GameKit/GameKit.h"
#include "Runtime/Mono/Bridge/SocialServices.h"
#include "Runtime/Textures/Texture2D.h"
#include "tests/Runtime/Mono/Bridge/PlatformScriptFixture.h"

namespace game_center_script_tests
{
namespace
{

using Platform = VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_t;
using LocalUser = VornaEngine_SocialPlatforms_SocialLocalUser_t;
using Leaderboard = VornaEngine_SocialPlatforms_SocialLeaderboard_t;
using Score = VornaEngine_SocialPlatforms_SocialScore_t;
using Profile = VornaEngine_SocialPlatforms_SocialUserProfile_t;
using Calls = std::vector<std::string>;

// Drives a script-side GameCenterPlatform against a game kit that the tests fill with players,
// boards, scores and achievements. A test usually configures the kit, signs in, makes a request
// through the generated Call_ functions and then pumps frames until the answer arrives. The
// callbacks are delegates on SocialWatcher methods that write lines such as "done True" or "users
// 2" to the call record, which the tests compare. Answers given at once are read with TakeCalls
// before a frame is pumped, and queued ones come back from Pump or PumpAll. Friends and
// leaderboard requests live in statics of the platform class, not in the platform object a test
// creates.
gamekit::PlayerRecord Player(const char* id, const char* alias, std::vector<std::string> friends = {})
{
    gamekit::PlayerRecord player;
    player.playerID = id;
    player.alias = alias;
    player.friends = std::move(friends);
    return player;
}

// The record is given no rank: the ranks the tests expect follow from the values and the filters
// of a request. The date is in seconds, like kNow.
gamekit::ScoreRecord ScoreOf(const char* category, const char* player, int64_t value, int64_t date)
{
    gamekit::ScoreRecord score;
    score.category = category;
    score.playerID = player;
    score.value = value;
    score.date = date;
    return score;
}

// The kit's clock is set to this value, and score dates are written relative to it, so time scopes
// don't depend on the day the tests run.
constexpr int64_t kNow = 1700000000;

// A PNG of the given size, encoded by the engine from a fresh texture.
std::vector<uint8_t> Png(int width, int height)
{
    // The texture belongs to this helper: it is reset before its storage is set up and deleted
    // once the encoded bytes are in the vector. No pixels are written, since the tests look at the
    // size of the decoded image and not at its contents.
    auto* texture = static_cast<Texture2D*>(CreateObjectOfClass(Texture2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    texture->Reset();
    texture->InitTexture(width, height, kTexFormatARGB32, 0u, 1, 0);
    std::vector<uint8_t> png;
    texture->EncodeToPNG(png);
    DeleteObject(texture);
    return png;
}

class GameCenterScriptTest : public PlatformScriptTest
{
protected:
    // Png creates a Texture2D by its class id, and player photos reach the script as textures, so
    // both classes must be registered on top of those of the base fixture.
    void RegisterExtraClasses() override
    {
        PlatformScriptTest::RegisterExtraClasses();
        RegisterClass_Texture();
        RegisterClass_Texture2D();
    }
    void SetUp() override
    {
        PlatformScriptTest::SetUp();
        // State from an earlier test is dropped before the services are installed. Removing the
        // kit also means that a test which never calls Configure runs with no game service, which
        // is what the first test relies on. The platform object comes last, as it needs the script
        // runtime and the services.
        ResetGameCenterForTesting();
        gamekit::RemoveGameKitForTesting();
        InstallGameCenterServices();
        m_Platform = New_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform();
    }
    void TearDown() override
    {
        ResetGameCenterForTesting();
        gamekit::RemoveGameKitForTesting();
        // The services are taken out while the runtime is still up; the base fixture goes last.
        InstallSocialServices(nullptr);
        PlatformScriptTest::TearDown();
    }

    // A signed-out local player "p1" ("Ada") with friends p2 and p3, two other players, two leaderboards.
    static gamekit::GameKitSetup ServiceSetup()
    {
        gamekit::GameKitSetup setup;
        // Friends are given as ids only; their names come from the entries in otherPlayers. p4 is
        // a known player outside the friends list, for the tests that have to tell the two apart.
        setup.localPlayer = Player("p1", "Ada", {"p2", "p3"});
        setup.otherPlayers = {Player("p2", "Bo"), Player("p3", "Cy"), Player("p4", "Di")};
        setup.leaderboards = {{"distance", "Longest run"}, {"coins", "Coins"}};
        return setup;
    }
    // Changes to a setup have to be made before this call, as the photo test does when it
    // configures a second time. The clock is set here so that no request can run before it. The
    // kit is not the caller's to free; tests keep the reference to inspect or close its screens.
    static gamekit::GameKit& Configure(const gamekit::GameKitSetup& setup)
    {
        gamekit::ConfigureGameKit(setup);
        gamekit::GameKit* kit = gamekit::GameKit::Load();
        kit->SetClockForTesting(kNow);
        return *kit;
    }

    // One frame's delivery: the script calls it made.
    static Calls Pump()
    {
        // Clearing first drops whatever was recorded before the frame, so an answer given at once
        // would be lost here and has to be read with TakeCalls beforehand.
        ScriptCallRecord().clear();
        PumpGameCenterCallbacks();
        return TakeCalls();
    }
    // Frames until nothing is queued and the kit has nothing due (at most 20); the calls of all of them.
    static Calls PumpAll()
    {
        Calls all;
        for (int i = 0; i < 20; ++i)
        {
            Calls calls = Pump();
            all.insert(all.end(), calls.begin(), calls.end());
            // An empty queue alone doesn't end the loop. The frame that delivers the last callback
            // still returned calls, so one more runs and catches anything that follows from it.
            // For a sign-in, frame 1 gives "done True" and frame 2, being empty, ends the loop.
            if (GameCenterQueuedCallbackCountForTesting() == 0 && calls.empty())
                break;
        }
        return all;
    }

    // The delegate has no target object: it is built from null and the method looked up by its
    // token. The watchers below are built the same way, each for the argument type of its
    // callback.
    static System_Action_1_Boolean_t* Done()
    {
        return New_System_Action_1_Boolean_Object_IntPtr(
            nullptr, reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(zentu::gen::kToken_Scripts_SocialWatcher_Done_Boolean)));
    }
    // Records "scores N" and then a line for each score, so a result with one score makes two
    // calls. The other list watchers record in the same shape.
    static System_Action_1_VornaEngine_SocialPlatforms_SocialScoreArray_t* ScoresWatcher()
    {
        return New_System_Action_1_VornaEngine_SocialPlatforms_SocialScoreArray_Object_IntPtr(
            nullptr, reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(
                         zentu::gen::kToken_Scripts_SocialWatcher_Scores_VornaEngine_SocialPlatforms_SocialScoreArray)));
    }
    static System_Action_1_VornaEngine_SocialPlatforms_SocialAchievementArray_t* AchievementsWatcher()
    {
        return New_System_Action_1_VornaEngine_SocialPlatforms_SocialAchievementArray_Object_IntPtr(
            nullptr, reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(
                         zentu::gen::kToken_Scripts_SocialWatcher_Achievements_VornaEngine_SocialPlatforms_SocialAchievementArray)));
    }
    static System_Action_1_VornaEngine_SocialPlatforms_SocialAchievementDescriptionArray_t* DescriptionsWatcher()
    {
        return New_System_Action_1_VornaEngine_SocialPlatforms_SocialAchievementDescriptionArray_Object_IntPtr(
            nullptr,
            reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(
                zentu::gen::kToken_Scripts_SocialWatcher_Descriptions_VornaEngine_SocialPlatforms_SocialAchievementDescriptionArray)));
    }
    static System_Action_1_VornaEngine_SocialPlatforms_SocialUserProfileArray_t* UsersWatcher()
    {
        return New_System_Action_1_VornaEngine_SocialPlatforms_SocialUserProfileArray_Object_IntPtr(
            nullptr, reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(
                         zentu::gen::kToken_Scripts_SocialWatcher_Users_VornaEngine_SocialPlatforms_SocialUserProfileArray)));
    }

    // Asked of the platform at each use, so that a check made after an answer sees the current
    // user and not a pointer taken earlier.
    LocalUser* User() { return Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_get_localUser(m_Platform); }
    void Authenticate(System_Action_1_Boolean_t* callback)
    {
        Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_Authenticate_VornaEngine_SocialPlatforms_SocialLocalUser_System_Action_1_Boolean(
            m_Platform, User(), callback);
    }
    // Signs the local player in through the script API and drains the answer.
    void SignIn()
    {
        // Needs a configured kit, or the answer would be False. Draining it here keeps the
        // sign-in's "done True" out of the calls that a test compares later.
        Authenticate(Done());
        ASSERT_EQ(PumpAll(), Calls({"done True"}));
    }
    void ReportScore(int64_t value, const char* category)
    {
        Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ReportScore_Int64_String_System_Action_1_Boolean(m_Platform, value,
                                                                                                                         S(category), Done());
    }
    void ReportProgress(const char* id, double percent)
    {
        Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ReportProgress_String_Double_System_Action_1_Boolean(
            m_Platform, S(id), percent, Done());
    }
    // Ranks start at 1: from 2 with count 2 asks for ranks 2 and 3. Scopes and user filters keep
    // their defaults unless the test sets them before LoadBoard.
    Leaderboard* NewBoard(const char* id, int from, int count)
    {
        Leaderboard* board = Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_CreateLeaderboard(m_Platform);
        board->id = S(id);
        board->range.from = from;
        board->range.count = count;
        return board;
    }
    // The callback says only whether the load succeeded; scores, title, range and the local
    // player's entry are written into the board itself.
    void LoadBoard(Leaderboard* board)
    {
        Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_LoadScores_VornaEngine_SocialPlatforms_SocialLeaderboard_System_Action_1_Boolean(
            m_Platform, board, Done());
    }
    bool Loading(Leaderboard* board)
    {
        return Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_GetLoading_VornaEngine_SocialPlatforms_SocialLeaderboard(m_Platform, board);
    }
    // One line per score, such as "p2 3000000000 #2" for player, value and rank, lets a single
    // comparison check order, values and ranks together.
    static std::vector<std::string> ScoreTexts(zentu::vm::ManagedArray* scores)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < Length(scores); ++i)
        {
            Score* score = At<Score>(scores, i);
            texts.push_back(Text(score->m_UserID) + " " + std::to_string(score->m_Value) + " #" + std::to_string(score->m_Rank));
        }
        return texts;
    }

    Platform* m_Platform = nullptr;
};

TEST_F(GameCenterScriptTest, WithoutAnAccountThePlatformIsUnavailableAndAnswersAtOnce)
{
    // Set up before the first request, so that the text logged by a failed check can be found
    // afterwards.
    LogCapture log;
    Authenticate(Done());
    EXPECT_EQ(TakeCalls(), Calls({"done False"})) << "answered at once, not through the queue";
    EXPECT_FALSE(User()->m_Authenticated);
    EXPECT_EQ(Text(User()->m_UserName), "") << "populated from the unavailable platform";

    // Requests that need a signed-in player answer at once with the check's text, and send nothing.
    ReportScore(10, "distance");
    EXPECT_EQ(TakeCalls(), Calls({"done False"}));
    EXPECT_TRUE(log.Contains("Not authenticated to Game Center"));
    Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_LoadAchievements_System_Action_1_VornaEngine_SocialPlatforms_SocialAchievementArray(
        m_Platform, AchievementsWatcher());
    // A request whose callback takes a list reports the failed check as an empty list, where
    // ReportScore answers False.
    EXPECT_EQ(TakeCalls(), Calls({"achievements 0"}));
    EXPECT_EQ(PumpAll(), Calls()) << "nothing was queued";

    // A failed check with no callback raises, as calling the missing callback would.
    EXPECT_EQ(Raised([&] {
                  Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ReportScore_Int64_String_System_Action_1_Boolean(
                      m_Platform, 1, S("distance"), nullptr);
              }).substr(0, 22),
              "NullReferenceException");
}

TEST_F(GameCenterScriptTest, AuthenticationPopulatesTheLocalUserThroughTheQueue)
{
    gamekit::GameKitSetup setup = ServiceSetup();
    // Set to true so that the flag checked below has to come from the service's record.
    setup.localPlayer.underage = true;
    Configure(setup);
    Authenticate(Done());
    EXPECT_EQ(TakeCalls(), Calls()) << "the kit answers later";
    // Frame 1: the kit signs in, the photo load fails (no photo) and queues the answer, which the same
    // frame delivers.
    EXPECT_EQ(Pump(), Calls({"done True"}));
    EXPECT_TRUE(User()->m_Authenticated);
    EXPECT_EQ(Text(User()->m_UserName), "Ada");
    EXPECT_EQ(Text(User()->m_ID), "p1");
    EXPECT_TRUE(User()->m_Underage);
    Texture2D* image = ScriptingObjectToNative<Texture2D>(reinterpret_cast<ScriptingObjectPtr>(User()->m_Image));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetDataWidth(), 76) << "the placeholder of a player without a photo";
    EXPECT_EQ(image->GetDataHeight(), 76);

    // With a photo, the image takes the photo's size.
    ResetGameCenterForTesting();
    // The size differs from the 76 by 76 placeholder and isn't square, so neither the placeholder
    // nor swapped sides could pass.
    setup.localPlayer.photoPng = Png(24, 12);
    ASSERT_FALSE(setup.localPlayer.photoPng.empty());
    Configure(setup);
    Authenticate(Done());
    // Pump discards calls made before it, so this answer shows that the reset forgot the earlier
    // sign-in and the request went through the kit again.
    EXPECT_EQ(Pump(), Calls({"done True"}));
    Texture2D* photo = ScriptingObjectToNative<Texture2D>(reinterpret_cast<ScriptingObjectPtr>(User()->m_Image));
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->GetDataWidth(), 24);
    EXPECT_EQ(photo->GetDataHeight(), 12);

    // Signed in already: answered at once.
    Authenticate(Done());
    // Read without pumping a frame, unlike the two sign-ins above.
    EXPECT_EQ(TakeCalls(), Calls({"done True"}));
}

TEST_F(GameCenterScriptTest, ASignInScreenComesFirstWhenTheServiceAsksForIt)
{
    gamekit::GameKitSetup setup = ServiceSetup();
    setup.signInScreenFirst = true;
    gamekit::GameKit& kit = Configure(setup);
    Authenticate(Done());
    // The first frame puts the screen up and delivers nothing; the callback waits until the screen
    // has been closed.
    EXPECT_EQ(Pump(), Calls());
    ASSERT_EQ(kit.ScreensOnShow(), std::vector<gamekit::ScreenKind>({gamekit::ScreenKind::kSignIn}));
    EXPECT_EQ(Pump(), Calls()) << "the screen waits for the player";
    kit.CloseScreens();
    EXPECT_EQ(PumpAll(), Calls({"done True"}));
    EXPECT_TRUE(kit.ScreensOnShow().empty());
    EXPECT_TRUE(User()->m_Authenticated);
}

TEST_F(GameCenterScriptTest, QueuedCallbacksArriveOneAFrameInQueueOrder)
{
    Configure(ServiceSetup());
    SignIn();
    ReportScore(5, "distance");
    // The setup has no board called "nowhere". Reporting to it gives True, while loading it gives
    // False in the ranking test.
    ReportScore(6, "nowhere");
    // The kit answers both in the first frame; the queue then hands out one a frame.
    EXPECT_EQ(Pump(), Calls({"done True"}));
    EXPECT_EQ(GameCenterQueuedCallbackCountForTesting(), 1u);
    EXPECT_EQ(Pump(), Calls({"done True"})) << "a report to an unknown leaderboard still succeeds";
    // A third, empty frame shows that two reports made exactly two answers.
    EXPECT_EQ(Pump(), Calls());
}

TEST_F(GameCenterScriptTest, LoadingNoUsersAnswersTheUsersCallbackInTheNextFrameOnly)
{
    Configure(ServiceSetup());
    SignIn();
    Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_LoadUsers_StringArray_System_Action_1_VornaEngine_SocialPlatforms_SocialUserProfileArray(
        m_Platform, zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String), 0),
        UsersWatcher());
    // Even with nothing to ask the kit for, the answer isn't given inside the request but waits
    // for a frame.
    EXPECT_EQ(TakeCalls(), Calls());
    EXPECT_EQ(Pump(), Calls({"users 0"}));
    EXPECT_EQ(PumpAll(), Calls());
}

TEST_F(GameCenterScriptTest, FriendsAndUsersArriveWithTheirProfiles)
{
    Configure(ServiceSetup());
    SignIn();
    Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_LoadFriends_VornaEngine_SocialPlatforms_SocialLocalUser_System_Action_1_Boolean(
        m_Platform, User(), Done());
    // The answer carries no profiles; they are read from the local user's friends array.
    EXPECT_EQ(PumpAll(), Calls({"done True"}));
    zentu::vm::ManagedArray* friends = User()->m_Friends;
    ASSERT_EQ(Length(friends), 2);
    // The text starts with the id, the name and whether the player is a friend.
    EXPECT_EQ(Text(Call_VornaEngine_SocialPlatforms_SocialUserProfile_ToString(At<Profile>(friends, 0))), "p2 - Bo - True - 3");
    EXPECT_EQ(Text(Call_VornaEngine_SocialPlatforms_SocialUserProfile_ToString(At<Profile>(friends, 1))), "p3 - Cy - True - 3");
    EXPECT_NE(At<Profile>(friends, 0)->m_Image, nullptr) << "each photo load sets an image (the placeholder here)";

    // Users by id: unknown ids are left out; a player who is no friend is marked so.
    zentu::vm::ManagedArray* ids =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String), 3);
    // The order differs from that of the setup, where p2 comes before p4, so the result shows that
    // profiles follow the order of the request.
    const char* idTexts[] = {"p4", "nobody", "p2"};
    for (int i = 0; i < 3; ++i)
        *static_cast<zentu::vm::ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(ids, sizeof(void*), i)) = S(idTexts[i]);
    Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_LoadUsers_StringArray_System_Action_1_VornaEngine_SocialPlatforms_SocialUserProfileArray(
        m_Platform, ids, UsersWatcher());
    // Three ids give one callback with two profiles: "nobody" leaves no empty slot and doesn't
    // fail the request.
    EXPECT_EQ(PumpAll(), Calls({"users 2", "p4 - Di - False - 3", "p2 - Bo - True - 3"}));

    // Loading no users then answers with none, not with the users loaded before.
    Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_LoadUsers_StringArray_System_Action_1_VornaEngine_SocialPlatforms_SocialUserProfileArray(
        m_Platform, zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String), 0),
        UsersWatcher());
    EXPECT_EQ(PumpAll(), Calls({"users 0"}));
}

TEST_F(GameCenterScriptTest, ProgressGoesThroughTheLocalCache)
{
    gamekit::GameKitSetup setup = ServiceSetup();
    gamekit::AchievementRecord sixty;
    sixty.identifier = "collector";
    sixty.percentComplete = 60.0;
    setup.achievements = {sixty};
    Configure(setup);
    SignIn();

    // Before any load: the achievements are loaded first, then 50 (below the stored 60) reports nothing.
    ReportProgress("collector", 50.0);
    EXPECT_EQ(PumpAll(), Calls({"done False"}));

    // A higher value is reported once, and the service keeps it.
    ReportProgress("collector", 80.0);
    EXPECT_EQ(PumpAll(), Calls({"done True"}));
    // "explorer" isn't among the setup's achievements, so there is no stored value to compare 10
    // with.
    ReportProgress("explorer", 10.0);
    EXPECT_EQ(PumpAll(), Calls({"done True"})) << "a new achievement is made and reported";

    Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_LoadAchievements_System_Action_1_VornaEngine_SocialPlatforms_SocialAchievementArray(
        m_Platform, AchievementsWatcher());
    // 1700000000 seconds after 1970-01-01 is 2023-11-14 22:13:20.
    const Calls loaded = PumpAll();
    // One line for the count and one for each of the two achievements.
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[0], "achievements 2");
    // The first 31 characters end just before the date. Of the date only the year is checked,
    // which follows from the clock being set to kNow.
    EXPECT_EQ(loaded[1].substr(0, 31), "collector - 80 - False - False ");
    EXPECT_NE(loaded[1].find("2023"), std::string::npos) << loaded[1];
    EXPECT_EQ(loaded[2].substr(0, 29), "explorer - 10 - False - False");

    // Completed achievements stay as they are.
    ReportProgress("collector", 100.0);
    EXPECT_EQ(PumpAll(), Calls({"done True"}));
    // 120 is above the stored 100, yet nothing is reported: a completed achievement is closed to
    // higher values as well.
    ReportProgress("collector", 120.0);
    EXPECT_EQ(PumpAll(), Calls({"done False"}));

    // A reset empties the service's list; the bridge's cache stays.
    Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ResetAllAchievements_System_Action_1_Boolean(Done());
    EXPECT_EQ(PumpAll(), Calls({"done True"}));
    Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_LoadAchievements_System_Action_1_VornaEngine_SocialPlatforms_SocialAchievementArray(
        m_Platform, AchievementsWatcher());
    EXPECT_EQ(PumpAll(), Calls({"achievements 0"}));
}

TEST_F(GameCenterScriptTest, DescriptionsArriveWithTheirImagesBeforeTheirTrigger)
{
    gamekit::GameKitSetup setup = ServiceSetup();
    gamekit::AchievementDescriptionRecord first;
    first.identifier = "collector";
    first.title = "Collector";
    first.achievedDescription = "You collected them all";
    first.unachievedDescription = "Collect them all";
    first.maximumPoints = 20;
    // Copied before an image is set, so the first description has none. The two share their texts
    // and differ in id, title, hidden flag, points and image.
    gamekit::AchievementDescriptionRecord second = first;
    second.identifier = "secret";
    second.title = "Secret";
    second.hidden = true;
    second.maximumPoints = 5;
    second.imagePng = Png(8, 8);
    setup.descriptions = {first, second};
    Configure(setup);
    SignIn();
    Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_LoadAchievementDescriptions_System_Action_1_VornaEngine_SocialPlatforms_SocialAchievementDescriptionArray(
        m_Platform, DescriptionsWatcher());
    const Calls calls = PumpAll();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "descriptions 2");
    // The image's place between the title and the description stays empty, which leaves two spaces
    // between the dashes.
    EXPECT_EQ(calls[1], "collector - Collector -  - You collected them all - 20 - False") << "no image: none is set";
    EXPECT_EQ(calls[2].substr(0, 16), "secret - Secret ") << "its image arrived before the trigger";
    EXPECT_NE(calls[2].find(" - You collected them all - 5 - True"), std::string::npos) << calls[2];
    EXPECT_NE(calls[2].substr(16, 4), " -  ") << "the image's text stands between the title and the descriptions";
}

TEST_F(GameCenterScriptTest, ScoresAreRankedAndCarryTheirWholeValue)
{
    gamekit::GameKitSetup setup = ServiceSetup();
    // On the "distance" board, p2 and p3 scored 100 seconds before the clock and p4 ten days
    // before it, outside a week. The "coins" score must not show up in any result for "distance".
    setup.scores = {ScoreOf("distance", "p2", 3000000000LL, kNow - 100), ScoreOf("distance", "p3", 120, kNow - 100),
                    ScoreOf("distance", "p4", 70, kNow - 10 * 86400), ScoreOf("coins", "p2", 999, kNow)};
    Configure(setup);
    SignIn();
    // This is 4294967301, with 1 in the high half and 5 in the low half. Cut to 32 bits it would
    // be 5 and rank last instead of first.
    ReportScore((int64_t(1) << 32) + 5, "distance");
    EXPECT_EQ(PumpAll(), Calls({"done True"}));

    // By category: the one top score of all time.
    Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_LoadScores_String_System_Action_1_VornaEngine_SocialPlatforms_SocialScoreArray(
        m_Platform, S("distance"), ScoresWatcher());
    const Calls top = PumpAll();
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0], "scores 1");
    // The 54 characters cover rank, value and category and stop inside the next label, so the rest
    // of the text isn't compared.
    EXPECT_EQ(top[1].substr(0, 54), "Rank: '1' Value: '4294967301' Category: 'distance' Pla") << top[1];

    // A leaderboard request: ranks 2 and 3 of all time, its title, range and the local player's entry.
    Leaderboard* board = NewBoard("distance", 2, 2);
    LoadBoard(board);
    // Loading is true as soon as the request is made, before a frame has run, and false once the
    // answer is in.
    EXPECT_TRUE(Loading(board));
    EXPECT_EQ(PumpAll(), Calls({"done True"}));
    EXPECT_FALSE(Loading(board));
    // 3000000000 has a high half of 0 and a low half that reads as -1294967296 when taken as
    // signed, so it survives only if the low half is joined as unsigned.
    EXPECT_EQ(ScoreTexts(board->m_Scores), std::vector<std::string>({"p2 3000000000 #2", "p3 120 #3"}))
        << "a low half with its top bit set keeps the value";
    EXPECT_EQ(Text(board->m_Title), "Longest run");
    // The range counts all four scores on the board, not the two that were asked for.
    EXPECT_EQ(board->m_MaxRange, 4u);
    EXPECT_EQ(Text(board->m_LocalUserScore->m_UserID), "p1");
    // The local player's entry is filled in although its rank, 1, lies outside the requested ranks
    // 2 and 3.
    EXPECT_EQ(board->m_LocalUserScore->m_Value, (int64_t(1) << 32) + 5);

    // Friends only, this week: p4's old score and p4 itself drop out.
    Leaderboard* friends = NewBoard("distance", 1, 10);
    friends->userScope = gamekit::kPlayerScopeFriendsOnly;
    friends->timeScope = gamekit::kTimeScopeWeek;
    LoadBoard(friends);
    EXPECT_EQ(PumpAll(), Calls({"done True"}));
    EXPECT_EQ(ScoreTexts(friends->m_Scores), std::vector<std::string>({"p1 4294967301 #1", "p2 3000000000 #2", "p3 120 #3"}));

    // A user filter asks for those players only.
    Leaderboard* filtered = NewBoard("distance", 1, 10);
    zentu::vm::ManagedArray* ids =
        zentu::vm::ZentuArrayNewFromElementClass(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_String), 1);
    *static_cast<zentu::vm::ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(ids, sizeof(void*), 0)) = S("p4");
    filtered->m_UserIDs = ids;
    LoadBoard(filtered);
    EXPECT_EQ(PumpAll(), Calls({"done True"}));
    // p4 is fourth on the full board but #1 here: the rank is counted among the players asked for.
    EXPECT_EQ(ScoreTexts(filtered->m_Scores), std::vector<std::string>({"p4 70 #1"}));

    // An unknown leaderboard fails.
    LoadBoard(NewBoard("nowhere", 1, 10));
    EXPECT_EQ(PumpAll(), Calls({"done False"}));
}

TEST_F(GameCenterScriptTest, LoadingOneLeaderboardTwiceKeepsBothRequestsAndReportsTheFirst)
{
    Configure(ServiceSetup());
    SignIn();
    // The request list belongs to the class and lasts as long as the runtime: count from here.
    auto* requests = Statics_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform()->m_GcBoards;
    const int32_t before = Call_System_Collections_Generic_List_1_get_Count(requests);
    Leaderboard* board = NewBoard("coins", 1, 10);
    LoadBoard(board);
    // The first request has to finish before the second is made, so that the two differ in whether
    // they are loading.
    EXPECT_EQ(PumpAll(), Calls({"done True"}));
    // No frame is pumped between this call and the checks, so the second request is still under
    // way. Loading the same board again adds a request, giving before + 2, and the newer one sits
    // at before + 1.
    LoadBoard(board);
    ASSERT_EQ(Call_System_Collections_Generic_List_1_get_Count(requests), before + 2);
    auto* second = Call_System_Collections_Generic_List_1_get_Item_Int32(requests, before + 1);
    EXPECT_FALSE(Loading(board)) << "the first request, which has finished, answers";
    EXPECT_TRUE(Call_VornaEngine_SocialPlatforms_GameCenter_GcLeaderboard_Loading(second));

    // A request disposed while it loads delivers nothing.
    Call_VornaEngine_SocialPlatforms_GameCenter_GcLeaderboard_Dispose(second);
    // Disposing also drops the script's callback: not even "done False" arrives.
    EXPECT_EQ(PumpAll(), Calls());
}

TEST_F(GameCenterScriptTest, TheServiceScreensShowUntilThePlayerClosesThem)
{
    gamekit::GameKit& kit = Configure(ServiceSetup());
    // No sign-in comes first. Both screens are on show without a frame between, in the order they
    // were asked for.
    Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ShowAchievementsUI(m_Platform);
    Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ShowLeaderboardUI_String_Int32(S("coins"), 1);
    EXPECT_EQ(kit.ScreensOnShow(), std::vector<gamekit::ScreenKind>({gamekit::ScreenKind::kAchievements, gamekit::ScreenKind::kLeaderboard}));
    kit.CloseScreens();
    Pump();
    EXPECT_TRUE(kit.ScreensOnShow().empty());
}

TEST_F(GameCenterScriptTest, RecordSettersGuardTheirIndices)
{
    LogCapture log;
    using ProfileData = VornaEngine_SocialPlatforms_GameCenter_GcUserProfileData_t;
    // Clearing to the current length keeps the old profiles until they are overwritten.
    Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ClearFriends_Int32(2);
    // The name comes before the id in this record, as the check for "Bo" in m_UserName below
    // confirms.
    ProfileData first{S("Bo"), S("p2"), 1, nullptr};
    Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_SetFriends_VornaEngine_SocialPlatforms_GameCenter_GcUserProfileData_Int32(first, 0);
    auto* statics = Statics_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform();
    zentu::vm::ManagedArray* before = statics->s_friends;
    Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ClearFriends_Int32(2);
    // Compares the arrays themselves, not their contents: clearing to the same length must keep
    // the very same array.
    EXPECT_EQ(statics->s_friends, before);
    EXPECT_EQ(Text(At<Profile>(statics->s_friends, 0)->m_UserName), "Bo");
    Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ClearFriends_Int32(3);
    EXPECT_EQ(Length(statics->s_friends), 3);
    EXPECT_EQ(At<Profile>(statics->s_friends, 0), nullptr) << "a new length is a new array";

    // Out-of-range indices change nothing: a set logs once, an image logs twice.
    log.Clear();
    // The array now has length 3, so 3 is the first index past the end; the image call below tries
    // the other side with -1.
    Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_SetFriends_VornaEngine_SocialPlatforms_GameCenter_GcUserProfileData_Int32(first, 3);
    EXPECT_EQ(log.Count("AddToArray is out of bounds"), 1);
    log.Clear();
    Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_SetFriendImage_VornaEngine_Texture2D_Int32(nullptr, -1);
    EXPECT_EQ(log.Count("Failed to set a user image"), 1);
    EXPECT_EQ(log.Count("The user image is not stored"), 1);

    // A description outside its cache raises.
    Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_ClearAchievementDescriptions_Int32(1);
    // The cache was cleared to length 1, so index 1 is just past its end. Where the friends setter
    // logs and carries on, this one raises.
    VornaEngine_SocialPlatforms_GameCenter_GcAchievementDescriptionData_t description{S("a"), S("A"), nullptr, S(""), S(""), 0, 1};
    EXPECT_EQ(Raised([&] {
                  Call_VornaEngine_SocialPlatforms_GameCenter_GameCenterPlatform_SetAchievementDescription_VornaEngine_SocialPlatforms_GameCenter_GcAchievementDescriptionData_Int32(
                      description, 1);
              }).substr(0, 26),
              "IndexOutOfRangeException: ");
}

TEST_F(GameCenterScriptTest, RecordConversionsReadDatesAndValuesAsTheServiceSendsThem)
{
    // The completed flag is 1 although the progress is 12.5, so the check shows that the flag is
    // taken as sent and not worked out from the percentage.
    VornaEngine_SocialPlatforms_GameCenter_GcAchievementData_t achievement{S("a"), 12.5, 1, 0, 0};
    auto* converted = Call_VornaEngine_SocialPlatforms_GameCenter_GcAchievementData_ToAchievement(&achievement);
    EXPECT_TRUE(converted->m_Completed);
    EXPECT_FALSE(converted->m_Hidden);
    // The getters take the address of a DateTime, so the date is copied into a local first. A
    // stored 0 has to read as midnight on 1 January 1970.
    System_DateTime_t date = converted->m_LastReportedDate;
    EXPECT_EQ(Call_System_DateTime_get_Year(&date), 1970);
    EXPECT_EQ(Call_System_DateTime_get_Month(&date), 1);
    EXPECT_EQ(Call_System_DateTime_get_Day(&date), 1);
    // None of the three parts can be negative, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(Call_System_DateTime_get_Hour(&date) + Call_System_DateTime_get_Minute(&date) + Call_System_DateTime_get_Second(&date), 0);

    struct Case
    {
        int32_t low;
        int32_t high;
        int64_t value;
    };
    // The value is high times 2^32 plus the low half read as unsigned. So 5 and 1 give 4294967301,
    // 0xB2D05E00 and 0 give 3000000000, two halves of -1 give -1, and a high half of 0x80000000
    // over 0 gives the smallest 64-bit value.
    for (const Case& c : {Case{5, 1, 4294967301LL}, Case{int32_t(0xB2D05E00u), 0, 3000000000LL}, Case{-1, -1, -1},
                          Case{0, int32_t(0x80000000u), INT64_MIN}})
    {
        // A date of 86400 seconds is exactly one day after the start of 1970, so the day read back
        // below is 2.
        VornaEngine_SocialPlatforms_GameCenter_GcScoreData_t record{S("c"), c.low, c.high, 86400, S("x"), S("p"), 7};
        Score* score = Call_VornaEngine_SocialPlatforms_GameCenter_GcScoreData_ToScore(&record);
        EXPECT_EQ(score->m_Value, c.value) << c.low << " " << c.high;
        EXPECT_EQ(score->m_Rank, 7);
        System_DateTime_t day = score->m_Date;
        EXPECT_EQ(Call_System_DateTime_get_Day(&day), 2);
    }
}

} // namespace
} // namespace game_center_script_tests
