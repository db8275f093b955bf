// The Game Center link: the sign-in with the host's game service (its signed-in player stored, the failure
// line without a service), the player stored at sign-in (an empty id as the placeholder), stage, count and gold
// achievements, scores by leaderboard name per mode, URL checks and the device text answered through the
// bridge's application object, and the null-reference error without it.
#include "GameScriptFixture.h"
#include "Classes/GameCenter/GameCenter.h"
#include "Platform/GameKit/GameKit.h"
#include "Runtime/Mono/Bridge/SocialServices.h"
#include "Runtime/Textures/Texture2D.h"
#include "tests/support/LogCapture.h"

namespace
{

using game_test::S;
using game_test::Utf8;

class GameCenterLinkTest : public GameScriptTest
{
protected:
    // The signed-in local user's picture is a texture.
    void RegisterExtraClasses() override
    {
        GameScriptTest::RegisterExtraClasses();
        RegisterClass_Texture();
        RegisterClass_Texture2D();
    }
    void SetUp() override
    {
        EmptySave::Use();
        GameScriptTest::SetUp();
        Call_Game_SaveSetup_FillCheckTable();
        Call_Game_NativeGameCenter_ResetAchievements();
        Call_Game_GameState_set_ModeSlot_Int32(0);
    }
    static float Progress(const char* id) { return Call_Game_NativeGameCenter_GetAchievementProgress_String(S(id)); }
    static std::string Id(zentu::vm::ManagedArray* ids, int32_t i)
    {
        return Utf8(
            static_cast<zentu::vm::ManagedString**>(zentu::vm::ZentuArrayGetElementAddress(ids, sizeof(void*), i))[0]);
    }
    // A link started on a scene with the bridge's application object.
    Game_GameCenterLink_t* StartedLink()
    {
        GameObject& bridge = NewGameObject();
        AddScript(bridge, "NativeApplication");
        GameObject& holder = NewGameObject();
        MonoBehaviour* link = AddScript(holder, "GameCenterLink");
        Frame();
        return reinterpret_cast<Game_GameCenterLink_t*>(link->GetInstance());
    }
};

TEST_F(GameCenterLinkTest, SignInStoresThePlayerWithThePlaceholderForAnEmptyId)
{
    StartedLink();
    EXPECT_TRUE(Call_Game_NativeGameCenter_get_IsStarted());
    Call_Game_NativeGameCenter_DeliverPlayerLoaded_Boolean_String_String(true, S(""), S(""));
    EXPECT_EQ(Utf8(Call_Game_GameCenterLink_get_PlayerId()), Utf8(Call_Game_GameCenterLink_get_PlaceholderId()));
    EXPECT_FALSE(Utf8(Call_Game_GameCenterLink_get_PlayerId()).empty());
    EXPECT_FALSE(Utf8(Call_Game_GameCenterLink_get_PlayerName()).empty());

    Call_Game_NativeGameCenter_DeliverPlayerLoaded_Boolean_String_String(true, S("G:1234"), S("Ada"));
    EXPECT_EQ(Utf8(Call_Game_GameCenterLink_get_PlayerId()), "G:1234");
    EXPECT_EQ(Utf8(Call_Game_GameCenterLink_get_PlayerName()), "Ada");
    // A failed load leaves the stored player.
    Call_Game_NativeGameCenter_DeliverPlayerLoaded_Boolean_String_String(false, S("G:9"), S("Eve"));
    EXPECT_EQ(Utf8(Call_Game_GameCenterLink_get_PlayerId()), "G:1234");
    // The id is a checked value: edited outside the game it reads as empty.
    Call_VornaEngine_PlayerPrefs_SetString_String_String(S("gc.PlayerId"), S("G:666"));
    EXPECT_EQ(Utf8(Call_Game_GameCenterLink_get_PlayerId()), "");
}

// The link's start signs in with the host's game service: with a signed-in account (what the setting
// VORNA_GAME_CENTER_PLAYER gives the player) the sign-in line, and the account's id and alias stored for the
// web service and the offer wall; with no service the failure line and no id.
TEST_F(GameCenterLinkTest, TheStartSignsInWithTheHostsGameService)
{
    struct Case
    {
        bool service;
        const char* line;
        std::string id, name;
    };
    // No service first: nothing is stored, so the id reads empty (the offer wall then connects as the
    // placeholder); then the service's account.
    for (const Case& c :
         {Case{false, "Game Center: not signed in", "", ""}, Case{true, "Game Center: signed in", "P1234", "Ada"}})
    {
        SCOPED_TRACE(c.line);
        // A fresh process's bridge and link: not started, no handlers.
        Game_NativeGameCenter_StaticFields* bridge = Statics_Game_NativeGameCenter();
        bridge->s_Started = false;
        bridge->s_Host = nullptr;
        bridge->s_SignInFinished = nullptr;
        bridge->s_PlayerLoaded = nullptr;
        Statics_Game_GameCenterLink()->HandlersAttached = false;
        ResetGameCenterForTesting();
        gamekit::RemoveGameKitForTesting();
        if (c.service)
        {
            gamekit::GameKitSetup setup;
            setup.localPlayer.playerID = "P1234";
            setup.localPlayer.alias = "Ada";
            setup.signedIn = true;
            gamekit::ConfigureGameKit(setup);
            InstallGameCenterServices();
        }
        std::vector<std::string> lines;
        {
            LogCapture log;
            StartedLink();
            for (int i = 0; i < 20; ++i)
            {
                PumpGameCenterCallbackQueue();
                Frame();
            }
            for (const CapturedLine& line : log.Lines())
                if (line.text.rfind("Game Center: signed in", 0) == 0 ||
                    line.text.rfind("Game Center: not signed in", 0) == 0)
                    lines.push_back(line.text.substr(0, line.text.find('\n')));
        }
        EXPECT_EQ(lines, std::vector<std::string>({c.line}));
        EXPECT_EQ(Utf8(Call_Game_GameCenterLink_get_PlayerId()), c.id);
        if (c.service)
            EXPECT_EQ(Utf8(Call_Game_GameCenterLink_get_PlayerName()), c.name);
        ResetGameCenterForTesting();
        gamekit::RemoveGameKitForTesting();
        InstallSocialServices(nullptr);
    }
}

TEST_F(GameCenterLinkTest, StageClearsCompleteTheirAchievements)
{
    Game_GameCenterLink_StaticFields* link = Statics_Game_GameCenterLink();
    Call_Game_GameCenterLink_ReportStageClear_Int32_Int32(2, 199);
    Call_Game_GameCenterLink_ReportStageClear_Int32_Int32(4, 200);
    for (int32_t i = 0; i < 14; ++i)
        EXPECT_EQ(Progress(Id(link->StageAchievementIds, i).c_str()), 0.0f) << i;
    Call_Game_GameCenterLink_ReportStageClear_Int32_Int32(2, 200);
    EXPECT_EQ(Progress(Id(link->StageAchievementIds, 12).c_str()), 100.5f);
    EXPECT_EQ(Progress(Id(link->StageAchievementIds, 13).c_str()), 0.0f);
    {
        LogCapture log;
        Call_Game_GameCenterLink_ReportStageClear_Int32_Int32(1, 1000);
        EXPECT_EQ(log.Lines().size(), 12u);
    }
    for (int32_t i = 0; i < 12; ++i)
        EXPECT_EQ(Progress(Id(link->StageAchievementIds, i).c_str()), 100.5f) << i;
    // An achievement at 100 % or more is not submitted again.
    Call_Game_NativeGameCenter_SubmitAchievementProgress_String_Single_Boolean(S("vorna.count.1"), 130.0f, true);
    Call_Game_GameCenterLink_ReportCount_Int32(30);
    EXPECT_EQ(Progress("vorna.count.1"), 130.0f);
    EXPECT_EQ(Progress("vorna.count.30"), 100.5f);
    EXPECT_EQ(Progress("vorna.count.60"), 0.0f);
}

// Progress adds to what the bridge holds, in float arithmetic: 500 gold is 50 % and 0.05 %.
TEST_F(GameCenterLinkTest, ProgressGroupsAddToTheStoredProgress)
{
    Call_Game_GameCenterLink_AddGoldProgress_Int32(500);
    EXPECT_EQ(Progress("vorna.gold.1k"), 50.0f);
    EXPECT_EQ(Progress("vorna.gold.1m"), 0.05f);
    EXPECT_EQ(Progress("vorna.gold.1g"), 500.0f / 10000000.0f);
    Call_Game_GameCenterLink_AddGoldProgress_Int32(700);
    EXPECT_EQ(Progress("vorna.gold.1k"), 120.0f);
    Call_Game_GameCenterLink_AddEventProgressB();
    EXPECT_EQ(Progress("vorna.eventb.10"), 10.0f);
    EXPECT_EQ(Progress("vorna.eventb.100"), 1.0f);
    EXPECT_EQ(Progress("vorna.eventb.1000"), 1.0f / 1000.0f * 100.0f);
    Call_Game_GameCenterLink_AddEventProgressC();
    Call_Game_GameCenterLink_AddEventProgressC();
    EXPECT_EQ(Progress("vorna.eventc.1"), 200.0f);
    EXPECT_EQ(Progress("vorna.eventc.10"), 20.0f);
    Call_Game_GameCenterLink_AddAmountProgress_Int32(2500);
    EXPECT_EQ(Progress("vorna.amount.10k"), 25.0f);
    EXPECT_EQ(Progress("vorna.amount.100k"), 2.5f);
}

TEST_F(GameCenterLinkTest, ScoresGoToTheLeaderboardOfTheMode)
{
    Game_GameCenterLink_StaticFields* link = Statics_Game_GameCenterLink();
    Call_Game_GameCenterLink_ReportScoreByName_String_Int64(S("round"), 12345678901LL);
    Call_Game_GameState_set_ModeSlot_Int32(1);
    Call_Game_GameCenterLink_ReportScoreByName_String_Int64(S("round"), 77);
    EXPECT_EQ(Call_Game_NativeGameCenter_GetReportedScore_String(S(Id(link->LeaderboardIds, 2).c_str())),
              12345678901LL);
    EXPECT_EQ(Call_Game_NativeGameCenter_GetReportedScore_String(S(Id(link->LeaderboardIds, 6).c_str())), 77);
    // A name that is none of the four reports to the empty id.
    Call_Game_GameCenterLink_ReportScoreByName_String_Int64(S("unknown"), 5);
    EXPECT_EQ(Call_Game_NativeGameCenter_GetReportedScore_String(S("")), 5);
}

TEST_F(GameCenterLinkTest, UrlChecksAndTheDeviceTextArriveInALaterFrame)
{
    Game_GameCenterLink_t* started = StartedLink();
    ASSERT_NE(started, nullptr);
    Game_NativeApplication_t* app = Call_Game_NativeApplication_get_Shared();
    ASSERT_NE(app, nullptr);
    app->Identifier = S("device-42");
    Call_Game_NativeApplication_RequestIdentifier(app);
    Frame();
    EXPECT_EQ(Utf8(Statics_Game_GameCenterLink()->DeviceText), "device-42");

    Call_Game_GameCenterLink_CheckUrl_String(S("ftp://example.org"));
    Frame();
    EXPECT_FALSE(Statics_Game_GameCenterLink()->UrlAvailable);
    Call_Game_GameCenterLink_CheckUrl_String(S("https://example.org"));
    Frame();
    EXPECT_TRUE(Statics_Game_GameCenterLink()->UrlAvailable);
    Call_Game_GameCenterLink_OpenUrl_String(S("https://example.org/news"));
    EXPECT_EQ(Call_System_Collections_ArrayList_get_Count(app->OpenedUrls), 1);
}

TEST_F(GameCenterLinkTest, LinksNeedTheBridgeObject)
{
    ASSERT_EQ(Call_Game_NativeApplication_get_Shared(), nullptr);
    EXPECT_EQ(game_test::RaisedClass([] { Call_Game_GameCenterLink_CheckUrl_String(S("https://example.org")); }),
              "NullReferenceException");
    EXPECT_EQ(game_test::RaisedClass([] { Call_Game_GameCenterLink_OpenUrl_String(S("https://example.org")); }),
              "NullReferenceException");
}

} // namespace
