// The navigation record's default and the safe destruction of engine objects in play.
#include "tests/scripts/ui/UIScriptFixture.h"

namespace ui_navigation_tests
{
using namespace ui_test;

// The tests use the base fixture as it is. One reads and changes navigation records, which are
// plain values passed by address; the others follow engine objects through the safe destroy
// helpers. Those that follow an object to its end keep its instance ID, which shows whether the
// native object still exists, while the managed wrapper outlives that object and then compares
// equal to null.
class NavigationTest : public UIScriptTest
{
};

TEST_F(NavigationTest, DefaultIsAutomaticWithoutNeighboursAndAFreshCopyEachTime)
{
    VornaEngine_UI_Navigation_t first = Call_VornaEngine_UI_Navigation_get_defaultNavigation();
    EXPECT_EQ(Call_VornaEngine_UI_Navigation_get_mode(&first), 3);
    EXPECT_EQ(Call_VornaEngine_UI_Navigation_get_selectOnUp(&first), nullptr);
    EXPECT_EQ(Call_VornaEngine_UI_Navigation_get_selectOnDown(&first), nullptr);
    EXPECT_EQ(Call_VornaEngine_UI_Navigation_get_selectOnLeft(&first), nullptr);
    EXPECT_EQ(Call_VornaEngine_UI_Navigation_get_selectOnRight(&first), nullptr);

    GameObject& holder = NewGameObject();
    auto* neighbour = Wrap<VornaEngine_UI_Selectable_t>(AddLibraryScript(holder, "Selectable"));
    // Changes a number and a reference in the first record, so that a default sharing storage with
    // it would show up in the second.
    Call_VornaEngine_UI_Navigation_set_mode_VornaEngine_UI_NavigationMode(&first, 4);
    Call_VornaEngine_UI_Navigation_set_selectOnLeft_VornaEngine_UI_Selectable(&first, neighbour);
    EXPECT_EQ(Call_VornaEngine_UI_Navigation_get_selectOnLeft(&first), neighbour);

    VornaEngine_UI_Navigation_t second = Call_VornaEngine_UI_Navigation_get_defaultNavigation();
    EXPECT_EQ(Call_VornaEngine_UI_Navigation_get_mode(&second), 3);
    EXPECT_EQ(Call_VornaEngine_UI_Navigation_get_selectOnLeft(&second), nullptr);
}

// In play a game object leaves its parent at once and is gone after the end of the frame.
TEST_F(NavigationTest, SafeDestroyDetachesAGameObjectAtOnceAndDestroysItAtTheFrameEnd)
{
    GameObject& parent = NewGameObject();
    GameObject& child = NewGameObject();
    child.GetTransform().SetParent(&parent.GetTransform());
    // Without a child to begin with, the count of 0 after the call would prove nothing.
    ASSERT_EQ(parent.GetTransform().GetChildrenCount(), 1);
    // Taken while the child is alive; once it is destroyed the native reference must not be used
    // to ask for it.
    const int32_t id = child.GetInstanceID();
    auto* managed = Wrap(&child);

    Call_VornaEngine_UI_UIObjectUtility_SafeDestroy_VornaEngine_Object(managed);
    EXPECT_EQ(parent.GetTransform().GetChildrenCount(), 0);
    EXPECT_NE(PPtrBase::Dereference(id), nullptr);
    Frame();
    EXPECT_EQ(PPtrBase::Dereference(id), nullptr);
    EXPECT_TRUE(Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(managed, nullptr));
}

// Off the editor the immediate form also waits for the end of the frame; a component keeps its place.
TEST_F(NavigationTest, SafeDestroyImmediateDefersInThePlayer)
{
    GameObject& holder = NewGameObject();
    MonoBehaviour* behaviour = AddLibraryScript(holder, "Selectable");
    const int32_t id = behaviour->GetInstanceID();
    auto* managed = Wrap(behaviour);
    Call_VornaEngine_UI_UIObjectUtility_SafeDestroyImmediate_VornaEngine_Object(managed);
    // This check shows the deferral. Looking only after the frame would also pass if the object
    // had been destroyed on the spot.
    EXPECT_NE(PPtrBase::Dereference(id), nullptr);
    Frame();
    EXPECT_EQ(PPtrBase::Dereference(id), nullptr);
}

TEST_F(NavigationTest, BothIgnoreNullAndDestroyedObjects)
{
    LogCapture log;
    GameObject& holder = NewGameObject();
    auto* managed = Wrap(AddLibraryScript(holder, "Selectable"));
    // Leaves managed as a non-null reference to a destroyed object, a different case from the
    // plain nullptr passed below.
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(managed);
    // The four calls share one lambda, so an exception in one would skip those after it.
    EXPECT_EQ(RaisedClass([&] {
                  Call_VornaEngine_UI_UIObjectUtility_SafeDestroy_VornaEngine_Object(nullptr);
                  Call_VornaEngine_UI_UIObjectUtility_SafeDestroyImmediate_VornaEngine_Object(nullptr);
                  Call_VornaEngine_UI_UIObjectUtility_SafeDestroy_VornaEngine_Object(managed);
                  Call_VornaEngine_UI_UIObjectUtility_SafeDestroyImmediate_VornaEngine_Object(managed);
              }),
              "");
    // Runs the frame end before the log is read, so a message from a deferred destruction would be
    // seen too.
    Frame();
    EXPECT_EQ(log.Text(), "");
}

} // namespace ui_navigation_tests
