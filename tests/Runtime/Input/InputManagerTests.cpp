// The input manager: default axes from construction and Reset, its stored form with key names (a
// hand-written byte fixture), the type tree, frame start and end, and clearing.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/LoggedErrors.h"

namespace
{
class InputEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ClassRegistryBuilder()
            .Engine({RegisterClass_GameManager, RegisterClass_GlobalGameManager, RegisterClass_InputManager})
            .InitializeClassesOnly();
    }
    void TearDown() override { ClassRegistryBuilder::Teardown(); }
};
const bool kEnvironment = (::testing::AddGlobalTestEnvironment(new InputEnvironment), true);

class InputManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        input = static_cast<InputManager*>(
            CreateObjectOfClass(InputManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        ASSERT_NE(input, nullptr);
    }
    void TearDown() override { DeleteObject(input); }
    InputManager* input = nullptr;
};

void PutInt(std::vector<uint8_t>& bytes, int32_t value)
{
    uint8_t raw[4];
    memcpy(raw, &value, 4);
    bytes.insert(bytes.end(), raw, raw + 4);
}

void PutFloat(std::vector<uint8_t>& bytes, float value)
{
    int32_t bits;
    memcpy(&bits, &value, 4);
    PutInt(bytes, bits);
}

void PutString(std::vector<uint8_t>& bytes, const std::string& text)
{
    PutInt(bytes, (int32_t)text.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

// One axis in the stored field order.
std::vector<uint8_t> OneAxisBytes(const std::string& negative, const std::string& positive)
{
    std::vector<uint8_t> bytes;
    PutInt(bytes, 1);
    PutString(bytes, "Steer");
    PutString(bytes, "right");
    PutString(bytes, "");
    PutString(bytes, negative);
    PutString(bytes, positive);
    PutString(bytes, "");
    PutString(bytes, "joystick 2 button 3");
    PutFloat(bytes, 2.0f);
    PutFloat(bytes, 0.25f);
    PutFloat(bytes, 4.0f);
    bytes.push_back(1);
    bytes.push_back(0);
    bytes.push_back(0);
    bytes.push_back(0);
    PutInt(bytes, 0);
    PutInt(bytes, 5);
    PutInt(bytes, 7);
    return bytes;
}

TEST_F(InputManagerTest, ConstructionAndResetGiveTheDefaultAxes)
{
    EXPECT_EQ(input->m_Axes.size(), 18u);
    input->m_Axes.clear();
    input->m_Input.m_ImeComposition = "x";
    input->Reset();
    EXPECT_EQ(input->m_Axes.size(), 18u);
    EXPECT_TRUE(input->m_Input.m_ImeComposition.empty());
    EXPECT_TRUE(input->m_Input.m_MouseFromTouches);
    EXPECT_FALSE(input->m_Input.m_QuitRequested);
}

TEST_F(InputManagerTest, StoredAxesAreReadByKeyName)
{
    ReadObjectFromVector(*input, OneAxisBytes("left", "Right "));
    ASSERT_EQ(input->m_Axes.size(), 1u);
    const InputAxis& axis = input->m_Axes[0];
    EXPECT_EQ(axis.m_Name, "Steer");
    EXPECT_EQ(axis.descriptiveName, "right");
    EXPECT_EQ(axis.negativeKey, 276);
    EXPECT_EQ(axis.positiveKey, 0) << "names are case-sensitive and exact";
    EXPECT_EQ(axis.altPositiveKey, 373);
    EXPECT_EQ(axis.gravity, 2.0f);
    EXPECT_EQ(axis.dead, 0.25f);
    EXPECT_EQ(axis.sensitivity, 4.0f);
    EXPECT_TRUE(axis.snap);
    EXPECT_FALSE(axis.invert);
    EXPECT_EQ(axis.axis, 5);
    EXPECT_EQ(axis.joyNum, 7);
}

TEST_F(InputManagerTest, WritingStoresKeyNamesAndUnnamedCodesAsEmpty)
{
    ReadObjectFromVector(*input, OneAxisBytes("left", "right"));
    input->m_Axes[0].altNegativeKey = 37; // no name
    std::vector<uint8_t> written;
    WriteObjectToVector(*input, written);
    EXPECT_EQ(written, OneAxisBytes("left", "right"));
}

TEST_F(InputManagerTest, DamagedCountReadsAsNoAxes)
{
    ExpectLoggedError("is corrupted! Remove it and launch vorna again!");
    std::vector<uint8_t> bytes;
    PutInt(bytes, 1000000);
    ReadObjectFromVector(*input, bytes);
    EXPECT_TRUE(input->m_Axes.empty());
}

TEST_F(InputManagerTest, TypeTreeOfTheAxes)
{
    TypeTree tree;
    GenerateTypeTree(*input, tree);
    ASSERT_EQ(tree.m_Children.size(), 1u);
    const TypeTree& axes = tree.m_Children.front();
    EXPECT_EQ(axes.m_Name, "m_Axes");
    EXPECT_EQ(axes.m_Type, "vector");
    EXPECT_EQ(axes.m_MetaFlag & 0x800, 0x800);
    ASSERT_EQ(axes.m_Children.size(), 1u);
    const TypeTree& data = axes.m_Children.front().m_Children.back();
    EXPECT_EQ(data.m_Type, "InputAxis");
    const char* kNames[] = {"m_Name",
                            "descriptiveName",
                            "descriptiveNegativeName",
                            "negativeButton",
                            "positiveButton",
                            "altNegativeButton",
                            "altPositiveButton",
                            "gravity",
                            "dead",
                            "sensitivity",
                            "snap",
                            "invert",
                            "type",
                            "axis",
                            "joyNum"};
    ASSERT_EQ(data.m_Children.size(), 15u);
    int i = 0;
    for (const TypeTree& node : data.m_Children)
        EXPECT_EQ(node.m_Name, kNames[i++]);
}

TEST_F(InputManagerTest, FrameStartAdvancesAxesAndFrameEndClears)
{
    input->SetKeyPressed(KeyCodeFromName("return"), true);
    input->m_Input.m_MouseDelta[0] = 2.0f;
    input->BeginFrame();
    EXPECT_TRUE(input->ButtonPressedThisFrame("Submit"));
    EXPECT_EQ(input->AxisRawValue("Submit"), 1.0f);
    EXPECT_NEAR(input->AxisValue("Mouse X"), 0.2f, 1e-6f);
    input->EndFrame();
    EXPECT_FALSE(input->ButtonPressedThisFrame("Submit"));
    EXPECT_TRUE(input->IsKeyHeld(KeyCodeFromName("return")));
    EXPECT_EQ(input->m_Input.m_MouseDelta[0], 0.0f);
    input->SetJoystickAxisValue(3, 2, 0.5f);
    input->CheckConsistency();
    EXPECT_FALSE(input->IsKeyHeld(KeyCodeFromName("return")));
    EXPECT_EQ(input->JoystickAxisValue(3, 2), 0.0f);
    EXPECT_EQ(input->AxisValue("Mouse X"), 0.0f);
}
}
