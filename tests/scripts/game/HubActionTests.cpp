// The hub menu's player actions on the menu scene's objects: the stat reset (price and level checked before
// anything is spent, both columns filled, the sequence's saved allocation and after column, the two
// choices), the rename for gems, the code entry and the close buttons. The stat values are stored by the
// test; the base values every reset starts from are the new character's (10, 10, 10, 40, 10, 10, 10, 10).
#include "MenuFixture.h"
#include "Runtime/Physics/PrimitiveColliders.h"

namespace hub_action_tests
{

using game_test::S;
using game_test::Utf8;

// Stats as one level-up can leave them (each its base or one above).
constexpr int kOld[8] = {11, 10, 11, 40, 10, 11, 10, 11};
constexpr int kBase[8] = {10, 10, 10, 40, 10, 10, 10, 10};

class HubActionTest : public MenuHubTest
{
protected:
    void RegisterExtraClasses() override
    {
        MenuHubTest::RegisterExtraClasses();
    }
    void TearDown() override
    {
        Call_Game_GameState_set_ModeSlot_Int32(0);
        MenuHubTest::TearDown();
    }
    // The scene as the player has it, with the receivers of the notices and of the code, then its start.
    void StartScene()
    {
        MakeHub();
        for (const char* button : {"StatReset/Before/Button", "StatReset/After/Button"})
        {
            std::string error;
            EXPECT_NE(CreateAndAttachComponent(PopupAt(button), BoxCollider::kClassID, nullptr, nullptr, &error), nullptr) << error;
        }
        SceneChild(SceneChild(MenuAt("TopBar"), "Gems"), "Label", true, true);
        SceneChild(MenuAt("TopBar"), "GoldLabel", true, true);
        GameObject& sub = MenuAt("CharacterPanel/SubPanel");
        SceneChild(sub, "Label", true, true);
        SceneScript(sub, "UILabel");
        SceneScript(SceneChild(sub, "ExperienceBar"), "AtlasSprite");
        GameObject& scroll = SceneChild(MenuAt("InventoryPanel"), "ScrollView");
        SceneScript(scroll, "Panel");
        SceneScript(scroll, "ScrollView");
        SceneScript(SceneChild(scroll, "Grid"), "Grid");
        m_Flow = LogOn("SceneFlow");
        m_Online = LogOn("OnlineMenu");
        GameObject& rename = SceneChild(*m_Popups, "Rename", false);
        for (GameObject* popup : {&rename, &PopupAt("CodeEntry")})
        {
            SceneChild(*popup, "Title", true, true);
            SceneChild(*popup, "Hint", true, true);
            GameObject& input = SceneChild(*popup, "Input");
            GameObject& label = SceneChild(input, "Label", true, true);
            auto* field = reinterpret_cast<Game_UIInput_t*>(GetOrCreateManagedWrapper(SceneScript(input, "UIInput")));
            field->label = Component<Game_UILabel_t>(label, zentu::gen::kType_Game_UILabel);
        }
        Frame();
        // The stat panel's labels the reset's refresh writes (statPanelLabel1-48, statSummaryLabel1-6, in order).
        GameObject& panel = Child(MenuAt("CharacterPanel"), "StatLabels");
        Game_UILabel_t** labels[54] = {};
        for (int i = 0; i < 48; ++i)
            labels[i] = &m_Hub->statPanelLabel1 + i;
        for (int i = 0; i < 6; ++i)
            labels[48 + i] = &m_Hub->statSummaryLabel1 + i;
        for (int i = 0; i < 54; ++i)
            *labels[i] = LabelOf(Child(panel, ("Stat" + std::to_string(i)).c_str(), true, true));
        Call_Game_MenuScreenControllerB_FindStatResetLabels(m_Hub);
        Call_Game_MenuScreenControllerB_ApplyStatResetTexts(m_Hub);
        // The cases hear what their own taps send, not the start-up's messages (its busy indicator off).
        CallVirtual_System_Collections_ArrayList_Clear(m_Flow->received);
        CallVirtual_System_Collections_ArrayList_Clear(m_Online->received);
    }
    static void StoreStats(const int (&values)[8])
    {
        std::string text = "<Rows><Row>";
        for (int k = 0; k < 8; ++k)
            text += "<Opt" + std::to_string(k + 1) + ">" + std::to_string(values[k]) + "</Opt" + std::to_string(k + 1) + ">";
        Call_Game_GameState_StoreSavedTable_String_Int32(Call_Game_GameState_get_Instance(), S((text + "</Row></Rows>").c_str()), 100);
    }
    static std::vector<int> SavedStats()
    {
        System_Collections_Generic_List_1_Int32_t* values = Call_Game_DataHelper_LoadModeTable();
        std::vector<int> out;
        for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_Int32_get_Count(values); ++i)
            out.push_back(Call_System_Collections_Generic_List_1_Int32_get_Item_Int32(values, i));
        return out;
    }
    // Stat s's value label in a column: the children Value1-Value8 hold stats 0, 4, 1, 5, 2, 6, 3, 7.
    std::string StatText(const char* column, int stat)
    {
        static const int child[8] = {1, 3, 5, 7, 2, 4, 6, 8};
        return PopupLabel(std::string("StatReset/") + column + "/Stats/Value" + std::to_string(child[stat]));
    }
    bool ButtonOn(const char* column)
    {
        auto* box = static_cast<Collider*>(PopupAt(std::string("StatReset/") + column + "/Button").QueryComponentByClassID(BoxCollider::kClassID));
        return box->GetEnabled();
    }
    float ColumnX(const char* column) { return LocalPosition(PopupAt(std::string("StatReset/") + column)).x; }
    // A player of level 2 (experience past the first threshold, 100) named "Mira" with the stats above.
    void PrepareReset(int gems, long long experience)
    {
        Call_Game_GameState_set_Gems_Int32(gems);
        Call_Game_GameState_set_Experience_Int64(experience);
        Call_Game_GameState_set_TextA_String(S("Mira"));
        StoreStats(kOld);
    }
    std::string SavedText100() { return Utf8(Call_Game_GameState_get_TableText100()); }

    Game_MenuMessageLog_t* m_Flow = nullptr;
    Game_MenuMessageLog_t* m_Online = nullptr;

    // ---- for the HubResetChoiceTest tests ----
    void Choose(const char* choice)
    {
        StartScene();
        PrepareReset(60, 150);
        Call_Game_MenuScreenControllerB_OnStatResetButton(m_Hub);
        RunFor(4.0);
        const std::vector<int> rolled = SavedStats();
        CallVirtual_System_Collections_ArrayList_Clear(m_Flow->received);
        StartByName(choice);
        EXPECT_FALSE(ButtonOn("Before"));
        EXPECT_FALSE(ButtonOn("After"));
        RunFor(1.5);
        const bool revert = std::string(choice) == "RevertStatReset";
        EXPECT_EQ(SavedStats(), revert ? std::vector<int>(std::begin(kOld), std::end(kOld)) : rolled) << choice;
        EXPECT_FALSE(PopupAt("StatReset").IsSelfActive());
        EXPECT_EQ(Received(m_Flow), std::vector<std::string>{revert ? "ShowToast The old stats are back." : "ShowToast The new stats are kept."});
        EXPECT_FLOAT_EQ(ColumnX("After"), 0.0f);
        EXPECT_FLOAT_EQ(ColumnX("Before"), 0.0f);
        EXPECT_FALSE(ButtonOn("Before"));
        EXPECT_EQ(Call_Game_GameState_get_Gems(), 30);
    }
};

// 29 gems: only the gems message (the level is not looked at); level 1: only the level message; neither
// spends a gem, writes the stats or opens the popup.
TEST_F(HubActionTest, TheStatResetRefusesBeforeSpending)
{
    StartScene();
    struct Case
    {
        int gems;
        long long experience;
        const char* said;
    } cases[] = {{29, 150, "ShowToast Not enough gems"}, {29, 0, "ShowToast Not enough gems"}, {100, 0, "ShowToast Reach level 2 to reset the stats."}};
    for (const Case& c : cases)
    {
        PrepareReset(c.gems, c.experience);
        const std::string saved = SavedText100();
        CallVirtual_System_Collections_ArrayList_Clear(m_Flow->received);
        Call_Game_MenuScreenControllerB_OnStatResetButton(m_Hub);
        EXPECT_EQ(Received(m_Flow), std::vector<std::string>{c.said}) << c.gems;
        EXPECT_EQ(Call_Game_GameState_get_Gems(), c.gems);
        EXPECT_EQ(SavedText100(), saved);
        EXPECT_FALSE(PopupAt("StatReset").IsSelfActive());
        EXPECT_TRUE(ButtonOn("Before"));
    }
}

// Exactly 30 gems at level 2: the gems go, both columns open with the old values and the header, the new
// allocation (each stat its base plus at most one gain, one level-up) is saved at once; the after column
// then counts to it and marks each change; the columns slide apart and the buttons come back.
TEST_F(HubActionTest, TheStatResetSavesTheRollAndShowsItsChanges)
{
    StartScene();
    PrepareReset(30, 150);
    Call_Game_MenuScreenControllerB_OnStatResetButton(m_Hub);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 0);
    EXPECT_EQ(PopupLabel("StatReset/Before/Header/Line"), "Lv.2  Mira");
    EXPECT_TRUE(PopupAt("StatReset").IsSelfActive());
    EXPECT_FALSE(ButtonOn("Before"));
    EXPECT_FALSE(ButtonOn("After"));
    for (int s = 0; s < 8; ++s)
        EXPECT_EQ(StatText("Before", s), std::to_string(kOld[s])) << s;
    const std::vector<int> rolled = SavedStats();
    ASSERT_EQ(rolled.size(), 8u);
    int gains = 0;
    for (int s = 0; s < 8; ++s)
    {
        EXPECT_TRUE(rolled[s] == kBase[s] || rolled[s] == kBase[s] + 1) << s << ": " << rolled[s];
        gains += rolled[s] - kBase[s];
    }
    EXPECT_GE(gains, 1);

    RunFor(4.0);
    EXPECT_EQ(PopupLabel("StatReset/After/Header/Line"), "Lv.2  Mira");
    for (int s = 0; s < 8; ++s)
    {
        const int diff = rolled[s] - kOld[s];
        const std::string mark = diff > 0 ? " [80ff80]+" + std::to_string(diff) + "[-]" : diff == 0 ? " [a0a0a0]=[-]" : " [ff8080]" + std::to_string(diff) + "[-]";
        EXPECT_EQ(StatText("After", s), std::to_string(rolled[s]) + mark) << s;
        EXPECT_EQ(StatText("Before", s), std::to_string(kOld[s])) << s;
    }
    EXPECT_FLOAT_EQ(ColumnX("After"), -240.0f);
    EXPECT_FLOAT_EQ(ColumnX("Before"), 240.0f);
    EXPECT_TRUE(ButtonOn("Before"));
    EXPECT_TRUE(ButtonOn("After"));
    EXPECT_EQ(SavedStats(), rolled);
}

// Taking the old values back writes them exactly as they were; keeping the new ones writes nothing. Both
// close the popup with their message, the columns back at x 0; both buttons are off while it closes, so a
// second choice cannot be made.
using HubResetChoiceTest = HubActionTest;
TEST_F(HubResetChoiceTest, TheOldValuesComeBack) { Choose("RevertStatReset"); }
TEST_F(HubResetChoiceTest, TheNewValuesStay) { Choose("AcceptStatReset"); }

// The rename: 29 gems refuse; an empty name refuses with the title text; with 30 gems a name of one space is
// stored as it is, the gems go, the gems label shows 0 and the popup closes; a second confirmation, with no
// gems left, spends nothing.
TEST_F(HubActionTest, TheRenameChecksGemsAndNameBeforeSpending)
{
    StartScene();
    Call_Game_GameState_set_TextA_String(S("Mira"));
    Call_Game_MenuScreenControllerB_OpenRenamePopup(m_Hub);
    EXPECT_TRUE(PopupAt("Rename").IsSelfActive());
    EXPECT_EQ(PopupLabel("Rename/Title"), "Choose a new name");
    EXPECT_EQ(PopupLabel("Rename/Hint"), "A new name costs 30 gems.");
    auto type = [&](const char* text) { Call_Game_UILabel_set_text_String(Component<Game_UILabel_t>(PopupAt("Rename/Input/Label"), zentu::gen::kType_Game_UILabel), S(text)); };
    Call_Game_GameState_set_Gems_Int32(29);
    type("Kael");
    Call_Game_MenuScreenControllerB_ConfirmRename(m_Hub);
    Call_Game_GameState_set_Gems_Int32(30);
    type("");
    Call_Game_MenuScreenControllerB_ConfirmRename(m_Hub);
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TextA()), "Mira");
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 30);
    EXPECT_TRUE(PopupAt("Rename").IsSelfActive());

    type(" ");
    Call_Game_MenuScreenControllerB_ConfirmRename(m_Hub);
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TextA()), " ");
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 0);
    EXPECT_EQ(MenuLabel("TopBar/Gems/Label"), "0");
    EXPECT_FALSE(PopupAt("Rename").IsSelfActive());
    Call_Game_MenuScreenControllerB_ConfirmRename(m_Hub);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 0);
    EXPECT_EQ(Received(m_Flow), (std::vector<std::string>{"ShowToast Not enough gems", "ShowToast Choose a new name",
                                                          "ShowToast Your name has been changed.", "ShowToast Not enough gems"}));
    Call_Game_MenuScreenControllerB_CloseRenamePopup(m_Hub);
    EXPECT_FALSE(PopupAt("Rename").IsSelfActive());
}

// A new name the input's font cannot show whole (a letter with no glyph) is refused before the price is taken:
// its notice, the name and the gems as they were, the popup open; one the font shows is bought.
TEST_F(HubActionTest, TheRenameRefusesANameTheFontCannotShowBeforeSpending)
{
    StartScene();
    Call_Game_GameState_set_TextA_String(S("Mira"));
    Call_Game_GameState_set_Gems_Int32(30);
    Call_Game_MenuScreenControllerB_OpenRenamePopup(m_Hub);
    auto* label = Component<Game_UILabel_t>(PopupAt("Rename/Input/Label"), zentu::gen::kType_Game_UILabel);
    auto* font = Wrap<Game_UIFont_t>(AddScript(NewGameObject(), "UIFont"));
    for (const char code : {'K', 'a', 'e', 'l'})
        Call_Game_BitmapFontData_GetGlyph_Int32_Boolean(font->glyphData, code, true)->advance = 10;
    Call_Game_UILabel_set_bitmapFont_Game_UIFont(label, font);
    Call_Game_UILabel_set_text_String(label, S("K\xCE\xB1" "el"));
    Call_Game_MenuScreenControllerB_ConfirmRename(m_Hub);
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TextA()), "Mira");
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 30);
    EXPECT_TRUE(PopupAt("Rename").IsSelfActive());
    Call_Game_UILabel_set_text_String(label, S("Kael"));
    Call_Game_MenuScreenControllerB_ConfirmRename(m_Hub);
    EXPECT_EQ(Utf8(Call_Game_GameState_get_TextA()), "Kael");
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 0);
    EXPECT_EQ(Received(m_Flow), (std::vector<std::string>{"ShowToast The game cannot show some letters of this name.",
                                                          "ShowToast Your name has been changed."}));
}

// The code entry opens only for a signed-in player (the sign-in alert needs the native sharing object, not in
// this scene: only the closed popup is checked); four characters are too short, five are sent to the
// online controller (the popup stays open with the text); cancelling empties and closes it.
TEST_F(HubActionTest, TheCodeEntrySendsCodesOfFiveCharacters)
{
    StartScene();
    Call_Game_GameCenterLink_set_PlayerId_String(Call_Game_GameCenterLink_get_PlaceholderId());
    Send(*m_HubOwner, "OpenCodeEntryPopup");
    EXPECT_FALSE(PopupAt("CodeEntry").IsSelfActive());
    Call_Game_GameCenterLink_set_PlayerId_String(S("P-1"));
    Send(*m_HubOwner, "OpenCodeEntryPopup");
    ASSERT_TRUE(PopupAt("CodeEntry").IsSelfActive());
    EXPECT_EQ(PopupLabel("CodeEntry/Title"), "Enter a code");
    auto* label = Component<Game_UILabel_t>(PopupAt("CodeEntry/Input/Label"), zentu::gen::kType_Game_UILabel);
    Call_Game_UILabel_set_text_String(label, S("ABCD"));
    Send(*m_HubOwner, "SubmitCode");
    EXPECT_TRUE(Received(m_Online).empty());
    Call_Game_UILabel_set_text_String(label, S("ABCDE"));
    Send(*m_HubOwner, "SubmitCode");
    EXPECT_EQ(Received(m_Online), std::vector<std::string>{"RedeemRewardCode ABCDE"});
    EXPECT_EQ(Received(m_Flow), std::vector<std::string>{"ShowToast A code has at least five characters."});
    EXPECT_TRUE(PopupAt("CodeEntry").IsSelfActive());
    Send(*m_HubOwner, "CancelCodeEntry");
    EXPECT_FALSE(PopupAt("CodeEntry").IsSelfActive());
    EXPECT_EQ(PopupLabel("CodeEntry/Input/Label"), "");
    Call_Game_GameCenterLink_set_PlayerId_String(Call_Game_GameCenterLink_get_PlaceholderId());
}

// Each close button hides its one popup, also when it is hidden already.
TEST_F(HubActionTest, EachCloseButtonHidesItsPopup)
{
    StartScene();
    struct Case
    {
        void (*close)(Game_MenuScreenControllerB_t*);
        const char* popup;
    } cases[] = {{&Call_Game_MenuScreenControllerB_CloseItemDetailPanel, "ItemDetail"},
                 {&Call_Game_MenuScreenControllerB_CloseOptionsPopup, "Options"},
                 {&Call_Game_MenuScreenControllerB_CloseChallengePopup, "Challenge"},
                 {&Call_Game_MenuScreenControllerB_CloseDailyOfferPopup, "DailyOffer"},
                 {&Call_Game_MenuScreenControllerB_CloseWeeklyOfferPopup, "WeeklyOffer"},
                 {&Call_Game_MenuScreenControllerB_CloseOfferCPopup, "OfferC"},
                 {&Call_Game_MenuScreenControllerB_CloseOfferDPopup, "OfferD"},
                 {&Call_Game_MenuScreenControllerB_CloseOfferEPopup, "OfferE"},
                 {&Call_Game_MenuScreenControllerB_ClosePopupD, "PopupD"},
                 {&Call_Game_MenuScreenControllerB_CloseSetIntroPopup, "SetIntro"}};
    for (const Case& c : cases)
    {
        PopupAt(c.popup).Activate();
        PopupAt("PopupE").Activate();
        c.close(m_Hub);
        EXPECT_FALSE(PopupAt(c.popup).IsSelfActive()) << c.popup;
        EXPECT_TRUE(PopupAt("PopupE").IsSelfActive()) << c.popup;
        c.close(m_Hub);
        EXPECT_FALSE(PopupAt(c.popup).IsSelfActive()) << c.popup;
    }
}

// The inventory toggle: open moves the character panel aside, shows the inventory and equipment, hides the
// shop and opens the closed sub-panel; the second press closes it all again (the sub-panel down).
TEST_F(HubActionTest, TheInventoryOpensAndCloses)
{
    // A later visit without a story (the story's entrance hides the sub-panel): the start's plain entrance
    // over first, the player toggles the inventory once the menu takes touches.
    Call_Game_GameState_set_IntA_Int32(1);
    Call_Game_GameState_set_ModeValueA_Int32(1);
    StartScene();
    RunFor(1.7);
    ASSERT_TRUE(MenuInput());
    Call_Game_MenuScreenControllerB_ToggleInventory(m_Hub);
    EXPECT_TRUE(m_Hub->inventoryOpen);
    EXPECT_FLOAT_EQ(LocalPosition(MenuAt("CharacterPanel")).x, 30.0f);
    EXPECT_TRUE(MenuAt("InventoryPanel").IsSelfActive());
    EXPECT_TRUE(MenuAt("EquipmentPanel").IsSelfActive());
    EXPECT_FALSE(MenuAt("ShopPanel").IsSelfActive());
    EXPECT_TRUE(m_Hub->characterSubPanelOpen);
    EXPECT_FALSE(MenuAt("CharacterPanel/SubPanel/Marker").IsSelfActive());
    RunFor(1.0);
    EXPECT_FLOAT_EQ(LocalPosition(MenuAt("CharacterPanel/SubPanel")).y, -140.0f);
    Call_Game_MenuScreenControllerB_ToggleInventory(m_Hub);
    EXPECT_FALSE(m_Hub->inventoryOpen);
    EXPECT_FALSE(MenuAt("InventoryPanel").IsSelfActive());
    EXPECT_TRUE(MenuAt("ShopPanel").IsSelfActive());
    EXPECT_FALSE(m_Hub->characterSubPanelOpen);
    EXPECT_TRUE(MenuAt("CharacterPanel/SubPanel/Marker").IsSelfActive());
    RunFor(1.0);
    EXPECT_FLOAT_EQ(LocalPosition(MenuAt("CharacterPanel/SubPanel")).y, -258.0f);
}

// The set bonus popup for a tab other than the two sets: both tabs dimmed, the captions and the default
// status and hint, empty title and description, yellow frames, white tint on the preview's renderers, the
// preview parts 1, 2, 6 and 7 as they were; a tab button naming 0, a negative tab or the shown tab does
// nothing.
TEST_F(HubActionTest, TheSetBonusPopupShowsAnUnknownTabPlainly)
{
    StartScene();
    for (const char* tab : {"Tab1", "Tab2"})
        SceneScript(SceneChild(PopupAt("SetBonus"), tab), "AtlasSprite");
    for (const char* label : {"Caption1", "Caption2", "Title", "Description", "Hint", "Status"})
        SceneChild(PopupAt("SetBonus"), label, true, true);
    for (int i = 1; i <= 5; ++i)
        SceneScript(SceneChild(MenuAt("EquipmentPanel/Slot" + std::to_string(i)), "Frame"), "AtlasSprite");
    std::string error;
    for (VornaEngine_GameObject_t* part : {m_Hub->previewPart3, m_Hub->previewPart4, m_Hub->previewPart5})
        if (Native(part)->QueryComponentByClassID(SpriteRenderer::kClassID) == nullptr)
            EXPECT_NE(AddComponentUnchecked(*Native(part), SpriteRenderer::kClassID, nullptr, nullptr, &error), nullptr) << error;
    const bool part1 = Native(m_Hub->previewPart1)->IsSelfActive(), part2 = Native(m_Hub->previewPart2)->IsSelfActive();
    m_Hub->setBonusComplete = true;
    m_Hub->setBonusTab = 3;

    Call_Game_MenuScreenControllerB_ShowSetBonusTab_Int32(m_Hub, 3);
    EXPECT_TRUE(PopupAt("SetBonus").IsSelfActive());
    EXPECT_FALSE(m_Hub->setBonusComplete);
    for (const char* tab : {"Tab1", "Tab2"})
        EXPECT_FLOAT_EQ(Alpha(Component<void>(PopupAt(std::string("SetBonus/") + tab), zentu::gen::kType_Game_AtlasSprite)), 0.35f) << tab;
    EXPECT_EQ(PopupLabel("SetBonus/Caption1"), "Red set");
    EXPECT_EQ(PopupLabel("SetBonus/Title"), "");
    EXPECT_EQ(PopupLabel("SetBonus/Description"), "");
    EXPECT_EQ(PopupLabel("SetBonus/Status"), "You do not own the whole set yet.");
    EXPECT_EQ(PopupLabel("SetBonus/Hint"), "Find the missing pieces in the shop.");
    for (int i = 1; i <= 5; ++i)
    {
        const VornaEngine_Color_t c = Call_Game_Widget_get_color(
            Component<Game_Widget_t>(MenuAt("EquipmentPanel/Slot" + std::to_string(i) + "/Frame"), zentu::gen::kType_Game_AtlasSprite));
        EXPECT_FLOAT_EQ(c.r, 1.0f);
        EXPECT_FLOAT_EQ(c.g, 0.92156863f);
        EXPECT_FLOAT_EQ(c.b, 0.015686275f);
    }
    // The tinted renderers are white, except those of the set sprites' parts 3-5, which take the colour after.
    zentu::vm::ManagedArray* renderers = reinterpret_cast<zentu::vm::ManagedArray*>(m_Hub->previewTintRenderers);
    ASSERT_GT(renderers->length, 0u);
    for (uint32_t i = 0; i < renderers->length; ++i)
    {
        auto* renderer = game::At<VornaEngine_SpriteRenderer_t*>(renderers, static_cast<int32_t>(i));
        VornaEngine_GameObject_t* holder = Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(renderer));
        const bool setPart = holder == m_Hub->previewPart3 || holder == m_Hub->previewPart4 || holder == m_Hub->previewPart5;
        const VornaEngine_Color_t c = Call_VornaEngine_SpriteRenderer_get_color(renderer);
        EXPECT_FLOAT_EQ(c.g, setPart ? 0.92156863f : 1.0f) << i;
        EXPECT_FLOAT_EQ(c.b, setPart ? 0.015686275f : 1.0f) << i;
    }
    EXPECT_EQ(Native(m_Hub->previewPart1)->IsSelfActive(), part1);
    EXPECT_EQ(Native(m_Hub->previewPart2)->IsSelfActive(), part2);
    EXPECT_TRUE(Native(m_Hub->previewPart3)->IsSelfActive());

    PopupAt("SetBonus").Deactivate(kNormalDeactivate);
    for (int tab : {0, -1, 3})
    {
        System_Collections_ArrayList_t* payload = New_System_Collections_ArrayList();
        CallVirtual_System_Collections_ArrayList_Add_Object(payload, nullptr);
        CallVirtual_System_Collections_ArrayList_Add_Object(payload, game::BoxInt(tab));
        Call_Game_MenuScreenControllerB_SelectSetBonusTab_System_Collections_ArrayList(m_Hub, payload);
        EXPECT_EQ(m_Hub->setBonusTab, 3) << tab;
        EXPECT_FALSE(PopupAt("SetBonus").IsSelfActive()) << tab;
    }
}

} // namespace hub_action_tests
