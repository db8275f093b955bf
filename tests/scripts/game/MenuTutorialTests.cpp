// The menu tutorial: switched on by the menu's first-visit message, its start fills the six pages (page 4
// names the current gem reward) and after 2 s shows page 1 with the first button brought to its shown
// place, collider off; the next-page control, back 1 s after each page, steps through the pages; page 6
// explains no button; after it every button is at rest, hidden, with its collider on and the overlay is hidden.
#include "MenuOfferFixture.h"
#include "Runtime/Mono/Bridge/BindingConventions.h"

namespace menu_tutorial_tests
{

using game_test::S;

class MenuTutorialTest : public MenuOfferTest
{
protected:
    void TearDown() override
    {
        Statics_Game_GameState()->GemRewardAmount = 3;
        MenuOfferTest::TearDown();
    }
    Game_MenuTutorial_t* MakeTutorial()
    {
        Game_MenuScreenControllerB_t* hub = MakeOfferHub();
        GameObject& parent = NewGameObject();
        parent.SetName("MenuRoot");
        hub->panelParent = Wrap<VornaEngine_GameObject_t>(&parent);
        m_Panel = &Child(parent, "TutorialPanel", false);
        for (int n = 1; n <= 6; ++n)
        {
            GameObject& page = Child(*m_Panel, ("Page" + std::to_string(n)).c_str());
            Child(page, "Title", true, true);
            Child(page, "Body", true, true);
        }
        Child(*m_Panel, "NextButton");
        GameObject& bar = NewGameObject();
        bar.SetName("TutorialButtons");
        hub->buttonBar = Wrap<VornaEngine_GameObject_t>(&bar);
        for (int n = 1; n <= 5; ++n)
        {
            GameObject& button = Child(bar, ("Button" + std::to_string(n)).c_str());
            button.GetTransformPtr()->SetLocalPosition(Vector3f(100.0f * n, 1500.0f, 4.0f));
            std::string error;
            m_Colliders[n - 1] = static_cast<Collider*>(CreateAndAttachComponent(button, BoxCollider::kClassID, nullptr, nullptr, &error));
            EXPECT_NE(m_Colliders[n - 1], nullptr) << error;
            m_Buttons[n - 1] = &button;
        }
        NewGameObject().SetName("OnlineMenu");
        // The inventory closed, as the menu's first visit has it.
        m_Inventory = ScriptingObjectToNative<GameObject>(reinterpret_cast<ScriptingObjectPtr>(hub->inventoryPanel));
        m_Inventory->Deactivate(kNormalDeactivate);
        GameObject& owner = NewGameObject();
        owner.SetName("MenuTutorial");
        MonoBehaviour* behaviour = AddScript(owner, "MenuTutorial");
        behaviour->SetEnabled(false);
        m_Tutorial = Wrap<Game_MenuTutorial_t>(behaviour);
        m_Behaviour = behaviour;
        return m_Tutorial;
    }
    GameObject& Page(int n) { return Find(*m_Panel, "Page" + std::to_string(n)); }
    int ShownPages()
    {
        int shown = 0;
        for (int n = 1; n <= 6; ++n)
            shown += Page(n).IsSelfActive() ? 1 : 0;
        return shown;
    }
    bool NextShown() { return Find(*m_Panel, "NextButton").IsSelfActive(); }
    Vector3f ButtonAt(int n) { return LocalPosition(*m_Buttons[n - 1]); }
    void Next()
    {
        Call_VornaEngine_MonoBehaviour_StartCoroutine_String(reinterpret_cast<VornaEngine_MonoBehaviour_t*>(m_Tutorial), S("NextPage"));
    }

    GameObject* m_Panel = nullptr;
    GameObject* m_Inventory = nullptr;
    GameObject* m_Buttons[5] = {};
    Collider* m_Colliders[5] = {};
    Game_MenuTutorial_t* m_Tutorial = nullptr;
    MonoBehaviour* m_Behaviour = nullptr;
};

TEST_F(MenuTutorialTest, ThePagesStepThroughTheFiveButtonsAndClose)
{
    Statics_Game_GameState()->GemRewardAmount = 7;
    MakeTutorial();
    RunFor(0.1);
    // The scene leaves the behaviour off: nothing starts until the menu's message switches it on.
    EXPECT_FALSE(m_Panel->IsSelfActive());
    EXPECT_EQ(TextAt(Page(1), "Title"), "");
    Call_Game_MenuTutorial_StartTutorial(m_Tutorial);
    EXPECT_TRUE(m_Behaviour->GetEnabled());
    RunFor(0.1);
    EXPECT_TRUE(m_Panel->IsSelfActive());
    EXPECT_EQ(ShownPages(), 0);
    EXPECT_FALSE(NextShown());
    EXPECT_EQ(TextAt(Page(1), "Title"), "The shop");
    EXPECT_EQ(TextAt(Page(2), "Body"), "Rewards sent to you arrive in the inbox.");
    EXPECT_EQ(TextAt(Page(4), "Body"), "Clear stages for 7 gems each.");
    EXPECT_EQ(TextAt(Page(6), "Title"), "Off you go");

    RunFor(2.0);
    EXPECT_TRUE(Page(1).IsSelfActive());
    EXPECT_EQ(ShownPages(), 1);
    // 1355 units below the rest place, the same x, z 0; its collider off; the others at rest.
    EXPECT_FLOAT_EQ(ButtonAt(1).y, 145.0f);
    EXPECT_FLOAT_EQ(ButtonAt(1).x, 100.0f);
    EXPECT_FLOAT_EQ(ButtonAt(1).z, 0.0f);
    EXPECT_FALSE(m_Colliders[0]->GetEnabled());
    EXPECT_TRUE(m_Buttons[0]->IsSelfActive());
    EXPECT_FLOAT_EQ(ButtonAt(2).y, 1500.0f);
    EXPECT_FALSE(NextShown());
    RunFor(1.05);
    EXPECT_TRUE(NextShown());

    for (int page = 2; page <= 5; ++page)
    {
        Next();
        EXPECT_FALSE(NextShown());
        EXPECT_TRUE(Page(page).IsSelfActive()) << page;
        EXPECT_EQ(ShownPages(), 1) << page;
        EXPECT_FLOAT_EQ(ButtonAt(page).y, 145.0f) << page;
        EXPECT_FALSE(m_Colliders[page - 1]->GetEnabled()) << page;
        EXPECT_TRUE(m_Buttons[page - 1]->IsSelfActive()) << page;
        EXPECT_FLOAT_EQ(ButtonAt(page - 1).y, 1500.0f) << page;
        // At rest it is hidden: a screen over twice as tall as wide shows its rest place.
        EXPECT_FALSE(m_Buttons[page - 2]->IsSelfActive()) << page;
        EXPECT_TRUE(m_Colliders[page - 2]->GetEnabled()) << page;
        RunFor(1.05);
        EXPECT_TRUE(NextShown()) << page;
    }
    // Page 6 explains no button.
    Next();
    EXPECT_TRUE(Page(6).IsSelfActive());
    for (int n = 1; n <= 5; ++n)
    {
        EXPECT_FLOAT_EQ(ButtonAt(n).y, 1500.0f) << n;
        EXPECT_TRUE(m_Colliders[n - 1]->GetEnabled()) << n;
        EXPECT_FALSE(m_Buttons[n - 1]->IsSelfActive()) << n;
    }
    RunFor(1.05);
    Next();
    EXPECT_FALSE(m_Panel->IsSelfActive());
    EXPECT_EQ(ShownPages(), 0);
    for (int n = 1; n <= 5; ++n)
        EXPECT_TRUE(m_Colliders[n - 1]->GetEnabled()) << n;
}

// A window of the menu over the tutorial (a shown popup, the inventory) takes the page and NEXT away while it
// shows; once it closes the page shows again as it was, NEXT with it, and the pages step on.
TEST_F(MenuTutorialTest, APopupOrTheInventoryOverThePageHidesItUntilItCloses)
{
    MakeTutorial();
    Call_Game_MenuTutorial_StartTutorial(m_Tutorial);
    RunFor(3.2);
    ASSERT_TRUE(Page(1).IsSelfActive());
    ASSERT_TRUE(NextShown());
    GameObject& popup = NewGameObject();
    popup.SetName("EventClosedPopup");
    popup.SetTag(StringToTag("Popup"));
    RunFor(0.1);
    EXPECT_FALSE(m_Panel->IsActive());
    popup.Deactivate(kNormalDeactivate);
    RunFor(0.1);
    EXPECT_TRUE(m_Panel->IsActive());
    EXPECT_TRUE(Page(1).IsSelfActive());
    EXPECT_EQ(ShownPages(), 1);
    EXPECT_TRUE(NextShown());

    m_Inventory->Activate();
    RunFor(0.1);
    EXPECT_FALSE(m_Panel->IsActive());
    m_Inventory->Deactivate(kNormalDeactivate);
    RunFor(0.1);
    EXPECT_TRUE(m_Panel->IsActive());
    Next();
    EXPECT_TRUE(Page(2).IsSelfActive());
    EXPECT_EQ(ShownPages(), 1);
}

} // namespace menu_tutorial_tests
