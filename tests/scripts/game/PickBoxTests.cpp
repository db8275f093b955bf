// The pick boxes filled from the shipped pick table's group 3: row 6 free (500 gold), row 7 for 300 gold (3
// potions), row 8 for 5 gems (one elixir, 902, a stacked item). A tap reaches the screen through the box frame's entry
// data; a free box is opened by the tap (granted once and greyed), a paid one asks for the confirmation,
// which pays once (checked before anything is taken) and grants; an opened box that gave an item is greyed, a
// currency box stays.
#include "ResultFixture.h"

namespace pick_box_tests
{

using game_test::S;
using game_test::Utf8;

class PickBoxTest : public ResultTest
{
protected:
    void ShowBoxes()
    {
        ResultBattle();
        WireFrames();
        StartWith("ShowRewardChoices", 3);
        RunFor(0.6f);
        Statics_Game_OnlineMessageLog()->entries = New_System_Collections_ArrayList();
    }
    // The frames tell the battle manager, as the sample data's do.
    void WireFrames()
    {
        for (GameObject* box : m_Boxes)
        {
            auto* entry = Component<Game_ListEntryData_t>(Frame(*box), zentu::gen::kType_Game_ListEntryData);
            entry->target = Call_VornaEngine_Component_get_gameObject(m_Screen);
            entry->methodName = S("OnPickBoxTapped");
        }
    }
    static GameObject& Frame(GameObject& box) { return *box.GetTransformPtr()->Find("Frame")->GetGameObjectPtr(); }
    // A tap on box n (1-3), as the UI camera clicks its frame.
    void Tap(int n) { Call_VornaEngine_GameObject_SendMessage_String(Wrap<VornaEngine_GameObject_t>(&Frame(*m_Boxes[n - 1])), S("OnClick")); }
    void Confirm() { Call_VornaEngine_GameObject_SendMessage_String(Call_VornaEngine_Component_get_gameObject(m_Screen), S("ConfirmPickBox")); }
    bool Tappable(int n)
    {
        auto* box = static_cast<Collider*>(Frame(*m_Boxes[n - 1]).QueryComponentByClassID(BoxCollider::kClassID));
        return box->GetEnabled();
    }
    GameObject& Part(int n, const char* name) { return *m_Boxes[n - 1]->GetTransformPtr()->Find(name)->GetGameObjectPtr(); }
    static std::string SavedMaterials() { return Utf8(Call_Game_CheckedPrefs_GetString_String_String(S("gs.Table9"), S(""))); }
};

// The free box (row 6: 500 gold, the tiered icon) is opened by its tap, with no confirmation and nothing paid:
// at tier limit 3 it gives 500 + 2 x 1000 gold, says so and is greyed. A second tap on it, and a confirm press
// after it, take and give nothing; the other two boxes still take taps.
TEST_F(PickBoxTest, AFreeBoxIsGrantedOnceByItsTapAndGreyed)
{
    ShowBoxes();
    Call_Game_GameState_set_TierLimit_Int32(3);
    Call_Game_GameState_set_Gold_Int32(1000);
    Call_Game_GameState_set_Gems_Int32(30);
    Tap(1);
    EXPECT_EQ(m_Screen->pickedBoxId, 6);
    EXPECT_FALSE(m_Confirm->IsActive());
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 3500);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 30);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowMessage:The reward is yours!"}));
    EXPECT_FALSE(Tappable(1));
    const VornaEngine_Color_t grey = Call_Game_Widget_get_color(Component<Game_Widget_t>(Part(1, "Name"), zentu::gen::kType_Game_UILabel));
    EXPECT_FLOAT_EQ(grey.r, 0.5f);
    EXPECT_FLOAT_EQ(Alpha(Component<Game_AtlasSprite_t>(Part(1, "Icon"), zentu::gen::kType_Game_AtlasSprite)), 0.4f);
    EXPECT_FALSE(m_PickHint->IsSelfActive());
    EXPECT_TRUE(Tappable(2));
    EXPECT_TRUE(Tappable(3));

    Tap(1); // the opened box's tap, as a stale or repeated one reaches it
    Confirm();
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 3500);
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 30);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowMessage:The reward is yours!"}));
}

// A free box tapped while a paid box's confirmation is open: the free box is granted, the confirmation closes
// and a press of its confirm button afterwards pays for nothing.
TEST_F(PickBoxTest, AFreeBoxTappedOverAnOpenConfirmationClosesIt)
{
    ShowBoxes();
    Call_Game_GameState_set_TierLimit_Int32(1);
    Call_Game_GameState_set_Gold_Int32(1000);
    Call_Game_GameState_set_RewardType10Count_Int32(2);
    Tap(2);
    EXPECT_TRUE(m_Confirm->IsActive());
    Tap(1);
    EXPECT_FALSE(m_Confirm->IsActive());
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 1500);
    Confirm();
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 1500);
    EXPECT_EQ(Call_Game_GameState_get_RewardType10Count(), 2);
}

// 1000 gold: the 300-gold box is paid once per confirmation; a second press of the confirm button pays
// nothing; a new tap and confirmation buy it again, as it gave a currency.
TEST_F(PickBoxTest, AGoldBoxIsPaidOncePerConfirmationAndCanBeBoughtAgain)
{
    ShowBoxes();
    Call_Game_GameState_set_Gold_Int32(1000);
    Call_Game_GameState_set_RewardType10Count_Int32(2);
    Tap(2);
    EXPECT_TRUE(m_Confirm->IsActive());
    EXPECT_EQ(LabelText(*m_ConfirmMessage), "Open this box?");
    Confirm();
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 700);
    EXPECT_EQ(Call_Game_GameState_get_RewardType10Count(), 5);
    EXPECT_EQ(Messages(), (std::vector<std::string>{"ShowMessage:The reward is yours!"}));
    EXPECT_FALSE(m_Confirm->IsActive());
    EXPECT_TRUE(Tappable(2));
    EXPECT_FALSE(m_PickHint->IsSelfActive()) << "the reward group's hint goes once a box is opened";
    Confirm();
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 700);
    EXPECT_EQ(Call_Game_GameState_get_RewardType10Count(), 5);
    Tap(2);
    Confirm();
    EXPECT_EQ(Call_Game_GameState_get_Gold(), 400);
    EXPECT_EQ(Call_Game_GameState_get_RewardType10Count(), 8);
}

// 5 gems pay the 5-gem box: the elixir is added and the box greyed (its tap off, its name grey, its
// icon at 0.4). With 4 gems the confirmation sends the popup host to the gem shop and takes nothing.
TEST_F(PickBoxTest, AGemBoxIsCheckedBeforePayingAndAnItemBoxIsGreyedOut)
{
    ShowBoxes();
    Call_Game_GameState_set_Gems_Int32(4);
    const std::string materials = SavedMaterials();
    Tap(3);
    Confirm();
    EXPECT_EQ(Messages(), (std::vector<std::string>{"OpenShop:1"}));
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 4);
    EXPECT_FALSE(m_Confirm->IsActive());
    EXPECT_EQ(SavedMaterials(), materials);
    EXPECT_TRUE(Tappable(3));

    Call_Game_GameState_set_Gems_Int32(5);
    Tap(3);
    Confirm();
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 0);
    EXPECT_NE(SavedMaterials(), materials);
    EXPECT_NE(SavedMaterials().find("Item=\"902\""), std::string::npos);
    EXPECT_FALSE(Tappable(3));
    const VornaEngine_Color_t grey = Call_Game_Widget_get_color(Component<Game_Widget_t>(Part(3, "Name"), zentu::gen::kType_Game_UILabel));
    EXPECT_FLOAT_EQ(grey.r, 0.5f);
    EXPECT_FLOAT_EQ(grey.g, 0.5f);
    EXPECT_FLOAT_EQ(grey.b, 0.5f);
    EXPECT_FLOAT_EQ(Alpha(Component<Game_AtlasSprite_t>(Part(3, "Icon"), zentu::gen::kType_Game_AtlasSprite)), 0.4f);
    EXPECT_TRUE(Tappable(1));
    EXPECT_TRUE(Tappable(2));
    // A confirmation pressed again with the gems back takes nothing more.
    Call_Game_GameState_set_Gems_Int32(5);
    Confirm();
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 5);
}

// The boxes are filled once a result, so an opened box never comes back refilled and greyed: the only start of
// the filling is the item slots' OK button, whose tap hides it at once (a retry loads a new battle scene).
// After the OK's close the boxes fill half a second later; the free box opened and greyed stays so, with the
// OK button still hidden, however long the result stays.
TEST_F(PickBoxTest, TheBoxesAreFilledOnceAResult)
{
    ResultBattle();
    WireFrames();
    // The parts the close works on besides the test world's: the reward group's panel and the closing hint.
    AddScript(*m_RewardGroup, "Panel");
    ResultTest::Part(*m_Result, "DropsHint");
    Transform* okPath = m_Result->GetTransformPtr()->Find("ItemSlots/OkButton");
    ASSERT_NE(okPath, nullptr);
    GameObject& ok = *okPath->GetGameObjectPtr();
    ASSERT_TRUE(ok.IsSelfActive());
    Call_VornaEngine_GameObject_SendMessage_String(Call_VornaEngine_Component_get_gameObject(m_Screen),
                                                   S("CloseDropSlots"));
    EXPECT_FALSE(ok.IsSelfActive());
    RunFor(0.4f);
    EXPECT_FALSE(m_Picks->IsActive());
    RunFor(0.2f);
    ASSERT_TRUE(m_Picks->IsActive());
    ASSERT_TRUE(Tappable(1));
    Tap(1);
    EXPECT_FALSE(Tappable(1));
    RunFor(3.0f);
    EXPECT_FALSE(Tappable(1));
    EXPECT_TRUE(Tappable(2));
    EXPECT_FALSE(ok.IsSelfActive());
}

// A box whose price column is not a number takes nothing and says so.
TEST_F(PickBoxTest, AnUnreadablePriceTakesNothing)
{
    PutText("tables/random_picks", "id,category,group,p3,p4,v5,p6,p7,p8,p9,p10,weight\n1,0,3,battle.pick.gold,battle.pick.gold.desc,1,icon_skill_1,500,2,"
                                   "12x,button_base,100\n2,1,3,a,b,0,c,1,0,0,button_base,100\n3,2,3,a,b,0,c,1,0,0,button_base,100\n");
    Call_Game_RandomPickTable_Load(Call_Game_RandomPickTable_get_Instance());
    ShowBoxes();
    Call_Game_GameState_set_Gems_Int32(50);
    Tap(1);
    LogCapture log;
    Confirm();
    EXPECT_EQ(Call_Game_GameState_get_Gems(), 50);
    EXPECT_TRUE(log.Contains("BattleScreenController: the pick box 1 has no readable price; nothing is taken"));
}

} // namespace pick_box_tests
