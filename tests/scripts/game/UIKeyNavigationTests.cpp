// Key navigation through the event camera's selection: the arrow keys and Tab (forwards and with Shift
// backwards) move it between neighbours, unusable neighbours do nothing, a click can move it, an object
// can take it when enabled; a selected input field keeps the letter keys for typing; key bindings press
// and click their object (with a modifier only while it is held, never while a field has the focus) or
// select it, and the key that submits a field does not select it again on release.
#include "UIEventFixture.h"

namespace ui_event_test
{
namespace
{

using KeysRef = Game_ButtonKeys_t*;
using BindingRef = Game_KeyBinding_t*;
constexpr int kUp = 273, kDown = 274, kRight = 275, kLeft = 276, kTab = 9, kShift = 304, kControl = 306, kKeyD = 100,
              kReturn = 13, kF = 102;

class UIKeyNavigationTest : public UIEventTest
{
protected:
    void TearDown() override
    {
        auto* s = Statics_Game_UIInput();
        s->focused = s->current = nullptr;
        UIEventTest::TearDown();
    }
    KeysRef Keyed(const char* name, float x, float y = kScreenH / 2)
    {
        return Add<Game_ButtonKeys_t>(Box(name, x, y, 50, 50, 0, false), "ButtonKeys");
    }
    static std::string Selected()
    {
        auto* g = Call_Game_UICamera_get_selectedObject();
        return g != nullptr ? Text(Call_VornaEngine_Object_get_name(g)) : "<none>";
    }
    void SelectNow(void* component)
    {
        Call_Game_UICamera_set_selectedObject_VornaEngine_GameObject(
            Call_VornaEngine_Component_get_gameObject(reinterpret_cast<VornaEngine_Component_t*>(component)));
        Frame();
    }
    // The key pressed for one frame, then released for one.
    void Tap(std::vector<int> keys)
    {
        Keys(keys);
        Keys({});
    }
};

TEST_F(UIKeyNavigationTest, ArrowsAndTabMoveTheSelectionToUsableNeighbours)
{
    KeysRef a = Keyed("A", 200), b = Keyed("B", 400), c = Keyed("C", 600), d = Keyed("D", 800);
    a->rightNeighbour = b;
    b->leftNeighbour = a;
    b->upNeighbour = c;
    c->downNeighbour = d;
    SelectNow(a);
    ASSERT_EQ(Selected(), "A");
    Tap({kRight});
    EXPECT_EQ(Selected(), "B");
    Tap({kDown});
    EXPECT_EQ(Selected(), "B") << "no down neighbour";
    Tap({kLeft});
    EXPECT_EQ(Selected(), "A");
    Tap({kRight});
    // Tab on B: right, down, up, left in that order; only up (C) and left (A) are set, right and down are not.
    b->leftNeighbour = nullptr;
    Tap({kTab});
    EXPECT_EQ(Selected(), "C");
    // C's only neighbour is down: Shift+Tab tries left, up, down, right and finds it.
    Tap({kShift, kTab});
    EXPECT_EQ(Selected(), "D");

    // An inactive neighbour is not usable.
    d->upNeighbour = c;
    ObjectOf(c).SetActive(false);
    Tap({kUp});
    EXPECT_EQ(Selected(), "D");
}

TEST_F(UIKeyNavigationTest, AClickMovesTheSelectionAndAnObjectTakesItWhenEnabled)
{
    KeysRef a = Keyed("A", 200), b = Keyed("B", 400);
    a->clickSelects = b;
    Mouse(200, kScreenH / 2, false);
    Mouse(200, kScreenH / 2, true);
    Mouse(200, kScreenH / 2, false);
    Frame();
    EXPECT_EQ(Selected(), "B") << "clicking A selects B";

    // Enabled with nothing active selected: it takes the selection; with B selected and active it does not.
    KeysRef c = Keyed("C", 600);
    c->selectOnEnable = true;
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(c), false);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(c), true);
    Frame();
    EXPECT_EQ(Selected(), "B");
    ObjectOf(b).SetActive(false);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(c), false);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(c), true);
    Frame();
    EXPECT_EQ(Selected(), "C");
    EXPECT_EQ(Statics_Game_UICamera()->currentScheme, 2) << "the controller scheme";
}

TEST_F(UIKeyNavigationTest, ASelectedInputFieldKeepsTheLetterKeysButTheArrowsStillNavigate)
{
    KeysRef a = Keyed("A", 200), b = Keyed("B", 400);
    a->rightNeighbour = b;
    SelectNow(a);
    Tap({kKeyD});
    EXPECT_EQ(Selected(), "B") << "D navigates like the right arrow";
    EXPECT_FALSE(Statics_Game_UICamera()->inputHasFocus);

    KeysRef field = Keyed("Field", 600);
    Add<Game_UIInput_t>(ObjectOf(field), "UIInput");
    field->rightNeighbour = a;
    SelectNow(field);
    Tap({kKeyD});
    EXPECT_EQ(Selected(), "Field") << "typed into the field, not navigation";
    EXPECT_TRUE(Statics_Game_UICamera()->inputHasFocus);
    Tap({kRight});
    EXPECT_EQ(Selected(), "A");
}

TEST_F(UIKeyNavigationTest, ABindingPressesAndClicksItsObjectOnlyWithItsModifierAndNotWhileTyping)
{
    GameObject& target = Box("Target", 300, kScreenH / 2);
    BindingRef binding = Add<Game_KeyBinding_t>(target, "KeyBinding");
    binding->boundKey = kF;
    binding->modifierKey = 2;
    Frame();
    TakeLines();
    Keys({kF});
    Keys({});
    EXPECT_EQ(TakeLines(), Lines{}) << "without Control nothing";
    EXPECT_EQ(Keys({kControl, kF}), Lines{"Target OnPress True"});
    EXPECT_EQ(Keys({kControl}), (Lines{"Target OnPress False", "Target OnClick"}));
    Keys({kControl, kF});
    EXPECT_EQ(Keys({}), Lines{}) << "released after the modifier: no click";
    TakeLines();

    // While an input field holds the selection, no binding fires.
    binding->modifierKey = 0;
    GameObject& fieldObject = Box("Field", 700, kScreenH / 2, 100, 100, 0, false);
    Add<Game_UIInput_t>(fieldObject, "UIInput");
    Call_Game_UICamera_set_selectedObject_VornaEngine_GameObject(Wrap<VornaEngine_GameObject_t>(&fieldObject));
    Frame();
    Frame(); // the key pass has seen the field selected
    ASSERT_TRUE(Statics_Game_UICamera()->inputHasFocus);
    Keys({kF});
    Keys({});
    EXPECT_EQ(TakeLines(), Lines{});
}

TEST_F(UIKeyNavigationTest, ASelectBindingOnAFieldIgnoresTheReleaseOfTheKeyThatSubmittedIt)
{
    GameObject& other = Box("Other", 200, kScreenH / 2, 100, 100, 0, false);
    GameObject& fieldObject = Box("Field", 600, kScreenH / 2, 100, 100, 0, false);
    auto* input = Add<Game_UIInput_t>(fieldObject, "UIInput");
    BindingRef binding = Add<Game_KeyBinding_t>(fieldObject, "KeyBinding");
    binding->boundKey = kReturn;
    binding->keyAction = 1;
    Frame();
    EXPECT_TRUE(binding->onInputField);
    Call_Game_UICamera_set_selectedObject_VornaEngine_GameObject(Wrap<VornaEngine_GameObject_t>(&other));
    Frame();
    // Return held: the field submits (as its keyboard's done would) with Return as the event camera's key.
    Keys({kReturn});
    Statics_Game_UICamera()->currentKey = kReturn;
    Call_Game_UIInput_Submit(input);
    EXPECT_TRUE(binding->ignoreNextRelease);
    Keys({});
    EXPECT_EQ(Selected(), "Other") << "the release after the submit is ignored";
    EXPECT_FALSE(binding->ignoreNextRelease);
    Tap({kReturn});
    EXPECT_EQ(Selected(), "Field") << "the next release selects the field";
}

} // namespace
} // namespace ui_event_test
