// The offer-wall link against the game's own service on this machine, through the SDK's script side and
// the platform's kit: its start (connect, the thirteen handlers, the preloaded placement asked for), the
// requested placement's taps (created first, then asked for with the music muted and the busy indicator,
// shown on success), the preloaded placement's notices, failures as notices, the balance after a
// dismissal and the award paid once into the gems, handlers added twice running twice, and their removal.
#include "OnlineMenuFixture.h"
#include "Platform/OfferWall/OfferWall.h"

namespace
{

using game_test::S;
using game_test::Utf8;
using Strings = std::vector<std::string>;

class OfferWallLinkTest : public OnlineMenuTest
{
protected:
    void SetUp() override
    {
        OnlineMenuTest::SetUp();
        OfferWallKit::Shared().Reset();
        ClearSdk();
        for (const char* name : {"SceneFlow", "HubMenu", "MenuPopup"})
        {
            GameObject& receiver = NewGameObject();
            receiver.SetName(name);
            AddScript(receiver, "OfferWallMessageLog");
        }
        m_Sound = Call_Game_SoundManager_get_Instance();
        Call_Game_GameState_set_Gems_Int32(30);
        Sent();
    }
    void TearDown() override
    {
        if (m_Link != nullptr)
            game_test::DestroyNamedObject("OfferLink");
        OfferWallKit::Shared().Reset();
        ClearSdk();
        OnlineMenuTest::TearDown();
    }
    // The SDK as a new process has it: no handler, no placement.
    static void ClearSdk()
    {
        Game_OfferWallSdk_StaticFields* sdk = Statics_Game_OfferWallSdk();
        sdk->s_ConnectSucceeded = sdk->s_ConnectFailed = sdk->s_VideoStarted = sdk->s_VideoCompleted = nullptr;
        sdk->s_BalanceReceived = sdk->s_CurrencyEarned = nullptr;
        sdk->s_BalanceFailed = sdk->s_VideoFailed = nullptr;
        sdk->s_RequestSucceeded = sdk->s_ContentReady = sdk->s_ContentShown = sdk->s_ContentDismissed = nullptr;
        sdk->s_RequestFailed = nullptr;
        CallVirtual_System_Collections_ArrayList_Clear(sdk->s_Placements);
    }
    // The link on its own object, started (it connects, adds its handlers and asks for the preloaded
    // placement's content), the connection answered.
    void StartLink()
    {
        m_LinkObject = &NewGameObject();
        m_LinkObject->SetName("OfferLink");
        m_Link = reinterpret_cast<Game_OfferWallLink_t*>(AddScript(*m_LinkObject, "OfferWallLink")->GetInstance());
        Frame();
        ASSERT_TRUE(FramesUntil([] { return OfferWallKit::Shared().PendingTransfers() == 0; }));
        RunFrames(2);
    }
    void Settle()
    {
        ASSERT_TRUE(FramesUntil([] { return OfferWallKit::Shared().PendingTransfers() == 0; }));
        RunFrames(2);
    }
    // What the receivers were sent since the last call, in order.
    static Strings Sent()
    {
        Strings sent;
        System_Collections_ArrayList_t* entries = Statics_Game_OfferWallMessageLog()->entries;
        for (int32_t i = 0; i < CallVirtual_System_Collections_ArrayList_get_Count(entries); ++i)
            sent.push_back(Utf8(reinterpret_cast<zentu::vm::ManagedString*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(entries, i))));
        CallVirtual_System_Collections_ArrayList_Clear(entries);
        return sent;
    }
    // The offer-wall requests the service saw, by path, in order.
    Strings OfferWallPaths()
    {
        Strings paths;
        for (const std::string& request : m_Server->Requests(0, 0.5))
        {
            const std::string path = GameServerProcess::Field(request, "path");
            if (path.rfind("/offerwall/", 0) == 0)
                paths.push_back(path.substr(11));
        }
        return paths;
    }
    bool MusicMuted() const { return m_Sound->musicMuted; }

    Game_SoundManager_t* m_Sound = nullptr;
    GameObject* m_LinkObject = nullptr;
    Game_OfferWallLink_t* m_Link = nullptr;
};

TEST_F(OfferWallLinkTest, StartConnectsAddsItsHandlersAndAsksForThePreloadedContent)
{
    LogCapture log;
    StartLink();
    EXPECT_EQ(log.Count("OfferWallLink: handlers added"), 1);
    EXPECT_EQ(log.Count("OfferWallLink: connected"), 1);
    EXPECT_EQ(log.Count("OfferWallLink: content ready"), 1);
    EXPECT_EQ(Utf8(Call_Game_OfferWallPlacement_GetName(m_Link->requestedPlacement)), "menu_offers");
    EXPECT_EQ(Utf8(Call_Game_OfferWallPlacement_GetName(m_Link->preloadedPlacement)), "bonus_video");
    EXPECT_EQ(OfferWallPaths(), (Strings{"connect", "content"}));
    EXPECT_NE(GameServerProcess::Field(m_Server->Requests().back(), "target").find("placement=bonus_video"), std::string::npos);
    // A request success on the preloaded placement shows nothing by itself.
    EXPECT_EQ(OfferWallKit::Shared().ShownPlacement(), 0);
    EXPECT_TRUE(Sent().empty());
    EXPECT_NE(m_Link->sceneFlowObject, nullptr);
    EXPECT_EQ(m_Link->soundManager, m_Sound);
}

TEST_F(OfferWallLinkTest, TheRequestedPlacementIsShownWithTheMusicMutedAndTheAwardPaysOnce)
{
    ASSERT_TRUE(m_Server->Command("offerwall G%3A12%2034%26%C3%A9 25"));
    StartLink();
    Sent();
    // A first tap on a missing placement only makes it.
    m_Link->requestedPlacement = nullptr;
    Call_Game_OfferWallLink_ShowRequestedPlacement(m_Link);
    ASSERT_NE(m_Link->requestedPlacement, nullptr);
    Settle();
    EXPECT_EQ(OfferWallPaths(), (Strings{"connect", "content"}));
    EXPECT_FALSE(MusicMuted());

    LogCapture log;
    Call_Game_OfferWallLink_ShowRequestedPlacement(m_Link);
    EXPECT_TRUE(MusicMuted());
    EXPECT_EQ(Sent(), Strings{"ShowBusy:True"});
    Settle();
    EXPECT_EQ(log.Count("OfferWallLink: content shown"), 1);
    EXPECT_EQ(OfferWallKit::Shared().ShownPlacement(), m_Link->requestedPlacement->handle);
    // The music stays muted while the wall shows; closing it unmutes and asks for the balance.
    EXPECT_TRUE(MusicMuted());
    Call_Game_OfferWallSdk_CloseContent();
    Settle();
    Settle();
    EXPECT_FALSE(MusicMuted());
    EXPECT_EQ(Sent(), (Strings{"ShowBusy:False", "ShowToast:You earned 25 gems in the offer wall!"}));
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 55);
    EXPECT_EQ(OfferWallPaths(), (Strings{"connect", "content", "content", "balance", "claim"}));

    // Shown and closed again: the service lists nothing more, nothing more is paid.
    Call_Game_OfferWallLink_ShowRequestedPlacement(m_Link);
    Settle();
    Call_Game_OfferWallSdk_CloseContent();
    Settle();
    Settle();
    EXPECT_EQ(Sent(), (Strings{"ShowBusy:True", "ShowBusy:False"}));
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 55);
    EXPECT_EQ(log.Count("OfferWallLink: content shown"), 2);
}

TEST_F(OfferWallLinkTest, ARequestWithoutContentOrThatFailsUnmutesAndSaysWhy)
{
    StartLink();
    Sent();
    ASSERT_TRUE(m_Server->Command("placement menu_offers none 0"));
    Call_Game_OfferWallLink_ShowRequestedPlacement(m_Link);
    Settle();
    EXPECT_FALSE(MusicMuted());
    EXPECT_EQ(Sent(), (Strings{"ShowBusy:True", "ShowBusy:False"}));
    EXPECT_EQ(OfferWallKit::Shared().ShownPlacement(), 0);

    ASSERT_TRUE(m_Server->Command("reply /offerwall/content {\"status\":\"ok\"}"));
    Call_Game_OfferWallLink_ShowRequestedPlacement(m_Link);
    Settle();
    EXPECT_FALSE(MusicMuted());
    EXPECT_EQ(Sent(), (Strings{"ShowBusy:True", "ShowBusy:False",
                               "ShowToast:The offers of menu_offers could not be loaded: the service's reply could not be read"}));
}

TEST_F(OfferWallLinkTest, ThePreloadedPlacementShowsWhenReadyAndSaysSoWhenNot)
{
    LogCapture log;
    StartLink();
    Sent();
    // Ready: shown at once, a video (its start logged); closed early, the video's error is the notice.
    Call_Game_OfferWallLink_ShowPreloadedPlacement(m_Link);
    Settle();
    EXPECT_EQ(log.Count("OfferWallLink: content shown"), 1);
    EXPECT_EQ(log.Count("OfferWallLink: video started"), 1);
    // Shown, no longer ready: the tap says the offers are loading.
    Call_Game_OfferWallLink_ShowPreloadedPlacement(m_Link);
    EXPECT_EQ(Sent(), Strings{"ShowToast:The offers are still loading."});
    Call_Game_OfferWallSdk_CloseContent();
    Settle();
    Settle();
    EXPECT_EQ(Sent(), (Strings{"ShowToast:The video could not be played: the video was closed before its end", "ShowBusy:False"}));
    // Dismissed: no content at all.
    Call_Game_OfferWallLink_ShowPreloadedPlacement(m_Link);
    EXPECT_EQ(Sent(), Strings{"ShowToast:The offers are still loading. (no offers right now)"});
}

TEST_F(OfferWallLinkTest, WithoutAConnectionATapConnectsAndRegistersAgain)
{
    ASSERT_TRUE(m_Server->Command("fault /offerwall/connect damaged"));
    LogCapture log;
    StartLink();
    EXPECT_EQ(log.Count("OfferWallLink: no offer-wall service answered; offers are off"), 1);
    EXPECT_FALSE(Call_Game_OfferWallSdk_get_IsConnected());
    Sent();
    Call_Game_OfferWallLink_ShowRequestedPlacement(m_Link);
    EXPECT_EQ(Sent(), Strings{"ShowToast:The offer wall is not connected yet. Please try again in a moment."});
    Settle();
    // Added twice, each handler runs twice.
    EXPECT_EQ(log.Count("OfferWallLink: handlers added"), 2);
    EXPECT_EQ(log.Count("OfferWallLink: no offer-wall service answered; offers are off"), 3);
}

TEST_F(OfferWallLinkTest, EarnedCurrencyOfZeroStillNoticesAndRemovedHandlersHearNothing)
{
    StartLink();
    Sent();
    Call_Game_OfferWallLink_OnEarnedCurrency_String_Int32(m_Link, S("gems"), 0);
    EXPECT_EQ(Sent(), Strings{"ShowToast:You earned 0 gems in the offer wall!"});
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 30);
    // Outside the menu scene the menu is not told.
    Call_Game_OfferWallLink_OnEarnedCurrency_String_Int32(m_Link, S("gems"), 7);
    EXPECT_EQ(Sent(), Strings{"ShowToast:You earned 7 gems in the offer wall!"});
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 37);
    Call_Game_OfferWallLink_OnVideoComplete(m_Link);
    EXPECT_EQ(Sent(), Strings{"GrantFreeGold"});

    LogCapture log;
    game_test::DestroyNamedObject("OfferLink");
    m_Link = nullptr;
    Frame();
    EXPECT_EQ(log.Count("OfferWallLink: handlers removed"), 1);
    const Game_OfferWallSdk_StaticFields* sdk = Statics_Game_OfferWallSdk();
    for (const void* chain : {static_cast<const void*>(sdk->s_ConnectSucceeded), static_cast<const void*>(sdk->s_ConnectFailed),
                              static_cast<const void*>(sdk->s_BalanceReceived), static_cast<const void*>(sdk->s_BalanceFailed),
                              static_cast<const void*>(sdk->s_CurrencyEarned), static_cast<const void*>(sdk->s_VideoStarted),
                              static_cast<const void*>(sdk->s_VideoFailed), static_cast<const void*>(sdk->s_VideoCompleted),
                              static_cast<const void*>(sdk->s_RequestSucceeded), static_cast<const void*>(sdk->s_RequestFailed),
                              static_cast<const void*>(sdk->s_ContentReady), static_cast<const void*>(sdk->s_ContentShown),
                              static_cast<const void*>(sdk->s_ContentDismissed)})
        EXPECT_EQ(chain, nullptr);
}

} // namespace

// Without the service (its connection fails), the preloaded placement's request at the start fails as on a
// phone offline: it is logged, and nothing is shown; a tap still says that the offer wall is not connected.
TEST_F(OfferWallLinkTest, APreloadThatFailsAtTheStartIsLoggedNotShown)
{
    ASSERT_TRUE(m_Server->Command("fault /offerwall/connect damaged"));
    LogCapture log;
    StartLink();
    Settle();
    for (const std::string& sent : Sent())
        EXPECT_EQ(sent.find("ShowToast"), std::string::npos) << sent;
    EXPECT_EQ(log.Count("OfferWallLink: The offers of bonus_video could not be loaded: "), 1);
    Call_Game_OfferWallLink_ShowPreloadedPlacement(m_Link);
    EXPECT_EQ(Sent(), Strings{"ShowToast:The offer wall is not connected yet. Please try again in a moment."});
}
