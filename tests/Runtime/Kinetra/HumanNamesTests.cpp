// The human's names: the constant table's order, the hand bones' and hand muscles' names, the two complete
// lists (the left hand before the right one after the body), their build and release, and the copy of
// finger muscles between hand poses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Kinetra/AvatarConstant.h"
#include "Runtime/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Kinetra/HumanNames.h"

using namespace kinetra;
using namespace kinetra::human;

namespace
{
// Builds both name lists before a test and releases them after it, so the tests on this fixture
// start from built lists whatever ran earlier. The plain TEST cases below read the constant table
// and the composed hand names with no list built.
class HumanNameLists : public ::testing::Test
{
protected:
    void SetUp() override { BuildHumanNameLists(); }
    void TearDown() override { ReleaseHumanNameLists(); }
};
} // namespace

TEST(HumanNames, TheTableHoldsFingersPhalangesFingerMusclesBodyBonesAndBodyMusclesInThatOrder)
{
    const char* const* table = HumanNameTable();
    // The cases sit on the borders of the five groups: fingers 0 to 4, phalanges 5 to 7, finger
    // muscles 8 to 11, body bones 12 to 35, body muscles 36 to 87. The expected names are
    // std::string so that EXPECT_EQ compares text, not pointers.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "Thumb"},         {4, "Little"},          {5, "Proximal"},  {7, "Distal"},
        {8, "1 Stretched"},   {9, "Spread"},          {11, "3 Stretched"}, {12, "Hips"},
        {35, "Jaw"},          {36, "Spine Front-Back"}, {87, "Right Hand In-Out"}};
    for (const auto& [index, name] : cases)
        EXPECT_EQ(table[index], name) << index;
    // These lookups count from the start of their own group: body muscle 51 is table entry 36 + 51
    // = 87.
    EXPECT_STREQ(FingerNameAt(2), "Middle");
    EXPECT_STREQ(PhalanxNameAt(1), "Intermediate");
    EXPECT_STREQ(FingerMuscleNameAt(2), "2 Stretched");
    EXPECT_STREQ(MuscleNameAt(51), "Right Hand In-Out");
    // Hand bones run three to a finger: 7 = 2 * 3 + 1 gives finger 2, phalanx 1.
    EXPECT_EQ(HandBoneName(0, true), "Left Thumb Proximal");
    EXPECT_EQ(HandBoneName(7, false), "Right Middle Intermediate");
    EXPECT_EQ(HandBoneName(14, false), "Right Little Distal");
    // Hand muscles run four to a finger: 19 = 4 * 4 + 3 gives finger 4, muscle 3.
    EXPECT_EQ(HandMuscleName(5, true), "Left Index Spread");
    EXPECT_EQ(HandMuscleName(19, false), "Right Little 3 Stretched");
}

TEST_F(HumanNameLists, BonesAndMusclesPutTheLeftHandBeforeTheRightAfterTheBody)
{
    const std::vector<std::string>* bones = GetHumanBoneNameList();
    const std::vector<std::string>* muscles = GetMuscleNameList();
    ASSERT_NE(bones, nullptr);
    ASSERT_NE(muscles, nullptr);
    // 24 body bones and 15 for each hand make 54; 52 body muscles and 20 for each hand make 92.
    ASSERT_EQ(bones->size(), 54u);
    ASSERT_EQ(muscles->size(), 92u);
    const std::vector<std::pair<int, std::string>> boneCases = {
        {0, "Hips"}, {1, "LeftUpperLeg"}, {2, "RightUpperLeg"}, {23, "Jaw"}, {24, "Left Thumb Proximal"},
        {26, "Left Thumb Distal"}, {27, "Left Index Proximal"}, {38, "Left Little Distal"},
        {39, "Right Thumb Proximal"}, {53, "Right Little Distal"}};
    for (const auto& [index, name] : boneCases)
        EXPECT_EQ((*bones)[index], name) << index;
    // The left hand starts at 52 and the right at 72, so 77 is the right hand's muscle 5: finger
    // 1, muscle 1.
    const std::vector<std::pair<int, std::string>> muscleCases = {
        {0, "Spine Front-Back"}, {51, "Right Hand In-Out"}, {52, "Left Thumb 1 Stretched"},
        {53, "Left Thumb Spread"}, {56, "Left Index 1 Stretched"}, {71, "Left Little 3 Stretched"},
        {72, "Right Thumb 1 Stretched"}, {77, "Right Index Spread"}, {91, "Right Little 3 Stretched"}};
    for (const auto& [index, name] : muscleCases)
        EXPECT_EQ((*muscles)[index], name) << index;
    // Every name once.
    for (const std::vector<std::string>* list : {bones, muscles})
        for (size_t i = 0; i < list->size(); ++i)
            for (size_t j = i + 1; j < list->size(); ++j)
                EXPECT_NE((*list)[i], (*list)[j]) << i << " " << j;
}

TEST_F(HumanNameLists, ReleaseLeavesNoListAndABuildMakesThemAgain)
{
    ReleaseHumanNameLists();
    EXPECT_EQ(GetHumanBoneNameList(), nullptr);
    EXPECT_EQ(GetMuscleNameList(), nullptr);
    // A release with nothing built has to be harmless, and a second build must not append: the
    // muscle count stays 92, not 184.
    ReleaseHumanNameLists();
    BuildHumanNameLists();
    BuildHumanNameLists();
    ASSERT_NE(GetMuscleNameList(), nullptr);
    EXPECT_EQ(GetMuscleNameList()->size(), 92u);
    EXPECT_EQ(GetHumanBoneNameList()->size(), 54u);
}

TEST(HumanHands, DefaultsAndTheFingerMuscleCopyLeaveTheGrabAlone)
{
    const Hand hand;
    for (int b = 0; b < 15; ++b)
        EXPECT_EQ(hand.m_HandBoneIndex[b], -1) << b;
    const HandPose blank;
    // The default grab has unit rotation w and unit scale, so zero-filling the pose would fail
    // here.
    EXPECT_EQ(blank.m_GrabX.q.w, 1.0f);
    EXPECT_EQ(blank.m_GrabX.s.x, 1.0f);
    for (int m = 0; m < 20; ++m)
        EXPECT_EQ(blank.m_DoFArray[m], 0.0f) << m;
    EXPECT_EQ(blank.m_Override + blank.m_CloseOpen + blank.m_InOut + blank.m_Grab, 0.0f);

    HandPose source;
    // Each slot gets its own value, from 0.05 to 1.0, so a skipped or swapped muscle shows.
    for (int m = 0; m < 20; ++m)
        source.m_DoFArray[m] = 0.05f * float(m + 1);
    source.m_GrabX.t.x = 9.0f;
    source.m_Override = source.m_CloseOpen = source.m_InOut = source.m_Grab = 7.0f;
    HandPose destination;
    // Values unlike both the source's and the defaults reveal whether the copy overwrites or
    // resets the grab.
    destination.m_GrabX.t.y = 2.0f;
    destination.m_Grab = 0.5f;
    CopyFingerMuscles(source, destination);
    for (int m = 0; m < 20; ++m)
        EXPECT_EQ(destination.m_DoFArray[m], 0.05f * float(m + 1)) << m;
    EXPECT_EQ(destination.m_GrabX.t.x, 0.0f);
    EXPECT_EQ(destination.m_GrabX.t.y, 2.0f);
    EXPECT_EQ(destination.m_Grab, 0.5f);
    EXPECT_EQ(destination.m_Override, 0.0f);
    EXPECT_EQ(destination.m_CloseOpen, 0.0f);
    EXPECT_EQ(destination.m_InOut, 0.0f);
}
