// The UI component base: the activity test over the enabled flag and the hierarchy, the destruction
// test, and the engine's messages reaching a component that overrides none of the hooks.
#include "tests/scripts/ui/UIScriptFixture.h"

namespace ui_behaviour_tests
{
using namespace ui_test;

using Base = VornaEngine_EventSystems_UIBehaviour_t;

class UIBehaviourTest : public UIScriptTest
{
protected:
    // A selectable: the library's one concrete component so far, which overrides none of the hooks.
    Base* Add(GameObject& holder) { return Wrap<Base>(AddLibraryScript(holder, "Selectable")); }
};

TEST_F(UIBehaviourTest, EnabledComponentOnActiveObjectIsActive)
{
    GameObject& holder = NewGameObject();
    Base* component = Add(holder);
    Frame();
    EXPECT_TRUE(CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(component));
    EXPECT_FALSE(Call_VornaEngine_EventSystems_UIBehaviour_IsDestroyed(component));
}

TEST_F(UIBehaviourTest, DisabledComponentOnActiveObjectIsNotActive)
{
    GameObject& holder = NewGameObject();
    Base* component = Add(holder);
    Call_VornaEngine_Behaviour_set_enabled_Boolean(component, false);
    Frame();
    EXPECT_FALSE(CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(component));
}

TEST_F(UIBehaviourTest, EnabledComponentUnderInactiveParentIsNotActive)
{
    GameObject& parent = NewGameObject();
    GameObject& child = NewGameObject();
    Base* component = Add(child);
    child.GetTransform().SetParent(&parent.GetTransform());
    Frame();
    ASSERT_TRUE(CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(component));
    parent.Deactivate(kNormalDeactivate);
    EXPECT_FALSE(CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(component));
    EXPECT_TRUE(Call_VornaEngine_Behaviour_get_enabled(component));
}

TEST_F(UIBehaviourTest, DestroyedComponentIsDestroyedWhileItsReferenceLives)
{
    GameObject& holder = NewGameObject();
    Base* component = Add(holder);
    Frame();
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(component);
    EXPECT_TRUE(Call_VornaEngine_EventSystems_UIBehaviour_IsDestroyed(component));
}

// The life-cycle and layout messages find the empty hooks: nothing is logged, nothing raised.
TEST_F(UIBehaviourTest, EngineMessagesReachTheEmptyHooks)
{
    LogCapture log;
    GameObject& holder = NewGameObject();
    Base* component = Add(holder);
    Frames(2);
    holder.Deactivate(kNormalDeactivate);
    holder.Activate();
    Frame();
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(component);
    EXPECT_EQ(log.Text(), "");
}

} // namespace ui_behaviour_tests
