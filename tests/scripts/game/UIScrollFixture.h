// The scrolling components' tests: the event tests' camera and scripted touches over a clipping panel that
// carries a scroll view, content quads with colliders, and callbacks counted by the toolkit's counter.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "LegacyClip.h"
#include "Runtime/Textures/Texture2D.h"
#include "UIEventFixture.h"
#include "UITextFixture.h"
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

    // ---- for the UIScrollViewTest tests ----
    // A horizontal view clipping 300 x 200 at the origin over one 900 x 200 quad whose left edge is the
    // clip area's (content x from -150 to 750 in the view's space).
    ScrollRef WideView(int32_t edgeMode = 2)
    {
        ScrollRef sv = NewScrollView();
        sv->edgeMode = edgeMode;
        m_Content = Item(ObjectOf(sv), V3{300, 0, 0}, 900, 200);
        Idle(2);
        return sv;
    }
    float X(ScrollRef sv) { return LocalOf(sv).x; }
    QuadRef m_Content = nullptr;

    // ---- for the UIScrollBarsTest tests ----
    Game_ScrollBar_t* NewScrollBar(V3 at)
    {
        GameObject& object = UIChild(at);
        auto* bar = Add<Game_ScrollBar_t>(object, "ScrollBar");
        QuadRef fill = NewQuad(object, m_Material, 2, V3{0, 0, 0}, 200, 20);
        Call_Game_ProgressBar_set_fillWidget_Game_Widget(bar, fill);
        return bar;
    }
    Game_ProgressBar_t* NewBar(V3 at)
    {
        GameObject& object = UIChild(at);
        auto* bar = Add<Game_ProgressBar_t>(object, "ProgressBar");
        Call_Game_ProgressBar_set_fillWidget_Game_Widget(bar, NewQuad(object, m_Material, 2, V3{0, 0, 0}, 20, 200));
        return bar;
    }

    // ---- for the UIExamplesTest and UIDownloadTextureTest tests: the toolkit's example behaviours ----
    // The pictures' and the legacy animation's classes, registered after this fixture's.
    static void RegisterExampleClasses()
    {
        RegisterClass_Texture2D();
        RegisterClass_Motion();
        RegisterClass_AnimationClip();
        RegisterClass_Animation();
    }
    // The test's clips destroyed and the open popup list forgotten (before this fixture's tear-down).
    void EndExamples()
    {
        for (AnimationClip* clip : m_Clips)
            DestroyObjectImmediate(clip, true);
        Statics_Game_UIPopupList()->current = nullptr;
    }
    FontRef NewFont() { return FillTestFont(Add<Game_UIFont_t>(Child(nullptr), "UIFont")); }
    Game_UILabel_t* NewLabel(GameObject& object, int32_t w, int32_t h)
    {
        auto* label = Add<Game_UILabel_t>(object, "UILabel");
        label->widthField = w;
        label->heightField = h;
        label->pivotField = 0;
        Call_Game_UILabel_set_bitmapFont_Game_UIFont(label, NewFont());
        return label;
    }
    // A legacy clip of the length in seconds.
    AnimationClip* MakeClip(const char* name, float length)
    {
        return MakeLegacyClip(name, length, m_Clips);
    }
    Animation& AddAnimation(GameObject& holder, std::initializer_list<std::pair<const char*, float>> clips)
    {
        auto* animation = static_cast<Animation*>(
            CreateObjectOfClass(Animation::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        animation->m_PlayAutomatically = false;
        for (const auto& c : clips)
            animation->m_Animations.emplace_back(MakeClip(c.first, c.second));
        holder.AddComponentInternal(animation);
        return *animation;
    }
    // An object destroyed during the test leaves the fixture's list, so that a later object at the same
    // address is not destroyed twice.
    void Forget(GameObject& object) { m_GameObjects.erase(std::remove(m_GameObjects.begin(), m_GameObjects.end(), &object), m_GameObjects.end()); }
    std::vector<AnimationClip*> m_Clips;
};

} // namespace ui_scroll_test
