// The facility panel's boost box as a button (and the stage-ready panel's workshop button): its "Start" starts a
// boost when none runs, and leaves a running boost's end where it is (each tap once restarted the 15 minutes); a
// locked workshop's says so. Game time moves through the clock's offset.
#include "SceneFlowFixture.h"

namespace facility_boost_tests
{

using game_test::S;

class FacilityBoostTest : public SceneFlowTest
{
protected:
    Game_SceneFlowController_t* Hub(bool unlocked)
    {
        InScene("Hub");
        Call_VornaEngine_PlayerPrefs_SetInt_String_Int32(S("flow.Unlocked"), unlocked ? 1 : 0);
        Game_SceneFlowController_t* flow = MakeController();
        MakeHubMenu();
        return flow;
    }
    static std::string SavedEnd() { return Saved("flow.NextStepDate"); }
};

TEST_F(FacilityBoostTest, StartsABoostWhenNoneRunsAndKeepsARunningOnesEnd)
{
    Game_SceneFlowController_t* flow = Hub(true);
    Frame();
    EXPECT_EQ(TextAt("FacilityPanel/Boost/Text3"), "Start");
    Call_Game_SceneFlowController_StartBoostIfIdle(flow);
    EXPECT_EQ(SavedInt("flow.Boost"), 1);
    const std::string end = SavedEnd();
    ASSERT_FALSE(end.empty());
    // Five minutes on: ten left. A second tap leaves them (it does not give the five back).
    ShiftGameTime(300);
    Frame();
    const std::string left = TextAt("FacilityPanel/Boost/Text3");
    EXPECT_TRUE(left == "10:00" || left == "09:59") << left;
    Call_Game_SceneFlowController_StartBoostIfIdle(flow);
    Frame();
    EXPECT_EQ(SavedEnd(), end);
    EXPECT_EQ(TextAt("FacilityPanel/Boost/Text3"), left);
    EXPECT_EQ(TextAt("FacilityPanel/Boost/Text1"), "Boosted");
    // Past its end (before a tick has noticed), the box starts a new boost of the full 15 minutes.
    ShiftGameTime(901);
    Call_Game_SceneFlowController_StartBoostIfIdle(flow);
    EXPECT_NE(SavedEnd(), end);
    Frame();
    EXPECT_EQ(SavedInt("flow.Boost"), 1);
    const std::string full = TextAt("FacilityPanel/Boost/Text3");
    EXPECT_TRUE(full == "15:00" || full == "14:59") << full;
}

// The stage-ready panel's workshop button shows while the workshop is still locked: its tap says so (it once
// started a boost of the locked workshop, which nothing showed).
TEST_F(FacilityBoostTest, AStillLockedWorkshopStartsNoBoostAndSaysItIsLocked)
{
    Game_SceneFlowController_t* flow = Hub(false);
    Frame();
    EXPECT_NE(TextAt("Toast/Label"), "The workshop is still locked");
    Call_Game_SceneFlowController_StartBoostIfIdle(flow);
    EXPECT_EQ(SavedInt("flow.Boost"), 0);
    EXPECT_EQ(SavedEnd(), "");
    EXPECT_EQ(TextAt("Toast/Label"), "The workshop is still locked");
    EXPECT_TRUE(ActiveAt("Toast"));
}

} // namespace facility_boost_tests
