// The scrolling components' tests: the event tests' camera and scripted touches over a clipping panel that
// carries a scroll view, content quads with colliders, and callbacks counted by the toolkit's counter.
#pragma once

#include <cmath>

#include "UIEventFixture.h"
#include "libzentu/vm/GeneratedCode.h"

namespace ui_scroll_test
{
using namespace ui_event_test;
using ScrollRef = Game_ScrollView_t*;
using Counter = Game_UICallbackCounter_t;

inline intptr_t CountMethod()
{
    return reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(zentu::gen::kToken_Game_UICallbackCounter_Count));
}
inline zentu::vm::ManagedObject* O(void* p) { return reinterpret_cast<zentu::vm::ManagedObject*>(p); }

class UIScrollTest : public UIEventTest
{
protected:
    void SetUp() override
    {
        UIEventTest::SetUp();
        // The clock made outside a frame reports the fixture's 0.02 s from its first whole frame on.
        Call_Game_UnscaledClock_get_deltaTime();
        Frames(2);
        m_Material = NewMaterial("scroll");
    }
    // A flat quad under the parent, with a box collider of its size so that touches find it.
    QuadRef Item(GameObject& parent, V3 local, int32_t w, int32_t h, bool draggable = true)
    {
        QuadRef q = NewQuad(parent, m_Material, 1, local, w, h);
        GameObject& object = ObjectOf(q);
        AddNative<BoxCollider>(object).SetSize(Vector3f(float(w), float(h), 1));
        if (draggable)
            AddScript(object, "DragScrollView");
        return q;
    }
    // A panel at the world origin clipping (0, 0, w, h) with a scroll view on it.
    ScrollRef NewScrollView(int32_t clipMode = 2, V4 clip = V4{0, 0, 300, 200})
    {
        PanelRef panel = NewPanel(nullptr, clipMode, clip);
        m_Panel = panel;
        return Add<Game_ScrollView_t>(ObjectOf(panel), "ScrollView");
    }
    Game_ScrollView_DragNotification_t* CountingNotification(Counter* c)
    {
        return New_Game_ScrollView_DragNotification_Object_IntPtr(O(c), CountMethod());
    }
    // A child at the local position of a plain panel at the origin: widgets outside any panel would make
    // a UI root of their own.
    GameObject& UIChild(V3 local = V3{0, 0, 0})
    {
        if (m_Holder == nullptr)
            m_Holder = &ObjectOf(NewPanel(nullptr, 0));
        return Child(m_Holder, local);
    }
    V3 LocalOf(void* component) { return Local(TransformOf(ObjectOf(component))); }
    V2 ClipOffset() { return Call_Game_Panel_get_clipOffset(m_Panel); }
    // Frames without touches (a plain frame would hand the last frame's touches out again).
    void Idle(int frames)
    {
        for (int i = 0; i < frames; ++i)
            Fingers({});
    }
    // One frame of a single finger at the screen point.
    void Touch(int phase, float x, float y) { Fingers({Finger(1, phase, x, y)}); }

    Material* m_Material = nullptr;
    PanelRef m_Panel = nullptr;
    GameObject* m_Holder = nullptr;
};

} // namespace ui_scroll_test
