// The hub menu's set-up (its lookups, the panels' start places, the character preview and its tint, touch
// input off), the per-frame update (the notice's timer, the once-a-second labels: energy, free challenge,
// the offers' countdowns and their run-out), the daily offer's start-of-visit check, and the entrance with
// the suggested stage's story, on the menu scene's objects as the sample data holds them.
#include <algorithm>

#include "MenuFixture.h"
#include "libzentu/os/Time.h"
#include "tests/support/LoggedErrors.h"

namespace menu_hub_tests
{

class MenuHubSetUpTest : public MenuHubTest
{
protected:
    void TearDown() override
    {
        ClearHubProgress();
        MenuHubTest::TearDown();
    }
    static ColorRGBAf ColourOf(GameObject& holder)
    {
        return static_cast<SpriteRenderer*>(holder.QueryComponentExactClassID(SpriteRenderer::kClassID))->GetColor();
    }
    GameObject& PreviewPart(const char* path) { return Find(*Native(m_Hub->characterPreview), path); }

    // ---- for the MenuHubEntranceTest tests ----
    void Tap() { Send(*m_HubOwner, "AdvanceStory"); }
    bool Revealing() { return Component<zentu::vm::ManagedObject>(MenuAt("StagePanel/Dialog/Label"), zentu::gen::kType_Game_TextRevealEffect) != nullptr; }
    // The line once typed out (frames for at most 10 s).
    std::string Line()
    {
        const double end = Elapsed() + 10.0;
        while (Revealing() && Elapsed() < end)
            Frame();
        EXPECT_FALSE(Revealing());
        return MenuLabel("StagePanel/Dialog/Label");
    }
};

TEST_F(MenuHubSetUpTest, TheSetUpFindsThePanelsAndPlacesThemForTheEntrance)
{
    StartHub();
    EXPECT_NE(m_StartLog.find("MenuScreen: hero kind Instant"), std::string::npos) << m_StartLog;
    // The character panel waits off screen at the left, the stage panel at the right; the others are hidden.
    EXPECT_EQ(Native(m_Hub->characterPanel), &MenuAt("CharacterPanel"));
    EXPECT_FLOAT_EQ(LocalPosition(MenuAt("CharacterPanel")).x, -800.0f);
    EXPECT_TRUE(MenuAt("CharacterPanel").IsSelfActive());
    EXPECT_FLOAT_EQ(LocalPosition(MenuAt("StagePanel")).x, 1000.0f);
    EXPECT_TRUE(MenuAt("StagePanel").IsSelfActive());
    for (const char* hidden : {"InventoryPanel", "EquipmentPanel", "ShopPanel", "InventoryPanel/SellGroup"})
        EXPECT_FALSE(MenuAt(hidden).IsSelfActive()) << hidden;
    // The offer groups are the offer checks' to show: on this first visit the start's check begins the daily
    // offer's day and shows its group.
    EXPECT_EQ(Call_Game_GameState_get_IntA(), 1);
    EXPECT_TRUE(MenuAt("ShopPanel/TimedOffers/Daily").IsSelfActive());
    EXPECT_FALSE(PopupAt("PopupC").IsSelfActive());
    // No touch reaches the menu, and the top bar and the side panels are transparent, until the entrance.
    EXPECT_FALSE(MenuInput());
    EXPECT_FLOAT_EQ(PanelAlphaAt("TopBar"), 0.0f);
    EXPECT_FLOAT_EQ(PanelAlphaAt("CharacterPanel/SubPanel/SidePanelB"), 0.0f);
    EXPECT_FLOAT_EQ(PanelAlphaAt("CharacterPanel/SubPanel/SidePanelC"), 0.0f);
    EXPECT_FLOAT_EQ(PanelAlphaAt("CharacterPanel/SubPanel/SidePanelC/Content"), 0.0f);
    // The sell button's label is the one the start writes its caption on (the language's captions it
    // applies later in the start give the button its "sell items" text).
    EXPECT_EQ(m_Hub->inventoryLabelB, LabelOf(MenuAt("InventoryPanel/SellButton/Label")));
    EXPECT_EQ(MenuLabel("InventoryPanel/SellButton/Label"), Localised("menu.inventory.sell_items"));
    EXPECT_EQ(MenuLabel("InventoryPanel/SellGroup/Label"), Localised("menu.inventory.sellhint"));
    // The preview stands under the character panel at (-347, 2.5) at 6.4 times its size.
    GameObject* preview = Native(m_Hub->characterPreview);
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetTransformPtr()->GetParent(), MenuAt("CharacterPanel").GetTransformPtr());
    EXPECT_FLOAT_EQ(LocalPosition(*preview).x, -347.0f);
    EXPECT_FLOAT_EQ(LocalPosition(*preview).y, 2.5f);
    EXPECT_FLOAT_EQ(preview->GetTransformPtr()->GetLocalScale().x, 6.4f);
    EXPECT_FLOAT_EQ(preview->GetTransformPtr()->GetLocalScale().y, 6.4f);
    EXPECT_EQ(Native(m_Hub->previewPart7), &PreviewPart("Body/ArmFront/Weapon"));
    // The slots and tabs by their numbers, the popups by their names.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(Native(game::At<VornaEngine_GameObject_t*>(reinterpret_cast<zentu::vm::ManagedArray*>(m_Hub->equipmentSlots), k)),
                  &MenuAt("EquipmentPanel/Slot" + std::to_string(k + 1)));
    EXPECT_EQ(Native(game::At<VornaEngine_GameObject_t*>(reinterpret_cast<zentu::vm::ManagedArray*>(m_Hub->inventoryTabs), 3)),
              &MenuAt("InventoryPanel/Tab4"));
    EXPECT_EQ(Native(m_Hub->transferResultPopup), &PopupAt("TransferResult"));
    EXPECT_EQ(Native(m_Hub->toastObject), &PopupAt("Toast"));
}

// With no equipment slots the set-up looks none up and goes on.
TEST_F(MenuHubSetUpTest, NoEquipmentSlotsAreLookedUpWhenTheGameHasNone)
{
    Statics_Game_GameState()->EquipmentSlotCount = 0;
    // The save's equipped rows still name their slots: the first indexes past the empty array, the runtime's
    // index error the slots' refresh raises for a slot number outside it.
    ExpectLoggedError("IndexOutOfRangeException");
    StartHub();
    Statics_Game_GameState()->EquipmentSlotCount = 5;
    EXPECT_EQ(zentu::vm::ZentuArrayGetLength(reinterpret_cast<zentu::vm::ManagedArray*>(m_Hub->equipmentSlots)), 0u);
    EXPECT_EQ(Native(m_Hub->topBar), &MenuAt("TopBar"));
    EXPECT_FLOAT_EQ(LocalPosition(MenuAt("CharacterPanel")).x, -800.0f);
}

TEST_F(MenuHubSetUpTest, TheHeroKindIsLoggedByItsName)
{
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(game_test::S("battle.HeroKind"), 1);
    StartHub();
    Call_VornaEngine_PlayerPrefs_DeleteKey_String(game_test::S("battle.HeroKind"));
    EXPECT_NE(m_StartLog.find("MenuScreen: hero kind Charge"), std::string::npos) << m_StartLog;
}

// The preview's white parts (Torso, the inactive ArmFront and the dress the items put on) are listed for the equipment's tint and the
// layer-8 part (ArmBack) hidden; in the finished second run the whites are half transparent, the others
// darkened and the listed elements stay empty. The mode marker shows in the second run only.
TEST_F(MenuHubSetUpTest, ThePreviewIsTintedByTheRunItIsIn)
{
    struct Case
    {
        int modeSlot, runFinished;
        bool listed, greyed;
    };
    for (const Case c : {Case{0, 0, true, false}, Case{1, 0, true, false}, Case{1, 1, false, true}})
    {
        Call_Game_GameState_set_ModeSlot_Int32(c.modeSlot);
        Call_Game_GameState_set_IntC_Int32(c.runFinished);
        StartHub();
        auto* listed = reinterpret_cast<zentu::vm::ManagedArray*>(m_Hub->previewTintRenderers);
        // Torso, ArmFront and the eleven white dress pieces (Icon with its Glow, IconShade, IconFrame,
        // IconBack, Armour with ArmourLower1, Trim, TrimLower2, Badge, BadgeLower3).
        ASSERT_EQ(zentu::vm::ZentuArrayGetLength(listed), 13u) << c.modeSlot << c.runFinished;
        for (uint32_t i = 0; i < 13u; ++i)
            EXPECT_EQ(game::At<void*>(listed, i) != nullptr, c.listed) << i;
        if (c.listed)
        {
            std::vector<GameObject*> whites;
            for (uint32_t i = 0; i < 13u; ++i)
                whites.push_back(static_cast<::Component*>(PPtrBase::Dereference(Call_VornaEngine_Object_GetInstanceID(
                                     reinterpret_cast<VornaEngine_Object_t*>(game::At<void*>(listed, i)))))->GetGameObjectPtr());
            EXPECT_NE(std::find(whites.begin(), whites.end(), &PreviewPart("Body/Torso")), whites.end());
            EXPECT_NE(std::find(whites.begin(), whites.end(), &PreviewPart("Body/ArmFront")), whites.end());
            EXPECT_EQ(std::find(whites.begin(), whites.end(), &PreviewPart("Body/Head")), whites.end());
        }
        EXPECT_FALSE(RendererEnabled(PreviewPart("Body/ArmBack")));
        // The equipped slots' refresh at the start's end switches the listed whites off while no set is worn;
        // the finished run's greyed figure keeps them on.
        EXPECT_EQ(RendererEnabled(PreviewPart("Body/Torso")), c.greyed);
        const ColorRGBAf torso = ColourOf(PreviewPart("Body/Torso"));
        const ColorRGBAf head = ColourOf(PreviewPart("Body/Head"));
        EXPECT_FLOAT_EQ(torso.a, c.greyed ? 0.5f : 1.0f);
        EXPECT_FLOAT_EQ(head.r, c.greyed ? 0.35f : 0.9f);
        EXPECT_FLOAT_EQ(head.g, c.greyed ? 0.4f : 0.7f);
        EXPECT_FLOAT_EQ(head.b, c.greyed ? 0.4f : 0.6f);
        EXPECT_EQ(MenuAt("ShopPanel/ModeMarker").IsSelfActive(), c.modeSlot == 1);
        const VornaEngine_Color_t tint = Call_Game_Widget_get_color(reinterpret_cast<Game_Widget_t*>(m_Hub->modeIndicatorLabel));
        EXPECT_FLOAT_EQ(tint.r, c.modeSlot == 1 ? 1.0f : 0.5f);
        EXPECT_FLOAT_EQ(tint.g, c.modeSlot == 1 ? 0.0f : 0.5f);
        DestroyEverything();
    }
}

// The device clock the update cases read: held still from 2026-03-01 12:00:00 UTC unless a case steps it,
// so a countdown does not depend on how long the frames take.
constexpr int64_t kHubTicksPerSecond = 10000000;
constexpr int64_t kHubHeldStart = int64_t{1772366400} * kHubTicksPerSecond;
int64_t g_HubDeviceTicks = 0;
int64_t HubHeldClock() { return g_HubDeviceTicks; }

class MenuHubUpdateTest : public MenuHubTest
{
protected:
    void SetUp() override
    {
        g_HubDeviceTicks = kHubHeldStart;
        zentu::os::ZentuOsSetWallClockSource(&HubHeldClock);
        MenuHubTest::SetUp();
        // Every window far in the future unless a case moves its start.
        for (auto setter : {&Call_Game_GameState_set_DailyOfferStart_System_DateTime, &Call_Game_GameState_set_WeeklyOfferStart_System_DateTime,
                            &Call_Game_GameState_set_OfferCStart_System_DateTime, &Call_Game_GameState_set_OfferDStart_System_DateTime,
                            &Call_Game_GameState_set_OfferEStart_System_DateTime})
            setter(FromNow(0.0));
    }
    void TearDown() override
    {
        ClearHubProgress();
        MenuHubTest::TearDown();
        zentu::os::ZentuOsSetWallClockSource(nullptr);
    }
    static void StepClock(int64_t seconds) { g_HubDeviceTicks += seconds * kHubTicksPerSecond; }
    // Frames until the next once-a-second refresh has run (the timer restarts from 0 after each).
    void NextRefresh() { RunFor(1.05); }
};

TEST_F(MenuHubUpdateTest, TheNoticeHidesOnceMoreThanAThirdOfASecondHasPassed)
{
    StartHub();
    Native(m_Hub->toastObject)->Activate();
    m_Hub->toastActive = true;
    m_Hub->toastTimer = 0.0f;
    RunFor(0.26);
    EXPECT_TRUE(PopupAt("Toast").IsSelfActive());
    RunFor(0.08);
    EXPECT_FALSE(PopupAt("Toast").IsSelfActive());
    EXPECT_FALSE(m_Hub->toastActive);
    EXPECT_FLOAT_EQ(m_Hub->toastTimer, 0.0f);
}

// A weekly window started 167 h 59 min 59 s ago runs out when a second passes and its group hides for
// the visit; offer D's, with 1 h 1 min 30 s left at its start, shows 1:01:29 a second later in its popup
// and in the shop.
TEST_F(MenuHubUpdateTest, OfferCountdownsShowTheTimeLeftAndHideTheirGroupWhenItRunsOut)
{
    StartHub();
    Call_Game_GameState_set_WeeklyOfferStart_System_DateTime(FromNow(-(168.0 * 3600.0 - 1.0)));
    Call_Game_GameState_set_OfferDStart_System_DateTime(FromNow(-(72.0 * 3600.0) + 3690.0));
    Native(m_Hub->weeklyOfferGroup)->Activate();
    Native(m_Hub->offerGroupD)->Activate();
    StepClock(1);
    NextRefresh();
    EXPECT_FALSE(MenuAt("ShopPanel/TimedOffers/Weekly").IsSelfActive());
    EXPECT_TRUE(m_Hub->weeklyOfferExpired);
    EXPECT_TRUE(MenuAt("ShopPanel/TimedOffers/OfferD").IsSelfActive());
    EXPECT_FALSE(m_Hub->offerDExpired);
    EXPECT_EQ(MenuLabel("ShopPanel/TimedOffers/OfferD/Countdown"), "1:01:29");
    EXPECT_EQ(PopupLabel("OfferD/Countdown"), "1:01:29");
    // A run-out window stays hidden for the visit even when its date moves on again.
    Call_Game_GameState_set_WeeklyOfferStart_System_DateTime(FromNow(0.0));
    NextRefresh();
    EXPECT_FALSE(MenuAt("ShopPanel/TimedOffers/Weekly").IsSelfActive());
    EXPECT_EQ(PopupLabel("WeeklyOffer/Countdown"), "");
}

// With the clock behind a window's start (set back after the dates were saved), the countdown shows no more
// than the window's length: a daily offer that starts a year ahead reads 24:00:00, and the window stays open.
TEST_F(MenuHubUpdateTest, AStartAheadOfTheClockShowsNoMoreThanTheWindow)
{
    StartHub();
    Call_Game_GameState_set_DailyOfferStart_System_DateTime(FromNow(364.0 * 24.0 * 3600.0));
    Call_Game_GameState_set_OfferDStart_System_DateTime(FromNow(3600.0));
    Native(m_Hub->dailyOfferGroup)->Activate();
    Native(m_Hub->offerGroupD)->Activate();
    NextRefresh();
    EXPECT_EQ(MenuLabel("ShopPanel/TimedOffers/Daily/Countdown"), "24:00:00");
    EXPECT_EQ(PopupLabel("DailyOffer/Countdown"), "24:00:00");
    EXPECT_EQ(MenuLabel("ShopPanel/TimedOffers/OfferD/Countdown"), "72:00:00");
    EXPECT_TRUE(MenuAt("ShopPanel/TimedOffers/Daily").IsSelfActive());
    EXPECT_FALSE(m_Hub->dailyOfferExpired);
}

TEST_F(MenuHubUpdateTest, CountdownsFormatWholeHours)
{
    struct Case
    {
        int64_t seconds;
        const char* text;
    };
    for (const Case c : {Case{50 * 3600, "50:00:00"}, Case{(24 + 2) * 3600 + 3 * 60 + 4, "26:03:04"}, Case{1, "0:00:01"}})
        EXPECT_EQ(game_test::Utf8(Call_Game_MenuScreenControllerB_FormatCountdown_System_TimeSpan(System_TimeSpan_t{c.seconds * 10000000})),
                  c.text);
}

// At the energy cap the label shows only the separator and the count; the free challenge's timer with time
// left makes the next run free, a run-out one costs energy again.
TEST_F(MenuHubUpdateTest, TheEnergyAndChallengeLabelsFollowTheirTimers)
{
    StartHub();
    const int32_t cap = Call_Game_RegenTimer_get_Cap();
    Call_Game_GameState_set_Energy_Int32(cap);
    Call_Game_ExpiryTimers_set_Timer2Mode0_System_DateTime(FromNow(30.0));
    NextRefresh();
    EXPECT_EQ(MenuLabel("TopBar/EnergyLabel"), " " + std::to_string(cap));
    EXPECT_EQ(PopupLabel("Challenge/CostLabel"), "FREE");
    EXPECT_TRUE(m_Hub->freeChallengeActive);
    Call_Game_ExpiryTimers_set_Timer2Mode0_System_DateTime(FromNow(-30.0));
    NextRefresh();
    EXPECT_EQ(PopupLabel("Challenge/CostLabel"), "1 ENERGY");
    EXPECT_FALSE(m_Hub->freeChallengeActive);
}

// The daily check at the visit's start: the first visit starts the daily window and offer C's; a restart
// flag starts it again (the tier-1 flag first, the other left for the next visit); a window run out or a
// tier limit of 4 hides the group; an expired window is left alone.
TEST_F(MenuHubUpdateTest, TheDailyOfferStartsOrRestartsAtTheVisitsStart)
{
    struct Case
    {
        const char* name;
        int visit, flag1, flag2, tier;
        double startedAgo;
        bool expiredBefore;
        bool restarted, shown, expired;
        int flag1After, flag2After;
    };
    const double hour = 3600.0;
    for (const Case c : {Case{"first visit", 1, 0, 0, 1, 30 * hour, false, true, true, false, 0, 0},
                         Case{"both flags", 3, 1, 1, 1, 30 * hour, false, true, true, false, 0, 1},
                         Case{"tier-2 flag", 3, 0, 1, 2, 30 * hour, false, true, true, false, 0, 0},
                         Case{"run out", 3, 0, 0, 1, 24 * hour + 1, false, false, false, true, 0, 0},
                         Case{"tier 4", 3, 0, 0, 4, hour, false, false, false, true, 0, 0},
                         Case{"expired before", 1, 0, 0, 1, 30 * hour, true, false, false, true, 0, 0}})
    {
        StartHub();
        Call_Game_GameState_set_IntA_Int32(c.visit);
        Call_Game_GameState_set_DailyRestartAfterTier1_Int32(c.flag1);
        Call_Game_GameState_set_DailyRestartAfterTier2_Int32(c.flag2);
        Call_Game_GameState_set_TierLimit_Int32(c.tier);
        Call_Game_GameState_set_DailyOfferStart_System_DateTime(FromNow(-c.startedAgo));
        Call_Game_GameState_set_OfferCStart_System_DateTime(FromNow(-c.startedAgo));
        m_Hub->dailyOfferExpired = c.expiredBefore;
        Call_Game_MenuScreenControllerB_CheckDailyOffer(m_Hub);
        System_DateTime_t now = Call_Game_GameState_GameNow();
        System_DateTime_t start = Call_Game_GameState_get_DailyOfferStart();
        System_TimeSpan_t age = Call_System_DateTime_Subtract_System_DateTime(&now, start);
        EXPECT_EQ(Call_System_TimeSpan_get_TotalSeconds(&age) < 60.0, c.restarted) << c.name;
        System_DateTime_t offerC = Call_Game_GameState_get_OfferCStart();
        System_TimeSpan_t offerCAge = Call_System_DateTime_Subtract_System_DateTime(&now, offerC);
        EXPECT_EQ(Call_System_TimeSpan_get_TotalSeconds(&offerCAge) < 60.0, c.visit == 1 && !c.expiredBefore) << c.name;
        EXPECT_EQ(MenuAt("ShopPanel/TimedOffers/Daily").IsSelfActive(), c.shown) << c.name;
        EXPECT_EQ(m_Hub->dailyOfferExpired, c.expired) << c.name;
        EXPECT_EQ(Call_Game_GameState_get_DailyRestartAfterTier1(), c.flag1After) << c.name;
        EXPECT_EQ(Call_Game_GameState_get_DailyRestartAfterTier2(), c.flag2After) << c.name;
        DestroyEverything();
    }
    Call_Game_GameState_set_TierLimit_Int32(1);
}

using MenuHubEntranceTest = MenuHubSetUpTest;

// The plain entrance: the stage panel goes, the character panel slides in to x 30 in a second from 0.5 s,
// the top bar fades in with it; at 1.5 s the shop shows and the menu takes touches.
TEST_F(MenuHubEntranceTest, ThePlainEntranceSlidesTheCharacterPanelInAndLetsThePlayerIn)
{
    // A later visit with no story to tell: the start chooses the plain entrance.
    Call_Game_GameState_set_IntA_Int32(1);
    Call_Game_GameState_set_ModeValueA_Int32(1);
    StartHub();
    EXPECT_LT(m_Hub->suggestedStage, 1);
    const double start = Elapsed();
    RunUntil(start + 0.4);
    EXPECT_FALSE(MenuAt("StagePanel").IsSelfActive());
    EXPECT_FLOAT_EQ(LocalPosition(MenuAt("CharacterPanel")).x, -800.0f);
    EXPECT_FALSE(MenuInput());
    RunUntil(start + 1.0);
    const float halfway = LocalPosition(MenuAt("CharacterPanel")).x;
    EXPECT_GT(halfway, -800.0f);
    EXPECT_LT(halfway, 30.0f);
    EXPECT_TRUE(MenuAt("TopBar").IsSelfActive());
    EXPECT_FALSE(MenuAt("ShopPanel").IsSelfActive());
    RunUntil(start + 1.7);
    EXPECT_NEAR(LocalPosition(MenuAt("CharacterPanel")).x, 30.0f, 0.01f);
    EXPECT_TRUE(MenuAt("ShopPanel").IsSelfActive());
    EXPECT_TRUE(MenuInput());
    EXPECT_NEAR(PanelAlphaAt("TopBar"), 1.0f, 0.01f);
}

// The first story (stage 1, three lines): the entrance shows line 1 at 3.5 s; two taps show lines 2 and 3
// (a tap while a line is typed out takes the reveal away), the third tap tells the story step on and, with
// no further stage suggested, the stage panel slides out and the rest of the menu shows.
TEST_F(MenuHubEntranceTest, TheStoryEntranceTellsTheSuggestedStagesLinesATap)
{
    // The first visit before the first story: the start suggests stage 1 and chooses the story entrance.
    FirstStory();
    Call_Game_GameState_set_IntA_Int32(0);
    StartHub();
    EXPECT_EQ(m_Hub->suggestedStage, 1);
    const double start = Elapsed();
    RunUntil(start + 0.6);
    EXPECT_FALSE(MenuAt("CharacterPanel/SubPanel").IsSelfActive());
    EXPECT_TRUE(m_Hub->timedBannerLabelsHidden);
    RunUntil(start + 1.2);
    EXPECT_TRUE(MenuInput());
    EXPECT_GT(LocalPosition(MenuAt("StagePanel")).x, 38.0f);
    RunUntil(start + 3.6);
    EXPECT_NEAR(LocalPosition(MenuAt("StagePanel")).x, 38.0f, 0.01f);
    EXPECT_TRUE(MenuAt("StagePanel/StoryFrame").IsSelfActive());
    EXPECT_TRUE(MenuAt("StagePanel/Dialog").IsSelfActive());
    EXPECT_EQ(m_Hub->storyLineCount, 3);
    EXPECT_TRUE(Revealing());
    EXPECT_EQ(Line(), Localised("story.1.1"));
    EXPECT_FALSE(m_Hub->storyFinished);
    Tap();
    Frame();
    EXPECT_EQ(m_Hub->storyLineIndex, 2);
    EXPECT_TRUE(Revealing());
    EXPECT_EQ(Localised("story.1.2").compare(0, MenuLabel("StagePanel/Dialog/Label").size(), MenuLabel("StagePanel/Dialog/Label")), 0);
    // A tap during the typing takes the reveal away and goes on to the next line.
    Tap();
    Frame();
    EXPECT_EQ(m_Hub->storyLineIndex, 3);
    EXPECT_EQ(Line(), Localised("story.1.3"));
    EXPECT_TRUE(m_Hub->storyFinished);
    EXPECT_EQ(Call_Game_GameState_get_ModeValueA(), 0);
    Tap();
    Frame();
    EXPECT_EQ(Call_Game_GameState_get_ModeValueA(), 1);
    EXPECT_FALSE(MenuAt("StagePanel/Dialog").IsSelfActive());
    EXPECT_FALSE(MenuAt("StagePanel/StoryFrame").IsSelfActive());
    RunFor(1.4);
    EXPECT_TRUE(MenuAt("TopBar").IsSelfActive());
    EXPECT_TRUE(MenuAt("ShopPanel").IsSelfActive());
    EXPECT_TRUE(MenuAt("StagePanel").IsSelfActive());
    RunFor(0.5);
    EXPECT_FALSE(MenuAt("StagePanel").IsSelfActive());
    EXPECT_TRUE(MenuAt("CharacterPanel/SubPanel").IsSelfActive());
    EXPECT_FALSE(m_Hub->timedBannerLabelsHidden);
}

} // namespace menu_hub_tests
