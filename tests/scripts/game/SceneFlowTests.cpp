// The scene-flow controller: its start-up and set-up, the back key in each kind of scene (popups by
// depth, the battle's pause, the hub's panels, the quit dialog, the scene loads), the pause overlay, the
// toast and the display name with its free first rename.
#include "SceneFlowFixture.h"

namespace scene_flow_tests
{

using game_test::S;
using game_test::Utf8;

class SceneFlowControllerTest : public SceneFlowTest
{
};

TEST_F(SceneFlowControllerTest, StartUpFindsTheOverlayAndSetUpSavesTheFirstValues)
{
    InScene("Title");
    Game_SceneFlowController_t* flow = MakeController(false);
    EXPECT_NE(flow->pauseOverlay, nullptr);
    EXPECT_NE(flow->quitDialog, nullptr);
    EXPECT_NE(flow->toastLabel, nullptr);
    EXPECT_EQ(flow->menuPopup, m_MenuPopup);
    EXPECT_EQ(flow->webViewObject, nullptr);
    EXPECT_FALSE(flow->initialised);
    EXPECT_EQ(Saved("flow.BaseDate"), "");
    // Before the set-up the back key already works (there is no name popup to close yet).
    PressBack();
    EXPECT_TRUE(ActiveAt("QuitDialog"));
    PressBack();
    EXPECT_FALSE(ActiveAt("QuitDialog"));
    const int64_t before = Ticks(GameNow());
    Call_Game_SceneFlowController_Setup(flow);
    Call_Game_SceneFlowController_CacheLabels(flow);
    Call_Game_SceneFlowController_RefreshAll_Int32(flow, 0);
    EXPECT_TRUE(flow->initialised);
    EXPECT_EQ(flow->facilityLevel, 1);
    // The unlock time, now + 5 days, saved as a date's binary form.
    const int64_t fiveDays = 5LL * 24 * 3600 * 10000000;
    EXPECT_NEAR(static_cast<double>(Ticks(flow->unlockAt) - before), static_cast<double>(fiveDays), 2e7);
    System_DateTime_t saved = Call_System_DateTime_FromBinary_Int64(std::stoll(Saved("flow.BaseDate")));
    EXPECT_EQ(Ticks(saved), Ticks(flow->unlockAt));
    EXPECT_EQ(Saved("flow.Text"), "Hero");
    EXPECT_EQ(Saved("flow.Step"), "flow.StepA");
    EXPECT_EQ(TextAt("FacilityPanel/Header"), "Lv.1 Hero");
    EXPECT_EQ(TextAt("UnlockPanel/Caption"), "Workshop");
    EXPECT_EQ(TextAt("QuitDialog/Question"), "Do you want to quit the game?");
    EXPECT_EQ(TextAt("QuitDialog/QuitButton/Label"), "Quit");
    // Lock overlays of rows 2 to 4 (levels 10, 20, 30) show at level 1; the button shows while idle.
    EXPECT_FALSE(ActiveAt("FacilityPanel/Row1/Lock"));
    EXPECT_TRUE(ActiveAt("FacilityPanel/Row2/Lock"));
    EXPECT_TRUE(ActiveAt("FacilityPanel/Row4/Lock"));
    EXPECT_TRUE(ActiveAt("FacilityPanel/UpgradeButton"));
    // The controller survives scene loads.
    Frame();
    EXPECT_TRUE(Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(flow));
}

// A player who leaves the title before its start-up reaches the set-up: the first frame outside the title
// sets the facility up (the panels found, the captions written), and the hub's name prompt before that frame
// does it too; in the title itself nothing is set up early.
TEST_F(SceneFlowControllerTest, LeavingTheTitleBeforeItsStartUpStillSetsTheFacilityUp)
{
    InScene("Title");
    Game_SceneFlowController_t* flow = MakeController(false);
    Frame();
    EXPECT_FALSE(flow->initialised);
    EXPECT_EQ(flow->unlockPanel, nullptr);
    InScene("Hub");
    Frame();
    EXPECT_TRUE(flow->initialised);
    EXPECT_NE(flow->unlockPanel, nullptr);
    EXPECT_EQ(TextAt("UnlockPanel/Caption"), "Workshop");
    Call_Game_SceneFlowController_FacilityButton(flow);
    EXPECT_TRUE(ActiveAt("UnlockPanel"));
}

TEST_F(SceneFlowControllerTest, TheHubsNamePromptBeforeTheSetUpOpensThePopup)
{
    InScene("Hub");
    Game_SceneFlowController_t* flow = MakeController(false);
    Call_Game_SceneFlowController_PromptForName(flow);
    EXPECT_TRUE(flow->initialised);
    EXPECT_TRUE(ActiveAt("NamePopup"));
    EXPECT_EQ(TextAt("NamePopup/TextArea/Label"), "Choose your name: the first one is free");
}

// Battle scenes: the top-most tagged popup by panel depth (the first on ties) closes; without popups the
// back key pauses and then resumes the battle through the battle screen's own pause and resume.
TEST_F(SceneFlowControllerTest, BackInABattleClosesTheTopMostPopupElseTogglesThePause)
{
    InScene("Battle");
    MakeController();
    GameObject& manager = NewGameObject();
    manager.SetName("BattleManager");
    // The screen as loading binds it, without its wake-up, start and update (which make the hero and build
    // the whole battle): only its pause panel is set.
    auto* battle = Wrap<Game_BattleScreenController_t>(LoadedScript(&manager, "BattleScreenController", 0));
    GameObject& pausePanel = NewGameObject(false);
    battle->pausePanel = Wrap<VornaEngine_GameObject_t>(&pausePanel);

    struct Case
    {
        int depthA, depthB;
        bool aHidden, bHidden;
    };
    const Case cases[] = {{3, 5, false, true}, {5, 3, true, false}, {0, 0, true, false}, {-1, -1, true, false}, {4, 4, true, false}};
    for (const Case& c : cases)
    {
        GameObject& a = Popup("PopupA", c.depthA);
        GameObject& b = Popup("PopupB", c.depthB);
        PressBack();
        EXPECT_EQ(!a.IsActive(), c.aHidden) << c.depthA << " " << c.depthB;
        EXPECT_EQ(!b.IsActive(), c.bHidden) << c.depthA << " " << c.depthB;
        a.Deactivate(kNormalDeactivate);
        b.Deactivate(kNormalDeactivate);
    }
    EXPECT_FALSE(pausePanel.IsActive());
    // The battle screen's own pause: the panel in and time stopped.
    PressBack();
    EXPECT_TRUE(pausePanel.IsActive());
    EXPECT_EQ(Call_VornaEngine_Time_get_timeScale(), 0.0f);
    // Its resume: time at once, the panel away half a second later.
    PressBack();
    EXPECT_EQ(Call_VornaEngine_Time_get_timeScale(), 1.0f);
    for (int frame = 0; frame < 40; ++frame)
        Frame();
    EXPECT_FALSE(pausePanel.IsActive());
    InScene("BattleB");
    PressBack();
    EXPECT_TRUE(pausePanel.IsActive());
    EXPECT_EQ(Call_VornaEngine_Time_get_timeScale(), 0.0f);
    Call_VornaEngine_Time_set_timeScale_Single(1.0f);
}

TEST_F(SceneFlowControllerTest, BackInTheHubClosesItsPanelsThenOffersToQuit)
{
    InScene("Hub");
    Game_SceneFlowController_t* flow = MakeController();
    Game_MenuScreenControllerB_t* hub = MakeHubMenu();
    Call_VornaEngine_GameObject_SetActive_Boolean(hub->subPanelA, true);
    Call_VornaEngine_GameObject_SetActive_Boolean(hub->subPanelC, true);
    PressBack();
    PressBack();
    std::vector<std::string> closes;
    for (const std::string& name : Received(hub->received))
        if (name.rfind("Close", 0) == 0)
            closes.push_back(name);
    EXPECT_EQ(closes, (std::vector<std::string>{"CloseSubPanelA", "CloseSubPanelC"}));
    // Nothing open: the quit dialog; a second back closes it.
    PressBack();
    EXPECT_TRUE(ActiveAt("QuitDialog"));
    PressBack();
    EXPECT_FALSE(ActiveAt("QuitDialog"));
    EXPECT_TRUE(FlowScenes::Requested().empty());
    // A tagged popup in the hub closes first; the special ones through their owner.
    GameObject& owner = NewGameObject();
    owner.SetName("SpecialPopups");
    AddScript(owner, "SpecialPopupOwner");
    GameObject& plain = Popup("Plain", 2);
    PressBack();
    EXPECT_FALSE(plain.IsActive());
    GameObject& a = Popup("SpecialPopupA", 1);
    PressBack();
    GameObject& b = Popup("SpecialPopupB", 9);
    PressBack();
    // Each back closed the special popup on top through the owner, which hid it.
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(b.IsActive());
    (void)flow;
}

// The hub's own popups as the menu scene declares them (tagged "Popup"): back closes the top-most open one by
// its panel's depth (on a tie one inside the other first) through its close button, so that button's handler
// runs (the click, the popup hidden), one a press with the rest left open; with none open back asks to quit. (The popups were untagged, and each back
// over them opened the quit dialog on top.)
TEST_F(SceneFlowControllerTest, BackInTheHubClosesItsOwnPopupsTopMostFirstThenOffersToQuit)
{
    InScene("Hub");
    MakeController();
    Game_MenuScreenControllerB_t* hub = MakeHubMenu();
    GameObject& hubObject = *NamedObject("HubMenu");
    GameObject& popups = Child(hubObject, "MenuPopups");
    BuildSceneNodes(popups, "MenuPopups");
    GameObject& options = Find(popups, "Options");
    GameObject& language = Find(options, "LanguagePanel");
    GameObject& offer = Find(popups, "DailyOffer");
    GameObject& challenge = Find(popups, "Challenge");
    GameObject& toast = Find(popups, "Toast");
    for (GameObject* popup : {&options, &language, &offer, &challenge})
        EXPECT_EQ(popup->GetTag(), StringToTag("Popup")) << popup->GetName();
    EXPECT_NE(toast.GetTag(), StringToTag("Popup")); // a toast goes by itself
    hub->optionsPopup = Wrap<VornaEngine_GameObject_t>(&options);
    hub->dailyOfferPopup = Wrap<VornaEngine_GameObject_t>(&offer);
    hub->challengePopup = Wrap<VornaEngine_GameObject_t>(&challenge);
    // The panels' depths and the close buttons' senders as the scene sets them (the nodes carry neither).
    struct Window
    {
        GameObject* popup;
        int depth;
        const char* close;
    };
    const Window windows[] = {{&options, 35, "CloseOptionsPopup"},
                              {&language, 40, "CloseLanguagePanel"},
                              {&offer, 25, "CloseDailyOfferPopup"},
                              {&challenge, 25, "CloseChallengePopup"}};
    for (const Window& w : windows)
    {
        auto* panel = reinterpret_cast<Game_Panel_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
            Wrap<VornaEngine_GameObject_t>(w.popup), game::TypeObjectOf(zentu::gen::kType_Game_Panel)));
        ASSERT_NE(panel, nullptr) << w.popup->GetName();
        panel->depthField = w.depth;
        auto* sender = reinterpret_cast<Game_ButtonMessage_t*>(
            GetOrCreateManagedWrapper(AddScript(Find(*w.popup, "CloseButton"), "ButtonMessage")));
        sender->messageReceiver = Wrap<VornaEngine_GameObject_t>(&hubObject);
        sender->messageName = S(w.close);
    }
    // The offer, then the options over it and their language list over them.
    offer.Activate();
    options.Activate();
    language.Activate();
    ASSERT_TRUE(language.IsActive());
    const bool open[][3] = {{true, true, false}, {true, false, false}, {false, false, false}};
    for (int press = 0; press < 3; ++press)
    {
        PressBack();
        EXPECT_EQ(offer.IsActive(), open[press][0]) << press;
        EXPECT_EQ(options.IsActive(), open[press][1]) << press;
        EXPECT_EQ(language.IsActive() && options.IsActive(), open[press][2]) << press;
        EXPECT_FALSE(ActiveAt("QuitDialog")) << press;
        EXPECT_EQ(m_Sounds.Plays("button_click"), press + 1) << "the close button's click";
    }
    EXPECT_FALSE(challenge.IsActive());
    // Nothing open: the quit question, which the next back closes; the popups stay closed.
    PressBack();
    EXPECT_TRUE(ActiveAt("QuitDialog"));
    PressBack();
    EXPECT_FALSE(ActiveAt("QuitDialog"));
    EXPECT_FALSE(offer.IsActive() || options.IsActive());
    // Two of one depth: the first found closes, the other stays for the next press.
    offer.Activate();
    challenge.Activate();
    PressBack();
    EXPECT_NE(offer.IsActive(), challenge.IsActive());
    PressBack();
    EXPECT_FALSE(offer.IsActive() || challenge.IsActive());
    // Of one depth and one inside the other (opened after it), the inner one stands over the outer.
    reinterpret_cast<Game_Panel_t*>(Call_VornaEngine_GameObject_GetComponent_System_Type(
        Wrap<VornaEngine_GameObject_t>(&language), game::TypeObjectOf(zentu::gen::kType_Game_Panel)))
        ->depthField = 35;
    options.Activate();
    language.Activate();
    PressBack();
    EXPECT_TRUE(options.IsActive());
    EXPECT_FALSE(language.IsActive());
    PressBack();
    EXPECT_FALSE(options.IsActive());
    EXPECT_FALSE(ActiveAt("QuitDialog"));
    EXPECT_TRUE(FlowScenes::Requested().empty());
}

// The hub's popups without a close button, as the menu scene declares them: the message popup, the reward popup
// and the re-roll's result are tagged "Popup" too, and back closes each as its own OK or discard does (the hub is
// sent that handler's message), never opening the quit question over it; while the re-roll still rolls, back
// leaves its result open and does nothing else. (They were untagged, and back over them opened the quit question.)
TEST_F(SceneFlowControllerTest, BackInTheHubClosesTheMessageRewardAndRerollPopupsAsTheirOwnCloses)
{
    InScene("Hub");
    Game_SceneFlowController_t* flow = MakeController();
    Game_MenuScreenControllerB_t* hub = MakeHubMenu();
    hub->sceneFlowObject = Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(flow));
    GameObject& hubObject = *NamedObject("HubMenu");
    GameObject& popups = Child(hubObject, "MenuPopups");
    BuildSceneNodes(popups, "MenuPopups");
    GameObject& message = Find(popups, "PopupF");
    GameObject& reward = Find(popups, "PopupG");
    GameObject& reroll = Find(popups, "RerollResult");
    hub->popupF = Wrap<VornaEngine_GameObject_t>(&message);
    hub->popupG = Wrap<VornaEngine_GameObject_t>(&reward);
    hub->rerollResultPopup = Wrap<VornaEngine_GameObject_t>(&reroll);

    // Rolling: the result stays, no quit question, no click, no notice.
    reroll.Activate();
    hub->itemActionRunning = true;
    PressBack();
    PressBack();
    EXPECT_TRUE(reroll.IsActive());
    EXPECT_FALSE(ActiveAt("QuitDialog"));
    EXPECT_EQ(m_Sounds.Plays("button_click"), 0);
    EXPECT_FALSE(ActiveAt("Toast"));
    hub->itemActionRunning = false;

    // Rolled: back is the discard (its click and its notice), then the message popup (its OK only hides it) and
    // the reward popup (its close clicks), each over the hub alone.
    struct Case
    {
        GameObject* popup;
        const char* name;
        int clicks; // the handler's own click
    };
    const Case cases[] = {{&reroll, "the re-roll's result", 1}, {&message, "the message popup", 0}, {&reward, "the reward popup", 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.popup->GetTag(), StringToTag("Popup"));
        c.popup->Activate();
        const int clicks = m_Sounds.Plays("button_click");
        PressBack();
        EXPECT_FALSE(c.popup->IsActive());
        EXPECT_FALSE(ActiveAt("QuitDialog"));
        EXPECT_EQ(m_Sounds.Plays("button_click"), clicks + c.clicks);
        if (c.popup == &reroll)
        {
            EXPECT_TRUE(ActiveAt("Toast"));
            EXPECT_EQ(TextAt("Toast/Label"), "Options unchanged");
        }
    }
    // All closed: the quit question.
    PressBack();
    EXPECT_TRUE(ActiveAt("QuitDialog"));
    EXPECT_TRUE(FlowScenes::Requested().empty());
}

// The menu scene sets none of the hub's three sub-panels: each counts as closed, and back offers to quit (it
// raised NullReferenceException on every press that reached them).
TEST_F(SceneFlowControllerTest, BackInAHubWithoutSubPanelsOffersToQuit)
{
    InScene("Hub");
    MakeController();
    Game_MenuScreenControllerB_t* hub = MakeHubMenu();
    hub->subPanelA = hub->subPanelB = hub->subPanelC = nullptr;
    PressBack();
    EXPECT_TRUE(ActiveAt("QuitDialog"));
    PressBack();
    EXPECT_FALSE(ActiveAt("QuitDialog"));
    for (const std::string& name : Received(hub->received))
        EXPECT_NE(name.rfind("Close", 0), 0u) << name;
}

TEST_F(SceneFlowControllerTest, BackElsewhereReturnsToTheHubUnlessSomethingHoldsIt)
{
    struct Case
    {
        const char* scene;
        bool pauseShown, blocking;
        std::vector<std::string> loads;
        bool quitShown;
    };
    const std::vector<Case> cases = {
        {"Arena", false, false, {"Hub"}, false},
        {"Title", false, false, {}, true},
        {"Loading", false, false, {}, false},   // the quiet scene
        {"Arena", true, false, {}, false},      // the pause overlay holds the key
        {"Arena", false, true, {}, false},      // the menu popup blocks it
    };
    for (const Case& c : cases)
    {
        InScene(c.scene);
        Game_SceneFlowController_t* flow = MakeController();
        if (c.pauseShown)
            Call_Game_SceneFlowController_ShowPauseMenu_Boolean(flow, true);
        m_MenuPopup->drawRunning = c.blocking;
        FlowScenes::Requested().clear();
        PressBack();
        EXPECT_EQ(FlowScenes::Requested(), c.loads) << c.scene;
        EXPECT_EQ(ActiveAt("QuitDialog"), c.quitShown) << c.scene;
        DestroyEverything();
    }
}

TEST_F(SceneFlowControllerTest, BackOnTheStageScreenClosesItsItemListAndTheNamePopupBeforeAll)
{
    InScene("Shop");
    Game_SceneFlowController_t* flow = MakeController();
    GameObject& shop = NewGameObject();
    shop.SetName("ShopMenu");
    auto* menu = Wrap<Game_MenuScreenControllerC_t>(AddScript(shop, "MenuScreenControllerC"));
    // Only the item list is set: the screen's own start and update, which read the whole stage scene, stay off.
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(menu), false);
    // The open item list: its panel with the scroll view's grid, which closing empties.
    GameObject& list = NewGameObject();
    list.SetName("ItemList");
    GameObject& scroll = NewGameObject();
    scroll.SetName("ScrollView");
    scroll.GetTransformPtr()->SetParent(list.GetTransformPtr());
    GameObject& grid = NewGameObject();
    grid.SetName("Grid");
    grid.GetTransformPtr()->SetParent(scroll.GetTransformPtr());
    AddScript(grid, "Grid");
    menu->itemListPanel = Wrap<VornaEngine_GameObject_t>(&list);
    Call_Game_SceneFlowController_OpenNamePopup(flow);
    PressBack();
    EXPECT_FALSE(ActiveAt("NamePopup"));
    EXPECT_TRUE(list.IsActive());
    // The owned-item list is closed by the screen's own handler, and the scene stays.
    PressBack();
    EXPECT_FALSE(list.IsActive());
    EXPECT_TRUE(FlowScenes::Requested().empty());
    // With the list closed the back key leaves the stage screen for the menu scene.
    PressBack();
    EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"Hub"});
}

TEST_F(SceneFlowControllerTest, BackDestroysTheWebViewFirst)
{
    InScene("Hub");
    GameObject& web = NewGameObject();
    web.SetName("WebView");
    AddScript(web, "InAppWebView");
    Game_SceneFlowController_t* flow = MakeController();
    MakeHubMenu();
    ASSERT_NE(flow->webViewObject, nullptr);
    EXPECT_TRUE(Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(flow->webViewObject));
    PressBack();
    Frame();
    EXPECT_FALSE(Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(flow->webViewObject));
    EXPECT_FALSE(ActiveAt("QuitDialog"));
    PressBack();
    EXPECT_TRUE(ActiveAt("QuitDialog"));
}

TEST_F(SceneFlowControllerTest, PauseTitleAndSavingOnPause)
{
    InScene("Battle");
    Game_SceneFlowController_t* flow = MakeController();
    Call_Game_SceneFlowController_ShowPauseMenu_Boolean(flow, true);
    Call_Game_SceneFlowController_PauseGame(flow);
    EXPECT_TRUE(ActiveAt("PauseOverlay"));
    EXPECT_TRUE(ActiveAt("PauseDialog"));
    EXPECT_FLOAT_EQ(Call_VornaEngine_Time_get_timeScale(), 0.0f);
    Call_Game_SceneFlowController_ReturnToTitle(flow);
    EXPECT_FLOAT_EQ(Call_VornaEngine_Time_get_timeScale(), 1.0f);
    EXPECT_FALSE(ActiveAt("PauseOverlay"));
    EXPECT_FALSE(ActiveAt("PauseDialog"));
    EXPECT_EQ(FlowScenes::Requested(), std::vector<std::string>{"Title"});
    EXPECT_EQ(m_Sounds.Plays("button_click"), 1);
    Call_Game_SceneFlowController_ShowPauseMenu_Boolean(flow, true);
    Call_Game_SceneFlowController_PauseGame(flow);
    Call_Game_SceneFlowController_ShowPauseMenu_Boolean(flow, false);
    EXPECT_FALSE(ActiveAt("PauseOverlay"));
    EXPECT_FALSE(ActiveAt("PauseDialog"));
    Call_Game_SceneFlowController_SetExtraPanelAVisible_Boolean(flow, true);
    Call_Game_SceneFlowController_SetExtraPanelBVisible_Boolean(flow, true);
    EXPECT_TRUE(ActiveAt("ExtraPanelA"));
    EXPECT_TRUE(ActiveAt("ExtraPanelB"));
    // A value written now is on disk after the pause message.
    Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("flow.Probe"), 7);
    Call_Game_SceneFlowController_SaveOnPause_Boolean(flow, true);
    HostUserDefaults::ResetStandard();
    InstallUserDefaultsPreferenceStore();
    EXPECT_EQ(SavedInt("flow.Probe"), 7);
}

// The toast: shown with its text, faded in, held 1.5 s, faded out over 0.2 s, hidden; a second toast in
// the same frame replaces the first.
TEST_F(SceneFlowControllerTest, TheToastShowsItsTextThenHidesAndANewOneRestarts)
{
    InScene("Hub");
    Game_SceneFlowController_t* flow = MakeController();
    Call_Game_SceneFlowController_ShowToast_String(flow, S("first"));
    Call_Game_SceneFlowController_ShowToast_String(flow, S("second"));
    EXPECT_TRUE(ActiveAt("Toast"));
    EXPECT_EQ(TextAt("Toast/Label"), "second");
    EXPECT_FLOAT_EQ(FadeTargetAt("Toast"), 1.0f);
    double shown = 0.0;
    while (ActiveAt("Toast") && shown < 3.0)
    {
        Frame();
        shown += 0.02;
        if (shown > 1.45 && shown < 1.5)
            EXPECT_FLOAT_EQ(FadeTargetAt("Toast"), 1.0f);
    }
    EXPECT_FALSE(ActiveAt("Toast"));
    EXPECT_NEAR(shown, 1.7, 0.07);
    EXPECT_FLOAT_EQ(FadeTargetAt("Toast"), 0.0f);
    EXPECT_EQ(TextAt("Toast/Label"), "second");
}

// A notice the battle's result screens send the scene-flow object by name ("ShowMessage", as a reward or a
// sale) reaches the player: the log beside the controller keeps it and the toast shows its text, held,
// faded and gone after 1.7 s. (The notices went only to the log, and nobody saw them.)
TEST_F(SceneFlowControllerTest, ANoticeSentToTheSceneFlowShowsOnTheToastForItsTimeThenGoes)
{
    InScene("Battle");
    MakeController();
    Statics_Game_ResultMessageLog()->entries = New_System_Collections_ArrayList();
    GameObject& owner = *NamedObject("SceneFlow");
    AddScript(owner, "ResultMessageLog");
    EXPECT_FALSE(ActiveAt("Toast"));
    Call_VornaEngine_GameObject_SendMessage_String_Object(Wrap<VornaEngine_GameObject_t>(&owner), S("ShowMessage"),
                                                          reinterpret_cast<zentu::vm::ManagedObject*>(S("The reward is yours!")));
    EXPECT_TRUE(ActiveAt("Toast"));
    EXPECT_EQ(TextAt("Toast/Label"), "The reward is yours!");
    double shown = 0.0;
    while (ActiveAt("Toast") && shown < 3.0)
    {
        Frame();
        shown += 0.02;
        if (shown > 1.0 && shown < 1.05)
        {
            EXPECT_EQ(TextAt("Toast/Label"), "The reward is yours!");
            EXPECT_FLOAT_EQ(FadeTargetAt("Toast"), 1.0f);
        }
    }
    EXPECT_FALSE(ActiveAt("Toast"));
    EXPECT_NEAR(shown, 1.7, 0.07);
    auto* entries = Statics_Game_ResultMessageLog()->entries;
    ASSERT_EQ(CallVirtual_System_Collections_ArrayList_get_Count(entries), 1);
    EXPECT_EQ(Utf8(reinterpret_cast<zentu::vm::ManagedString*>(CallVirtual_System_Collections_ArrayList_get_Item_Int32(entries, 0))),
              "ShowMessage:The reward is yours!");
}

TEST_F(SceneFlowControllerTest, TheFirstRenameIsFreeEvenUnusedAndLaterOnesCostThirtyGems)
{
    InScene("Hub");
    Game_SceneFlowController_t* flow = MakeController();
    Game_MenuScreenControllerB_t* hub = MakeHubMenu();
    // The prompt opens the popup with the free-rename texts.
    Call_Game_SceneFlowController_PromptForName(flow);
    EXPECT_TRUE(ActiveAt("NamePopup"));
    EXPECT_EQ(TextAt("NamePopup/Input/Label"), "Hero");
    EXPECT_EQ(TextAt("NamePopup/TextArea/Label"), "Choose your name: the first one is free");
    EXPECT_EQ(TextAt("Toast/Label"), "Choose a name for your hero");
    // Closed without a name: the free rename is used up.
    Call_Game_SceneFlowController_CloseNamePopup(flow);
    EXPECT_EQ(Saved("flow.Step"), "flow.StepB");
    EXPECT_FALSE(ActiveAt("NamePopup"));
    Call_Game_SceneFlowController_PromptForName(flow);
    EXPECT_FALSE(ActiveAt("NamePopup"));
    // A name typed earlier is cleared from the input field when the popup opens again.
    Call_Game_UIInput_set_value_String(m_NameInput, S("Old"));
    EXPECT_EQ(game_test::Utf8(Call_Game_UIInput_get_value(m_NameInput)), "Old");
    Call_Game_SceneFlowController_OpenNamePopup(flow);
    EXPECT_EQ(game_test::Utf8(Call_Game_UIInput_get_value(m_NameInput)), "");
    EXPECT_EQ(TextAt("NamePopup/Input/Label"), "");
    EXPECT_EQ(TextAt("NamePopup/TextArea/Label"), "30 gems for each new name");
    // An empty name: a toast, nothing else.
    Call_Game_SceneFlowController_ConfirmName(flow);
    EXPECT_EQ(TextAt("Toast/Label"), "Please enter a name");
    EXPECT_TRUE(ActiveAt("NamePopup"));
    // Not enough gems: the popup stays open and the name stays.
    Call_Game_UILabel_set_text_String(LabelAt("NamePopup/Input/Label"), S("Mira"));
    Call_Game_GameState_set_Gems_Int32(29);
    Call_Game_SceneFlowController_ConfirmName(flow);
    EXPECT_EQ(TextAt("Toast/Label"), "Not enough gems");
    EXPECT_EQ(Saved("flow.Text"), "Hero");
    EXPECT_TRUE(ActiveAt("NamePopup"));
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 29);
    // Exactly 30: paid, saved, the header and the hub refreshed.
    Call_Game_GameState_set_Gems_Int32(30);
    Call_Game_SceneFlowController_ConfirmName(flow);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 0);
    EXPECT_EQ(Saved("flow.Text"), "Mira");
    EXPECT_FALSE(ActiveAt("NamePopup"));
    EXPECT_EQ(TextAt("FacilityPanel/Header"), "Lv.1 Mira");
    EXPECT_EQ(TextAt("Toast/Label"), "Your name was changed");
    const std::vector<std::string> received = Received(hub->received);
    EXPECT_NE(std::find(received.begin(), received.end(), "RefreshGems"), received.end());
    EXPECT_EQ(received.back(), "RefreshHeader");
}

TEST_F(SceneFlowControllerTest, TheMenuPanelButtonsAskTheMenuPopup)
{
    InScene("Hub");
    Game_SceneFlowController_t* flow = MakeController();
    Call_Game_SceneFlowController_OpenMenuPanel7(flow);
    Call_Game_SceneFlowController_OpenMenuPanel5(flow);
    Call_Game_SceneFlowController_OpenMenuPanel6(flow);
    EXPECT_EQ(Received(m_MenuLog->received), (std::vector<std::string>{"OpenPanel 7", "OpenPanel 5", "OpenPanel 6"}));
    EXPECT_EQ(m_Sounds.Plays("button_click"), 3);
    EXPECT_EQ(m_Sounds.Plays("coin"), 0);
}

} // namespace scene_flow_tests
