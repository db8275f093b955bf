// GUI state: control ids outside and inside owners, their stability across events and under inserted
// controls, the event types scripts and controls see (enabled, disabled, mouse outside the clip, a hot
// control), and Tab cycling between owners by a table.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/IMGUI/GUIState.h"

namespace
{
class GUIStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateGUIState();
        state = &GetGUIState();
        state->SetHotControl(0);
    }
    void TearDown() override
    {
        state->SetHotControl(0);
        DestroyGUIState();
    }

    // One owner call at event `type` asking for ids of the hints in order (focus type 1).
    std::vector<int32_t> Run(GUIOwnerState& owner, int type, const std::vector<int32_t>& hints)
    {
        state->GetCurrentEvent().type = type;
        state->BeginOnGUI(owner);
        std::vector<int32_t> ids;
        for (int32_t hint : hints)
            ids.push_back(state->GetControlID(hint, 1));
        state->EndOnGUI();
        return ids;
    }

    // The clip stack begun with the mouse at (x, y), optionally inside a pushed area.
    void MouseAt(float x, float y, const Rectf* area = nullptr)
    {
        GUIEvent& event = state->GetCurrentEvent();
        event.mousePosition = Vector2f(x, y);
        event.delta = Vector2f(0, 0);
        state->m_ClipStack.BeginOnGUI(event);
        if (area != nullptr)
            state->m_ClipStack.Push(event, *area, Vector2f(0, 0), Vector2f(0, 0), false);
    }

    GUIState* state = nullptr;
};

TEST_F(GUIStateTest, IdsOutsideOwnersCountUpAndAUsedEventGetsMinusOne)
{
    const int32_t first = state->GetControlID(5, 0);
    EXPECT_EQ(state->GetControlID(5, 0), first + 1);
    EXPECT_EQ(state->GetControlIDWithRect(9, 1, Rectf(0, 0, 1, 1)), first + 2);

    GUIOwnerState owner;
    state->GetCurrentEvent().type = 12;
    state->BeginOnGUI(owner);
    EXPECT_EQ(state->GetControlID(5, 0), -1);
    state->EndOnGUI();
    EXPECT_TRUE(owner.records.empty());
}

TEST_F(GUIStateTest, IdsStayAcrossEventsAndComeBackAfterAnInsertedControlGoes)
{
    GUIOwnerState owner;
    const std::vector<int32_t> buttons = Run(owner, 8, {2, 2});
    EXPECT_NE(buttons[0], buttons[1]);
    EXPECT_EQ(Run(owner, 7, {2, 2}), buttons);
    EXPECT_EQ(Run(owner, 0, {2, 2}), buttons);

    // A control of another hint in front: it and both buttons get fresh ids, kept while it stays.
    const std::vector<int32_t> inserted = Run(owner, 8, {7, 2, 2});
    EXPECT_GT(inserted[0], buttons[1]);
    EXPECT_GT(inserted[1], inserted[0]);
    EXPECT_GT(inserted[2], inserted[1]);
    EXPECT_EQ(Run(owner, 7, {7, 2, 2}), inserted);
    // Removed again: the buttons find their first ids.
    EXPECT_EQ(Run(owner, 8, {2, 2}), buttons);
    EXPECT_EQ(state->m_OnGUIDepth, 0);
}

TEST_F(GUIStateTest, BeginningAnOwnerResetsColoursFlagsAndDepth)
{
    state->m_Color = ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f);
    state->m_BackgroundColor = ColorRGBAf(0, 0, 0, 0);
    state->m_Enabled = 0;
    state->m_Changed = 1;
    GUIOwnerState owner;
    owner.firstFocusableID = 4;
    owner.hasKeyboardControl = true;
    state->BeginOnGUI(owner);
    EXPECT_EQ(state->m_Color, ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(state->m_BackgroundColor, ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(state->m_Enabled, 1);
    EXPECT_EQ(state->m_Changed, 0);
    EXPECT_EQ(state->m_Depth, 1);
    EXPECT_EQ(state->m_CurrentOwner, &owner);
    EXPECT_EQ(owner.firstFocusableID, -1);
    EXPECT_FALSE(owner.hasKeyboardControl);
    state->EndOnGUI();
    EXPECT_EQ(state->m_CurrentOwner, nullptr);
}

TEST_F(GUIStateTest, EventTypesSeenByScriptsAndControls)
{
    const Rectf area(10, 10, 20, 20);
    struct Case
    {
        int type;
        bool enabled;
        bool inside;
        int hot;         // 0 or the id of the hot control (1 or 2)
        int keyboard;    // keyboard control
        int scriptSees;  // GetEventType
        int controlSees; // GetEventTypeForControl for control 1
    };
    const Case cases[] = {
        // No hot control: the script's type for every control.
        {0, true, true, 0, 0, 0, 0},
        {0, true, false, 0, 0, 11, 11},
        {1, true, false, 0, 0, 11, 11},
        {9, true, false, 0, 0, 11, 11},
        {10, true, false, 0, 0, 11, 11},
        {3, true, false, 0, 0, 3, 3},
        {4, true, false, 0, 0, 4, 4},
        {13, true, false, 0, 0, 13, 13},
        {0, false, true, 0, 0, 11, 11},
        {7, false, true, 0, 0, 7, 7},
        {8, false, true, 0, 0, 8, 8},
        {12, false, true, 0, 0, 12, 12},
        {4, false, true, 0, 0, 11, 11},
        // A hot control: mouse events outside the clip reach only it.
        {3, true, false, 1, 0, 3, 3},
        {3, true, false, 2, 0, 3, 11},
        {3, true, true, 2, 0, 3, 3},
        {3, false, true, 1, 0, 11, 11},
        {0, true, false, 2, 0, 11, 11},
        // Keys reach the hot and the keyboard control, or any control while the mouse is inside.
        {4, true, false, 2, 0, 4, 11},
        {4, true, false, 2, 1, 4, 4},
        {4, true, false, 1, 0, 4, 4},
        {5, true, true, 2, 0, 5, 5},
        {6, false, true, 1, 1, 11, 11},
        {7, true, false, 2, 0, 7, 7},
    };
    for (const Case& c : cases)
    {
        MouseAt(c.inside ? 15.0f : 50.0f, 15.0f, &area);
        state->GetCurrentEvent().type = c.type;
        state->m_Enabled = c.enabled ? 1 : 0;
        state->SetHotControl(c.hot);
        state->m_KeyboardControl = c.keyboard;
        const GUIEvent& event = state->GetCurrentEvent();
        EXPECT_EQ(state->GetEventType(event), c.scriptSees)
            << "type " << c.type << " enabled " << c.enabled << " inside " << c.inside << " hot " << c.hot;
        EXPECT_EQ(state->GetEventTypeForControl(event, 1), c.controlSees)
            << "type " << c.type << " enabled " << c.enabled << " inside " << c.inside << " hot " << c.hot;
    }
}

// Owners with focusable controls as a key down meets them; the keyboard control decides the search notes.
TEST_F(GUIStateTest, TabCyclesWithinAndBetweenOwners)
{
    GUIOwnerState a, b, empty;
    const std::vector<int32_t> idsA = Run(a, 8, {1, 1, 1});
    const std::vector<int32_t> idsB = Run(b, 8, {1, 1});
    struct Case
    {
        std::vector<GUIOwnerState*> owners;
        int32_t keyboard;
        bool forward;
        int32_t expected;
    };
    const Case cases[] = {
        {{&a, &b}, idsA[0], true, idsA[1]},
        {{&a, &b}, idsA[2], true, idsB[0]},  // last of a: first of b
        {{&a, &b}, idsB[1], true, idsA[0]},  // last of the last owner wraps to the first
        {{&a, &b}, 0, true, idsA[0]},        // nobody focused: the first owner's first
        {{&a, &b}, idsA[1], false, idsA[0]},
        {{&a, &b}, idsA[0], false, idsB[1]}, // first of the first owner wraps to the last
        {{&a, &b}, idsB[0], false, idsA[2]},
        {{&a, &b}, 0, false, idsB[1]},
        {{&empty, &b}, idsB[1], true, idsB[0]}, // an owner without focusable controls is skipped
        {{&empty}, 0, true, 0},
        {{&empty}, 0, false, 0},
        {{}, 5, true, 0},
    };
    for (const Case& c : cases)
    {
        state->m_KeyboardControl = c.keyboard;
        // The key down pass notes each owner's neighbours of the keyboard control.
        for (GUIOwnerState* owner : c.owners)
            Run(*owner, 4, owner == &a ? std::vector<int32_t>{1, 1, 1} : owner == &b ? std::vector<int32_t>{1, 1} : std::vector<int32_t>{});
        state->CycleKeyboardControl(c.owners, c.forward);
        EXPECT_EQ(state->m_KeyboardControl, c.expected) << "from " << c.keyboard << (c.forward ? " forward" : " back");
    }
}

TEST_F(GUIStateTest, ControlsThatTakeNoFocusAndDisabledKeysLeaveTheTabNotesAlone)
{
    GUIOwnerState owner;
    state->GetCurrentEvent().type = 4;
    state->BeginOnGUI(owner);
    state->GetControlID(3, 0);
    state->GetControlID(3, 2);
    EXPECT_EQ(owner.firstFocusableID, -1);
    const int32_t focusable = state->GetControlID(3, 7);
    EXPECT_EQ(owner.firstFocusableID, focusable);
    state->EndOnGUI();

    GUIOwnerState disabled;
    state->BeginOnGUI(disabled);
    state->m_Enabled = 0;
    state->GetControlID(3, 1);
    EXPECT_EQ(disabled.lastFocusableID, -1);
    state->EndOnGUI();
}
} // namespace
