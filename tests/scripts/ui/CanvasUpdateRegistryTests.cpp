// The canvas update registry: one entry per element, layout work ordered by depth, the refusals while a
// queue's phases run, an element's exception confined to its phase, destroyed elements dropped, and a
// layout pass whose elements keep queueing new ones ended with a log line.
#include "tests/scripts/ui/UIScriptFixture.h"

namespace ui_canvas_update_registry_tests
{
using namespace ui_test;
using Element = UIFixtures_RecordingElement_t;
using zentu::vm::ManagedObject;

class CanvasUpdateRegistryTest : public UIScriptTest
{
protected:
    Element* NewElement(const char* name, Transform* transform = nullptr)
    {
        return New_UIFixtures_RecordingElement_String_VornaEngine_Transform(
            S(name), transform ? Wrap<VornaEngine_Transform_t>(transform) : nullptr);
    }
    static void ForLayout(Element* e) { Call_VornaEngine_UI_CanvasUpdateRegistry_RegisterForLayoutRebuild_VornaEngine_UI_IRebuildableElement(reinterpret_cast<ManagedObject*>(e)); }
    static void ForGraphic(Element* e) { Call_VornaEngine_UI_CanvasUpdateRegistry_RegisterForGraphicRebuild_VornaEngine_UI_IRebuildableElement(reinterpret_cast<ManagedObject*>(e)); }
};

TEST_F(CanvasUpdateRegistryTest, AnElementRegisteredTwiceIsRebuiltOncePerPhase)
{
    Element* a = NewElement("a");
    ForGraphic(a);
    ForGraphic(a);
    EXPECT_EQ(WillRender(), (Calls{"a:3", "a:4"}));
    EXPECT_EQ(WillRender(), Calls{});
}

// The child is queued first; the parent, with fewer ancestors, is rebuilt first in every layout phase.
TEST_F(CanvasUpdateRegistryTest, LayoutWorkRunsParentsBeforeChildren)
{
    GameObject& parent = NewGameObject();
    GameObject& child = NewGameObject();
    child.GetTransform().SetParent(&parent.GetTransform());
    Element* c = NewElement("child", &child.GetTransform());
    Element* p = NewElement("parent", &parent.GetTransform());
    ForLayout(c);
    ForLayout(p);
    EXPECT_EQ(WillRender(), (Calls{"parent:0", "child:0", "parent:1", "child:1", "parent:2", "child:2"}));
}

TEST_F(CanvasUpdateRegistryTest, GraphicRegistrationFromAGraphicPhaseIsRefusedWithAnError)
{
    LogCapture log;
    Element* a = NewElement("a");
    a->m_RegisterGraphicInPhase = 3;
    ForGraphic(a);
    EXPECT_EQ(WillRender(), (Calls{"a:3", "a:4"}));
    EXPECT_EQ(log.Count("asked for a graphic rebuild while the graphic rebuilds run"), 1);
    EXPECT_TRUE(log.Contains("a asked for a graphic rebuild"));
    EXPECT_EQ(WillRender(), Calls{});
}

// Leaving during the layout phases: refused for the layout queue (logged), done for the graphic queue.
TEST_F(CanvasUpdateRegistryTest, UnregisteringDuringLayoutStaysForLayoutButLeavesTheGraphicQueue)
{
    LogCapture log;
    Element* e = NewElement("e");
    e->m_UnregisterInPhase = 0;
    ForLayout(e);
    ForGraphic(e);
    EXPECT_EQ(WillRender(), (Calls{"e:0", "e:1", "e:2"}));
    EXPECT_EQ(log.Count("asked to leave a rebuild queue"), 1);
}

TEST_F(CanvasUpdateRegistryTest, AnExceptionInLayoutStillLeavesAfterLayoutAndTheOthers)
{
    LogCapture log;
    Element* bad = NewElement("bad");
    Element* good = NewElement("good");
    bad->m_ThrowInPhase = 1;
    ForLayout(bad);
    ForLayout(good);
    const Calls calls = WillRender();
    EXPECT_EQ(calls.size(), 6u);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "bad:2"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "good:1"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "good:2"), 1);
    EXPECT_TRUE(log.Contains("rebuild failed on cue"));
    EXPECT_FALSE(Call_VornaEngine_UI_CanvasUpdateRegistry_IsRebuildingLayout());
}

TEST_F(CanvasUpdateRegistryTest, DestroyedElementsAreDroppedBeforeThePass)
{
    Element* gone = NewElement("gone");
    Element* kept = NewElement("kept");
    ForLayout(gone);
    ForGraphic(gone);
    ForGraphic(kept);
    gone->m_Destroyed = true;
    EXPECT_EQ(WillRender(), (Calls{"kept:3", "kept:4"}));
}

TEST_F(CanvasUpdateRegistryTest, AnEmptyFrameLeavesBothFlagsClear)
{
    EXPECT_EQ(WillRender(), Calls{});
    EXPECT_FALSE(Call_VornaEngine_UI_CanvasUpdateRegistry_IsRebuildingLayout());
    EXPECT_FALSE(Call_VornaEngine_UI_CanvasUpdateRegistry_IsRebuildingGraphics());
}

// Each rebuild queues a fresh element for layout: without a bound the pass would never end. It stops
// with one log line, the graphic phases still run, and nothing is left queued for the next frame.
TEST_F(CanvasUpdateRegistryTest, ALayoutPassThatKeepsGrowingEndsWithALogLine)
{
    LogCapture log;
    Element* seed = NewElement("seed");
    seed->m_SpawnInPhase = 0;
    Element* drawn = NewElement("drawn");
    ForLayout(seed);
    ForGraphic(drawn);
    const Calls calls = WillRender();
    EXPECT_EQ(log.Count("the layout pass stopped after"), 1);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "drawn:3");
    EXPECT_EQ(calls.back(), "drawn:4");
    EXPECT_LT(calls.size(), 10000u);
    EXPECT_FALSE(Call_VornaEngine_UI_CanvasUpdateRegistry_IsRebuildingLayout());
    EXPECT_EQ(WillRender(), Calls{});
}

} // namespace ui_canvas_update_registry_tests
