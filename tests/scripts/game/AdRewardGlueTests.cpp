// The ad reward glue: which network is tried first by the share, the answers of both networks by a table
// (rewards routed to their receivers, notices, the music muted while the second network plays), a finished
// ad granting once, neither network ready, the host's video-ad network played and answered through the glue's
// frame update; and the message and control relays by a table of messages.
#include <algorithm>

#include "CsvTableFixture.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Host/SystemInfo.h"
#include "Platform/VideoAds/VideoAdNetwork.h"

namespace
{

using Texts = std::vector<std::string>;

// The test's own clock. AdTestClock returns this value unchanged, so time stands still until a
// test adds to it. It is a global because the clock source is handed over as a plain function,
// which can capture nothing.
double g_AdTestSeconds = 0.0;
double AdTestClock() { return g_AdTestSeconds; }

class AdRewardGlueTest : public CsvTableTest
{
protected:
    void SetUp() override
    {
        CsvTableTest::SetUp();
        PutShippedTable("texts_en");
        // The networks keep their state in statics that outlive a test, so they are reset here and
        // again in TearDown. Both then have no ad: a test that wants one played sets the
        // availability itself.
        ResetNetworks();
        AddScript(*m_DataRoot, "ServiceMessageLog");
        // These names come back as the part before the ">" in the expected entries, so renaming a
        // receiver here breaks the tables below.
        for (const char* name : {"MenuScreen", "SoundManager", "PopupController"})
        {
            GameObject& receiver = NewGameObject();
            receiver.SetName(name);
            AddScript(receiver, "ServiceMessageLog");
            if (std::string(name) == "PopupController")
                AddScript(receiver, "PopupLog");
        }
        m_Overlay = &NewGameObject();
        m_Overlay->SetName("BusyOverlay");
        GameObject& holder = NewGameObject();
        // The glue's own object carries a log too, because rewards 1 and 2 are sent to the object
        // the glue sits on and are expected as "AdGlue>...".
        holder.SetName("AdGlue");
        AddScript(holder, "ServiceMessageLog");
        m_Glue = reinterpret_cast<Game_AdRewardGlue_t*>(AddScript(holder, "AdRewardGlue")->GetInstance());
        // The overlay is assigned before the frame below, so it is already in place when the
        // glue's start-up runs in that frame.
        m_Glue->BusyOverlay = Wrap<VornaEngine_GameObject_t>(m_Overlay);
        Frame();
        // The result is dropped on purpose: this empties the logs of whatever the start-up sent,
        // so the first Entries() in a test holds only that test's messages.
        Entries();
    }
    void TearDown() override
    {
        ResetNetworks();
        // The share is game state that outlives the test. The start-up test expects 90 without
        // setting it, so the tests that change it to 0 or 99 depend on this line.
        Call_Game_GameState_set_AdNetworkShare_Int32(90);
        CsvTableTest::TearDown();
    }
    static void ResetNetworks()
    {
        auto* engine = Statics_Game_EngineAdNetwork();
        engine->AdAvailable = false;
        engine->ShowCount = 0;
        engine->LastOptions = nullptr;
        auto* second = Statics_Game_SecondAdNetwork();
        second->VideoAvailable = false;
        second->PlayCount = 0;
    }
    template <typename T = VornaEngine_Object_t>
    static T* Wrap(Object* object)
    {
        // The cast is unchecked: the caller must name a T that fits the native object, such as
        // VornaEngine_GameObject_t for a GameObject.
        return reinterpret_cast<T*>(GetOrCreateManagedWrapper(object));
    }
    // What the receivers and the notice object were sent since the last call, in order.
    static Texts Entries()
    {
        Texts texts;
        // The whole service log is read before the popup log. Order therefore holds within each
        // list but not between them: a notice comes last in the result even if it was shown before
        // a logged message.
        for (System_Collections_ArrayList_t* list : {Statics_Game_ServiceMessageLog()->entries, Statics_Game_PopupLog()->entries})
        {
            const int32_t count = Call_System_Collections_ArrayList_get_Count(list);
            for (int32_t i = 0; i < count; ++i)
                texts.push_back(game_test::Utf8(
                    reinterpret_cast<zentu::vm::ManagedString*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(list, i))));
            // Reading consumes the entries, so a second call straight after returns an empty list.
            // The table tests rely on this to compare each case on its own.
            CallVirtual_System_Collections_ArrayList_Clear(list);
        }
        return texts;
    }

    Game_AdRewardGlue_t* m_Glue = nullptr;
    GameObject* m_Overlay = nullptr;
};

TEST_F(AdRewardGlueTest, StartChoosesThePhoneIdAndHooksBothNetworks)
{
    // Nothing is called first here: the frame in SetUp has already run the glue's start-up, and
    // this test only reads what it left behind.
    EXPECT_EQ(game_test::Utf8(m_Glue->GameId), game_test::Utf8(m_Glue->IosGameId));
    EXPECT_TRUE(Statics_Game_EngineAdNetwork()->Initialized);
    EXPECT_TRUE(Statics_Game_EngineAdNetwork()->TestMode);
    EXPECT_EQ(game_test::Utf8(Statics_Game_EngineAdNetwork()->GameId), game_test::Utf8(m_Glue->IosGameId));
    EXPECT_NE(m_Glue->ShowOptions->resultCallback, nullptr);
    EXPECT_NE(Statics_Game_SecondAdNetwork()->FinishedCallback, nullptr);
    EXPECT_EQ(Call_Game_GameState_get_AdNetworkShare(), 90);
}

TEST_F(AdRewardGlueTest, TheShareDecidesWhichNetworkIsTriedFirst)
{
    // With an ad ready on both sides, availability cannot influence the choice and only the drawn
    // number against the share decides.
    Statics_Game_EngineAdNetwork()->AdAvailable = true;
    Statics_Game_SecondAdNetwork()->VideoAvailable = true;
    // Every draw (1 to 99) is above a share of 0 and none above 99.
    Call_Game_GameState_set_AdNetworkShare_Int32(0);
    // The draw is random, so one call would prove little. Twenty calls must all land on the same
    // network.
    for (int i = 0; i < 20; ++i)
        Call_Game_AdRewardGlue_ShowRewardAd_Int32(m_Glue, 3);
    EXPECT_EQ(Statics_Game_SecondAdNetwork()->PlayCount, 20);
    EXPECT_EQ(Statics_Game_EngineAdNetwork()->ShowCount, 0);
    EXPECT_EQ(game_test::Utf8(Statics_Game_SecondAdNetwork()->LastPlayedZone), "zone.rewardedVideo");
    Call_Game_GameState_set_AdNetworkShare_Int32(99);
    for (int i = 0; i < 20; ++i)
        Call_Game_AdRewardGlue_ShowRewardAd_Int32(m_Glue, 3);
    // The counts are not reset between the two halves: the second network still standing at 20
    // shows that it received none of the later requests.
    EXPECT_EQ(Statics_Game_SecondAdNetwork()->PlayCount, 20);
    EXPECT_EQ(Statics_Game_EngineAdNetwork()->ShowCount, 20);
    // The engine network's ad shows the overlay until it answers.
    EXPECT_TRUE(m_Overlay->IsActive());
}

TEST_F(AdRewardGlueTest, EngineNetworkAnswersByTable)
{
    struct Case
    {
        int kind;
        int result;
        Texts sent;
    };
    // Result 2 is a finished ad, 1 a skipped one and 0 a failed one. Kinds 1 to 7 have a receiver;
    // 0 and 8 lie just outside, so even a finished ad sends nothing. The unknown result 5 sends
    // neither reward nor notice, yet still clears the pending kind and hides the overlay.
    const Case cases[] = {
        {1, 2, {"AdGlue>GrantAdReward1"}},
        {2, 2, {"AdGlue>GrantAdReward2"}},
        {3, 2, {"MenuScreen>GrantAdReward3"}},
        {4, 2, {"MenuScreen>GrantAdReward4"}},
        {5, 2, {"PopupController>GrantAdReward5"}},
        {6, 2, {"PopupController>GrantAdReward6"}},
        {7, 2, {"PopupController>GrantAdReward7"}},
        {0, 2, {}},
        {8, 2, {}},
        {6, 0, {"ShowPopupText:The video could not be played to the end."}},
        {6, 1, {"ShowPopupText:The video was skipped: no reward this time."}},
        {6, 5, {}},
    };
    Statics_Game_EngineAdNetwork()->AdAvailable = true;
    Call_Game_GameState_set_AdNetworkShare_Int32(99);
    for (const Case& c : cases)
    {
        Call_Game_AdRewardGlue_ShowRewardAd_Int32(m_Glue, c.kind);
        EXPECT_EQ(m_Glue->PendingReward, c.kind);
        EXPECT_TRUE(m_Overlay->IsActive());
        Call_Game_EngineAdNetwork_DeliverResult_Int32(c.result);
        EXPECT_EQ(Entries(), c.sent) << "kind " << c.kind << ", result " << c.result;
        EXPECT_EQ(m_Glue->PendingReward, 0);
        EXPECT_FALSE(m_Overlay->IsActive());
    }
}

TEST_F(AdRewardGlueTest, AFinishedAdGrantsItsRewardOnce)
{
    Statics_Game_EngineAdNetwork()->AdAvailable = true;
    Call_Game_GameState_set_AdNetworkShare_Int32(99);
    Call_Game_AdRewardGlue_ShowRewardAd_Int32(m_Glue, 4);
    Call_Game_EngineAdNetwork_DeliverResult_Int32(2);
    // The first answer sent reward 4 and set the pending kind to 0. This repeat, the second
    // network's answer and the direct grant all find 0, which has no receiver.
    Call_Game_EngineAdNetwork_DeliverResult_Int32(2);
    Call_Game_AdRewardGlue_OnSecondNetworkFinished_Boolean(m_Glue, true);
    Call_Game_AdRewardGlue_GrantPendingReward(m_Glue);
    const Texts sent = Entries();
    // Only the reward is counted, not the whole list compared, because an answer from the second
    // network may log music messages as well.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "MenuScreen>GrantAdReward4"), 1) << sent.size();

    // A reward whose receiver is missing fails once and is gone: the next answer grants nothing.
    Call_Game_AdRewardGlue_ShowRewardAd_Int32(m_Glue, 3);
    auto* menu = Call_VornaEngine_GameObject_Find_String(game_test::S("MenuScreen"));
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(menu);
    // Reward 3 goes to the menu object destroyed above, so the exception passes out through the
    // network's delivery. The pending kind is 0 even so, which means the glue must clear it before
    // sending; clearing afterwards would leave 3 waiting for the next answer.
    EXPECT_EQ(game_test::RaisedClass([] { Call_Game_EngineAdNetwork_DeliverResult_Int32(2); }), "NullReferenceException");
    EXPECT_EQ(m_Glue->PendingReward, 0);
    EXPECT_EQ(game_test::RaisedClass([] { Call_Game_EngineAdNetwork_DeliverResult_Int32(2); }), "");
}

TEST_F(AdRewardGlueTest, TheSecondNetworkMutesTheMusicWhileItPlays)
{
    Statics_Game_SecondAdNetwork()->VideoAvailable = true;
    Call_Game_GameState_set_AdNetworkShare_Int32(0);
    struct Case
    {
        bool shown;
        Texts sent;
    };
    // The music comes back in both outcomes. In the first case the unmute is also proven to
    // precede the reward, since both are in the same log; the notice of the second case is in the
    // other log, so its place says nothing about timing.
    const Case cases[] = {
        {true, {"SoundManager>SetMusicMute:True", "SoundManager>SetMusicMute:False", "PopupController>GrantAdReward5"}},
        {false, {"SoundManager>SetMusicMute:True", "SoundManager>SetMusicMute:False",
                 "ShowPopupText:The video could not be played to the end."}},
    };
    for (const Case& c : cases)
    {
        Call_Game_AdRewardGlue_ShowRewardAd_Int32(m_Glue, 5);
        Call_Game_SecondAdNetwork_DeliverFinished_Boolean(c.shown);
        EXPECT_EQ(Entries(), c.sent) << c.shown;
        EXPECT_EQ(m_Glue->PendingReward, 0);
    }
}

TEST_F(AdRewardGlueTest, WithoutAnyAdTheSharedParentIsTold)
{
    Call_Game_AdRewardGlue_ShowRewardAd_Int32(m_Glue, 2);
    EXPECT_EQ(Entries(), Texts{"Game Data>ShowNoAdNotice"});
    // The request is remembered although no ad started, which is what lets the direct grant below
    // route kind 2.
    EXPECT_EQ(m_Glue->PendingReward, 2);
    EXPECT_EQ(Statics_Game_EngineAdNetwork()->ShowCount, 0);
    EXPECT_EQ(Statics_Game_SecondAdNetwork()->PlayCount, 0);
    // Granting without an ad routes the waiting kind and clears it.
    Call_Game_AdRewardGlue_GrantPendingReward(m_Glue);
    EXPECT_EQ(Entries(), Texts{"AdGlue>GrantAdReward2"});
    EXPECT_EQ(m_Glue->PendingReward, 0);
}

// The host's network: an ad loaded, shown from ShowRewardAd, answered when it ends and polled by the glue's
// update. Only a finished ad grants, once; a tap while it plays starts no second ad.
TEST_F(AdRewardGlueTest, TheHostNetworksAdAnswersThroughTheGluesUpdate)
{
    struct Case
    {
        const char* what;
        double playSeconds;
        bool skip;
        bool interrupt;
        Texts sent;
    };
    // playSeconds counts from the moment the ad is shown and includes the 1 s before the second
    // request. For the first case 1.0 + 9.1 = 10.1 s pass, just over the 10 s length of the ad.
    const Case cases[] = {
        {"watched to the end", 10.1, false, false, {"AdGlue>GrantAdReward1"}},
        {"skipped after 6 s", 6.0, true, false, {"ShowPopupText:The video was skipped: no reward this time."}},
        {"broken off after 2 s", 2.0, false, true, {"ShowPopupText:The video could not be played to the end."}},
    };
    videoads::VideoAdNetwork& host = videoads::VideoAdNetwork::Shared();
    g_AdTestSeconds = 500.0;
    HostSetMonotonicClockSource(AdTestClock);
    GetMonotonicSeconds();
    // Steps of a sixtieth of a second, with the count rounded: 1.1 s gives 66 steps. The clock
    // moves first, then the run loop does what has come due, then the glue polls, so an answer can
    // be picked up in the step that produced it.
    auto advance = [this](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i)
        {
            g_AdTestSeconds += 1.0 / 60.0;
            HostRunLoop::Main().RunOnce();
            Call_Game_AdRewardGlue_Update(m_Glue);
        }
    };
    Call_Game_GameState_set_AdNetworkShare_Int32(99);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The run loop and the network are shared by the cases; clearing both keeps work left by
        // one case from firing in the next.
        HostRunLoop::Main().Clear();
        host.Reset();
        host.SetServesAds(true);
        host.SetAdSeconds(10.0);
        // Loading starts here, after the network has been told to serve ads and how long they
        // last. The ad is not ready at once but is within 1.1 s.
        Call_Game_EngineAdNetwork_Initialize_String_Boolean(game_test::S("1046281"), true);
        EXPECT_FALSE(Call_Game_EngineAdNetwork_IsReady());
        advance(1.1);
        ASSERT_TRUE(Call_Game_EngineAdNetwork_IsReady());
        Entries();

        Call_Game_AdRewardGlue_ShowRewardAd_Int32(m_Glue, 1);
        EXPECT_TRUE(host.IsShowing());
        EXPECT_EQ(host.ShowingPlacement(), "rewardedVideo");
        EXPECT_TRUE(m_Overlay->IsActive());
        advance(1.0);
        // A second request while the ad plays: no ad is ready, so none starts and the parent is told.
        Call_Game_AdRewardGlue_ShowRewardAd_Int32(m_Glue, 1);
        EXPECT_EQ(host.ShowCount(), 1);
        EXPECT_EQ(Entries(), Texts{"Game Data>ShowNoAdNotice"});
        advance(c.playSeconds - 1.0);
        if (c.skip)
            EXPECT_TRUE(host.Skip());
        if (c.interrupt)
            EXPECT_TRUE(host.Interrupt());
        // Longer than the whole ad, so a skipped or broken-off ad also passes the time at which it
        // would have ended. A late second answer would show up in the entries or the pending
        // results.
        advance(12.0);
        EXPECT_EQ(Entries(), c.sent);
        EXPECT_EQ(m_Glue->PendingReward, 0);
        EXPECT_FALSE(m_Overlay->IsActive());
        EXPECT_EQ(host.PendingResults(), 0u);
    }
    host.Reset();
    HostRunLoop::Main().Clear();
    // The clock source is shared beyond this test, so the default is put back; otherwise later
    // tests would read a clock that no longer moves.
    HostSetMonotonicClockSource(nullptr);
}

TEST_F(AdRewardGlueTest, RelaysForwardMessagesAndControlsByTable)
{
    GameObject& target = NewGameObject();
    target.SetName("RelayTarget");
    AddScript(target, "ServiceMessageLog");
    GameObject& hero = NewGameObject();
    hero.SetName("Hero");
    // The log component is kept because the relay's Hero and BattleCharacter fields hold
    // components, not game objects.
    auto* heroLog = AddScript(hero, "ServiceMessageLog");
    GameObject& character = NewGameObject();
    character.SetName("Character");
    auto* characterLog = AddScript(character, "ServiceMessageLog");
    GameObject& relays = NewGameObject();
    auto* message = reinterpret_cast<Game_MessageRelay_t*>(AddScript(relays, "MessageRelay")->GetInstance());
    auto* control = reinterpret_cast<Game_ControlRelay_t*>(AddScript(relays, "ControlRelay")->GetInstance());
    message->Target = Wrap<VornaEngine_GameObject_t>(&target);

    struct Case
    {
        const char* what;
        bool withHero;
        bool withCharacter;
        int code;
        Texts sent;
    };
    // The hero is told before the character, a null field is passed over without stopping the
    // other, and the code arrives unchanged, even -1.
    const Case cases[] = {
        {"both", true, true, 4, {"Hero>HandleControl:4", "Character>HandleControl:4"}},
        {"hero only", true, false, 11, {"Hero>HandleControl:11"}},
        {"character only", false, true, -1, {"Character>HandleControl:-1"}},
        {"neither", false, false, 2, {}},
    };
    for (const Case& c : cases)
    {
        control->Hero = c.withHero ? Wrap<VornaEngine_Component_t>(heroLog) : nullptr;
        control->BattleCharacter = c.withCharacter ? Wrap<VornaEngine_Component_t>(characterLog) : nullptr;
        Call_Game_ControlRelay_Relay_Int32(control, c.code);
        EXPECT_EQ(Entries(), c.sent) << c.what;
    }
    Call_Game_MessageRelay_Relay_String(message, game_test::S("Ping"));
    Call_Game_MessageRelay_Relay_String(message, game_test::S("ShowNoAdNotice"));
    EXPECT_EQ(Entries(), (Texts{"RelayTarget>Ping", "RelayTarget>ShowNoAdNotice"}));
    // A destroyed hero is skipped.
    control->Hero = Wrap<VornaEngine_Component_t>(heroLog);
    control->BattleCharacter = nullptr;
    // Only the component is destroyed, not its game object. The relay's field still holds the
    // wrapper, which is not a null pointer, so the relay must test whether the object is alive and
    // not just compare the reference.
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Wrap(heroLog));
    Call_Game_ControlRelay_Relay_Int32(control, 9);
    EXPECT_EQ(Entries(), Texts{});
}

} // namespace
