// Layout rebuilds: the root found for a changed rectangle, the four passes over its subtree (sizes
// bottom-up, placement top-down, self drivers first), the descent rules, and the effective sizes.
#include "tests/scripts/ui/UIScriptFixture.h"

namespace ui_layout_rebuilder_tests
{
using namespace ui_test;

using Sized = UIFixtures_SizedElement_t;
using Driver = UIFixtures_PlainDriver_t;
using RectRef = VornaEngine_RectTransform_t;

// Scripts added here record their calls under a label, and the tests compare the whole list from
// WillRender. An extra, missing or reordered call therefore fails a test just as a wrong one does.
class LayoutRebuilderTest : public UIScriptTest
{
protected:
    // The kind picks the script class, but the label is always written through the Driver type, so
    // any kind passed here must hold m_Label where Driver does.
    Driver* AddDriver(RectTransform& rect, const char* kind, const char* label)
    {
        auto* driver = Wrap<Driver>(AddScript(*rect.GetGameObjectPtr(), kind));
        driver->m_Label = S(label);
        return driver;
    }
    // By default the element has no opinion on any size. Only the widths can be given, and tests
    // that check call order need just the label.
    Sized* AddSized(RectTransform& rect, const char* label, float minWidth = -1, float preferredWidth = -1, int priority = 1)
    {
        auto* sized = Wrap<Sized>(AddScript(*rect.GetGameObjectPtr(), "SizedElement"));
        sized->m_Label = S(label);
        sized->m_MinWidth = minWidth;
        sized->m_PreferredWidth = preferredWidth;
        // A negative size means no opinion, so these four never decide a result.
        sized->m_FlexibleWidth = sized->m_MinHeight = sized->m_PreferredHeight = sized->m_FlexibleHeight = -1;
        sized->m_Priority = priority;
        return sized;
    }
    // Marks the rectangle only; the tests then run the passes with WillRender.
    static void Mark(RectTransform& rect) { Call_VornaEngine_UI_LayoutRebuilder_MarkForLayout_VornaEngine_RectTransform(Wrap<RectRef>(&rect)); }
};

// Three nested groups: marking the innermost child's rectangle lays out from the outermost group once.
TEST_F(LayoutRebuilderTest, TheOutermostOfNestedGroupsIsTheOneRoot)
{
    RectTransform& a = NewRect("a");
    RectTransform& b = NewRect("b", &a);
    RectTransform& c = NewRect("c", &b);
    RectTransform& d = NewRect("d", &c);
    AddDriver(a, "ChildDriver", "A");
    AddDriver(b, "ChildDriver", "B");
    AddDriver(c, "ChildDriver", "C");
    // The walk climbs from d, which has no script of its own, through C and B to A. The second
    // mark ends at the same root, so the list holds six calls and not twelve.
    Mark(d);
    Mark(c);
    EXPECT_EQ(WillRender(), (Calls{"A:place0", "B:place0", "C:place0", "A:place1", "B:place1", "C:place1"}));
}

// The walk from d accepts C, then meets the disabled B and stops. A is enabled but is never
// reached, so C is the root.
TEST_F(LayoutRebuilderTest, ADisabledGroupStopsTheWalkUpwards)
{
    RectTransform& a = NewRect("a");
    RectTransform& b = NewRect("b", &a);
    RectTransform& c = NewRect("c", &b);
    RectTransform& d = NewRect("d", &c);
    AddDriver(a, "ChildDriver", "A");
    Call_VornaEngine_Behaviour_set_enabled_Boolean(AddDriver(b, "ChildDriver", "B"), false);
    AddDriver(c, "ChildDriver", "C");
    Mark(d);
    EXPECT_EQ(WillRender(), (Calls{"C:place0", "C:place1"}));
}

// An element only reports sizes. With no controller on b or on its parent a, neither mark finds a
// root.
TEST_F(LayoutRebuilderTest, ARectangleNoLayoutControlsQueuesNothing)
{
    RectTransform& a = NewRect("a");
    RectTransform& b = NewRect("b", &a);
    AddSized(b, "B");
    Mark(b);
    Mark(a);
    EXPECT_EQ(WillRender(), Calls{});
}

// Sizes: children before their parent, a child without a rectangle transform skipped with everything
// below it; placement: the parent before its children.
TEST_F(LayoutRebuilderTest, SizesGoUpAndPlacementGoesDownSkippingPlainTransforms)
{
    RectTransform& a = NewRect("a");
    RectTransform& b = NewRect("b", &a);
    GameObject& plain = NewGameObject();
    plain.GetTransform().SetParent(&a);
    RectTransform& under = NewRect("under");
    under.SetParent(&plain.GetTransform(), kLocalPositionStays);
    AddSized(a, "A");
    AddDriver(a, "ChildDriver", "A");
    AddSized(b, "B");
    AddDriver(b, "PlainDriver", "B");
    // U has both an element and a driver, so it would show up in the sizes and the placement if
    // either descent went through the plain transform.
    AddSized(under, "U");
    AddDriver(under, "PlainDriver", "U");
    Mark(b);
    // Axis 0 is sized and placed in full before axis 1 is sized, so heights can depend on the
    // widths just given.
    EXPECT_EQ(WillRender(), (Calls{"B:size0", "A:size0", "A:place0", "B:place0", "B:size1", "A:size1", "A:place1", "B:place1"}));
}

// No active layout element on the root: its children are not sized; no controller on a child: the
// placement does not go below it.
TEST_F(LayoutRebuilderTest, ARectangleWithoutElementsOrControllersEndsThatDescent)
{
    RectTransform& a = NewRect("a");
    RectTransform& b = NewRect("b", &a);
    RectTransform& c = NewRect("c", &b);
    AddDriver(a, "ChildDriver", "A");
    // B would record size0 and size1 if the sizing went below a, and C would record its placement
    // if that went below b.
    AddSized(b, "B");
    AddDriver(c, "PlainDriver", "C");
    Mark(a);
    EXPECT_EQ(WillRender(), (Calls{"A:place0", "A:place1"}));
}

// The group is added first and still runs second, so the kind of controller decides and not the
// order of the components. This holds on each axis.
TEST_F(LayoutRebuilderTest, SelfDriversArePlacedBeforeOtherControllersOnOneObject)
{
    RectTransform& a = NewRect("a");
    AddDriver(a, "PlainDriver", "group");
    AddDriver(a, "SelfDriver", "fitter");
    Mark(a);
    EXPECT_EQ(WillRender(), (Calls{"fitter:place0", "group:place0", "fitter:place1", "group:place1"}));
}

TEST_F(LayoutRebuilderTest, RebuildWorksOnlyInTheLayoutPhase)
{
    RectTransform& a = NewRect("a");
    AddDriver(a, "PlainDriver", "A");
    // A record built by hand with just its root lets Rebuild be called directly, without the
    // queue.
    VornaEngine_UI_LayoutRebuilder_t record{};
    record.m_Root = Wrap<RectRef>(&a);
    // Drops whatever setting up the object recorded, so the empty list below speaks for Rebuild
    // alone.
    ScriptCallRecord().clear();
    for (int phase : {0, 2, 3, 4})
        Call_VornaEngine_UI_LayoutRebuilder_Rebuild_VornaEngine_UI_CanvasRebuildPhase(&record, phase);
    EXPECT_EQ(TakeCalls(), Calls{});
    // One call in phase 1 runs the passes for both axes.
    Call_VornaEngine_UI_LayoutRebuilder_Rebuild_VornaEngine_UI_CanvasRebuildPhase(&record, 1);
    EXPECT_EQ(TakeCalls(), (Calls{"A:place0", "A:place1"}));
}

// ---- effective sizes, by (priority, min width) of the elements on one rectangle.

struct PropertyCase
{
    const char* name;
    // Pairs of priority and min width, in the order the elements are added.
    std::vector<std::pair<int, float>> elements;
    float expected;
};

TEST_F(LayoutRebuilderTest, TheHighestPriorityWithAnOpinionDecides)
{
    // In the second case priority 1 holds -1 and is passed over, so priority 0 gives 50. In the
    // fourth, priority 2 has an opinion, so its 10 beats the 90 below it.
    const PropertyCase cases[] = {
        {"no element", {}, 0},
        {"a higher priority without opinion", {{1, -1}, {0, 50}}, 50},
        {"equal priorities: the larger", {{0, 30}, {0, 50}}, 50},
        {"a higher priority wins over a larger value", {{0, 90}, {2, 10}}, 10},
        {"no opinion at all", {{3, -1}, {1, -5}}, 0},
    };
    for (const PropertyCase& c : cases)
    {
        // A new rectangle for each case keeps the elements of earlier cases out of the result.
        RectTransform& rect = NewRect(c.name);
        for (const auto& [priority, width] : c.elements)
            AddSized(rect, "e", width, -1, priority);
        EXPECT_EQ(Call_VornaEngine_UI_LayoutQuery_GetMinWidth_VornaEngine_RectTransform(Wrap<RectRef>(&rect)), c.expected) << c.name;
    }
}

TEST_F(LayoutRebuilderTest, DisabledElementsHaveNoSayAndPreferredIsNeverBelowMin)
{
    RectTransform& rect = NewRect("r");
    // Preferred 20 lies below min 80, so the effective preferred width is raised to 80.
    AddSized(rect, "small", 80, 20, 1);
    // At priority 9 this element would turn every width below into 500 if disabled elements
    // counted.
    Call_VornaEngine_Behaviour_set_enabled_Boolean(AddSized(rect, "off", 500, 500, 9), false);
    RectRef* r = Wrap<RectRef>(&rect);
    EXPECT_EQ(Call_VornaEngine_UI_LayoutQuery_GetMinWidth_VornaEngine_RectTransform(r), 80);
    EXPECT_EQ(Call_VornaEngine_UI_LayoutQuery_GetPreferredWidth_VornaEngine_RectTransform(r), 80);
    EXPECT_EQ(Call_VornaEngine_UI_LayoutQuery_GetPreferredSize_VornaEngine_RectTransform_Int32(r, 0), 80);
    // The height's flexible size was left at -1, and with no opinion the query gives 0, not -1.
    EXPECT_EQ(Call_VornaEngine_UI_LayoutQuery_GetFlexibleSize_VornaEngine_RectTransform_Int32(r, 1), 0);
    // A null rectangle gives 0 as well.
    EXPECT_EQ(Call_VornaEngine_UI_LayoutQuery_GetMinWidth_VornaEngine_RectTransform(nullptr), 0);
}

} // namespace ui_layout_rebuilder_tests
